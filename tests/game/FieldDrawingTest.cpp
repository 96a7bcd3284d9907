// The field on screen: where each square goes, its colours, and when nothing
// may be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "FakeWindow.h"
#include "FieldDrawing.h"
#include "SnakeingDlg.h"

namespace {

// Lit squares are filled in kRed and unlit ones in kGrey, as the fills below expect.
const Rgb kRed{250, 40, 40};
const Rgb kGrey{200, 200, 200};

class FieldDrawing : public ::testing::Test {
 protected:
  testsupport::FakeWindow window{&game};
  CSnakeingDlg game{&window};
};

// The cases fit squares 13 pixels wide on a pitch of 14. Column c starts at 10 + 14·(c−1) and row
// r at 6 + 14·(r−1), so (18, 8) spans 248..260 and 104..116, which are the field's right and
// bottom edges.
TEST_F(FieldDrawing, CellsFillTheirSquare) {
  struct Case {
    int32_t column, row;
    int left, top, right, bottom;  // inclusive
  };
  const Case cases[] = {
      {1, 1, 10, 6, 22, 18},
      {18, 8, 248, 104, 260, 116},
      {2, 1, 24, 6, 36, 18},
      {1, 2, 10, 20, 22, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
    window.ClearRecords();
    // On then off gives two fills of the same square, red first and grey second.
    game.DrawCellOn(c.column, c.row);
    game.DrawCellOff(c.column, c.row);
    ASSERT_EQ(window.Fills().size(), 2u);
    for (const auto& fill : window.Fills()) {
      EXPECT_EQ(fill.left, c.left);
      EXPECT_EQ(fill.top, c.top);
      EXPECT_EQ(fill.left + fill.width - 1, c.right);
      EXPECT_EQ(fill.top + fill.height - 1, c.bottom);
    }
    EXPECT_EQ(window.Fills()[0].colour, kRed);
    EXPECT_EQ(window.Fills()[1].colour, kGrey);
  }
  EXPECT_EQ(kFieldLeft, 10);
  EXPECT_EQ(kFieldTop, 6);
  EXPECT_EQ(kFieldRight, 260);
  EXPECT_EQ(kFieldBottom, 116);
}

TEST_F(FieldDrawing, NothingIsDrawnOffTheField) {
  // Columns run 1..18 and rows 1..8, so 19, 0 and 9 are each one step outside, and (−3, −3) is far
  // outside.
  const std::pair<int32_t, int32_t> cells[] = {{19, 1}, {0, 4}, {1, 0}, {1, 9}, {-3, -3}};
  for (const auto& [column, row] : cells) {
    game.DrawCellOn(column, row);
    game.DrawCellOff(column, row);
  }
  EXPECT_TRUE(window.Fills().empty());
}

TEST_F(FieldDrawing, WithTheScreenOffOnlyThePaintHandlerDraws) {
  // With the screen off, single-cell draws and whole frames make no fills, yet OnPaint still fills
  // all 144 squares.
  game.m_bScreenOn = 0;
  CellArray all;
  std::fill(std::begin(all), std::end(all), 1);
  game.DrawCellOn(3, 3);
  game.DrawCellOff(3, 3);
  game.DrawFrame(all);
  EXPECT_TRUE(window.Fills().empty());
  game.OnPaint();
  EXPECT_EQ(window.Fills().size(), 144u);
}

// The paint handler fills every square unlit, once, column by column; a draw
// that comes in meanwhile is dropped, and drawing works again afterwards.
TEST_F(FieldDrawing, PaintDrawsAllUnlitAndBlocksOtherDrawingMeanwhile) {
  game.DrawCellOn(5, 5);
  window.ClearRecords();
  // The tenth fill of the repaint tries to light (7, 7). The checks below expect that draw to
  // leave no fill and no lit square.
  window.onFill = [&](int, int, int, int, Rgb) {
    if (window.Fills().size() == 10) game.DrawCellOn(7, 7);
  };
  game.OnPaint();
  window.onFill = nullptr;
  ASSERT_EQ(window.Fills().size(), 144u);
  std::set<std::pair<int, int>> squares;
  for (const auto& fill : window.Fills()) {
    EXPECT_EQ(fill.colour, kGrey);
    squares.emplace(fill.left, fill.top);
  }
  EXPECT_EQ(squares.size(), 144u);
  EXPECT_EQ(window.StrayFills(), 0);
  // Column by column, top to bottom within each.
  EXPECT_EQ(std::make_pair(window.Fills()[1].left, window.Fills()[1].top), std::make_pair(10, 20));
  // Index 1 is column 1, row 2, at top 6 + 14 = 20. Index 8 starts column 2 at left 10 + 14 = 24,
  // after the 8 rows of column 1.
  EXPECT_EQ(std::make_pair(window.Fills()[8].left, window.Fills()[8].top), std::make_pair(24, 6));
  // The square lit before the repaint ends unlit and m_bPainting is back at 0, so the same draw of
  // (7, 7) now lights its square.
  EXPECT_FALSE(window.SquareLit(5, 5));
  EXPECT_EQ(game.m_bPainting, 0);
  game.DrawCellOn(7, 7);
  EXPECT_TRUE(window.SquareLit(7, 7));
}

TEST_F(FieldDrawing, AFrameDrawsEveryCellUnlitThenTheLitOnes) {
  CellArray twos;
  std::fill(std::begin(twos), std::end(twos), 2);
  // A cell value of 2 is drawn unlit; only 1 gives a red fill.
  game.DrawFrame(twos);
  ASSERT_EQ(window.Fills().size(), 144u);
  for (const auto& fill : window.Fills()) EXPECT_EQ(fill.colour, kGrey);

  CellArray one{};
  one[CellIndex(4, 6)] = 1;
  window.ClearRecords();
  game.DrawFrame(one);
  // 144 grey fills plus one red fill for the single cell set to 1.
  ASSERT_EQ(window.Fills().size(), 145u);
  // (4, 6) comes in column 4 at row 6: 3 columns of 8 and 6 rows before it.
  const auto& off = window.Fills()[3 * 8 + 5];
  const auto& on = window.Fills()[3 * 8 + 6];
  // 52 = 10 + 14·3 and 76 = 6 + 14·5.
  EXPECT_EQ(std::tie(off.left, off.top), std::make_tuple(52, 76));
  EXPECT_EQ(off.colour, kGrey);
  EXPECT_EQ(std::tie(on.left, on.top), std::make_tuple(52, 76));
  EXPECT_EQ(on.colour, kRed);
  EXPECT_TRUE(window.SquareLit(4, 6));
}

}  // namespace
