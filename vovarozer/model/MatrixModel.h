// A model of the Vovarozer LED matrix hardware on a PC parallel port, written
// from the wiring alone: it knows line levels, shift registers and a latch,
// nothing of the program that drives it.
//
// - Data lines D0..D7 follow the data register bits as written.
// - The port inverts control register bits 0 (nStrobe), 1 (nAutoFeed) and
//   3 (nSelectIn) on the way to the connector; bit 2 (nInit) is not inverted.
// - Nine 16-bit shift registers, one per line D0..D7 and nStrobe, each take
//   the line's level on every rising edge of nAutoFeed.
// - A rising edge of nInit latches the registers onto the 144 LEDs.
//
// Register k (D k) after 16 clocks: its first eight bits were column 2k+2 for
// rows 8..1, its last eight column 2k+1 for rows 8..1; the nStrobe register
// carries columns 18 and 17 the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vovarozer {

constexpr int kColumns = 18;
constexpr int kRows = 8;
constexpr int kLeds = kColumns * kRows;

// LED (column 1..18, row 1..8) at index (row - 1) * 18 + (column - 1); 1 = lit.
using Picture = std::array<uint8_t, kLeds>;

struct LineLevels {
  uint8_t data = 0;       // D0..D7
  bool nStrobe = false;   // pin 1
  bool nAutoFeed = false; // pin 14, the row clock
  bool nInit = false;     // pin 16, the latch
  bool nSelectIn = false; // pin 17
};

// Connector levels for a control register byte.
LineLevels ControlLevels(uint8_t controlByte, uint8_t data);

class MatrixModel {
 public:
  // Registers as the program addresses them, relative to the port's base.
  static constexpr uint32_t kDataOffset = 0;
  static constexpr uint32_t kControlOffset = 2;

  void WriteData(uint8_t value);
  void WriteControl(uint8_t value);
  // A write to base + offset; other offsets (the status register) are ignored.
  void Write(uint32_t offset, uint8_t value);

  // The LEDs as last latched, and how many latches there have been.
  const Picture& Leds() const { return leds_; }
  uint64_t Latches() const { return latches_; }

 private:
  void Apply(const LineLevels& next);

  LineLevels lines_{};
  std::array<uint16_t, 9> shift_{};
  Picture leds_{};
  uint64_t latches_ = 0;
};

// The 144 cells of a picture as 8 lines of '#' (lit) and '.' (dark).
std::string PictureToText(const Picture& picture);

}  // namespace vovarozer
