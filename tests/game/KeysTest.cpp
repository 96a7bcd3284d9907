// Steering (one key-down per move period) and the pause key.
#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"

namespace gametest {
namespace {

constexpr int kSpace = 0x20;

// One steering case: the keys are pressed before a single move, and the direction that move takes
// is checked.
struct KeyCase {
  const char* name;
  int32_t direction;  // before the keys
  std::vector<int> keys;
  int32_t expected;  // the direction of the next move
};

// Directions are 1 left, 2 up, 3 right and 4 down, matching the step table in the test.
const KeyCase kKeyCases[] = {
    {"left while moving right is refused", 3, {kVkLeft}, 3},
    {"A while moving right is refused", 3, {kVkA}, 3},
    {"numpad 4 while moving right is refused", 3, {kVkNumpad4}, 3},
    {"a refused reversal uses up the period", 3, {kVkLeft, kVkUp}, 3},
    {"up then left turns up", 3, {kVkUp, kVkLeft}, 2},
    {"W turns up", 3, {kVkW}, 2},
    {"numpad 8 turns up", 3, {kVkNumpad8}, 2},
    {"S turns down", 3, {kVkS}, 4},
    {"numpad 2 turns down", 3, {kVkNumpad2}, 4},
    {"D keeps right", 3, {kVkD}, 3},
    {"auto-repeat changes once", 3, {kVkDown, kVkDown, kVkDown, kVkLeft}, 4},
    {"any other key uses up the period", 3, {kSpace, kVkUp}, 3},
    {"the current direction uses up the period", 3, {kVkRight, kVkUp}, 3},
    {"down while moving up is refused", 2, {kVkDown, kVkLeft}, 2},
    {"right while moving left is refused", 1, {kVkRight}, 1},
    {"up while moving down is refused", 4, {kVkUp, kVkRight}, 4},
    {"numpad 6 turns right from up", 2, {kVkNumpad6}, 3},
    {"A turns left from down", 4, {kVkA}, 1},
};

TEST_F(GameTest, OnlyTheFirstKeyDownOfAMovePeriodSteers) {
  Start(false);
  // Indexed by direction; entry 0 is unused.
  const CellPos step[] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a one-cell snake at (9, 4), so the expected head is one step from
    // there; for example, direction 2 gives (9, 3).
    Lay({{9, 4}}, c.direction);
    // Dark food at (1, 8) lies away from every head the cases reach.
    Food({1, 8}, false);
    for (int key : c.keys) window.Press(key);
    Move();
    EXPECT_EQ(game.m_nDirection, c.expected);
    EXPECT_EQ(Head(), (CellPos{9 + step[c.expected].x, 4 + step[c.expected].y}));
    // After each move the latch is open again, ready for the next case.
    EXPECT_EQ(game.m_bSteerOpen, 1);
  }
}

TEST_F(GameTest, PauseStopsOnlyTheMovesAndResumesWithTheMovePeriod) {
  // These speeds give move periods of 30 and 129 ms.
  for (int32_t speed : {0, 99}) {
    SCOPED_TRACE(speed);
    Start(false, speed);
    Lay({{9, 4}, {8, 4}}, 3);
    Food({4, 7}, false);
    window.ClearRecords();
    testsupport::ClearRecordedWrites();

    // P pauses at once and stops the move timer, while the blink timer goes on.
    window.Press(kVkP);
    EXPECT_EQ(game.m_bPaused, 1);
    EXPECT_FALSE(window.TimerRunning(kMoveTimerId));
    window.Press(kVkUp);  // no effect: P used up the period
    // A second of pause brings five blink events and no move.
    window.Advance(1000);
    EXPECT_EQ(Head(), (CellPos{9, 4}));
    for (const auto& event : window.Events()) EXPECT_EQ(event.id, kBlinkTimerId);
    EXPECT_EQ(window.Events().size(), 5u);
    // The food blinks on the matrix meanwhile.
    const std::string snake = Lit({{9, 4}, {8, 4}});
    const std::string withFood = Lit({{9, 4}, {8, 4}, {4, 7}});
    // The latched frames alternate, starting with the food shown.
    EXPECT_EQ(Frames(), (std::vector<std::string>{withFood, snake, withFood, snake, withFood}));

    window.Press(kVkP);
    EXPECT_EQ(game.m_bPaused, 0);
    EXPECT_EQ(window.TimerPeriod(kMoveTimerId), speed + 30);
    // After resuming, the first move comes exactly one period later. With speed 99 nothing has
    // moved at 128 ms, and the head steps at 129.
    window.Advance(speed + 29);
    EXPECT_EQ(Head(), (CellPos{9, 4}));
    window.Advance(1);
    EXPECT_EQ(Head(), (CellPos{10, 4}));  // still heading right
  }
}

}  // namespace
}  // namespace gametest
