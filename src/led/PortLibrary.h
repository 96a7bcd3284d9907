// The seam to the operating system's dynamic loader for the port-I/O library.
// Everything platform-specific about binding the library lives behind this.
#pragma once

#include <cstdint>
#include <string>

#ifdef _WIN32
#define GLOWEN_PORT_CALL __stdcall
#else
#define GLOWEN_PORT_CALL
#endif

// DlPortWritePortUchar(port address, byte): writes one byte to an I/O port.
using PortWriteFn = void(GLOWEN_PORT_CALL*)(uint32_t port, uint8_t value);

// Windows error codes that Open hands back.
constexpr int32_t kErrorModNotFound = 126;   // the library cannot be loaded
constexpr int32_t kErrorProcNotFound = 127;  // the library lacks the export
constexpr int32_t kErrorNoCode = 500;        // the system gave no code

struct PortBinding {
  PortWriteFn write = nullptr;  // the export's address; may be null on failure
  int32_t error = 0;            // 0 on success, else a Windows error code
};

// Loads the port library by name through the system's usual search and looks
// up DlPortWritePortUchar. A successful load stays loaded for the run; a
// library without the export is unloaded again.
PortBinding BindPortLibrary();

// The library's file name: "libdlportio.so" (POSIX) or "dlportio.dll".
const std::string& PortLibraryName();

// Tests point the loader at a library of their own. The program never does.
void SetPortLibraryNameForTesting(std::string name);
