// The seam between the port library and the Linux kernel's parallel-port
// interfaces (procfs for discovery, ppdev for the registers). Tests put a fake
// kernel here; the library uses LinuxKernel().
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dlportio {

class Kernel {
 public:
  virtual ~Kernel() = default;
  // Names of the entries under /proc/sys/dev/parport ("parport0", "default", ...).
  virtual std::vector<std::string> ListParportEntries() = 0;
  // The whole content of a (small) file, or nothing when it cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
  // open(2) for reading and writing: a descriptor, or -errno.
  virtual int Open(const std::string& path) = 0;
  // ioctl(2): 0, or -errno.
  virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
  virtual void Close(int fd) = 0;
};

// The real kernel: /proc/sys/dev/parport and /dev/parportN.
Kernel& LinuxKernel();

}  // namespace dlportio
