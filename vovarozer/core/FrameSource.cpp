/*
 * Turns forwarded port writes into numbered, timestamped frames and text. Feed keeps only writes
 * to the data and control ports at base_, passes them to the matrix model, and calls onFrame each
 * time the model's latch count grows. FormatFrame writes a header line followed by the picture
 * text, which ParseFrameHeader reads back. FpsMeter counts the latch times it has seen within the
 * last second.
 */
#include "FrameSource.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

namespace vovarozer {

void FpsMeter::Latched(std::chrono::steady_clock::time_point when) {
  latches_.push_back(when);
  // This caps the history at 10000 times, so a very high rate reads as 10000.
  if (latches_.size() > 10000) latches_.pop_front();
}

double FpsMeter::Fps(std::chrono::steady_clock::time_point now) {
  while (!latches_.empty() && now - latches_.front() > std::chrono::seconds(1)) latches_.pop_front();
  return static_cast<double>(latches_.size());
}

void FrameSource::Feed(const std::vector<dlportio::ForwardedWrite>& writes,
                       const std::function<void(const Frame&)>& onFrame) {
  for (const dlportio::ForwardedWrite& w : writes) {
    if (w.port != base_ + MatrixModel::kDataOffset && w.port != base_ + MatrixModel::kControlOffset) {
      // Only the first port outside the two matrix ports is kept in foreign_.
      if (!foreign_) foreign_ = w.port;
      continue;
    }
    const uint64_t before = model_.Latches();
    model_.Write(w.port - base_, w.value);
    // A rise in the latch count is the only sign that a picture was latched.
    if (model_.Latches() != before) {
      Frame frame;
      frame.picture = model_.Leds();
      frame.number = model_.Latches();
      frame.monotonic = std::chrono::steady_clock::now();
      frame.wall = std::chrono::system_clock::now();
      onFrame(frame);
    }
  }
}

std::string FormatFrame(const Frame& frame) {
  const auto wallUs =
      std::chrono::duration_cast<std::chrono::microseconds>(frame.wall.time_since_epoch()).count();
  // The wall time is split into whole seconds and microseconds; 1234567 µs gives second 1 and
  // ".234567".
  const std::time_t seconds = static_cast<std::time_t>(wallUs / 1000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char clock[32];
  std::strftime(clock, sizeof clock, "%Y-%m-%d %H:%M:%S", &local);
  const double mono =
      std::chrono::duration<double>(frame.monotonic.time_since_epoch()).count();
  char header[128];
  std::snprintf(header, sizeof header, "frame %" PRIu64 " at %s.%06lld (monotonic %.6f)\n", frame.number, clock,
                static_cast<long long>(wallUs % 1000000), mono);
  return header + PictureToText(frame.picture);
}

std::optional<FrameHeader> ParseFrameHeader(const std::string& line) {
  unsigned long long number = 0;
  double mono = 0;
  char date[16];
  char time[24];
  // All four fields must match. The date and time words are read with bounded widths and then
  // dropped; only the number and the monotonic seconds are returned.
  if (std::sscanf(line.c_str(), "frame %llu at %15s %23s (monotonic %lf)", &number, date, time, &mono) != 4) {
    return std::nullopt;
  }
  return FrameHeader{number, mono};
}

std::string PortText(uint32_t base) {
  char text[48];
  // For example, 888 gives "888 (0x378)".
  std::snprintf(text, sizeof text, "%u (0x%X)", base, base);
  return text;
}

}  // namespace vovarozer
