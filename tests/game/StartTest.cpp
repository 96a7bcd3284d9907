// The start of a game and what happens while a crash box is open.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace gametest {
namespace {

// The first game of a run, seen on the LED matrix: the first move at 129 ms
// (speed 99) lights the cell after the start cell, the first blink at 200 ms
// adds the food.
TEST_F(GameTest, FirstGameOfARunWithWalls) {
  Start(true, 99);
  EXPECT_EQ(window.Title(), "Punkte: 0, Leben: 3");
  EXPECT_EQ(Head(), (CellPos{2, 5}));
  EXPECT_EQ(game.m_nDirection, 3);
  EXPECT_EQ((CellPos{game.m_nFoodX, game.m_nFoodY}), (CellPos{14, 2}));
  EXPECT_EQ(Led(), Dark());  // nothing lit before the first event
  window.AdvanceTo(200);
  const std::vector<std::string> expected = {Lit({{3, 5}}), Lit({{3, 5}, {14, 2}})};
  EXPECT_EQ(Frames(), expected);
  EXPECT_EQ(window.ScreenText(), Lit({{3, 5}, {14, 2}}));
}

TEST_F(GameTest, FirstGameOfARunWithoutWalls) {
  Start(false, 99);
  EXPECT_EQ(Head(), (CellPos{14, 2}));
  EXPECT_EQ(game.m_body[0], (CellPos{14, 2}));
  EXPECT_EQ(game.m_nDirection, 3);
  EXPECT_EQ((CellPos{game.m_nFoodX, game.m_nFoodY}), (CellPos{14, 1}));
  window.AdvanceTo(200);
  const std::vector<std::string> expected = {Lit({{15, 2}}), Lit({{15, 2}, {14, 1}})};
  EXPECT_EQ(Frames(), expected);
}

TEST_F(GameTest, TimersStartWithTheMovePeriodAndTheBlinkPeriod) {
  for (int32_t speed : {0, 57, 99}) {
    Start(false, speed);
    EXPECT_EQ(window.TimerPeriod(kMoveTimerId), speed + 30);
    EXPECT_EQ(window.TimerPeriod(kBlinkTimerId), 200);
    EXPECT_FALSE(window.TimerRunning(kAnimationTimerId));
    EXPECT_TRUE(window.Messages().empty());
  }
}

TEST_F(GameTest, TheFoodBlinksTwoHundredMillisecondsOnAndOff) {
  Start(true, 99);
  window.StopTimer(kMoveTimerId);
  const CellPos food{game.m_nFoodX, game.m_nFoodY};
  const std::string on = Lit({food});
  window.Advance(800);
  const std::vector<std::string> expected = {on, Dark(), on, Dark()};
  EXPECT_EQ(Frames(), expected);
  EXPECT_FALSE(window.SquareLit(food.x, food.y));
  EXPECT_TRUE(window.Square(food.x, food.y).has_value());
}

// The crash box stays open for a second: the blink timer goes on, the food
// blinks on the old field and every blink goes out to the LED matrix; no
// move runs and the lives stay until the box is closed.
TEST_F(GameTest, WhileACrashBoxIsOpenTheFoodBlinksAndNothingMoves) {
  Start(true, 0);
  Lay({{18, 4}, {17, 4}, {16, 4}}, 3);
  Food({10, 7}, false);
  window.ClearRecords();
  window.messageOpenMs = 1000;
  std::vector<int32_t> livesSeen;
  window.beforeEvent = [&](int) { livesSeen.push_back(game.m_nLives); };
  window.AdvanceTo(30);  // the move into the wall

  ASSERT_EQ(window.Messages().size(), 1u);
  EXPECT_EQ(window.Messages()[0].openedAt, 30);
  EXPECT_EQ(window.Messages()[0].closedAt, 1030);
  std::vector<int> insideBox;
  for (const auto& event : window.Events())
    if (event.modalDepth > 0) insideBox.push_back(event.id);
  EXPECT_EQ(insideBox, (std::vector<int>{102, 102, 102, 102, 102}));
  EXPECT_EQ(livesSeen, (std::vector<int32_t>{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(game.m_nLives, 2);

  const std::string snake = Lit({{18, 4}, {17, 4}, {16, 4}});
  const std::string withFood = Lit({{18, 4}, {17, 4}, {16, 4}, {10, 7}});
  // Five blinks during the box, then the cleared field twice: once from the
  // crash itself, once at the end of the event.
  const std::vector<std::string> expected = {withFood, snake, withFood, snake, withFood, Dark(), Dark()};
  EXPECT_EQ(Frames(), expected);
  EXPECT_EQ(window.TimerDue(kMoveTimerId), 1030 + 30);
}

}  // namespace
}  // namespace gametest
