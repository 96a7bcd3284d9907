// Records the bytes that CLedMatrix writes, through a plain function bound in
// place of the port library, and decodes them with the LED matrix model.
#pragma once

#include <cstdint>
#include <vector>

#include "LedMatrix.h"
#include "MatrixModel.h"

namespace testsupport {

struct PortWrite {
  uint32_t port;
  uint8_t value;
  friend bool operator==(const PortWrite&, const PortWrite&) = default;
};

// The recording writer; bind it with CLedMatrix::BindWriter.
void RecordWrite(uint32_t port, uint8_t value);

std::vector<PortWrite>& RecordedWrites();
void ClearRecordedWrites();

// Feeds writes to a model of the matrix at the given base address and returns
// it; writes to other addresses are ignored, as the hardware would.
vovarozer::MatrixModel Decode(const std::vector<PortWrite>& writes, uint32_t base = 888);

// Every picture latched by the writes, in order.
std::vector<vovarozer::Picture> DecodeFrames(const std::vector<PortWrite>& writes, uint32_t base = 888);

// The game-over words as the matrix shows them: GAME in rows 1 to 4, OVER in
// rows 5 to 8 ('#' lit).
inline constexpr const char* kGame =
    ".##...#..#...#.###"
    "#....#.#.##.##.##."
    "#.##.###.#.#.#.#.."
    ".##..#.#.#...#.###"
    ".................."
    ".................."
    ".................."
    "..................";
inline constexpr const char* kOver =
    ".................."
    ".................."
    ".................."
    ".................."
    "..##..#.#.###.##.."
    ".#..#.#.#.##..#.#."
    ".#..#.###.#...##.."
    "..##...#..###.#.#.";

// A picture from 8 lines of '#' and '.' (whitespace between lines ignored).
vovarozer::Picture PictureFromText(const char* text);

// A cell array (1 = lit) for a picture.
void PictureToCells(const vovarozer::Picture& picture, CellArray& cells);

// A cell array that can be returned and kept in a vector.
struct Grid {
  CellArray cells;
};
Grid Cells(const vovarozer::Picture& picture);

}  // namespace testsupport
