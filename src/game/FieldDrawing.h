// Where the field's cells sit in the game window's client area, and their
// colours. Cell (c, r) is a 13 x 13 square; neighbours are 1 pixel apart.
#pragma once

#include <cstdint>

#include "GameWindow.h"

constexpr int kCellSize = 13;
constexpr int kCellPitch = 14;

constexpr int kCellLeft(int32_t column) { return 10 + kCellPitch * (column - 1); }
constexpr int kCellTop(int32_t row) { return 6 + kCellPitch * (row - 1); }

// The whole field, inclusive pixel bounds: x 10..260, y 6..116.
constexpr int kFieldLeft = kCellLeft(1);
constexpr int kFieldTop = kCellTop(1);
constexpr int kFieldRight = kCellLeft(18) + kCellSize - 1;
constexpr int kFieldBottom = kCellTop(8) + kCellSize - 1;

constexpr Rgb kLitColour{250, 40, 40};
constexpr Rgb kUnlitColour{200, 200, 200};
