/*
 * Holds the program's single 18 x 8 cell buffer and clocks pictures, from it or from a given
 * frame, out to the matrix through a port-write function. Open or BindWriter must succeed before
 * anything takes effect: until the buffer is active, cell changes are dropped, GetCell answers 0
 * and Output writes nothing. Refresh is Output applied to the buffer itself.
 */
#include "LedMatrix.h"

// Constant-initialised: built before the application object or anything else.
constinit CLedMatrix theLedMatrix;

void CLedMatrix::SetCell(int32_t column, int32_t row, int32_t value, int32_t mode) {
  if (m_bActive != 1) return;
  if (value != 0 && value != 1) return;
  if (column < 1 || column > kFieldColumns) return;
  if (row < 1 || row > kFieldRows) return;
  int32_t& cell = m_cells[CellIndex(column, row)];
  // Mode 0 stores the value; mode 1 ANDs it in, so 0 darkens the cell and 1 leaves it as it was;
  // any other mode changes nothing.
  if (mode == 0) {
    cell = value;
  } else if (mode == 1) {
    cell &= value;
  }
}

int32_t CLedMatrix::GetCell(int32_t column, int32_t row) const {
  if (m_bActive != 1 || !OnField(column, row)) return 0;
  return m_cells[CellIndex(column, row)];
}

void CLedMatrix::Fill(int32_t value) {
  if (m_bActive != 1) return;
  for (int32_t& cell : m_cells) cell = value;
}

int32_t CLedMatrix::Open(int32_t base) {
  const PortBinding binding = BindPortLibrary();
  m_pfnWritePort = binding.write;
  m_nDataPort = base;
  m_nControlPort = base + 2;
  for (int32_t& cell : m_cells) cell = 0;
  // Ports and writer are taken even on failure; only a zero error code switches the buffer on.
  if (binding.error == 0) m_bActive = 1;
  return binding.error;
}

void CLedMatrix::BindWriter(PortWriteFn write) {
  m_pfnWritePort = write;
  m_bActive = 1;
}

void CLedMatrix::Output(const CellArray& cells) const {
  if (m_bActive != 1 || m_pfnWritePort == nullptr) return;
  const PortWriteFn write = m_pfnWritePort;
  const auto data = static_cast<uint32_t>(m_nDataPort);
  const auto control = static_cast<uint32_t>(m_nControlPort);
  auto lit = [&cells](int32_t column, int32_t row) {
    return cells[CellIndex(column, row)] == 1;
  };

  // First half: even columns with column 18 on the ninth line (h = 1);
  // second half: odd columns with column 17 (h = 0). Rows bottom to top.
  for (int32_t h = 1; h >= 0; --h) {
    write(control, static_cast<uint8_t>(CtrlByte(0)));
    write(control, static_cast<uint8_t>(CtrlByte(8)));
    for (int32_t row = kFieldRows; row >= 1; --row) {
      uint8_t byte = 0;
      for (int32_t k = 0; k < 8; ++k) {
        // Bit k holds column 2k + 1 + h: with h = 1 and columns 2 and 6 lit in a row, k = 0 and k
        // = 2 set their bits, giving the byte 0x05.
        if (lit(2 * k + 1 + h, row)) byte |= static_cast<uint8_t>(1u << k);
      }
      const int32_t ninth = lit(17 + h, row) ? 1 : 0;
      write(data, byte);
      write(control, static_cast<uint8_t>(CtrlByte(ninth)));
      write(control, static_cast<uint8_t>(CtrlByte(ninth + 2)));
      write(control, static_cast<uint8_t>(CtrlByte(8)));
    }
  }
  write(control, static_cast<uint8_t>(CtrlByte(4)));
  write(control, static_cast<uint8_t>(CtrlByte(8)));
}

void CLedMatrix::Refresh() const { Output(m_cells); }
