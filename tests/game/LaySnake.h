// Lays a snake on the field of a running game: the cells head first, lit on
// screen and in the LED buffer (where it is active), fully grown, steering
// open. Everything else in the buffer goes dark.
#pragma once

#include <initializer_list>

#include "LedMatrix.h"
#include "SnakeingDlg.h"

namespace gametest {

inline void LaySnake(CSnakeingDlg& game, std::initializer_list<CellPos> cells, int32_t direction) {
  theLedMatrix.Fill(0);
  int32_t n = 0;
  for (const CellPos& cell : cells) {
    game.m_body[n++] = cell;
    theLedMatrix.SetCell(cell.x, cell.y, 1);
    game.DrawCellOn(cell.x, cell.y);
  }
  game.m_nHeadX = game.m_body[0].x;
  game.m_nHeadY = game.m_body[0].y;
  game.m_nLength = n;
  game.m_nGrown = n;
  game.m_nDirection = direction;
  game.m_bSteerOpen = 1;
}

}  // namespace gametest
