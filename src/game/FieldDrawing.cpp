// The field on screen: one filled square per cell.
#include "FieldDrawing.h"

#include "SnakeingDlg.h"

void CSnakeingDlg::FillCell(int32_t column, int32_t row, Rgb colour) {
  if (m_pWindow != nullptr) m_pWindow->FillRect(kCellLeft(column), kCellTop(row), kCellSize, kCellSize, colour);
}

void CSnakeingDlg::DrawCellOn(int32_t column, int32_t row) {
  if (m_bPainting != 0 || m_bScreenOn != 1) return;
  if (!OnField(column, row)) return;
  FillCell(column, row, kLitColour);
}

void CSnakeingDlg::DrawCellOff(int32_t column, int32_t row) {
  if (m_bPainting != 0 || m_bScreenOn != 1) return;
  if (!OnField(column, row)) return;
  FillCell(column, row, kUnlitColour);
}

void CSnakeingDlg::DrawFrame(const CellArray& cells) {
  // A lit cell is painted unlit first, then lit.
  for (int32_t column = 1; column <= kFieldColumns; ++column) {
    for (int32_t row = 1; row <= kFieldRows; ++row) {
      DrawCellOff(column, row);
      if (cells[CellIndex(column, row)] == 1) DrawCellOn(column, row);
    }
  }
}

void CSnakeingDlg::OnPaint() {
  // Neither the screen switch nor the buffer matters here: after a repaint
  // every cell shows unlit until the game draws it again.
  m_bPainting = 1;
  for (int32_t column = 1; column <= kFieldColumns; ++column) {
    for (int32_t row = 1; row <= kFieldRows; ++row) FillCell(column, row, kUnlitColour);
  }
  m_bPainting = 0;
}
