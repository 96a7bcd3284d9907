// Many whole games with random keys, speeds, walls and box spans on the
// virtual clock. After every timer event (the re-entrant ones included) the
// LED buffer must hold exactly the snake's lit cells plus the food while it
// is shown, the screen must show the same, the body must stay inside m_body
// and the title must match score and lives.
//
// GLOWEN_SOAK_SEED=<n> replays one game (as printed by a failure);
// GLOWEN_SOAK_EVENTS=<n> sets how many timer events the run covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FakeWindow.h"
#include "FieldDrawing.h"
#include "LedMatrix.h"
#include "PortLibrary.h"
#include "Random.h"
#include "SnakeingDlg.h"

namespace {

constexpr int32_t kFactoryScores[10] = {1800, 1700, 1600, 1500, 1400, 1300, 1200, 1100, 1000, 900};
constexpr int kOtherKeys[] = {0x20, 0x58, 0x70};  // space, X, F1
constexpr int kDirectionKeys[] = {kVkLeft, kVkUp, kVkRight, kVkDown, kVkA, kVkW, kVkD, kVkS,
                                  kVkNumpad4, kVkNumpad8, kVkNumpad6, kVkNumpad2};

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Watches one game from the window's event hooks.
class Watcher {
 public:
  Watcher(CSnakeingDlg& game, testsupport::FakeWindow& window) : game_(game), window_(window) {}

  void Before(int id) {
    if (id == kMoveTimerId && window_.ModalDepth() > 0) Fail("a move ran while a box was open");
    stack_.push_back(Snapshot{game_.m_nLives, game_.m_nFoodX, game_.m_nFoodY});
  }

  void After(int id) {
    const Snapshot before = stack_.back();
    stack_.pop_back();
    if (game_.m_nLives != before.lives || game_.m_nFoodX != before.foodX || game_.m_nFoodY != before.foodY) {
      // A crash clears the field; eaten food moves and is shown only by the
      // next blink.
      foodShown_ = false;
    } else if (id == kBlinkTimerId && before.lives > 0) {
      foodShown_ = game_.m_bBlink == 1;
    }
    ++events_;
    Check();
  }

  void Fill() {
    if (game_.m_bScreenOn != 1) Fail("drawn with the screen off");
  }

  const std::string& Error() const { return error_; }
  uint64_t Events() const { return events_; }

 private:
  struct Snapshot {
    int32_t lives, foodX, foodY;
  };

  void Fail(const std::string& what) {
    if (!error_.empty()) return;
    std::ostringstream text;
    text << what << " (event " << events_ << " at " << window_.Now() << " ms, lives " << game_.m_nLives
         << ", length " << game_.m_nLength << ", grown " << game_.m_nGrown << ")";
    error_ = text.str();
  }

  void Check() {
    const int32_t lives = game_.m_nLives;
    const std::string title =
        "Punkte: " + std::to_string(game_.m_nScore) + ", Leben: " + std::to_string(lives < 0 ? 0 : lives);
    if (window_.Title() != title) Fail("title '" + window_.Title() + "' for '" + title + "'");
    if (lives == -10) {
      // The place is fixed once the box of the end has closed.
      if (window_.ModalDepth() == 0 && (game_.m_nRank < 1 || game_.m_nRank > 11)) Fail("rank out of range");
      return;
    }
    if (lives < 0 || lives > 3) return Fail("lives out of range");
    if (game_.m_nLength < 2 || game_.m_nLength > kMaxSnakeLength || game_.m_nGrown < 0 ||
        game_.m_nGrown > game_.m_nLength)
      return Fail("length or growth outside m_body");
    if (!OnField(game_.m_nHeadX, game_.m_nHeadY)) return Fail("head off the field");
    if (!OnField(game_.m_nFoodX, game_.m_nFoodY)) return Fail("food off the field");

    bool expected[kFieldCells] = {};
    for (int32_t i = 0; i < game_.m_nGrown; ++i) {
      const CellPos cell = game_.m_body[i];
      if (!OnField(cell.x, cell.y)) return Fail("snake cell off the field");
      if (expected[CellIndex(cell.x, cell.y)]) return Fail("snake crosses itself");
      expected[CellIndex(cell.x, cell.y)] = true;
    }
    if (foodShown_) {
      if (expected[CellIndex(game_.m_nFoodX, game_.m_nFoodY)]) return Fail("food on the snake");
      expected[CellIndex(game_.m_nFoodX, game_.m_nFoodY)] = true;
    }
    const CellArray& cells = theLedMatrix.Cells();
    for (int32_t row = 1; row <= kFieldRows; ++row) {
      for (int32_t column = 1; column <= kFieldColumns; ++column) {
        const int i = CellIndex(column, row);
        if (cells[i] != (expected[i] ? 1 : 0))
          return Fail("LED cell (" + std::to_string(column) + ", " + std::to_string(row) + ") is " +
                      std::to_string(cells[i]));
        if (game_.m_bScreenOn == 1 && window_.SquareLit(column, row) != expected[i])
          return Fail("screen square (" + std::to_string(column) + ", " + std::to_string(row) + ") differs");
      }
    }
  }

