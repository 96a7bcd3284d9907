// The move tick: wrapping, crashes, eating, points, lives and restarts.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace gametest {
namespace {

// The wall crash, self crash and end-of-game texts, compared with the box texts the window
// records.
const char* const kWallText = "\nSnake ist gegen die Wand gelaufen!! :-)\n";
const char* const kSelfText = "\nSnake ist über sich selbst gelaufen!! :-)\n";
const char* const kDeadText = "\n\nSnake ist tot!! :-(\n\n";

// A head about to leave the field over one edge, the cell behind it, its direction, and the cell
// where it comes back in without walls.
struct EdgeCase {
  const char* name;
  CellPos head;
  CellPos behind;
  int32_t direction;
  CellPos wrapped;
};

// Leaving column 18 comes back in at column 1 and leaving row 8 comes back in at row 1, and the
// reverse for the other two edges.
const EdgeCase kEdges[] = {
    {"right edge", {18, 4}, {17, 4}, 3, {1, 4}},
    {"bottom edge", {5, 8}, {5, 7}, 4, {5, 1}},
    {"left edge", {1, 4}, {2, 4}, 1, {18, 4}},
    {"top edge", {5, 1}, {5, 2}, 2, {5, 8}},
};

TEST_F(GameTest, WithoutWallsTheHeadComesOutOnTheOppositeEdge) {
  Start(false);
  for (const EdgeCase& c : kEdges) {
    SCOPED_TRACE(c.name);
    // Lay marks the snake fully grown, so the tail cell is dropped in the same move. Only the
    // wrapped head and the old head stay lit.
    Lay({c.head, c.behind}, c.direction);
    Food({10, 6}, false);
    Move();
    EXPECT_EQ(Head(), c.wrapped);
    EXPECT_EQ(game.m_body[0], c.wrapped);
    EXPECT_EQ(Led(), Lit({c.wrapped, c.head}));
    EXPECT_TRUE(window.SquareLit(c.wrapped.x, c.wrapped.y));
    EXPECT_FALSE(window.SquareLit(c.behind.x, c.behind.y));
  }
  // Without walls, no edge costs a life.
  EXPECT_TRUE(window.Messages().empty());
  EXPECT_EQ(game.m_nLives, 3);
}

TEST_F(GameTest, WithWallsEveryEdgeIsACrashAndARestartAt2_5HeadingRight) {
  int32_t lives = 3;
  for (const EdgeCase& c : kEdges) {
    SCOPED_TRACE(c.name);
    // Each edge starts a new game at speed 40, so lives is carried over by hand.
    Start(true, 40);
    game.m_nLives = lives;
    Lay({c.head, c.behind}, c.direction);
    Food({10, 6}, true);
    // A score set before the crash shows that a crash keeps it.
    game.m_nScore = 77;
    window.ClearRecords();
    Move();
    ASSERT_EQ(window.Messages().size(), 1u);
    EXPECT_EQ(window.Messages()[0].text, kWallText);
    EXPECT_EQ(game.m_nLives, lives - 1);
    EXPECT_EQ(Head(), (CellPos{2, 5}));
    EXPECT_EQ(game.m_body[0], (CellPos{2, 5}));
    EXPECT_EQ(game.m_nDirection, 3);
    // The restarted snake has length 2 but nothing grown, so none of it is lit yet. The LED
    // buffer, the latched frames and the screen are all dark, though there is a square record for
    // every cell.
    EXPECT_EQ(game.m_nGrown, 0);
    EXPECT_EQ(game.m_nLength, 2);
    EXPECT_EQ(game.m_nScore, 77);
    EXPECT_EQ(Led(), Dark());
    ASSERT_FALSE(Frames().empty());
    EXPECT_EQ(Frames().back(), Dark());
    EXPECT_EQ(window.Title(), "Punkte: 77, Leben: " + std::to_string(lives - 1));
    EXPECT_EQ(window.ScreenText(), Dark());
    for (int32_t column = 1; column <= kFieldColumns; ++column)
      for (int32_t row = 1; row <= kFieldRows; ++row) EXPECT_TRUE(window.Square(column, row).has_value());
    // The move period restarts at 40 + 30 from the moment of the crash.
    EXPECT_EQ(window.TimerPeriod(kMoveTimerId), 70);
    EXPECT_EQ(window.TimerDue(kMoveTimerId), window.Now() + 70);
    // The third case crashes with one life left, which still restarts the snake and shows 0 lives.
    lives = lives == 1 ? 3 : lives - 1;  // 3, 2, 1, 3
  }
}

TEST_F(GameTest, TheSnakeEatsLitFoodAndGrowsByOneOverTheNextMove) {
  Start(false);
  Lay({{5, 4}, {4, 4}}, 3);
  Food({6, 4}, true);
  Move();
  EXPECT_TRUE(window.Messages().empty());
  EXPECT_EQ(Head(), (CellPos{6, 4}));
  // First food at speed 0 without walls: 12 = length 2 + 10.
  EXPECT_EQ(game.m_nScore, 12);
  EXPECT_EQ(game.m_nLength, 3);
  EXPECT_EQ(window.Title(), "Punkte: 12, Leben: 3");
  // New food on a free cell, not shown until the next blink.
  const CellPos food{game.m_nFoodX, game.m_nFoodY};
  EXPECT_TRUE(OnField(food.x, food.y));
  EXPECT_NE(food, (CellPos{6, 4}));
  EXPECT_NE(food, (CellPos{5, 4}));
  // Only two cells are lit after eating, and the new food is not in the buffer. The length of 3
  // shows one move later, when no tail cell is removed.
  EXPECT_EQ(Led(), Lit({{6, 4}, {5, 4}}));

  Food({1, 8}, false);  // out of the way
  Move();               // still growing: nothing removed
  EXPECT_EQ(Led(), Lit({{7, 4}, {6, 4}, {5, 4}}));
  Move();  // grown: the tail goes
  EXPECT_EQ(Led(), Lit({{8, 4}, {7, 4}, {6, 4}}));
  EXPECT_EQ(window.ScreenText(), Lit({{8, 4}, {7, 4}, {6, 4}}));
}

// A snake laid head first, and the direction in which it turns into itself.
struct SelfCase {
  const char* name;
  std::initializer_list<CellPos> snake;
  int32_t direction;
};

// Head at (5, 4) turning down into (5, 5): once a body cell, once the tail
// cell that the tail would leave in this very move.
const SelfCase kSelfCrashes[] = {
    {"into the body", {{5, 4}, {6, 4}, {6, 5}, {5, 5}, {4, 5}}, 4},
    {"into the tail", {{5, 4}, {6, 4}, {6, 5}, {5, 5}}, 4},
};

TEST_F(GameTest, RunningIntoAnyLitSnakeCellIsASelfCrash) {
  for (bool walls : {false, true}) {
    for (const SelfCase& c : kSelfCrashes) {
      SCOPED_TRACE(std::string(c.name) + (walls ? ", walls" : ", no walls"));
      Start(walls);
      Lay(c.snake, c.direction);
      Food({12, 2}, false);
      // The generator state before the crash, kept to replay the restart's draws below.
      const uint32_t state = RandomState();
      Move();
      const uint32_t after = RandomState();
      ASSERT_EQ(window.Messages().size(), 1u);
      EXPECT_EQ(window.Messages()[0].text, kSelfText);
      EXPECT_EQ(game.m_nLives, 2);
      EXPECT_EQ(game.m_nGrown, 0);
      EXPECT_EQ(Led(), Dark());

      // The generator: one spare direction draw, then the start cell (walls
      // off) and its direction, then the food, all on the old snake's field.
      SetRandomStateForTesting(state);
      // Lighting the old snake again recreates the field the restart drew on, so RandomFreeCell
      // makes the same choices from the same state.
      for (const CellPos& cell : c.snake) theLedMatrix.SetCell(cell.x, cell.y, 1);
      Random(4);
      if (walls) {
        EXPECT_EQ(Head(), (CellPos{2, 5}));
        EXPECT_EQ(game.m_nDirection, 3);
      } else {
        EXPECT_EQ(Head(), RandomFreeCell());
        // Without walls, the direction is the next draw plus 1.
        EXPECT_EQ(game.m_nDirection, static_cast<int32_t>(Random(4)) + 1);
      }
      EXPECT_EQ((CellPos{game.m_nFoodX, game.m_nFoodY}), RandomFreeCell());
      // No draws follow these.
      EXPECT_EQ(RandomState(), after);
    }
  }
}

struct ScoreCase {
  bool walls;
  int32_t speed;
  int32_t first;
};

TEST_F(GameTest, EachFoodScoresOneMoreThanTheLastUntilACrash) {
  // The first food scores length 2 + 10, plus 5 with walls, less speed / 12 in whole numbers.
  // Speed 12 gives 11, and walls at speed 99 give 2 + 10 + 5 − 8 = 9.
  const ScoreCase cases[] = {{false, 0, 12}, {false, 11, 12}, {false, 12, 11}, {true, 99, 9}, {true, 0, 17}};
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE("walls " + std::to_string(c.walls) + ", speed " + std::to_string(c.speed));
    Start(c.walls, c.speed);
    // Dark food placed straight ahead still scores when the head reaches it.
    auto eat = [&] {
      Food({game.m_nHeadX + 1, game.m_nHeadY}, false);
      const int32_t before = game.m_nScore;
      Move();
      return game.m_nScore - before;
    };
    Lay({{3, 4}, {2, 4}}, 3);
    EXPECT_EQ(eat(), c.first);
    EXPECT_EQ(eat(), c.first + 1);
    EXPECT_EQ(eat(), c.first + 2);
    // Heading down from (5, 4) into its own body at (5, 5).
    Lay({{5, 4}, {6, 4}, {6, 5}, {5, 5}}, 4);
    Move();  // self crash
    ASSERT_EQ(game.m_nLives, 2);
    Lay({{3, 4}, {2, 4}}, 3);
    // With length 2 again, the points are back at the first value.
    EXPECT_EQ(eat(), c.first);
  }
}

