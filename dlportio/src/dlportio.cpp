// libdlportio.so: the port-I/O library that the game loads at run time. Its
// one export writes a byte to a parallel port's data or control register.
#include <cstdint>

#include "PortIo.h"

namespace {
dlportio::PortIo& Ports() {
  // Never destroyed: a claim thread may still be waiting in the kernel at exit.
  static auto* ports = new dlportio::PortIo(dlportio::LinuxKernel(), dlportio::PortIo::Options{});
  return *ports;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void DlPortWritePortUchar(uint32_t port, uint8_t value) {
  Ports().Write(port, value);
}
