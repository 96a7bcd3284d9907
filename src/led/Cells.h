// The 18 x 8 field shared by the game, the LED buffer and the screen.
#pragma once

#include <cstdint>

constexpr int kFieldColumns = 18;
constexpr int kFieldRows = 8;
constexpr int kFieldCells = kFieldColumns * kFieldRows;  // 144

// A field cell: column 1..18 from the left, row 1..8 from the top.
struct CellPos {
  int32_t x;  // column
  int32_t y;  // row
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

// 144 cells, row 1 first, each row from column 1 to 18. Only exactly 1 is lit.
using CellArray = int32_t[kFieldCells];

constexpr bool OnField(int32_t column, int32_t row) {
  return column >= 1 && column <= kFieldColumns && row >= 1 && row <= kFieldRows;
}

constexpr int CellIndex(int32_t column, int32_t row) {
  return (row - 1) * kFieldColumns + (column - 1);
}