TEST_F(GameTest, AfterARestartTheSnakeLightsUpOneCellPerMoveAndNeverItsStartCell) {
  Start(true);
  Lay({{18, 2}, {17, 2}}, 3);
  Move();  // wall crash
  ASSERT_EQ(game.m_nLives, 2);
  Food({18, 8}, false);
  // The wall crash leaves the buffer dark.
  EXPECT_EQ(Led(), Dark());
  Move();
  // The first move lights only (3, 5), and the start cell (2, 5) is never lit. The snake shows one
  // more cell per move until its length of 2 is reached; after that the tail follows the head.
  EXPECT_EQ(Led(), Lit({{3, 5}}));
  Move();
  EXPECT_EQ(Led(), Lit({{3, 5}, {4, 5}}));
  Move();
  EXPECT_EQ(Led(), Lit({{4, 5}, {5, 5}}));
  EXPECT_EQ(window.ScreenText(), Lit({{4, 5}, {5, 5}}));
}

TEST_F(GameTest, TheLastLifeEndsTheGameAtTheNextEventWithoutAMove) {
  struct Case {
    int32_t speed;
    int64_t before;  // virtual time of the crash
    int firstId;     // the event that ends the game
  };
  // After a crash at 0 ms with speed 0, the move event comes next. After a crash at 150 ms with
  // speed 99, the blink event is due first.
  const Case cases[] = {{0, 0, kMoveTimerId}, {99, 150, kBlinkTimerId}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstId);
    Start(true, c.speed);
    window.AdvanceTo(c.before);
    // One life left, heading into the right wall.
    game.m_nLives = 1;
    game.m_nScore = 33;
    Lay({{18, 3}, {17, 3}}, 3);
    Move();
    EXPECT_EQ(game.m_nLives, 0);
    EXPECT_EQ(window.Title(), "Punkte: 33, Leben: 0");
    EXPECT_EQ(Led(), Dark());
    // The crash alone does not end the game: lives reach 0, but the move timer still runs.
    ASSERT_TRUE(window.TimerRunning(kMoveTimerId));

    const int32_t blink = game.m_bBlink;
    testsupport::ClearRecordedWrites();
    window.ClearRecords();
    // A single event ends the game, whichever timer brings it.
    ASSERT_TRUE(window.Step());
    ASSERT_EQ(window.Events().size(), 1u);
    EXPECT_EQ(window.Events()[0].id, c.firstId);
    ASSERT_EQ(window.Messages().size(), 1u);
    EXPECT_EQ(window.Messages()[0].text, kDeadText);
    // −10 marks the ended game.
    EXPECT_EQ(game.m_nLives, -10);
    EXPECT_EQ(Head(), (CellPos{2, 5}));
    EXPECT_EQ(game.m_nGrown, 0);
    // The ending event does not move the snake, blink, write the port or draw. It stops both game
    // timers and starts the 500 ms animation timer.
    EXPECT_EQ(game.m_bBlink, blink);
    EXPECT_TRUE(testsupport::RecordedWrites().empty());
    EXPECT_TRUE(window.Fills().empty());
    EXPECT_FALSE(window.TimerRunning(kMoveTimerId));
    EXPECT_FALSE(window.TimerRunning(kBlinkTimerId));
    EXPECT_EQ(window.TimerPeriod(kAnimationTimerId), 500);
  }
}

