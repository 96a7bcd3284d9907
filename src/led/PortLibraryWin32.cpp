/*
 * Binds the port-write export of the port library on Windows, handing back its address or the
 * system's error code.
 */
#ifdef _WIN32

#include <windows.h>

#include "PortLibrary.h"

namespace {
std::string& LibraryName() {
  static std::string name = "dlportio.dll";
  return name;
}

// A failure whose GetLastError is 0 still yields a non-zero code, 500, so Open never mistakes it
// for success.
int32_t LastErrorOr500() {
  const DWORD code = GetLastError();
  return code == 0 ? kErrorNoCode : static_cast<int32_t>(code);
}
}  // namespace

const std::string& PortLibraryName() { return LibraryName(); }

void SetPortLibraryNameForTesting(std::string name) { LibraryName() = std::move(name); }

PortBinding BindPortLibrary() {
  PortBinding result;
  HMODULE module = LoadLibraryA(LibraryName().c_str());
  if (module == nullptr) {
    result.error = LastErrorOr500();
    return result;
  }
  result.write = reinterpret_cast<PortWriteFn>(GetProcAddress(module, "DlPortWritePortUchar"));
  if (result.write == nullptr) {
    result.error = LastErrorOr500();
    FreeLibrary(module);
  }
  return result;
}

#endif  // _WIN32
