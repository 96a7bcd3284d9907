// CSnakeingDlg: one game in its window. The rules, the timer dispatch, the
// steering and pause keys and the field drawing, all in plain C++; the window
// itself (timers, title, message boxes, the name dialog, painting) is reached
// through IGameWindow only.
//
// Life of a game: the main dialog constructs the object, sets the five game
// parameters (m_nSpeed, m_nWallBonus, m_bScreenOn, m_anHighscores,
// m_nPortAddress), the window attaches itself and calls OnInitDialog; from
// then on everything happens in OnTimer, the key handlers and OnPaint. Once
// the window has closed, the main dialog reads m_bNewHighscore and, when it is
// 1, m_nRank, m_nScore and m_strName.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Cells.h"
#include "GameWindow.h"

// Window timers and their periods.
constexpr int kMoveTimerId = 101;
constexpr int kBlinkTimerId = 102;
constexpr int kAnimationTimerId = 103;
constexpr int kBlinkPeriodMs = 200;
constexpr int kAnimationPeriodMs = 500;
// The move period for a speed slider value 0..99 (higher is slower).
constexpr int MovePeriodMs(int32_t speed) { return speed + 30; }

// Virtual-key codes the game understands (the Windows values).
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kVkNumpad2 = 0x62;
constexpr int kVkNumpad4 = 0x64;
constexpr int kVkNumpad6 = 0x66;
constexpr int kVkNumpad8 = 0x68;
constexpr int kVkA = 0x41;
constexpr int kVkD = 0x44;
constexpr int kVkP = 0x50;
constexpr int kVkS = 0x53;
constexpr int kVkW = 0x57;

// The game's texts (UTF-8). The title is printf-formatted with score, lives.
inline constexpr const char kTitleFormat[] = "Punkte: %i, Leben: %i";
inline constexpr const char kWallCrashText[] = "\nSnake ist gegen die Wand gelaufen!! :-)\n";
inline constexpr const char kSelfCrashText[] = "\nSnake ist über sich selbst gelaufen!! :-)\n";
inline constexpr const char kGameOverText[] = "\n\nSnake ist tot!! :-(\n\n";
inline constexpr const char kPortErrorText[] =
    "Fehler beim Laden der Datei 'dlportio.dll'\n"
    "Um eine Ausgabe auf Vovarozer zu ermöglichen muss der PORT95NT-Treiber installiert sein.\n";

// The length a snake grows to at most: the shift of a move writes
// m_body[m_nLength], the last of the 144 entries.
constexpr int32_t kMaxSnakeLength = kFieldCells - 1;

// "Punkte: <score>, Leben: <lives>".
std::string TitleText(int32_t score, int32_t lives);

class CSnakeingDlg {
 public:
  explicit CSnakeingDlg(IGameWindow* window = nullptr);
  CSnakeingDlg(const CSnakeingDlg&) = delete;
  CSnakeingDlg& operator=(const CSnakeingDlg&) = delete;

  void AttachWindow(IGameWindow* window) { m_pWindow = window; }

  // Start of a game: binds the port library, starts the move and blink
  // timers, writes the title, places snake and food. Returns 1.
  int OnInitDialog();

  // A timer event of the window (101 move, 102 food blink, 103 animation).
  // Also called re-entrantly from the window's modal loops.
  void OnTimer(int id);

  // Steering, for every key-down before it is dispatched (Escape and Enter
  // are the window's own). The first key-down of a move period counts.
  void PreTranslateKeyDown(int vk);
  // Key-down: closes the steering latch; P pauses and resumes the moves.
  void OnKeyDown(int vk);

  // Field drawing in the window's client area.
  void DrawCellOn(int32_t column, int32_t row);
  void DrawCellOff(int32_t column, int32_t row);
  void DrawFrame(const CellArray& cells);
  // The window's paint handler: every cell unlit; no other drawing meanwhile.
  void OnPaint();

  // Game state, parameters and results, in the window class's declaration
  // order. The highscores start at 0 only so that nothing reads garbage; the
  // main dialog always sets them.
  int32_t m_nHeadX = 2;
  int32_t m_nHeadY = 2;
  CellPos m_body[kFieldCells] = {{2, 2}};
  int32_t m_nFoodX = 14;
  int32_t m_nFoodY = 7;
  int32_t m_nLength = 2;
  int32_t m_nGrown = 0;
  int32_t m_nDirection = 3;  // 1 left, 2 up, 3 right, 4 down
  int32_t m_bPortErrorShown = 0;
  int32_t m_nLives = 3;  // 0: the next event ends the game; -10: game over
  int32_t m_nSpeed = 1;  // parameter
  int32_t m_bNewHighscore = 0;  // result
  int32_t m_anHighscores[10] = {};  // parameter, best first
  int32_t m_nScore = 0;  // result
  int32_t m_bBlink = 0;
  int32_t m_nWallBonus = 0;  // parameter: 5 with walls, else 0
  int32_t m_nPortAddress = 0;  // parameter
  int32_t m_bSteerOpen = 1;
  int32_t m_bPainting = 0;
  int32_t m_bScreenOn = 1;  // parameter
  int32_t m_bPaused = 0;
  int32_t m_nRank = 0;  // result, 1-based
  std::string m_strName;  // result (UTF-8)

 private:
  void MoveTick();
  void NormalMove();
  void Crash(bool wall);
  void FoodBlink();
  void EndOfGame();
  void AnimationStep();
  void PlaceStart();
  void PlaceFood();
  std::optional<CellPos> FreeCellOrEnd();
  void ShowTitle();
  void FillCell(int32_t column, int32_t row, Rgb colour);

  IGameWindow* m_pWindow;
};
