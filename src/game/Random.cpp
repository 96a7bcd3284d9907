#include "Random.h"

#include "LedMatrix.h"

namespace {
uint32_t g_randomState = 0;

bool AnyUnlitCell() {
  for (int32_t row = 1; row <= kFieldRows; ++row) {
    for (int32_t column = 1; column <= kFieldColumns; ++column) {
      if (theLedMatrix.GetCell(column, row) == 0) return true;
    }
  }
  return false;
}
}  // namespace

uint32_t Random(uint32_t n) {
  g_randomState = g_randomState * 75u + 1u;
  return (g_randomState >> 4) % n;
}

std::optional<CellPos> RandomFreeCell() {
  // Without an unlit cell the loop below could never end. The generator then
  // stays where it is: nothing was drawn.
  if (!AnyUnlitCell()) return std::nullopt;
  int32_t column = 0;
  int32_t row = 0;
  while (!OnField(column, row) || theLedMatrix.GetCell(column, row) != 0) {
    column = static_cast<int32_t>(Random(19));
    row = static_cast<int32_t>(Random(9));
  }
  return CellPos{column, row};
}

uint32_t RandomState() { return g_randomState; }

void SetRandomStateForTesting(uint32_t state) { g_randomState = state; }
