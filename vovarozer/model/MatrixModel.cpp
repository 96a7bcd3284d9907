/*
 * Simulates the matrix from register writes. Each write becomes a full set of connector levels,
 * and Apply compares them with the previous levels to find edges. A rising nAutoFeed shifts one
 * bit from each data line and from nStrobe into the nine registers. A rising nInit copies all
 * registers onto the LED picture and counts a latch.
 */
#include "MatrixModel.h"

namespace vovarozer {

LineLevels ControlLevels(uint8_t controlByte, uint8_t data) {
  LineLevels lines;
  lines.data = data;
  // Bits 0, 1 and 3 are inverted, so a set bit means a low line: control 0x02 gives nAutoFeed
  // false. Bit 2 is taken as written.
  lines.nStrobe = (controlByte & 0x01) == 0;
  lines.nAutoFeed = (controlByte & 0x02) == 0;
  lines.nInit = (controlByte & 0x04) != 0;
  lines.nSelectIn = (controlByte & 0x08) == 0;
  return lines;
}

void MatrixModel::WriteData(uint8_t value) {
  // A data write keeps the control lines, so it never makes an edge by itself; it only changes
  // what the next clock shifts in.
  LineLevels next = lines_;
  next.data = value;
  Apply(next);
}

void MatrixModel::WriteControl(uint8_t value) { Apply(ControlLevels(value, lines_.data)); }

void MatrixModel::Write(uint32_t offset, uint8_t value) {
  if (offset == kDataOffset) {
    WriteData(value);
  } else if (offset == kControlOffset) {
    WriteControl(value);
  }
}

void MatrixModel::Apply(const LineLevels& next) {
  if (next.nAutoFeed && !lines_.nAutoFeed) {
    for (int k = 0; k < 8; ++k) {
      const unsigned bit = (next.data >> k) & 1u;
      shift_[k] = static_cast<uint16_t>((shift_[k] << 1) | bit);
    }
    shift_[8] = static_cast<uint16_t>((shift_[8] << 1) | (next.nStrobe ? 1u : 0u));
  }
  if (next.nInit && !lines_.nInit) {
    ++latches_;
    for (int line = 0; line < 9; ++line) {
      const int evenColumn = line < 8 ? 2 * line + 2 : 18;
      const int oddColumn = evenColumn - 1;
      for (int row = 1; row <= kRows; ++row) {
        const int base = (row - 1) * kColumns;
        leds_[base + evenColumn - 1] = static_cast<uint8_t>((shift_[line] >> (7 + row)) & 1u);
        leds_[base + oddColumn - 1] = static_cast<uint8_t>((shift_[line] >> (row - 1)) & 1u);
      }
    }
  }
  lines_ = next;
}

std::string PictureToText(const Picture& picture) {
  std::string text;
  text.reserve(kRows * (kColumns + 1));
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      text += picture[row * kColumns + column] == 1 ? '#' : '.';
    }
    text += '\n';
  }
  return text;
}

}  // namespace vovarozer
