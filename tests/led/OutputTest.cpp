// The 70 writes of a frame, byte for byte, and the picture the matrix shows.
#include <gtest/gtest.h>

#include <random>

#include "LedMatrix.h"
#include "PortRecorder.h"

namespace {

using testsupport::PortWrite;

// The data register sits at the base address and the control register at base + 2.
constexpr uint32_t kData = 888;
constexpr uint32_t kControl = 890;

// A row step as the protocol lists it: data byte, then three control bytes.
struct RowStep {
  // The defaults are a dark row with the ninth bit clear. kNinthLit clears bit 0 of the set and
  // clock bytes (0x0B to 0x0A, 0x09 to 0x08), and that is how the ninth bit travels.
  uint8_t data = 0x00, set = 0x0B, clock = 0x09, idle = 0x03;
};
constexpr RowStep kDark{};
constexpr RowStep kNinthLit{0x00, 0x0A, 0x08, 0x03};

// The frame for all cells dark, with some of its 16 row steps replaced
// (steps 0..7 are the first half, rows 8..1; 8..15 the second half).
std::vector<PortWrite> Frame(std::initializer_list<std::pair<int, RowStep>> changed = {}) {
  // Each half starts with control writes 0x0B and 0x03, followed by eight row steps of four writes
  // each. The frame ends with the latch 0x0F and then 0x03, making 2*(2+32)+2 = 70 writes.
  RowStep steps[16];
  for (auto& s : steps) s = kDark;
  for (const auto& [index, step] : changed) steps[index] = step;
  std::vector<PortWrite> frame;
  for (int half = 0; half < 2; ++half) {
    frame.push_back({kControl, 0x0B});
    frame.push_back({kControl, 0x03});
    for (int i = 0; i < 8; ++i) {
      const RowStep& s = steps[half * 8 + i];
      frame.push_back({kData, s.data});
      frame.push_back({kControl, s.set});
      frame.push_back({kControl, s.clock});
      frame.push_back({kControl, s.idle});
    }
  }
  frame.push_back({kControl, 0x0F});
  frame.push_back({kControl, 0x03});
  return frame;
}

// A fresh buffer bound to the recorder, with the global record cleared first, so only this
// Output's writes come back.
std::vector<PortWrite> OutputOf(const CellArray& cells) {
  CLedMatrix led;
  led.BindWriter(testsupport::RecordWrite);
  testsupport::ClearRecordedWrites();
  led.Output(cells);
  return testsupport::RecordedWrites();
}

struct OutputCase {
  const char* name;
  std::vector<std::pair<int, int>> lit;  // cells (column, row) holding 1
  int32_t fillValue;                     // every other cell
  std::vector<PortWrite> expected;
};

TEST(Output, WritesTheProtocolBytes) {
  RowStep allLit{0xFF, 0x0A, 0x08, 0x03};
  const OutputCase cases[] = {
      {"all dark", {}, 0, Frame()},
      {"all lit", {}, 1,
       Frame({{0, allLit}, {1, allLit}, {2, allLit}, {3, allLit}, {4, allLit}, {5, allLit},
              {6, allLit}, {7, allLit}, {8, allLit}, {9, allLit}, {10, allLit}, {11, allLit},
              {12, allLit}, {13, allLit}, {14, allLit}, {15, allLit}})},
      {"(2,8)", {{2, 8}}, 0, Frame({{0, RowStep{0x01, 0x0B, 0x09, 0x03}}})},
      {"(18,8)", {{18, 8}}, 0, Frame({{0, kNinthLit}})},
      {"(1,1)", {{1, 1}}, 0, Frame({{15, RowStep{0x01, 0x0B, 0x09, 0x03}}})},
      {"(17,1)", {{17, 1}}, 0, Frame({{15, kNinthLit}})},
      {"(16,3) and (15,3)", {{16, 3}, {15, 3}}, 0,
       Frame({{5, RowStep{0x80, 0x0B, 0x09, 0x03}}, {13, RowStep{0x80, 0x0B, 0x09, 0x03}}})},
      {"cells holding 2", {}, 2, Frame()},
  };
  for (const OutputCase& c : cases) {
    CellArray cells;
    for (auto& cell : cells) cell = c.fillValue;
    for (const auto& [column, row] : c.lit) cells[CellIndex(column, row)] = 1;
    const auto writes = OutputOf(cells);
    // Asserting the count first stops a case of the wrong length before the write-by-write
    // comparison.
    ASSERT_EQ(writes.size(), 70u) << c.name;
    EXPECT_EQ(writes, c.expected) << c.name;
  }
}

// The first half takes indexes 0..33. The second half's header is at 34 and 35, so its steps start
// at 36, and row 1 is step 7 at 36 + 7*4 = 64.
TEST(Output, SingleCellLandsOnWrites65To68) {
  CellArray cells{};
  cells[CellIndex(1, 1)] = 1;
  const auto writes = OutputOf(cells);
  // Writes are counted from 1: 65 is the data byte of the last row step.
  EXPECT_EQ(writes[64], (PortWrite{kData, 0x01}));
  EXPECT_EQ(writes[65], (PortWrite{kControl, 0x0B}));
  EXPECT_EQ(writes[66], (PortWrite{kControl, 0x09}));
  EXPECT_EQ(writes[67], (PortWrite{kControl, 0x03}));
}

// Without Open or BindWriter, neither Output nor Refresh produces a single write.
TEST(Output, InactiveBufferWritesNothing) {
  CLedMatrix led;
  CellArray cells{};
  testsupport::ClearRecordedWrites();
  led.Output(cells);
  led.Refresh();
  EXPECT_TRUE(testsupport::RecordedWrites().empty());
}

// Open(632) moves both ports even though the library path set for testing does not exist. The
// recorder bound afterwards sees only 632 and 634, and decoding at base 632 finds one latch.
TEST(Output, UsesTheOpenedPorts) {
  CLedMatrix led;
  SetPortLibraryNameForTesting("/nonexistent/libdlportio.so");
  led.Open(632);
  led.BindWriter(testsupport::RecordWrite);
  testsupport::ClearRecordedWrites();
  led.Refresh();
  for (const PortWrite& w : testsupport::RecordedWrites()) {
    EXPECT_TRUE(w.port == 632 || w.port == 634) << w.port;
  }
  EXPECT_EQ(testsupport::Decode(testsupport::RecordedWrites(), 632).Latches(), 1u);
}

// The results match the argument XOR 0x0B: bits 0, 1 and 3 are inverted and bit 2 passes through,
// so 4 gives 0x0F.
TEST(Output, CtrlByteInvertsThreeLines) {
  EXPECT_EQ(CLedMatrix::CtrlByte(0), 0x0B);
  EXPECT_EQ(CLedMatrix::CtrlByte(8), 0x03);
  EXPECT_EQ(CLedMatrix::CtrlByte(1), 0x0A);
  EXPECT_EQ(CLedMatrix::CtrlByte(3), 0x08);
  EXPECT_EQ(CLedMatrix::CtrlByte(4), 0x0F);
}

// The matrix model, written from the wiring, shows exactly what was sent.
TEST(Output, RandomPicturesRoundTripThroughTheMatrix) {
  // A fixed seed makes the 200 pictures the same on every run.
  std::mt19937 rng(20261215);
  CLedMatrix led;
  led.BindWriter(testsupport::RecordWrite);
  testsupport::ClearRecordedWrites();
  std::vector<vovarozer::Picture> sent;
  for (int n = 0; n < 200; ++n) {
    CellArray cells;
    vovarozer::Picture picture{};
    // The density runs from 0 to 100 percent, so fully dark and fully lit pictures are possible.
    const int density = static_cast<int>(rng() % 101);
    for (int i = 0; i < kFieldCells; ++i) {
      const bool lit = static_cast<int>(rng() % 100) < density;
      // Cells that are not exactly 1 must show dark.
      cells[i] = lit ? 1 : static_cast<int32_t>(rng() % 3 == 0 ? 2 + rng() % 5 : 0);
      picture[i] = lit ? 1 : 0;
    }
    led.Output(cells);
    sent.push_back(picture);
  }
  // DecodeFrames gives one picture per latch, so each of the 200 Output calls must give exactly
  // one frame.
  const auto frames = testsupport::DecodeFrames(testsupport::RecordedWrites());
  ASSERT_EQ(frames.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    ASSERT_EQ(frames[i], sent[i]) << "frame " << i << ":\n" << vovarozer::PictureToText(frames[i]);
  }
}

}  // namespace
