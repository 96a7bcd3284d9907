// The LED matrix emulator seen from the game: how long a picture takes from
// the last write of Output to its latch in the emulator program, and what the
// forwarding costs the game in CPU time. The game is this process: it opens
// the real libdlportio.so with CLedMatrix::Open and sends a picture per tick.
//
//   bench_vovarozer [frames] [seconds per CPU phase]
//
// Target: median latency under 1 ms. The CPU figures here are those of the
// port output alone, with no game around it: what forwarding adds per
// picture. The game's own CPU with and without the emulator (target: at most
// 1.1 times) is measured on the real program by game_cpu.sh.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "EmulatorProcess.h"
#include "LedMatrix.h"

namespace {

using Clock = std::chrono::steady_clock;
using vovarozer_testing::EmulatorProcess;

struct Grid {
  CellArray cells;
};

Grid RandomGrid(std::mt19937& rng) {
  Grid grid;
  for (auto& cell : grid.cells) cell = rng() % 2 == 0 ? 1 : 0;
  return grid;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game's fastest move tick: a picture every 30 ms. CPU seconds used.
double PlayFor(CLedMatrix& led, std::mt19937& rng, double seconds) {
  std::vector<Grid> pictures;
  for (int i = 0; i < 64; ++i) pictures.push_back(RandomGrid(rng));
  const double start = CpuSeconds();
  auto next = Clock::now();
  const auto end = next + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  size_t n = 0;
  while (next < end) {
    led.Output(pictures[n++ % pictures.size()].cells);
    next += std::chrono::milliseconds(30);
    std::this_thread::sleep_until(next);
  }
  return CpuSeconds() - start;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  return values[i];
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 1000;
  const double phaseSeconds = argc > 2 ? std::atof(argv[2]) : 6.0;
  vovarozer_testing::RuntimeFolder folder;
  folder.Use();
  CLedMatrix led;
  if (led.Open(888) != 0) {
    std::fprintf(stderr, "libdlportio.so not found beside the benchmark\n");
    return 1;
  }
  std::mt19937 rng(1215);

  // Latency: one picture at a time, with a pause between, as in a game.
  std::vector<double> latencyUs;
  {
    EmulatorProcess emulator(VOVAROZER_PROGRAM, {"--headless"});
    if (!emulator.Listening()) {
      std::fprintf(stderr, "emulator did not start: %s\n", emulator.ErrorText().c_str());
      return 1;
    }
    for (int i = 0; i < frames; ++i) {
      const Grid grid = RandomGrid(rng);
      led.Output(grid.cells);
      const double sent = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
      const auto frame = emulator.NextFrame(5000);
      if (!frame) {
        std::fprintf(stderr, "frame %d never arrived\n", i);
        return 1;
      }
      latencyUs.push_back((frame->monotonicSeconds - sent) * 1e6);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }
  const double median = Percentile(latencyUs, 0.5);
  std::printf("latency from the last write to the latch in the emulator, %d frames:\n", frames);
  std::printf("  median %.1f us, p90 %.1f us, p99 %.1f us, max %.1f us (target: median < 1000 us)\n", median,
              Percentile(latencyUs, 0.9), Percentile(latencyUs, 0.99), *std::max_element(latencyUs.begin(), latencyUs.end()));

  // CPU: alternate phases without and with an emulator attached.
  std::vector<double> without;
  std::vector<double> with;
  for (int round = 0; round < 3; ++round) {
    without.push_back(PlayFor(led, rng, phaseSeconds));
    EmulatorProcess emulator(VOVAROZER_PROGRAM, {"--headless"}, true);
    if (!emulator.Listening()) return 1;
    with.push_back(PlayFor(led, rng, phaseSeconds));
  }
  const double perFrame = phaseSeconds / 0.030;
  const double a = Percentile(without, 0.5);
  const double b = Percentile(with, 0.5);
  std::printf("CPU of a loop that only sends a picture every 30 ms, %.0f s per phase, median of 3:\n",
              phaseSeconds);
  std::printf("  without emulator %.2f us per picture, with emulator %.2f us per picture (%+.2f us)\n",
              a / perFrame * 1e6, b / perFrame * 1e6, (b - a) / perFrame * 1e6);
  const bool ok = median < 1000.0;
  std::printf("latency target %s\n", ok ? "met" : "MISSED");
  return ok ? 0 : 3;
}
