/*
 * Owns the emulator's datagram socket. Open takes the path from EmulatorSocketPath, removes a
 * stale socket left by a dead emulator, binds non-blocking and records the bound file's device and
 * inode. Wait polls for a readable message, and Drain then reads every queued datagram and hands
 * the decoded writes to a callback. The destructor closes the socket and unlinks the path only if
 * it still names that same file.
 */
#include "Receiver.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vovarozer {
namespace {

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // sun_path needs room for the terminating NUL, hence >=: a path exactly as long as sun_path is
  // refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when an emulator listens on the socket at path.
bool SomeoneListens(const std::string& path) {
  sockaddr_un address;
  if (!FillAddress(path, address)) return false;
  const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  // A datagram connect succeeds when a socket is bound at the path and fails when nobody is bound,
  // so failure is read as nobody listening.
  const bool listens = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return listens;
}

}  // namespace

Receiver::~Receiver() {
  if (fd_ < 0) return;
  ::close(fd_);
  // Remove the socket only while it is still the one this emulator made.
  struct stat info {};
  // lstat, not stat, so whatever now sits at the path is compared itself rather than the target of
  // a link.
  if (lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) {
    ::unlink(path_.c_str());
  }
}

bool Receiver::Open(std::string& error) {
  // Without XDG_RUNTIME_DIR, the folder from EmulatorFolder is created here with mode 0700; a
  // folder that already exists (EEXIST) is not an error at this step.
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr || std::getenv("XDG_RUNTIME_DIR")[0] == '\0') {
    const std::string folder = dlportio::EmulatorFolder(nullptr, getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create " + folder + ": " + std::strerror(errno);
      return false;
    }
  }
  const dlportio::SocketLocation location = dlportio::EmulatorSocketPath();
  if (location.path.empty()) {
    error = "no safe place for the socket: " + location.error;
    return false;
  }
  const std::string& path = location.path;

  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) {
      error = path + " exists and is not a socket; remove it first";
      return false;
    }
    // A socket that still answers belongs to a running emulator; one that does not is taken as
    // stale and unlinked before binding.
    if (SomeoneListens(path)) {
      error = "another Vovarozer emulator is already running (" + path + ")";
      return false;
    }
    ::unlink(path.c_str());  // left behind by an emulator that was killed
  }

  sockaddr_un address;
  FillAddress(path, address);
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) {
    error = std::string("cannot create a socket: ") + std::strerror(errno);
    return false;
  }
  if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error = "cannot listen on " + path + ": " + std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  // Room for a good many pictures should the emulator fall behind.
  const int size = 1 << 20;
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  // Read after bind, once the socket file exists; these are what the destructor compares before
  // unlinking.
  if (lstat(path.c_str(), &info) == 0) {
    device_ = info.st_dev;
    inode_ = info.st_ino;
  }
  path_ = path;
  return true;
}

bool Receiver::Wait(int timeoutMs) const {
  pollfd entry{fd_, POLLIN, 0};
  // True only when poll reports POLLIN; a timeout returns 0 and an interrupting signal -1, and
  // both give false.
  return ::poll(&entry, 1, timeoutMs) > 0 && (entry.revents & POLLIN) != 0;
}

size_t Receiver::Drain(const std::function<void(const std::vector<ForwardedWrite>&)>& handle) {
  size_t handled = 0;
  uint8_t buffer[65536];
  for (;;) {
    // Once the queue is empty, recv fails with EAGAIN and Drain returns the count so far; EINTR
    // retries.
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      return handled;
    }
    // A datagram that DecodeMessage rejects is dropped and not counted; the writes of one datagram
    // reach the callback as one vector.
    if (auto writes = dlportio::DecodeMessage(buffer, static_cast<size_t>(n))) {
      handle(*writes);
      ++handled;
    }
  }
}

}  // namespace vovarozer
