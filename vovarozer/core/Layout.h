// Where the window draws its 144 LEDs: a board of 18 x 8 round LEDs, as
// large as the window allows, centred, above a strip with the port and the
// frame rate.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vovarozer {

struct Colour {
  uint8_t r, g, b;
};
constexpr Colour kBoardColour{16, 16, 20};
constexpr Colour kLitColour{255, 40, 24};
constexpr Colour kDarkColour{64, 14, 12};
constexpr Colour kTextColour{170, 170, 170};

struct LedLayout {
  double pitch = 0;   // distance between neighbouring LED centres
  double left = 0;    // left edge of column 1's cell
  double top = 0;     // top edge of row 1's cell
  double radius = 0;  // of one LED
  int stripTop = 0;   // the info strip: from here to the bottom
  int stripHeight = 0;

  // Centre of LED (column 1..18, row 1..8).
  double CentreX(int column) const { return left + (column - 0.5) * pitch; }
  double CentreY(int row) const { return top + (row - 0.5) * pitch; }
};

inline LedLayout ComputeLayout(int width, int height) {
  LedLayout layout;
  layout.stripHeight = std::clamp(height / 12, 14, 28);
  const int boardHeight = std::max(0, height - layout.stripHeight);
  layout.stripTop = boardHeight;
  // Half a pitch of board around the LEDs.
  layout.pitch = std::max(0.0, std::min(width / 19.0, boardHeight / 9.0));
  layout.left = (width - 18 * layout.pitch) / 2;
  layout.top = (boardHeight - 8 * layout.pitch) / 2;
  layout.radius = 0.38 * layout.pitch;
  return layout;
}

}  // namespace vovarozer
