// The end of the game: the highscore place, the name, and the animation.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace gametest {
namespace {

const char* const kDeadText = "\n\nSnake ist tot!! :-(\n\n";

using testsupport::kGame;
using testsupport::kOver;

class EndOfGame : public GameTest {
 protected:
  // A running game whose last life is gone, ended by a blink event at t = 0.
  void EndWith(int32_t score, int32_t blink, const char* name = "Tester") {
    Start(true, 50);
    window.nameToGive = name;
    game.m_nScore = score;
    game.m_bBlink = blink;
    game.m_nLives = 0;
    window.Deliver(kBlinkTimerId);
  }
};

TEST_F(EndOfGame, TheScoreTakesThePlaceOfTheFirstEntryItBeats) {
  struct Case {
    int32_t score;
    int32_t newHighscore;
    int32_t rank;
  };
  const Case cases[] = {{900, 0, 11}, {901, 1, 10}, {1750, 1, 2}, {1800, 1, 2}, {1801, 1, 1}, {-5, 0, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    EndWith(c.score, 0, "Jürgen");
    EXPECT_EQ(game.m_bNewHighscore, c.newHighscore);
    EXPECT_EQ(game.m_nRank, c.rank);
    EXPECT_EQ(window.NameAsks(), c.newHighscore);
    EXPECT_EQ(game.m_strName, c.newHighscore == 1 ? "Jürgen" : "");
    EXPECT_EQ(game.m_nScore, c.score);
  }
}

TEST_F(EndOfGame, TheBlinkPhaseChoosesTheFirstFrame) {
  struct Case {
    int32_t blink;
    const char* first;
    const char* second;
  };
  const Case cases[] = {{1, kGame, kOver}, {0, kOver, kGame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blink);
    EndWith(900, c.blink);
    testsupport::ClearRecordedWrites();
    window.Advance(499);
    EXPECT_TRUE(Frames().empty());
    // Each step sends the (dark) buffer, then the frame.
    window.Advance(1);
    EXPECT_EQ(Frames(), (std::vector<std::string>{Dark(), Picture(c.first)}));
    EXPECT_EQ(window.ScreenText(), Picture(c.first));
    window.Advance(500);
    EXPECT_EQ(Frames(), (std::vector<std::string>{Dark(), Picture(c.first), Dark(), Picture(c.second)}));
    EXPECT_EQ(window.ScreenText(), Picture(c.second));
    EXPECT_EQ(window.StrayFills(), 0);
  }
}

// The box and the name dialog stay open for a while: the animation runs
// meanwhile, and nothing else does.
TEST_F(EndOfGame, TheAnimationRunsWhileTheBoxAndTheNameDialogAreOpen) {
  Start(true, 0);
  window.messageOpenMs = 1200;
  window.nameOpenMs = 1100;
  game.m_nScore = 1801;
  game.m_nLives = 0;
  game.m_bBlink = 1;
  window.ClearRecords();
  window.AdvanceTo(30);  // the move timer's event ends the game

  ASSERT_EQ(window.Messages().size(), 1u);
  EXPECT_EQ(window.Messages()[0].text, kDeadText);
  EXPECT_EQ(window.NameAsks(), 1);
  EXPECT_EQ(window.Now(), 30 + 1200 + 1100);
  std::vector<std::pair<int64_t, int>> inside;
  for (const auto& event : window.Events())
    if (event.modalDepth > 0) inside.emplace_back(event.time, event.id);
  const std::vector<std::pair<int64_t, int>> expected = {{530, 103}, {1030, 103}, {1530, 103}, {2030, 103}};
  EXPECT_EQ(inside, expected);
  const std::vector<std::string> frames = {Dark(), Picture(kGame), Dark(), Picture(kOver),
                                           Dark(), Picture(kGame), Dark(), Picture(kOver)};
  EXPECT_EQ(Frames(), frames);
  EXPECT_EQ(game.m_nRank, 1);
  EXPECT_EQ(game.m_strName, "Tester");

  // Afterwards only the animation goes on; the game never ends twice.
  window.Advance(5000);
  EXPECT_EQ(window.Messages().size(), 1u);
  EXPECT_EQ(window.NameAsks(), 1);
  for (const auto& event : window.Events()) EXPECT_EQ(event.id == 103, event.time != 30);
  EXPECT_EQ(game.m_nLives, -10);
}

TEST_F(EndOfGame, ThePauseKeyDoesNothingOnceTheGameIsOver) {
  EndWith(1000, 0);
  const int32_t rank = game.m_nRank;
  window.Press(kVkP);
  window.Press(kVkP);
  EXPECT_EQ(game.m_bPaused, 0);
  EXPECT_FALSE(window.TimerRunning(kMoveTimerId));
  window.ClearRecords();
  window.Advance(3000);
  for (const auto& event : window.Events()) EXPECT_EQ(event.id, kAnimationTimerId);
  EXPECT_EQ(game.m_nScore, 1000);
  EXPECT_EQ(game.m_nRank, rank);
}

}  // namespace
}  // namespace gametest
