// The one program-wide random generator and the free-cell choice built on it.
// Never seeded: every run produces the same sequence.
#pragma once

#include <cstdint>
#include <optional>

#include "Cells.h"

// 0..n-1 (n > 0). state = state * 75 + 1 (mod 2^32); result (state >> 4) % n.
uint32_t Random(uint32_t n);

// A cell in 1..18 x 1..8 that is unlit in theLedMatrix (any cell while the
// buffer is inactive), chosen by drawing a column and then a row until one
// fits. With an active buffer whose every cell is lit there is no such cell:
// the answer is then std::nullopt at once, without drawing any number.
std::optional<CellPos> RandomFreeCell();

// The generator's state, for tests that replay a run from its start.
uint32_t RandomState();
void SetRandomStateForTesting(uint32_t state);
