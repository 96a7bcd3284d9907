#ifndef _WIN32

#include <dlfcn.h>

#include "PortLibrary.h"

namespace {
std::string& LibraryName() {
  static std::string name = "libdlportio.so";
  return name;
}
}  // namespace

const std::string& PortLibraryName() { return LibraryName(); }

void SetPortLibraryNameForTesting(std::string name) { LibraryName() = std::move(name); }

PortBinding BindPortLibrary() {
  PortBinding result;
  // A plain name makes dlopen search LD_LIBRARY_PATH, the program's RUNPATH and
  // the system's library folders, as LoadLibrary searches on Windows.
  void* handle = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    result.error = kErrorModNotFound;
    return result;
  }
  void* symbol = dlsym(handle, "DlPortWritePortUchar");
  result.write = reinterpret_cast<PortWriteFn>(symbol);
  if (symbol == nullptr) {
    result.error = kErrorProcNotFound;
    dlclose(handle);
  }
  // On success the handle is deliberately not kept: the library stays loaded
  // until the program ends.
  return result;
}

#endif  // !_WIN32
