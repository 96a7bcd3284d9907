/*
 * Drives IGameWindow on a virtual clock: timers live in a map from id to period and next due time,
 * and AdvanceTo keeps firing the earliest due one until the target time. ShowMessage and AskName
 * call Modal, which runs the clock forward inside the call, so timer events reach the game
 * re-entrantly with a raised modal depth. Every fill is mapped to a field square or counted as
 * stray, and events, messages, titles and fills are kept for the tests to inspect.
 */
#include "FakeWindow.h"

#include "FieldDrawing.h"
#include "SnakeingDlg.h"

namespace testsupport {

void FakeWindow::StartTimer(int id, int periodMs) {
  // As SetTimer: a running timer of the same id starts its period afresh.
  timers_[id] = Timer{periodMs, now_ + periodMs};
}

void FakeWindow::StopTimer(int id) { timers_.erase(id); }

void FakeWindow::SetTitle(const std::string& text) { titles_.push_back(text); }

void FakeWindow::ShowMessage(const std::string& text) {
  messages_.push_back(Message{text, now_, -1});
  // The message is found again by index because handlers run during the box may push more messages
  // and move the vector.
  const size_t index = messages_.size() - 1;
  int64_t span = messageOpenMs;
  if (!messageOpenQueue.empty()) {
    span = messageOpenQueue.front();
    messageOpenQueue.pop_front();
  }
  if (onModalOpen) onModalOpen(text);
  Modal(span);
  // closedAt stays -1 until the box's span has run out.
  messages_[index].closedAt = now_;
}

std::string FakeWindow::AskName() {
  ++nameAsks_;
  if (onModalOpen) onModalOpen("");
  Modal(nameOpenMs);
  return nameToGive;
}

void FakeWindow::Modal(int64_t spanMs) {
  // The depth is raised around the clock run, so events fired meanwhile are recorded as inside a
  // box.
  ++modalDepth_;
  AdvanceTo(now_ + spanMs);
  --modalDepth_;
}

void FakeWindow::FillRect(int left, int top, int width, int height, Rgb colour) {
  if (keepFills) fills_.push_back(Fill{left, top, width, height, colour});
  // Pixel positions are turned into 1-based column and row; a fill counts as a square only if it
  // has exactly a cell's size and sits exactly on that cell's corner.
  const int column = (left - kFieldLeft) / kCellPitch + 1;
  const int row = (top - kFieldTop) / kCellPitch + 1;
  if (width == kCellSize && height == kCellSize && OnField(column, row) && left == kCellLeft(column) &&
      top == kCellTop(row)) {
    squares_[CellIndex(column, row)] = colour;
  } else {
    ++strayFills_;
  }
  if (onFill) onFill(left, top, width, height, colour);
}

void FakeWindow::AdvanceTo(int64_t time) {
  while (true) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // The strict comparison keeps the first timer found, and the map runs in ascending id order,
      // so on equal due times the lower id fires first.
      if (next == timers_.end() || it->second.due < next->second.due) next = it;
    }
    if (next == timers_.end() || next->second.due > time) break;
    now_ = next->second.due;
    // The next due time is set before the handler runs, so a StartTimer or StopTimer inside the
    // handler has the last word.
    next->second.due = now_ + next->second.period;
    Fire(next->first);
  }
  // A box opened in a handler may have taken the clock past the target.
  if (time > now_) now_ = time;
}

bool FakeWindow::Step() {
  std::optional<int64_t> due;
  for (const auto& [id, timer] : timers_) {
    if (!due || timer.due < *due) due = timer.due;
  }
  if (!due) return false;
  AdvanceTo(*due);
  return true;
}

void FakeWindow::Deliver(int id) { Fire(id); }

void FakeWindow::Fire(int id) {
  events_.push_back(Event{now_, id, modalDepth_});
  if (beforeEvent) beforeEvent(id);
  // Without an attached game the event is still recorded.
  if (game_ != nullptr) game_->OnTimer(id);
  if (afterEvent) afterEvent(id);
}

std::optional<int> FakeWindow::TimerPeriod(int id) const {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  return it->second.period;
}

std::optional<int64_t> FakeWindow::TimerDue(int id) const {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return std::nullopt;
  return it->second.due;
}

void FakeWindow::Press(int vk) {
  // Without a game a key press does nothing.
  if (game_ == nullptr) return;
  game_->PreTranslateKeyDown(vk);
  game_->OnKeyDown(vk);
}

const std::string& FakeWindow::Title() const {
  // A static empty string gives a reference to return when no title was ever set.
  static const std::string none;
  return titles_.empty() ? none : titles_.back();
}

void FakeWindow::ClearRecords() {
  events_.clear();
  messages_.clear();
  // The title stays what the window shows.
  if (titles_.size() > 1) titles_.erase(titles_.begin(), titles_.end() - 1);
  fills_.clear();
  nameAsks_ = 0;
  strayFills_ = 0;
}

bool FakeWindow::SquareLit(int32_t column, int32_t row) const {
  const std::optional<Rgb> colour = Square(column, row);
  // A square is lit only if it was filled and its last colour is kLitColour.
  return colour && *colour == kLitColour;
}

std::string FakeWindow::ScreenText() const {
  std::string text;
  for (int32_t row = 1; row <= kFieldRows; ++row) {
    for (int32_t column = 1; column <= kFieldColumns; ++column) text += SquareLit(column, row) ? '#' : '.';
    text += '\n';
  }
  return text;
}

}  // namespace testsupport
