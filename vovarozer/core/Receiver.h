// The emulator's end of the socket that the port library forwards writes to.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "EmulatorLink.h"

namespace vovarozer {

using dlportio::ForwardedWrite;

class Receiver {
 public:
  Receiver() = default;
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  // Binds the socket in the user's runtime folder. Creates the folder under
  // /tmp when XDG_RUNTIME_DIR is unset, and refuses a folder that other
  // users could reach, a path taken by anything but a socket, and a socket
  // another emulator still listens on. On failure, error says why.
  bool Open(std::string& error);

  const std::string& Path() const { return path_; }
  int Fd() const { return fd_; }

  // Waits up to timeoutMs for a message (-1: no limit); false when
  // interrupted or on timeout.
  bool Wait(int timeoutMs) const;

  // Hands every waiting message's writes to the callback, without waiting.
  // Messages that are not ours are skipped. Returns how many were handled.
  size_t Drain(const std::function<void(const std::vector<ForwardedWrite>&)>& handle);

 private:
  int fd_ = -1;
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace vovarozer
