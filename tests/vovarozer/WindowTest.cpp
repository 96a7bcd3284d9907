// The emulator's window on a real X server (run under xvfb-run): the LEDs a
// picture lights are red, the others dark, at every window size.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "EmulatorProcess.h"
#include "Layout.h"
#include "LedMatrix.h"
#include "PortRecorder.h"

namespace {

using vovarozer::Picture;
using vovarozer_testing::EmulatorProcess;
using vovarozer_testing::RuntimeFolder;

// Runs a command through popen and returns all of its standard output, or an empty string when
// popen fails; the unique_ptr calls pclose on every path.
std::string Shell(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) output.append(buffer, n);
  return output;
}

struct Image {
  int width = 0, height = 0;
  std::string rgb;
  std::array<int, 3> At(int x, int y) const {
    // Pixels are packed RGB rows, so for width 900 the pixel (2, 1) starts at byte (1*900+2)*3 =
    // 2706.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]), static_cast<uint8_t>(rgb[i + 2])};
  }
};

// The window's content as a binary PPM from ImageMagick's import.
Image Capture(const std::string& window) {
  const std::string ppm = Shell("import -window " + window + " -depth 8 ppm:- 2>/dev/null");
  Image image;
  int maxValue = 0;
  int consumed = 0;
  // The %n field records how far the header went. The extra 1 skips the single whitespace byte
  // after the maximum value, where the pixel bytes begin.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &maxValue, &consumed) != 3 ||
      maxValue != 255) {
    return {};
  }
  image.rgb = ppm.substr(static_cast<size_t>(consumed) + 1);
  // A short or failed capture yields an Image of width 0, which the test treats as no capture yet.
  if (image.rgb.size() < static_cast<size_t>(image.width * image.height * 3)) return {};
  return image;
}

// Eight rows of 18 characters, one per LED, in reading order.
const char* const kPicture =
    ".##...#..#...#.###"
    "#....#.#.##.##.##."
    "#.##.###.#.#.#.#.."
    ".##..#.#.#...#.###"
    "#................#"
    ".#..#.#.#.##..#.#."
    ".#..#.###.#...##.."
    "#.##...#..###.#.##";

TEST(Window, ShowsThePictureAtEverySize) {
  RuntimeFolder folder;
  folder.Use();
  EmulatorProcess emulator(VOVAROZER_PROGRAM, {});
  ASSERT_TRUE(emulator.Listening()) << emulator.ErrorText();

  std::string window;
  // This waits up to about 10 s (100 tries of 100 ms) for the window to appear; the trailing
  // newline from xdotool is stripped.
  for (int i = 0; i < 100 && window.empty(); ++i) {
    window = Shell("xdotool search --onlyvisible --name '^Vovarozer$' 2>/dev/null | head -n 1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(window.empty()) << "no window titled Vovarozer";
  EXPECT_EQ(Shell("xdotool getwindowname " + window), "Vovarozer\n");

  CLedMatrix led;
  ASSERT_EQ(led.Open(888), 0);
  const Picture picture = testsupport::PictureFromText(kPicture);
  CellArray cells;
  testsupport::PictureToCells(picture, cells);

  const struct {
    int width, height;
  } sizes[] = {{0, 0}, {900, 300}, {300, 500}};
  for (const auto& size : sizes) {
    if (size.width > 0) {
      Shell("xdotool windowsize --sync " + window + " " + std::to_string(size.width) + " " +
          std::to_string(size.height));
    }
    // Frames keep coming, as from the game; the window shows the latest.
    Image image;
    int wrong = 0;
    // Each attempt sends the picture again and captures after 100 ms. A capture whose width does
    // not yet match the requested size is skipped, and wrong is recounted from zero, so only a
    // fully correct capture ends the attempts early.
    for (int attempt = 0; attempt < 50; ++attempt) {
      led.Output(cells);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      image = Capture(window);
      if (image.width == 0 || (size.width > 0 && image.width != size.width)) continue;
      const vovarozer::LedLayout layout = vovarozer::ComputeLayout(image.width, image.height);
      wrong = 0;
      for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 18; ++column) {
          const auto px = image.At(static_cast<int>(layout.CentreX(column)), static_cast<int>(layout.CentreY(row)));
          // Lit means strongly red. Dark means dim, with red still above green.
          const bool lit = px[0] > 200 && px[1] < 120 && px[2] < 120;
          const bool dark = px[0] < 120 && px[0] > px[1] && px[1] < 60;
          // Row and column start at 1, so row 2, column 1 reads picture[18].
          const bool wanted = picture[static_cast<size_t>((row - 1) * 18 + column - 1)] == 1;
          if (wanted ? !lit : !dark) ++wrong;
        }
      }
      // Between the LEDs lies the dark board.
      const auto between = image.At(static_cast<int>(layout.CentreX(1) + layout.pitch / 2),
                                    static_cast<int>(layout.CentreY(1) + layout.pitch / 2));
      // This probes half a pitch right and down from the first LED's centre.
      if (between[0] > 60) ++wrong;
      if (wrong == 0) break;
    }
    ASSERT_GT(image.width, 0) << "no capture of window " << window;
    EXPECT_EQ(wrong, 0) << "LEDs not as sent at " << image.width << "x" << image.height;
  }
  EXPECT_EQ(emulator.Stop(), 0);
}

}  // namespace
