// A library under the port library's name that lacks its export.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) void DlPortWritePortUshort(uint32_t, uint16_t) {}
