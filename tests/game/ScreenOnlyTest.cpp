// A game without the port library: the LED buffer stays inactive for the
// whole run, so this runs in a process of its own in which nothing ever
// activates it.
#include <gtest/gtest.h>

#include <string>

#include "FakeWindow.h"
#include "LaySnake.h"
#include "LedMatrix.h"
#include "PortLibrary.h"
#include "Random.h"
#include "SnakeingDlg.h"

namespace {

class ScreenOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPortLibraryNameForTesting("/nonexistent/libdlportio.so");
    SetRandomStateForTesting(0);
    game.m_nPortAddress = 888;
  }
  // The buffer is inactive: only the screen shows the snake.
  void Lay(std::initializer_list<CellPos> cells, int32_t direction) { gametest::LaySnake(game, cells, direction); }

  testsupport::FakeWindow window{&game};
  CSnakeingDlg game{&window};
};

TEST_F(ScreenOnly, TheDriverMessageComesOnceAndTheGameRunsOn) {
  window.messageOpenMs = 700;
  ASSERT_EQ(game.OnInitDialog(), 1);
  ASSERT_EQ(window.Messages().size(), 1u);
  EXPECT_EQ(window.Messages()[0].text,
            "Fehler beim Laden der Datei 'dlportio.dll'\n"
            "Um eine Ausgabe auf Vovarozer zu ermöglichen muss der PORT95NT-Treiber installiert sein.\n");
  EXPECT_EQ(game.m_bPortErrorShown, 1);
  EXPECT_TRUE(window.Events().empty());  // the timers start after the box
  EXPECT_FALSE(theLedMatrix.IsActive());
  EXPECT_EQ(window.Title(), "Punkte: 0, Leben: 3");
  window.Advance(1000);
  EXPECT_FALSE(window.Events().empty());
  EXPECT_EQ(window.Messages().size(), 1u);
  EXPECT_TRUE(window.SquareLit(game.m_nHeadX, game.m_nHeadY));
}

TEST_F(ScreenOnly, TheSnakeRunsThroughItsOwnBody) {
  game.OnInitDialog();
  Lay({{5, 4}, {6, 4}, {6, 5}, {5, 5}, {4, 5}}, 4);
  game.m_nFoodX = 1;
  game.m_nFoodY = 1;
  window.ClearRecords();
  window.Deliver(kMoveTimerId);
  window.Deliver(kMoveTimerId);
  EXPECT_TRUE(window.Messages().empty());
  EXPECT_EQ(game.m_nHeadY, 6);
  EXPECT_EQ(game.m_nLives, 3);
  EXPECT_TRUE(window.SquareLit(5, 6));
}

// m_body has 144 entries and a move writes m_body[m_nLength]: the length
// stops at 143 while every food still scores.
TEST_F(ScreenOnly, TheSnakeStopsGrowingAt143) {
  game.OnInitDialog();
  Lay({{5, 4}}, 3);
  game.m_nLength = 142;
  game.m_nGrown = 142;
  for (int32_t expectedLength : {143, 143, 143}) {
    game.m_nFoodX = game.m_nHeadX + 1;
    game.m_nFoodY = game.m_nHeadY;
    const int32_t before = game.m_nScore;
    const int32_t length = game.m_nLength;
    window.Deliver(kMoveTimerId);
    EXPECT_EQ(game.m_nLength, expectedLength);
    EXPECT_EQ(game.m_nScore - before, length + 10);
  }
  window.Deliver(kMoveTimerId);
  EXPECT_EQ(game.m_nGrown, 143);
  EXPECT_EQ(game.m_body[0], (CellPos{9, 4}));
  EXPECT_EQ(game.m_body[1], (CellPos{8, 4}));
}

TEST_F(ScreenOnly, TheGameOverFramesAppearOnScreen) {
  game.OnInitDialog();
  game.m_nLives = 0;
  game.m_bBlink = 1;
  window.Deliver(kBlinkTimerId);
  window.Advance(500);
  EXPECT_EQ(window.ScreenText(),
            ".##...#..#...#.###\n"
            "#....#.#.##.##.##.\n"
            "#.##.###.#.#.#.#..\n"
            ".##..#.#.#...#.###\n"
            "..................\n"
            "..................\n"
            "..................\n"
            "..................\n");
}

}  // namespace
