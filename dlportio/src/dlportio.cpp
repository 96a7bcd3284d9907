// libdlportio.so: the port-I/O library that the game loads at run time. Its
// one export writes a byte to a parallel port's data or control register.
#include <cstdint>

#include "Forwarder.h"
#include "PortIo.h"

namespace {
dlportio::PortIo& Ports() {
  // Never destroyed: a claim thread may still be waiting in the kernel at exit.
  static auto* ports = new dlportio::PortIo(dlportio::LinuxKernel(), dlportio::PortIo::Options{});
  return *ports;
}

dlportio::Forwarder& Emulator() {
  // Never destroyed either: writes may still come in while the program exits.
  static auto* forwarder = new dlportio::Forwarder(*dlportio::MakeUnixEmulatorTransport().release());
  return *forwarder;
}
}  // namespace

// Every write goes to the LED matrix emulator, if one runs, and to the real
// port, if there is one at that address.
extern "C" __attribute__((visibility("default"))) void DlPortWritePortUchar(uint32_t port, uint8_t value) {
  const bool emulated = Emulator().Write(port, value);
  Ports().Write(port, value, emulated);
}
