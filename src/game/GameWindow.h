// What the game needs from the window it runs in. The rules and the field
// drawing talk only to this; the desktop program implements it with real
// windows, the tests with a scripted fake on a virtual clock.
#pragma once

#include <cstdint>
#include <string>

struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class IGameWindow {
 public:
  virtual ~IGameWindow() = default;

  // Starts (or restarts) the periodic timer with this id; its events arrive
  // as CSnakeingDlg::OnTimer(id), also while a modal message or the name
  // prompt is open.
  virtual void StartTimer(int id, int periodMs) = 0;
  virtual void StopTimer(int id) = 0;

  // The window title (UTF-8).
  virtual void SetTitle(const std::string& text) = 0;

  // A modal message box with an OK button only, no icon, captioned with the
  // application's name (UTF-8). Returns when the player has closed it; timer
  // events keep arriving meanwhile.
  virtual void ShowMessage(const std::string& text) = 0;

  // Runs the name entry dialog modally and returns the confirmed name (UTF-8,
  // 1 to 9 characters that Windows-1252 can hold). Timer events keep arriving
  // meanwhile.
  virtual std::string AskName() = 0;

  // Fills a rectangle of the client area (left, top, width, height in pixels)
  // with one solid colour.
  virtual void FillRect(int left, int top, int width, int height, Rgb colour) = 0;
};
