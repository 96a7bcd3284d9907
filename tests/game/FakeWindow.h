// A game window on a virtual clock, for tests and benchmarks.
//
// Timers fire at their due times as the clock is advanced. The message box
// and the name prompt are modal: while one is "open" (for a scripted span of
// virtual time) the clock runs on and due timer events are delivered to the
// game re-entrantly, as the real modal loops do. Everything the game asks of
// its window is recorded, and the fills are tracked on a model of the field's
// 144 squares.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Cells.h"
#include "GameWindow.h"

class CSnakeingDlg;

namespace testsupport {

class FakeWindow : public IGameWindow {
 public:
  explicit FakeWindow(CSnakeingDlg* game = nullptr) : game_(game) {}
  void Attach(CSnakeingDlg* game) { game_ = game; }

  // IGameWindow
  void StartTimer(int id, int periodMs) override;
  void StopTimer(int id) override;
  void SetTitle(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  std::string AskName() override;
  void FillRect(int left, int top, int width, int height, Rgb colour) override;

  // The virtual clock, in milliseconds since the window was made.
  int64_t Now() const { return now_; }
  // Delivers every timer event that falls due up to Now() + ms, in order of
  // due time (equal times: lower id first), then sets the clock there.
  void Advance(int64_t ms) { AdvanceTo(now_ + ms); }
  void AdvanceTo(int64_t time);
  // Moves the clock to the next due event and delivers it; false when no
  // timer runs.
  bool Step();
  // One event of this id now, whether or not the timer runs (its schedule is
  // left alone).
  void Deliver(int id);

  bool TimerRunning(int id) const { return timers_.count(id) != 0; }
  std::optional<int> TimerPeriod(int id) const;
  std::optional<int64_t> TimerDue(int id) const;

  // A key-down as the window hands it to the game: steering, then the key
  // handler.
  void Press(int vk);

  // How long each box stays open: the queued spans first, then the default.
  int64_t messageOpenMs = 0;
  std::deque<int64_t> messageOpenQueue;
  int64_t nameOpenMs = 0;
  std::string nameToGive = "Tester";
  // Called once a box or the name prompt has opened, before time runs on.
  std::function<void(const std::string& text)> onModalOpen;
  // Called around every delivered timer event (also the re-entrant ones).
  std::function<void(int id)> beforeEvent;
  std::function<void(int id)> afterEvent;
  // Called for every fill, after the screen model has taken it.
  std::function<void(int left, int top, int width, int height, Rgb colour)> onFill;
  // Fills are also kept in a list unless this is false (long runs).
  bool keepFills = true;

  struct Event {
    int64_t time;
    int id;
    int modalDepth;  // 0 outside any box
  };
  struct Message {
    std::string text;
    int64_t openedAt;
    int64_t closedAt;
  };
  struct Fill {
    int left, top, width, height;
    Rgb colour;
  };

  const std::vector<Event>& Events() const { return events_; }
  const std::vector<Message>& Messages() const { return messages_; }
  const std::vector<std::string>& Titles() const { return titles_; }
  const std::string& Title() const;
  const std::vector<Fill>& Fills() const { return fills_; }
  int NameAsks() const { return nameAsks_; }
  int ModalDepth() const { return modalDepth_; }
  // Fills that were not exactly one field square.
  int StrayFills() const { return strayFills_; }
  void ClearRecords();

  // The screen model: what each square last showed (nullopt: never filled).
  std::optional<Rgb> Square(int32_t column, int32_t row) const { return squares_[CellIndex(column, row)]; }
  bool SquareLit(int32_t column, int32_t row) const;
  // The squares as 8 lines of '#' (lit) and '.' (anything else).
  std::string ScreenText() const;

 private:
  struct Timer {
    int period;
    int64_t due;
  };
  void Fire(int id);
  void Modal(int64_t spanMs);

  CSnakeingDlg* game_;
  int64_t now_ = 0;
  std::map<int, Timer> timers_;
  int modalDepth_ = 0;
  std::vector<Event> events_;
  std::vector<Message> messages_;
  std::vector<std::string> titles_;
  std::vector<Fill> fills_;
  int nameAsks_ = 0;
  int strayFills_ = 0;
  std::array<std::optional<Rgb>, kFieldCells> squares_{};
};

}  // namespace testsupport
