// vovarozer: shows what the Vovarozer LED matrix on the parallel port would
// show, in a window or as text.
#include <cstdio>
#include <string>
#include <vector>

#include "Headless.h"
#include "Options.h"
#ifdef VOVAROZER_WINDOW
#include "EmulatorWindow.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  const auto options = vovarozer::ParseOptions(arguments, error);
  if (!options) {
    std::fprintf(stderr, "vovarozer: %s\n%s", error.c_str(), vovarozer::kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(vovarozer::kUsage, stdout);
    return 0;
  }
  vovarozer::InstallStopHandlers();
#ifdef VOVAROZER_WINDOW
  if (!options->headless) return vovarozer::RunWindow(*options, argc, argv);
#else
  if (!options->headless) {
    std::fprintf(stderr, "vovarozer: this build has no window; showing the frames as text\n");
  }
#endif
  return vovarozer::RunHeadless(*options, stdout);
}
