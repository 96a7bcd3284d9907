// The program-wide generator and the free-cell choice.
#include <gtest/gtest.h>

#include <vector>

#include "LedMatrix.h"
#include "PortRecorder.h"
#include "Random.h"

namespace {

// Each case starts from state 0, so the three rows reduce the same states into ranges below 19, 9
// and 4.
TEST(Random, SequencesFromStateZero) {
  struct Case {
    uint32_t n;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {19, {0, 4, 14, 9, 9, 14, 10, 9}},
      {9, {0, 4, 5, 2, 7, 0, 1, 5}},
      {4, {0, 0, 0, 3, 2, 0, 2, 3}},
  };
  for (const Case& c : cases) {
    SetRandomStateForTesting(0);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(Random(c.n), c.expected[i]) << "Random(" << c.n << ") call " << i;
    }
  }
}

TEST(Random, FirstStates) {
  SetRandomStateForTesting(0);
  // Each of these calls steps the state once as state·75 + 1: 0·75 + 1 = 1, 1·75 + 1 = 76, 76·75 +
  // 1 = 5701.
  const uint32_t expected[] = {1, 76, 5701};
  for (uint32_t state : expected) {
    Random(1);
    EXPECT_EQ(RandomState(), state);
  }
}

// The multiplication wraps in 32 bits.
TEST(Random, StateWrapsModulo2To32) {
  SetRandomStateForTesting(0xFFFFFFFFu);
  Random(7);
  EXPECT_EQ(RandomState(), 0xFFFFFFFFu * 75u + 1u);
}

class FreeCell : public ::testing::Test {
 protected:
  // Writes go to the recorder, and the buffer starts with all cells free.
  void SetUp() override {
    SetRandomStateForTesting(0);
    theLedMatrix.BindWriter(testsupport::RecordWrite);
    theLedMatrix.Fill(0);
  }
};

TEST_F(FreeCell, FirstChoiceOfARunIs14_2) {
  EXPECT_EQ(RandomFreeCell(), (CellPos{14, 2}));
  EXPECT_EQ(RandomState(), 5701u * 75u + 1u);  // two tries, four draws
}

TEST_F(FreeCell, LitCellsAreRejected) {
  theLedMatrix.SetCell(14, 2, 1);
  const auto cell = RandomFreeCell();
  ASSERT_TRUE(cell.has_value());
  EXPECT_NE(*cell, (CellPos{14, 2}));
  EXPECT_EQ(theLedMatrix.GetCell(cell->x, cell->y), 0);
}

// With a single free cell, the search still ends on it.
TEST_F(FreeCell, OnlyOneFreeCellIsFound) {
  theLedMatrix.Fill(1);
  theLedMatrix.SetCell(7, 3, 0);
  EXPECT_EQ(RandomFreeCell(), (CellPos{7, 3}));
}

// A full buffer is detected before any draw, so the state stays at 1234.
TEST_F(FreeCell, FullBufferAnswersNoneWithoutDrawing) {
  theLedMatrix.Fill(1);
  SetRandomStateForTesting(1234);
  EXPECT_EQ(RandomFreeCell(), std::nullopt);
  EXPECT_EQ(RandomState(), 1234u);
}

// A cell holding anything but 0 (Fill can store other values) is not free.
TEST_F(FreeCell, NonZeroCellsAreNotFree) {
  theLedMatrix.Fill(7);
  EXPECT_EQ(RandomFreeCell(), std::nullopt);
}

}  // namespace
