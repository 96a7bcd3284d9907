// Turns forwarded port writes into latched pictures: the writes to the
// emulated port's data and control registers drive the matrix model, and
// every latch makes a frame.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EmulatorLink.h"
#include "MatrixModel.h"

namespace vovarozer {

struct Frame {
  Picture picture{};
  uint64_t number = 0;                                // 1 for the first latch
  std::chrono::steady_clock::time_point monotonic{};  // when it was latched
  std::chrono::system_clock::time_point wall{};
};

// Latches per second over the last second.
class FpsMeter {
 public:
  void Latched(std::chrono::steady_clock::time_point when);
  double Fps(std::chrono::steady_clock::time_point now);

 private:
  std::deque<std::chrono::steady_clock::time_point> latches_;
};

class FrameSource {
 public:
  explicit FrameSource(uint32_t base) : base_(base) {}

  // Feeds writes through the model; calls onFrame for every latch.
  void Feed(const std::vector<dlportio::ForwardedWrite>& writes, const std::function<void(const Frame&)>& onFrame);

  uint32_t Base() const { return base_; }
  const MatrixModel& Model() const { return model_; }
  // The first address written that is neither of the emulated registers
  // (the game may be set to another port), if any.
  std::optional<uint32_t> ForeignPort() const { return foreign_; }

 private:
  uint32_t base_;
  MatrixModel model_;
  std::optional<uint32_t> foreign_;
};

// The frame as the headless mode prints it: a header line with the frame's
// number, its wall-clock time and its monotonic time in seconds, then 8
// lines of '#' (lit) and '.' (dark).
std::string FormatFrame(const Frame& frame);

// Parses a header line written by FormatFrame: the frame number and the
// monotonic time in seconds.
struct FrameHeader {
  uint64_t number;
  double monotonicSeconds;
};
std::optional<FrameHeader> ParseFrameHeader(const std::string& line);

// "888 (0x378)".
std::string PortText(uint32_t base);

}  // namespace vovarozer
