// A game in a fake window with an active LED buffer whose writes are
// recorded, and helpers to lay a snake and its food on the field.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "FakeWindow.h"
#include "LaySnake.h"
#include "LedMatrix.h"
#include "PortLibrary.h"
#include "PortRecorder.h"
#include "Random.h"
#include "SnakeingDlg.h"

namespace gametest {

constexpr uint32_t kBase = 888;
constexpr int32_t kFactoryScores[10] = {1800, 1700, 1600, 1500, 1400, 1300, 1200, 1100, 1000, 900};

// 8 lines of '#' and '.' as the tests compare them.
inline std::string Picture(const char* text) {
  return vovarozer::PictureToText(testsupport::PictureFromText(text));
}

// 8 lines with exactly these cells lit.
inline std::string Lit(std::initializer_list<CellPos> cells) {
  vovarozer::Picture picture{};
  for (const CellPos& cell : cells) picture[CellIndex(cell.x, cell.y)] = 1;
  return vovarozer::PictureToText(picture);
}

inline std::string Dark() { return Lit({}); }

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomStateForTesting(0);
    SetPortLibraryNameForTesting(FAKE_RECORDING_LIB);
  }
  void TearDown() override { SetPortLibraryNameForTesting("libdlportio.so"); }

  // A new game in a new window, opened as the main dialog and the window do
  // it; LED writes are recorded from here on. The generator goes on where it
  // stands.
  void Start(bool walls, int32_t speed = 0) {
    window = testsupport::FakeWindow(&game);
    game.~CSnakeingDlg();
    new (&game) CSnakeingDlg(&window);
    game.m_nWallBonus = walls ? 5 : 0;
    game.m_nSpeed = speed;
    game.m_nPortAddress = static_cast<int32_t>(kBase);
    for (int i = 0; i < 10; ++i) game.m_anHighscores[i] = kFactoryScores[i];
    ASSERT_EQ(game.OnInitDialog(), 1);
    ASSERT_TRUE(theLedMatrix.IsActive());
    theLedMatrix.BindWriter(testsupport::RecordWrite);
    testsupport::ClearRecordedWrites();
  }

  // Replaces the snake (see LaySnake).
  void Lay(std::initializer_list<CellPos> cells, int32_t direction) { LaySnake(game, cells, direction); }

  // Moves the food; lit as in the blink's on phase, or dark.
  void Food(CellPos cell, bool lit) {
    theLedMatrix.SetCell(game.m_nFoodX, game.m_nFoodY, 0);
    game.m_nFoodX = cell.x;
    game.m_nFoodY = cell.y;
    game.m_bBlink = lit ? 1 : 0;
    theLedMatrix.SetCell(cell.x, cell.y, lit ? 1 : 0);
  }

  void Move() { window.Deliver(kMoveTimerId); }

  CellPos Head() const { return CellPos{game.m_nHeadX, game.m_nHeadY}; }

  // The LED buffer as 8 lines of '#' and '.'.
  static std::string Led() {
    vovarozer::Picture picture{};
    for (int i = 0; i < kFieldCells; ++i) picture[i] = theLedMatrix.Cells()[i] == 1 ? 1 : 0;
    return vovarozer::PictureToText(picture);
  }

  // The pictures latched on the matrix since Start (or the last clear).
  static std::vector<std::string> Frames() {
    std::vector<std::string> frames;
    for (const auto& picture : testsupport::DecodeFrames(testsupport::RecordedWrites(), kBase))
      frames.push_back(vovarozer::PictureToText(picture));
    return frames;
  }

  testsupport::FakeWindow window{&game};
  CSnakeingDlg game{&window};
};

}  // namespace gametest
