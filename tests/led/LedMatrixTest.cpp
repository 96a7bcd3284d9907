// The cell buffer: refusals, modes, the inactive buffer.
#include <gtest/gtest.h>

#include "LedMatrix.h"
#include "PortRecorder.h"

namespace {

// The control port is the data port plus 2, here 888 and 890.
TEST(LedMatrix, GlobalStartsInactiveOnPort888) {
  EXPECT_FALSE(theLedMatrix.IsActive());
  EXPECT_EQ(theLedMatrix.DataPort(), 888);
  EXPECT_EQ(theLedMatrix.ControlPort(), 890);
  for (int32_t cell : theLedMatrix.Cells()) EXPECT_EQ(cell, 0);
}

// With neither Open nor BindWriter called the buffer is inactive: SetCell and Fill store nothing,
// and GetCell reads 0.
TEST(LedMatrix, InactiveBufferIgnoresEverything) {
  CLedMatrix led;
  led.SetCell(5, 5, 1, 0);
  led.Fill(1);
  EXPECT_EQ(led.GetCell(5, 5), 0);
  for (int32_t cell : led.Cells()) EXPECT_EQ(cell, 0);
}

// Cells are stored row-major at (row-1)*18 + (column-1): (18,8) gives 7*18+17 = 143, and (1,2)
// gives 18. The call without a mode stores like mode 0.
TEST(LedMatrix, SetCellStoresRowMajor) {
  CLedMatrix led;
  led.BindWriter(testsupport::RecordWrite);
  led.SetCell(18, 8, 1, 0);
  EXPECT_EQ(led.Cells()[143], 1);
  EXPECT_EQ(led.GetCell(18, 8), 1);
  EXPECT_EQ(led.GetCell(1, 1), 0);
  led.SetCell(1, 2, 1);
  EXPECT_EQ(led.Cells()[18], 1);
}

// Values other than 0 and 1 are refused, as are columns outside 1..18 and rows outside 1..8.
// GetCell on a refused position reads 0.
TEST(LedMatrix, RefusedValuesAndPositionsChangeNothing) {
  struct Case {
    int32_t column, row, value;
  };
  const Case cases[] = {{5, 5, 2}, {5, 5, -1}, {0, 5, 1}, {19, 5, 1}, {5, 0, 1}, {5, 9, 1}};
  for (const Case& c : cases) {
    CLedMatrix led;
    led.BindWriter(testsupport::RecordWrite);
    led.SetCell(c.column, c.row, c.value, 0);
    for (int32_t cell : led.Cells()) ASSERT_EQ(cell, 0) << c.column << "," << c.row << "=" << c.value;
    EXPECT_EQ(led.GetCell(c.column, c.row), 0);
  }
}

// Mode 0 stores the value, mode 1 ANDs it with the stored value, and any other mode leaves the
// cell as it was.
TEST(LedMatrix, ModesAndAnd) {
  CLedMatrix led;
  led.BindWriter(testsupport::RecordWrite);
  led.SetCell(3, 4, 1, 0);
  led.SetCell(3, 4, 1, 1);  // AND 1 keeps it lit
  EXPECT_EQ(led.GetCell(3, 4), 1);
  led.SetCell(3, 4, 0, 2);  // unknown mode: unchanged
  EXPECT_EQ(led.GetCell(3, 4), 1);
  led.SetCell(3, 4, 0, 1);  // AND 0 clears
  EXPECT_EQ(led.GetCell(3, 4), 0);
  led.SetCell(3, 4, 1, 1);  // AND on a dark cell stays dark
  EXPECT_EQ(led.GetCell(3, 4), 0);
}

// Fill stores any value, 7 here, but Refresh lights only cells holding exactly 1, so the decoded
// matrix is all dark.
TEST(LedMatrix, FillStoresAnyValueButOnlyOneIsLit) {
  CLedMatrix led;
  led.BindWriter(testsupport::RecordWrite);
  led.Fill(7);
  EXPECT_EQ(led.GetCell(1, 1), 7);
  EXPECT_EQ(led.GetCell(18, 8), 7);
  testsupport::ClearRecordedWrites();
  led.Refresh();
  const auto model = testsupport::Decode(testsupport::RecordedWrites());
  for (uint8_t lit : model.Leds()) EXPECT_EQ(lit, 0);
}

}  // namespace
