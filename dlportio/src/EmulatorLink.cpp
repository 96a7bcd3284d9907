/*
 * Finds the emulator's socket path and builds and reads the messages sent on it.
 * EmulatorSocketPath picks a folder with EmulatorFolder, refuses it through CheckPrivateFolder,
 * joins the socket name with SocketPathIn and checks that the result fits a sockaddr_un. A message
 * is begun by StartMessage and filled by AppendRecord, and DecodeMessage reads it back using the
 * same byte layout.
 */
#include "EmulatorLink.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dlportio {

std::string EmulatorFolder(const char* xdgRuntimeDir, unsigned uid) {
  // An empty XDG_RUNTIME_DIR counts as unset, so the /tmp fallback is used.
  if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] != '\0') return xdgRuntimeDir;
  return "/tmp/vovarozer-" + std::to_string(uid);
}

std::optional<std::string> CheckPrivateFolder(const std::string& folder, unsigned uid) {
  if (folder.empty() || folder[0] != '/') return "'" + folder + "' is not an absolute path";
  struct stat info {};
  // lstat rather than stat, so a symbolic link is seen as itself and refused below instead of
  // being followed.
  if (lstat(folder.c_str(), &info) != 0) {
    return "cannot use " + folder + ": " + std::strerror(errno);
  }
  if (S_ISLNK(info.st_mode)) return folder + " is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
  if (info.st_uid != uid) return folder + " belongs to another user";
  // 077 covers every group and other permission bit: mode 0700 passes, 0750 fails.
  if ((info.st_mode & 077) != 0) return folder + " is open to other users (mode must be 0700)";
  return std::nullopt;
}

std::string SocketPathIn(const std::string& folder) {
  std::string path = folder;
  // The separator is added only when missing, so folder "/x" and "/x/" both give
  // "/x/vovarozer.sock".
  if (path.empty() || path.back() != '/') path += '/';
  return path + kEmulatorSocketName;
}

SocketLocation EmulatorSocketPath() {
  const unsigned uid = getuid();
  const std::string folder = EmulatorFolder(std::getenv("XDG_RUNTIME_DIR"), uid);
  SocketLocation location;
  if (auto problem = CheckPrivateFolder(folder, uid)) {
    location.error = *problem;
    return location;
  }
  const std::string path = SocketPathIn(folder);
  // sun_path also needs room for the terminating zero, hence >= rather than >.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    location.error = "the socket path " + path + " is too long for a Unix socket";
    return location;
  }
  location.path = path;
  return location;
}

void StartMessage(std::vector<uint8_t>& message) {
  message.assign(kMagic, kMagic + kHeaderSize);
}

void AppendRecord(std::vector<uint8_t>& message, uint32_t port, uint8_t value) {
  // Little-endian: port 888 (0x378) becomes the bytes 0x78, 0x03, 0, 0, followed by the value
  // byte.
  message.push_back(static_cast<uint8_t>(port));
  message.push_back(static_cast<uint8_t>(port >> 8));
  message.push_back(static_cast<uint8_t>(port >> 16));
  message.push_back(static_cast<uint8_t>(port >> 24));
  message.push_back(value);
}

std::optional<std::vector<ForwardedWrite>> DecodeMessage(const uint8_t* bytes, size_t size) {
  if (size < kHeaderSize || std::memcmp(bytes, kMagic, kHeaderSize) != 0) return std::nullopt;
  // Refuses a cut record instead of decoding part of it: a size of 17 leaves 13 bytes after the
  // header, and 13 % 5 = 3.
  if ((size - kHeaderSize) % kRecordSize != 0) return std::nullopt;
  std::vector<ForwardedWrite> writes;
  writes.reserve((size - kHeaderSize) / kRecordSize);
  for (size_t i = kHeaderSize; i < size; i += kRecordSize) {
    const uint32_t port = static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
                          static_cast<uint32_t>(bytes[i + 2]) << 16 |
                          static_cast<uint32_t>(bytes[i + 3]) << 24;
    writes.push_back({port, bytes[i + 4]});
  }
  return writes;
}

}  // namespace dlportio
