// CLedMatrix: the 18 x 8 cell buffer, which is both the picture for the LED
// matrix and the game's only occupancy map, and its output to the matrix on
// the parallel port through the port-I/O library.
#pragma once

#include <cstdint>

#include "Cells.h"
#include "PortLibrary.h"

class CLedMatrix {
 public:
  // Inactive, data port 888, control port 890, all cells dark. constexpr, so
  // the global object is ready before any code of the program runs.
  constexpr CLedMatrix()
      : m_pfnWritePort(nullptr), m_cells{}, m_nDataPort(888), m_nControlPort(890), m_bActive(0) {}
  // Does nothing: the matrix keeps its last picture, the library stays loaded.
  ~CLedMatrix() {}
  CLedMatrix(const CLedMatrix&) = delete;
  CLedMatrix& operator=(const CLedMatrix&) = delete;

  // Cell operations. Ignored (GetCell answers 0) while the buffer is inactive
  // or the position lies off the field.
  void SetCell(int32_t column, int32_t row, int32_t value, int32_t mode = 0);
  int32_t GetCell(int32_t column, int32_t row) const;
  void Fill(int32_t value);

  // Binds the port library and sets the ports to base and base + 2; clears all
  // cells whatever the outcome. Returns 0, or the Windows error code.
  int32_t Open(int32_t base);

  // Clocks a picture out: 70 byte writes, or nothing while inactive.
  void Output(const CellArray& cells) const;
  // Output of the buffer itself.
  void Refresh() const;
  // Line pattern (1 = high) to control-register byte: three lines are
  // inverted by the port.
  static int32_t CtrlByte(int32_t linePattern) { return linePattern ^ 0x0B; }

  // Binds a writer directly, as a successful Open would, without loading a
  // library: for tests and benchmarks.
  void BindWriter(PortWriteFn write);

  bool IsActive() const { return m_bActive == 1; }
  int32_t DataPort() const { return m_nDataPort; }
  int32_t ControlPort() const { return m_nControlPort; }
  const CellArray& Cells() const { return m_cells; }

 private:
  PortWriteFn m_pfnWritePort;
  CellArray m_cells;
  int32_t m_nDataPort;
  int32_t m_nControlPort;
  int32_t m_bActive;
};

// The program's one LED matrix.
extern constinit CLedMatrix theLedMatrix;
