#include "SnakeingDlg.h"

#include <cstdio>

#include "GameOverFrames.h"
#include "LedMatrix.h"
#include "Random.h"

std::string TitleText(int32_t score, int32_t lives) {
  char text[64];
  std::snprintf(text, sizeof text, kTitleFormat, static_cast<int>(score), static_cast<int>(lives));
  return text;
}

CSnakeingDlg::CSnakeingDlg(IGameWindow* window) : m_pWindow(window) {}

int CSnakeingDlg::OnInitDialog() {
  // The port library is bound anew for every game; without it the game runs
  // on screen only and says so once.
  if (theLedMatrix.Open(m_nPortAddress) != 0 && m_bPortErrorShown == 0) {
    m_bPortErrorShown = 1;
    if (m_pWindow != nullptr) m_pWindow->ShowMessage(kPortErrorText);
  }
  if (m_pWindow != nullptr) {
    m_pWindow->StartTimer(kMoveTimerId, MovePeriodMs(m_nSpeed));
    m_pWindow->StartTimer(kBlinkTimerId, kBlinkPeriodMs);
    m_pWindow->SetTitle(TitleText(0, 3));
  }
  PlaceStart();
  PlaceFood();
  // Nothing is drawn yet: the first move lights the snake, the first blink
  // the food.
  return 1;
}

void CSnakeingDlg::OnTimer(int id) {
  if (m_nLives == 0) {
    // This event only ends the game: no move, no blink, no LED output.
    EndOfGame();
  } else {
    if (id == kMoveTimerId) {
      MoveTick();
    } else if (id == kBlinkTimerId) {
      FoodBlink();
    }
    theLedMatrix.Refresh();
  }
  if (id == kAnimationTimerId) AnimationStep();
}

void CSnakeingDlg::MoveTick() {
  switch (m_nDirection) {
    case 1: --m_nHeadX; break;
    case 2: --m_nHeadY; break;
    case 3: ++m_nHeadX; break;
    case 4: ++m_nHeadY; break;
    default: break;
  }
  // Past an edge the head comes out on the opposite side; with walls that
  // is a crash instead.
  bool wall = false;
  if (m_nHeadX > kFieldColumns) {
    m_nHeadX = 1;
    wall = m_nWallBonus != 0;
  }
  if (m_nHeadY > kFieldRows) {
    m_nHeadY = 1;
    wall = wall || m_nWallBonus != 0;
  }
  if (m_nHeadX < 1) {
    m_nHeadX = kFieldColumns;
    wall = wall || m_nWallBonus != 0;
  }
  if (m_nHeadY < 1) {
    m_nHeadY = kFieldRows;
    wall = wall || m_nWallBonus != 0;
  }
  if (wall) {
    Crash(true);
    return;
  }
  // Every lit cell is the snake's own except the food, which is lit during
  // its blink. The tail has not left its cell yet, so running into it is a
  // crash too.
  if (theLedMatrix.GetCell(m_nHeadX, m_nHeadY) != 0 &&
      (m_nHeadX != m_nFoodX || m_nHeadY != m_nFoodY)) {
    Crash(false);
    return;
  }
  NormalMove();
}

void CSnakeingDlg::NormalMove() {
  if (m_nGrown < m_nLength) {
    ++m_nGrown;
  } else {
    const CellPos tail = m_body[m_nLength - 1];
    DrawCellOff(tail.x, tail.y);
    theLedMatrix.SetCell(tail.x, tail.y, 0);
  }
  for (int32_t k = m_nLength; k >= 1; --k) m_body[k] = m_body[k - 1];
  m_body[0] = CellPos{m_nHeadX, m_nHeadY};
  DrawCellOn(m_nHeadX, m_nHeadY);
  theLedMatrix.SetCell(m_nHeadX, m_nHeadY, 1);

  if (m_nHeadX == m_nFoodX && m_nHeadY == m_nFoodY) {
    // The new head is lit already, so the new food never lands on the snake
    // (with an active LED buffer). The blink shows it.
    PlaceFood();
    m_nScore = m_nScore + m_nWallBonus + m_nLength + 10 - (m_nSpeed / 12);
    // The shift writes m_body[m_nLength]: the snake stops growing where that
    // would leave the array. Food still scores.
    if (m_nLength < kMaxSnakeLength) ++m_nLength;
    ShowTitle();
  }
  m_bSteerOpen = 1;
}

void CSnakeingDlg::Crash(bool wall) {
  if (m_pWindow != nullptr) {
    m_pWindow->StopTimer(kMoveTimerId);
    // The box's modal loop keeps delivering the blink timer. The lives are
    // lowered only afterwards, so those events never end the game.
    m_pWindow->ShowMessage(wall ? kWallCrashText : kSelfCrashText);
  }
  m_nLives = m_nLives - 1;
  m_nGrown = 0;
  m_nLength = 2;
  // Drawn only to keep the sequence of the generator; the start position
  // sets the direction again.
  if (!wall) m_nDirection = static_cast<int32_t>(Random(4)) + 1;
  PlaceStart();
  // The buffer still holds the old snake: start cell and food avoid it.
  PlaceFood();
  theLedMatrix.Fill(0);
  theLedMatrix.Refresh();
  ShowTitle();
  for (int32_t column = 1; column <= kFieldColumns; ++column) {
    for (int32_t row = 1; row <= kFieldRows; ++row) DrawCellOff(column, row);
  }
  // Steering is left as it was: a key pressed before the crash still counts
  // for the first move of the new snake.
  if (m_pWindow != nullptr) m_pWindow->StartTimer(kMoveTimerId, MovePeriodMs(m_nSpeed));
}

