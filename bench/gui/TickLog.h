// Benchmark build only: records when each move-timer event was handled
// against the moment it was due, and writes the record to glowen_ticks.log in
// the working directory when the program ends (one line per event:
// "<due µs> <handled µs>" on the steady clock).
#pragma once

#include <chrono>
#include <cstdio>
#include <vector>

class TickLog {
 public:
  static void Record(int id, std::chrono::steady_clock::time_point due, std::chrono::steady_clock::time_point now) {
    if (id != 101) return;
    Instance().m_events.emplace_back(Micros(due), Micros(now));
  }

  ~TickLog() {
    if (std::FILE* f = std::fopen("glowen_ticks.log", "w")) {
      for (const auto& [due, now] : m_events) std::fprintf(f, "%lld %lld\n", due, now);
      std::fclose(f);
    }
  }

 private:
  static TickLog& Instance() {
    static TickLog log;
    return log;
  }
  static long long Micros(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
  }
  std::vector<std::pair<long long, long long>> m_events;
};
