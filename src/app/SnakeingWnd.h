// The game window's desktop side: a dialog without controls that runs one
// CSnakeingDlg. It gives the game its timers, title, message boxes, the name
// dialog and drawing on the client area, and hands it every key-down before
// anything else sees it. Escape and Enter end the window in every state.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "GameWindow.h"

class CSnakeingDlg;
class wxDC;

class CSnakeingWnd : public wxDialog, public IGameWindow {
 public:
  enum { IDD = 129 };
  CSnakeingWnd(wxWindow* parent, CSnakeingDlg& game);
  ~CSnakeingWnd() override;

  void StartTimer(int id, int periodMs) override;
  void StopTimer(int id) override;
  void SetTitle(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  std::string AskName() override;
  void FillRect(int left, int top, int width, int height, Rgb colour) override;

  void EndModal(int retCode) override;

  // The Windows virtual-key code the game knows a key by; 0 for keys that do
  // not reach a window as a plain key-down (Alt and Alt combinations, F10).
  static int VirtualKey(const wxKeyEvent& event);

 private:
  // One window timer. It is re-armed as a one-shot against a steady-clock
  // deadline at every event, so that late events do not add up to a slower
  // period.
  struct Tick {
    wxTimer timer;
    int periodMs = 0;
    std::chrono::steady_clock::time_point deadline;
  };
  Tick* TickFor(int id);
  void OnTimerEvent(wxTimerEvent& event);
  void OnPaintEvent(wxPaintEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void StopAllTimers();

  CSnakeingDlg& m_game;
  std::array<Tick, 3> m_ticks;  // ids 101, 102, 103
  wxDC* m_pPaintDC = nullptr;  // set while the paint handler runs
  // The client-area device context of the timer event being handled, taken
  // at its first drawing and released when the event is done.
  std::unique_ptr<wxDC>* m_pEventDC = nullptr;
  // Where a window cannot be drawn on outside its paint handler (Wayland),
  // fills are kept and painted through a refresh; every paint shows them
  // again. A fill drops the earlier ones it covers.
  struct Fill {
    wxRect rect;
    Rgb colour;
  };
  bool m_bRetainFills = false;
  std::vector<Fill> m_retainedFills;
  bool m_bEnded = false;
};
