/*
 * Implements Kernel on the running system: it lists /proc/sys/dev/parport, reads whole files, and
 * opens, ioctls and closes device files. Failures come back as an empty result or as -errno.
 * LinuxKernel hands out one shared instance.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "Kernel.h"

namespace dlportio {
namespace {

class RealKernel final : public Kernel {
 public:
  std::vector<std::string> ListParportEntries() override {
    std::vector<std::string> names;
    DIR* dir = opendir("/proc/sys/dev/parport");
    // A missing or unreadable directory gives an empty list, so discovery finds no ports.
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
  }

  std::optional<std::string> ReadFile(const std::string& path) override {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  int Open(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    // errno is read right after open, so the negative code is the one open set.
    return fd >= 0 ? fd : -errno;
  }

  int Ioctl(int fd, unsigned long request, void* argument) override {
    return ::ioctl(fd, request, argument) == 0 ? 0 : -errno;
  }

  void Close(int fd) override { ::close(fd); }
};

}  // namespace

Kernel& LinuxKernel() {
  // A function-local static, built on the first call and shared by every caller.
  static RealKernel kernel;
  return kernel;
}

}  // namespace dlportio