void CSnakeingDlg::FoodBlink() {
  if (m_bBlink == 1) {
    DrawCellOff(m_nFoodX, m_nFoodY);
    theLedMatrix.SetCell(m_nFoodX, m_nFoodY, 0);
    m_bBlink = 0;
  } else {
    DrawCellOn(m_nFoodX, m_nFoodY);
    theLedMatrix.SetCell(m_nFoodX, m_nFoodY, 1);
    m_bBlink = 1;
  }
}

void CSnakeingDlg::EndOfGame() {
  // Marked over first and the move and blink timers stopped before the box:
  // the events its modal loop delivers only animate.
  m_nLives = -10;
  if (m_pWindow != nullptr) {
    m_pWindow->StopTimer(kMoveTimerId);
    m_pWindow->StopTimer(kBlinkTimerId);
    m_pWindow->StartTimer(kAnimationTimerId, kAnimationPeriodMs);
    m_pWindow->ShowMessage(kGameOverText);
  }
  // The place of the first entry the score beats; a tie goes below.
  m_nRank = 0;
  while (m_nRank < 10) {
    if (m_nScore > m_anHighscores[m_nRank]) {
      m_bNewHighscore = 1;
      break;
    }
    ++m_nRank;
  }
  ++m_nRank;
  if (m_bNewHighscore == 1 && m_pWindow != nullptr) m_strName = m_pWindow->AskName();
}

void CSnakeingDlg::AnimationStep() {
  // Which word comes first follows the food blink phase the game ended in.
  if (m_bBlink == 1) {
    theLedMatrix.Output(kGameOverFrameA);
    DrawFrame(kGameOverFrameA);
    m_bBlink = 0;
  } else {
    theLedMatrix.Output(kGameOverFrameB);
    DrawFrame(kGameOverFrameB);
    m_bBlink = 1;
  }
}

void CSnakeingDlg::PlaceStart() {
  if (m_nWallBonus != 0) {
    m_nHeadX = 2;
    m_nHeadY = 5;
    m_nDirection = 3;
  } else {
    const std::optional<CellPos> cell = FreeCellOrEnd();
    if (cell) {
      m_nHeadX = cell->x;
      m_nHeadY = cell->y;
    }
    m_nDirection = static_cast<int32_t>(Random(4)) + 1;
  }
  m_body[0] = CellPos{m_nHeadX, m_nHeadY};
}

void CSnakeingDlg::PlaceFood() {
  if (const std::optional<CellPos> cell = FreeCellOrEnd()) {
    m_nFoodX = cell->x;
    m_nFoodY = cell->y;
  }
}

// With the whole field lit there is no cell left to choose: the game ends
// with the score as it stands. The position asked for stays where it was,
// and the next timer event runs the end of the game.
std::optional<CellPos> CSnakeingDlg::FreeCellOrEnd() {
  std::optional<CellPos> cell = RandomFreeCell();
  if (!cell) m_nLives = 0;
  return cell;
}

void CSnakeingDlg::ShowTitle() {
  if (m_pWindow != nullptr) m_pWindow->SetTitle(TitleText(m_nScore, m_nLives));
}

void CSnakeingDlg::PreTranslateKeyDown(int vk) {
  if (m_bSteerOpen != 1) return;
  int32_t wanted = 0;
  switch (vk) {
    case kVkLeft: case kVkA: case kVkNumpad4: wanted = 1; break;
    case kVkUp: case kVkW: case kVkNumpad8: wanted = 2; break;
    case kVkRight: case kVkD: case kVkNumpad6: wanted = 3; break;
    case kVkDown: case kVkS: case kVkNumpad2: wanted = 4; break;
    default: break;
  }
  // Opposite directions differ by 2; a reversal is refused. Any key-down,
  // taken or refused, uses up this move period's steering.
  const bool reversal = wanted != 0 && (wanted - m_nDirection == 2 || m_nDirection - wanted == 2);
  if (wanted != 0 && !reversal) m_nDirection = wanted;
  m_bSteerOpen = 0;
}

void CSnakeingDlg::OnKeyDown(int vk) {
  if (m_bSteerOpen == 1) m_bSteerOpen = 0;
  // Once the game is over P does nothing: resuming would restart the moves
  // on a finished game and change a score whose place is already fixed.
  if (vk != kVkP || m_nLives == -10) return;
  if (m_bPaused == 1) {
    if (m_pWindow != nullptr) m_pWindow->StartTimer(kMoveTimerId, MovePeriodMs(m_nSpeed));
    m_bPaused = 0;
  } else {
    if (m_pWindow != nullptr) m_pWindow->StopTimer(kMoveTimerId);
    m_bPaused = 1;
  }
}