  CSnakeingDlg& game_;
  testsupport::FakeWindow& window_;
  std::vector<Snapshot> stack_;
  bool foodShown_ = false;
  uint64_t events_ = 0;
  std::string error_;
};

struct GameOutcome {
  uint64_t events;
  bool over;
  int32_t longest;
  std::string error;
};

// How the keys are pressed: at random; by a player who heads for the food
// and around what is lit; or along a closed path through all 144 cells,
// which lets the snake grow as long as it can.
enum class Style { kRandom, kGreedy, kCycle };

constexpr int kDirectionKey[5] = {0, kVkLeft, kVkUp, kVkRight, kVkDown};

CellPos Step(CellPos cell, int32_t direction) {
  const int32_t dx[5] = {0, -1, 0, 1, 0};
  const int32_t dy[5] = {0, 0, -1, 0, 1};
  return CellPos{cell.x + dx[direction], cell.y + dy[direction]};
}

// The next cell on the closed path: row 1 from column 1 to the right, then
// the rows in turn over columns 2..18, row 8 back to column 1, and column 1
// up to row 1 again.
int32_t CycleDirection(CellPos head) {
  if (head.x == 1) return head.y == 1 ? 3 : 2;
  if (head.y % 2 == 1) return head.x < kFieldColumns ? 3 : 4;
  if (head.y == kFieldRows) return 1;
  return head.x > 2 ? 1 : 4;
}

int32_t GreedyDirection(const CSnakeingDlg& game, std::mt19937_64& rng) {
  const CellPos head{game.m_nHeadX, game.m_nHeadY};
  int32_t best = 0;
  int bestDistance = 1 << 30;
  for (int32_t direction = 1; direction <= 4; ++direction) {
    if ((direction - game.m_nDirection == 2) || (game.m_nDirection - direction == 2)) continue;
    CellPos next = Step(head, direction);
    if (!OnField(next.x, next.y)) {
      if (game.m_nWallBonus != 0) continue;
      next.x = (next.x + kFieldColumns - 1) % kFieldColumns + 1;
      next.y = (next.y + kFieldRows - 1) % kFieldRows + 1;
    }
    const bool food = next.x == game.m_nFoodX && next.y == game.m_nFoodY;
    if (theLedMatrix.GetCell(next.x, next.y) != 0 && !food) continue;
    const int distance = std::abs(next.x - game.m_nFoodX) + std::abs(next.y - game.m_nFoodY) +
                         static_cast<int>(rng() % 2);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = direction;
    }
  }
  return best;
}