TEST_F(GameTest, AKeyPressedBeforeACrashStillHoldsTheSteeringAfterTheRestart) {
  Start(true);
  Lay({{18, 4}, {17, 4}}, 3);
  window.Press(kVkRight);  // closes the latch, keeps the direction
  Move();                  // wall crash
  ASSERT_EQ(game.m_nLives, 2);
  Food({18, 8}, false);
  // The latch closed before the crash is still closed after the restart, so Up is dropped and the
  // move keeps heading right from (2, 5).
  window.Press(kVkUp);  // still closed: ignored
  Move();
  EXPECT_EQ(Head(), (CellPos{3, 5}));
  window.Press(kVkUp);  // open again after the normal move
  Move();
  // The normal move reopened the latch, so Up now turns the head to (3, 4).
  EXPECT_EQ(Head(), (CellPos{3, 4}));
}

// With the whole field lit no cell is left for the food or a new start: the
// game ends at the next event with the score it has.
TEST_F(GameTest, NoFreeCellLeftEndsTheGame) {
  struct Case {
    const char* name;
    std::initializer_list<CellPos> snake;
    int32_t direction;
    int32_t grown;
    int32_t expectedScore;
  };
  // In the second case the snake has 4 grown cells and heads down into (5, 5): a self crash that
  // scores nothing.
  const Case cases[] = {
      // Still growing, so no tail leaves: 0 + 3 + 10 points.
      {"eating the last free cell", {{5, 4}, {4, 4}, {3, 4}}, 3, 2, 13},
      {"crashing on a full field", {{5, 4}, {6, 4}, {6, 5}, {5, 5}}, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(false);
    Lay(c.snake, c.direction);
    game.m_nGrown = c.grown;
    Food({6, 4}, true);
    // Every cell is lit, so RandomFreeCell has nothing to offer.
    theLedMatrix.Fill(1);
    Move();
    EXPECT_EQ(game.m_nLives, 0);
    EXPECT_EQ(game.m_nScore, c.expectedScore);
    EXPECT_EQ(window.Title(), "Punkte: " + std::to_string(c.expectedScore) + ", Leben: 0");
    // Head and food stay on the field even though no free cell was found.
    EXPECT_TRUE(OnField(game.m_nHeadX, game.m_nHeadY));
    EXPECT_TRUE(OnField(game.m_nFoodX, game.m_nFoodY));
    const size_t before = window.Messages().size();
    // The next event, here a blink, ends the game.
    window.Deliver(kBlinkTimerId);
    ASSERT_EQ(window.Messages().size(), before + 1);
    EXPECT_EQ(window.Messages().back().text, kDeadText);
    EXPECT_EQ(game.m_nLives, -10);
    EXPECT_EQ(game.m_nScore, c.expectedScore);
  }
}

}  // namespace
}  // namespace gametest
