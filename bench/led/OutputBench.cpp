// Cost of clocking one frame out, with a writer that does nothing, against
// the bare 70 calls of that writer. Also counts heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "LedMatrix.h"

namespace {

std::atomic<uint64_t> g_allocations{0};

// noinline keeps each write a real call through the pointer, as with the
// port library.
__attribute__((noinline)) void NoOpWrite(uint32_t port, uint8_t value) {
  benchmark::DoNotOptimize(port);
  benchmark::DoNotOptimize(value);
}

void FillPattern(CellArray& cells) {
  for (int i = 0; i < kFieldCells; ++i) cells[i] = (i * 7 % 3) == 0 ? 1 : 0;
}

void BM_Output(benchmark::State& state) {
  CLedMatrix led;
  led.BindWriter(NoOpWrite);
  CellArray cells;
  FillPattern(cells);
  const uint64_t before = g_allocations.load();
  for (auto _ : state) {
    led.Output(cells);
    benchmark::ClobberMemory();
  }
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Output);

// The floor: 70 calls through the same pointer and nothing else.
void BM_SeventyCalls(benchmark::State& state) {
  PortWriteFn write = NoOpWrite;
  benchmark::DoNotOptimize(write);
  for (auto _ : state) {
    for (uint32_t i = 0; i < 70; ++i) write(888 + (i & 2), static_cast<uint8_t>(i));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SeventyCalls);

}  // namespace

// Counting replacements of the global allocation functions.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
