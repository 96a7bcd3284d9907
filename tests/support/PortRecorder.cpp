/*
 * Every write passed to RecordWrite goes into one function-local vector that all tests share, so a
 * test clears it before capturing. Decode and DecodeFrames replay those writes into a MatrixModel,
 * with port numbers taken relative to a base address. The picture helpers turn text of '#' and '.'
 * into pictures, and pictures into cell arrays.
 */
#include "PortRecorder.h"

#include <stdexcept>

namespace testsupport {

// A function-local static: created on first use, it keeps its contents for the whole process until
// ClearRecordedWrites empties it.
std::vector<PortWrite>& RecordedWrites() {
  static std::vector<PortWrite> writes;
  return writes;
}

void ClearRecordedWrites() { RecordedWrites().clear(); }

void RecordWrite(uint32_t port, uint8_t value) { RecordedWrites().push_back({port, value}); }

vovarozer::MatrixModel Decode(const std::vector<PortWrite>& writes, uint32_t base) {
  vovarozer::MatrixModel model;
  for (const PortWrite& w : writes) {
    // Writes below the base are skipped here, because the unsigned subtraction would otherwise
    // wrap to a huge offset.
    if (w.port >= base) model.Write(w.port - base, w.value);
  }
  return model;
}

std::vector<vovarozer::Picture> DecodeFrames(const std::vector<PortWrite>& writes, uint32_t base) {
  std::vector<vovarozer::Picture> frames;
  vovarozer::MatrixModel model;
  for (const PortWrite& w : writes) {
    if (w.port < base) continue;
    const uint64_t before = model.Latches();
    model.Write(w.port - base, w.value);
    // A picture is taken only when the model's latch count changes, so each latch gives exactly
    // one frame, in order.
    if (model.Latches() != before) frames.push_back(model.Leds());
  }
  return frames;
}

vovarozer::Picture PictureFromText(const char* text) {
  vovarozer::Picture picture{};
  size_t n = 0;
  // Any character other than '#' or '.' is skipped, so line breaks and spaces are allowed; more or
  // fewer than 144 cells throws.
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '#' || *p == '.') {
      if (n >= picture.size()) throw std::invalid_argument("picture text too long");
      picture[n++] = *p == '#' ? 1 : 0;
    }
  }
  if (n != picture.size()) throw std::invalid_argument("picture text needs 144 cells");
  return picture;
}

void PictureToCells(const vovarozer::Picture& picture, CellArray& cells) {
  // Copies index by index, so the picture's row-major order is the cell array's order.
  for (size_t i = 0; i < picture.size(); ++i) cells[i] = picture[i];
}

Grid Cells(const vovarozer::Picture& picture) {
  Grid grid;
  PictureToCells(picture, grid.cells);
  return grid;
}

}  // namespace testsupport
