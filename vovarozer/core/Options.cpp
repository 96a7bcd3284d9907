/*
 * Parses the command line into Options: --headless, --help or -h, and --port given either as a
 * separate argument or as --port=VALUE. When --port appears more than once, the last one wins, and
 * any other argument is an error. The port text goes through strtoul with base 0, so decimal, 0x
 * hex and leading-zero octal are all accepted, up to 0xFFFF.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>

namespace vovarozer {

const char* const kUsage =
    "usage: vovarozer [--headless] [--port ADDRESS]\n"
    "Shows what the Vovarozer LED matrix on the parallel port would show. The\n"
    "port library libdlportio.so forwards the game's port writes to it.\n"
    "  --headless      print each latched frame as 8 lines of # and . instead\n"
    "                  of opening a window\n"
    "  --port ADDRESS  base address of the emulated port, decimal or 0x hex\n"
    "                  (default 888 = 0x378)\n";

namespace {
std::optional<uint32_t> ParsePort(const std::string& text) {
  // strtoul itself would skip a leading space and accept a sign, negating the value, so these are
  // refused before it sees them.
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  // *end rejects trailing text such as "888x", and the range check rejects "0x10000" (65536).
  if (errno != 0 || *end != '\0' || value > 0xFFFF) return std::nullopt;
  return static_cast<uint32_t>(value);
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--port" || a.rfind("--port=", 0) == 0) {
      std::string value;
      if (a == "--port") {
        if (i + 1 == arguments.size()) {
          error = "--port needs an address";
          return std::nullopt;
        }
        value = arguments[++i];
      } else {
        // 7 is the length of "--port=", so "--port=0x378" yields "0x378"; an empty value then
        // fails ParsePort.
        value = a.substr(7);
      }
      const auto port = ParsePort(value);
      if (!port) {
        error = "'" + value + "' is not a port address (0 to 65535, e.g. 888 or 0x378)";
        return std::nullopt;
      }
      options.port = *port;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace vovarozer