// One game, fully determined by its seed.
GameOutcome PlayGame(uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto below = [&](uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng); };

  SetRandomStateForTesting(static_cast<uint32_t>(seed * 2654435761u));
  testsupport::FakeWindow window;
  CSnakeingDlg game(&window);
  window.Attach(&game);
  window.keepFills = false;
  const Style style = seed % 7 == 0 ? Style::kCycle : seed % 3 == 0 ? Style::kGreedy : Style::kRandom;
  game.m_nSpeed = static_cast<int32_t>(below(100));
  game.m_nWallBonus = chance(0.5) ? 5 : 0;
  game.m_bScreenOn = chance(0.8) ? 1 : 0;
  game.m_nPortAddress = 888;
  for (int i = 0; i < 10; ++i) game.m_anHighscores[i] = kFactoryScores[i];
  window.messageOpenMs = static_cast<int64_t>(below(1500));
  window.nameOpenMs = static_cast<int64_t>(below(3000));

  Watcher watcher(game, window);
  window.beforeEvent = [&](int id) { watcher.Before(id); };
  window.afterEvent = [&](int id) { watcher.After(id); };
  window.onFill = [&](int, int, int, int, Rgb) { watcher.Fill(); };

  if (game.OnInitDialog() != 1) return {0, false, 0, "OnInitDialog did not answer 1"};
  if (!theLedMatrix.IsActive()) return {0, false, 0, "the LED buffer is not active"};

  const uint64_t limit = style == Style::kCycle ? 200000 : 3000 + below(20000);
  int32_t longest = 0;
  uint64_t fullSince = 0;
  int afterOver = 0;
  while (watcher.Events() < limit && watcher.Error().empty()) {
    longest = std::max(longest, game.m_nLength);
    if (game.m_nLives == -10 && ++afterOver > 6) break;  // some animation, then closed
    if (game.m_nLength == kMaxSnakeLength && fullSince == 0) fullSince = watcher.Events();
    if (fullSince != 0 && watcher.Events() > fullSince + 3000) break;
    const bool moveNext = window.TimerRunning(kMoveTimerId) &&
                          (!window.TimerRunning(kBlinkTimerId) ||
                           window.TimerDue(kMoveTimerId) <= window.TimerDue(kBlinkTimerId));
    if (style == Style::kRandom) {
      if (chance(0.0005)) break;  // Escape in mid-game
      if (chance(0.35)) {
        const double kind = std::uniform_real_distribution<double>(0, 1)(rng);
        int key;
        if (kind < 0.85) {
          key = kDirectionKeys[below(std::size(kDirectionKeys))];
        } else if (kind < 0.90) {
          key = kVkP;
        } else {
          key = kOtherKeys[below(std::size(kOtherKeys))];
        }
        window.Press(key);
      }
    } else if (moveNext && game.m_bSteerOpen == 1 && game.m_nLives > 0) {
      const int32_t direction = style == Style::kCycle ? CycleDirection({game.m_nHeadX, game.m_nHeadY})
                                                       : GreedyDirection(game, rng);
      if (direction != 0) window.Press(kDirectionKey[direction]);
    }
    if (!window.Step()) break;
  }
  // The game ended once at most; a game that ended announced it once.
  int deaths = 0;
  for (const auto& message : window.Messages()) deaths += message.text == kGameOverText ? 1 : 0;
  std::string error = watcher.Error();
  if (error.empty() && deaths != (game.m_nLives == -10 ? 1 : 0))
    error = "the end of the game ran " + std::to_string(deaths) + " times";
  if (error.empty() && window.NameAsks() != game.m_bNewHighscore)
    error = "name dialog count differs from the highscore flag";
  return {watcher.Events(), game.m_nLives == -10, longest, error};
}

TEST(Soak, RandomGamesKeepFieldBufferScreenAndTitleInStep) {
  SetPortLibraryNameForTesting(FAKE_RECORDING_LIB);
  const uint64_t wanted = EnvNumber("GLOWEN_SOAK_EVENTS", 2000000);
  const char* replay = std::getenv("GLOWEN_SOAK_SEED");
  uint64_t events = 0;
  uint64_t games = 0;
  uint64_t over = 0;
  int32_t longest = 0;
  for (uint64_t seed = 1; events < wanted; ++seed) {
    const uint64_t gameSeed = replay != nullptr && *replay != '\0' ? std::strtoull(replay, nullptr, 10) : seed;
    const GameOutcome outcome = PlayGame(gameSeed);
    ASSERT_TRUE(outcome.error.empty()) << "GLOWEN_SOAK_SEED=" << gameSeed << ": " << outcome.error;
    events += outcome.events;
    ++games;
    over += outcome.over ? 1 : 0;
    longest = std::max(longest, outcome.longest);
    if (replay != nullptr && *replay != '\0') break;
  }
  RecordProperty("events", std::to_string(events));
  RecordProperty("games", std::to_string(games));
  std::printf("%llu timer events in %llu games, %llu played to the end, longest snake %d\n",
              static_cast<unsigned long long>(events), static_cast<unsigned long long>(games),
              static_cast<unsigned long long>(over), static_cast<int>(longest));
  if (replay == nullptr || *replay == '\0') {
    EXPECT_GE(events, wanted);
    EXPECT_GT(over, games / 4);                // the play does reach the end of games
    EXPECT_EQ(longest, kMaxSnakeLength);       // and the longest snake there is
  }
}

}  // namespace
