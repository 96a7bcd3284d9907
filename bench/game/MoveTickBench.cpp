// One move tick of the game: the rules, the LED output (70 writes through a
// writer that does nothing) and the drawing into a window that does nothing.
// Target: under 2 microseconds per tick.
#include <benchmark/benchmark.h>

#include <string>

#include "GameWindow.h"
#include "LedMatrix.h"
#include "SnakeingDlg.h"

namespace {

__attribute__((noinline)) void NoOpWrite(uint32_t port, uint8_t value) {
  benchmark::DoNotOptimize(port);
  benchmark::DoNotOptimize(value);
}

class NullWindow : public IGameWindow {
 public:
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  void SetTitle(const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
  void ShowMessage(const std::string&) override {}
  std::string AskName() override { return "Bench"; }
  void FillRect(int left, int top, int width, int height, Rgb colour) override {
    benchmark::DoNotOptimize(left + top + width + height + colour.r);
  }
};

// A snake of ten cells heading right along row 4 with walls off: it wraps
// round the row for ever without meeting itself; the food lies elsewhere.
void LaySnake(CSnakeingDlg& game) {
  theLedMatrix.BindWriter(NoOpWrite);
  theLedMatrix.Fill(0);
  game.m_nWallBonus = 0;
  game.m_nSpeed = 0;
  game.m_nLength = 10;
  game.m_nGrown = 10;
  for (int32_t i = 0; i < 10; ++i) {
    game.m_body[i] = CellPos{12 - i, 4};
    theLedMatrix.SetCell(12 - i, 4, 1);
  }
  game.m_nHeadX = 12;
  game.m_nHeadY = 4;
  game.m_nDirection = 3;
  game.m_nFoodX = 1;
  game.m_nFoodY = 8;
}

bool TenCellsLit() {
  int lit = 0;
  for (int32_t cell : theLedMatrix.Cells()) lit += cell == 1 ? 1 : 0;
  return lit == 10;
}

void BM_MoveTick(benchmark::State& state) {
  NullWindow window;
  CSnakeingDlg game(&window);
  LaySnake(game);
  for (auto _ : state) {
    game.OnTimer(kMoveTimerId);
    benchmark::ClobberMemory();
  }
  if (game.m_nLives != 3 || game.m_nLength != 10 || !TenCellsLit()) state.SkipWithError("the snake crashed or ate");
}
BENCHMARK(BM_MoveTick);

// The same with a meal on every tick: new food, points and the title.
void BM_MoveTickEating(benchmark::State& state) {
  NullWindow window;
  CSnakeingDlg game(&window);
  LaySnake(game);
  for (auto _ : state) {
    game.m_nFoodX = game.m_nHeadX % kFieldColumns + 1;
    game.m_nFoodY = game.m_nHeadY;
    game.m_nLength = 10;
    game.m_nGrown = 10;
    game.OnTimer(kMoveTimerId);
    benchmark::ClobberMemory();
  }
  if (game.m_nLives != 3 || !TenCellsLit()) state.SkipWithError("the snake crashed");
}
BENCHMARK(BM_MoveTickEating);

}  // namespace

BENCHMARK_MAIN();
