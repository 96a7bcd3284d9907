// Pictures built into the program from res/ (the definitions are generated at
// build time).
#pragma once

#include <cstddef>

extern const unsigned char kProgramIconPng[];  // icon 128
extern const size_t kProgramIconPngSize;
extern const unsigned char kSnakeBmp[];  // bitmap 132, 32 x 32, 4 bits per pixel
extern const size_t kSnakeBmpSize;
