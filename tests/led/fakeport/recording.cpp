// A stand-in port library that records what it is asked to write.
#include <cstdint>

namespace {
uint32_t g_count = 0;
uint32_t g_lastPort = 0;
uint32_t g_lastValue = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) void DlPortWritePortUchar(uint32_t port, uint8_t value) {
  ++g_count;
  g_lastPort = port;
  g_lastValue = value;
}

extern "C" __attribute__((visibility("default"))) uint32_t FakePortWriteCount() { return g_count; }
extern "C" __attribute__((visibility("default"))) uint32_t FakePortLastPort() { return g_lastPort; }
extern "C" __attribute__((visibility("default"))) uint32_t FakePortLastValue() { return g_lastValue; }
