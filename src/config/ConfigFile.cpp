#include "ConfigFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

config_detail::WriteFunction g_pfnWrite = nullptr;

ssize_t WriteRecord(int fd, const void* data, size_t size) {
  return g_pfnWrite ? g_pfnWrite(fd, data, size) : ::write(fd, data, size);
}

// The full path named in error messages.
std::string FullPath(const fs::path& file) {
  std::error_code ec;
  fs::path full = fs::absolute(file, ec);
  return (ec ? file : full.lexically_normal()).string();
}

[[noreturn]] void Raise(const fs::path& file, int error) {
  throw FileError(FileError::CauseFromErrno(error), FullPath(file), error);
}

// An open descriptor, closed on every way out. Close() reports the error of
// close(2); the destructor ignores it, as there is an error under way then.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : m_fd(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int Get() const { return m_fd; }
  bool IsOpen() const { return m_fd >= 0; }
  void Reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }
  // Closes; false with errno set when close(2) failed.
  bool Close() {
    const int fd = std::exchange(m_fd, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd = -1;
};

enum class OpenResult { Opened, Missing, Refused };

// Opens the existing file for reading and writing and locks it against other
// copies of the program. Refused: read-only, held by another copy, not a
// regular file, or any other reason the open fails. A file that has no write
// permission at all counts as read-only for every user, root included.
OpenResult OpenExistingLocked(const fs::path& file, UniqueFd& fd, struct stat& st) {
  // The file may be renamed over between our open and our lock; then the lock
  // protects a name that is gone, and we open the new file again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    fd.Reset(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.IsOpen()) return errno == ENOENT ? OpenResult::Missing : OpenResult::Refused;
    if (::fstat(fd.Get(), &st) != 0) Raise(file, errno);
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
      fd.Reset();
      return OpenResult::Refused;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
      fd.Reset();
      return OpenResult::Refused;
    }
    // Other flock errors (a file system without locks) leave the file usable.
    struct stat now;
    if (::stat(file.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
      const int flags = ::fcntl(fd.Get(), F_GETFL);
      if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
      return OpenResult::Opened;
    }
  }
  fd.Reset();
  return OpenResult::Refused;
}

// Reads up to size bytes from offset 0; returns how many the file had.
size_t ReadFromStart(const fs::path& file, int fd, void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, static_cast<char*>(data) + done, size - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise(file, errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// One write of the whole record; fewer bytes than asked is a full disk.
void WriteWhole(const fs::path& file, int fd, const ConfigBytes& bytes) {
  const ssize_t n = WriteRecord(fd, bytes.data(), bytes.size());
  if (n < 0) Raise(file, errno);
  if (static_cast<size_t>(n) != bytes.size()) throw FileError(FileErrorCause::DiskFull, FullPath(file), 0);
}

// The file a save replaces: the file itself, or what a symbolic link points
// to, so that the link stays.
fs::path ReplacedPath(const fs::path& file) {
  struct stat link;
  if (::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ec;
    fs::path resolved = fs::canonical(file, ec);
    if (!ec) return resolved;
  }
  return file;
}

// Temporary files are named ".glowens.cfg.<digits>.tmp" beside the file.
std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0) {
    return false;
  }
  return std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end() - 4,
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the temporary files of saves that were killed before their rename.
// Called while we hold the file's lock, when no other copy is saving.
void RemoveLeftovers(const fs::path& file) {
  const fs::path target = ReplacedPath(file);
  const std::string prefix = TemporaryPrefix(target);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code ignored;
    if (IsTemporaryName(name, prefix) && it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

UniqueFd CreateTemporary(const fs::path& target, std::string& tempName) {
  static std::mt19937_64 generator{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path temp = target;
    temp.replace_filename(TemporaryPrefix(target) + std::to_string(generator() % 1000000000) + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) {
      tempName = temp.string();
      return UniqueFd(fd);
    }
  }
  errno = EEXIST;
  return UniqueFd();
}

void SyncDirectory(const fs::path& target) {
  fs::path dir = target.parent_path();
  UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.IsOpen()) ::fsync(fd.Get());
}

// Replaces the file's content with the record: a temporary file beside it,
// flushed and renamed over the file, with the permissions of the file it
// replaces. `existing` is the open and locked file, or -1 when there was none;
// the lock is held until the new content is in place. In a folder where no
// file can be created, an existing writable file is rewritten in place; with
// no existing file that counts as a failed open and nothing happens.
void ReplaceContent(const fs::path& file, int existing, const struct stat* existingStat, const ConfigBytes& bytes) {
  const fs::path target = ReplacedPath(file);
  std::string tempName;
  UniqueFd temp = CreateTemporary(target, tempName);
  if (!temp.IsOpen()) {
    const int error = errno;
    const bool noCreate = error == EACCES || error == EPERM || error == EROFS;
    if (existing < 0) return;
    if (!noCreate) Raise(file, error);
    if (::ftruncate(existing, 0) != 0 || ::lseek(existing, 0, SEEK_SET) != 0) Raise(file, errno);
    WriteWhole(file, existing, bytes);
    if (::fsync(existing) != 0) Raise(file, errno);
    return;
  }

  try {
    if (existingStat) {
      if (::fchmod(temp.Get(), existingStat->st_mode & 07777) != 0) Raise(file, errno);
      if (::fchown(temp.Get(), existingStat->st_uid, existingStat->st_gid) != 0) {
        // Only the owner's and the group's own copies keep them; not an error.
      }
    }
    WriteWhole(file, temp.Get(), bytes);
    if (::fsync(temp.Get()) != 0) Raise(file, errno);
    if (!temp.Close()) Raise(file, errno);
    if (::rename(tempName.c_str(), target.c_str()) != 0) Raise(file, errno);
  } catch (...) {
    ::unlink(tempName.c_str());
    throw;
  }
  SyncDirectory(target);
}

uint32_t LittleEndian32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The 32-bit fields: the length and everything from the scores on.
template <typename Fn>
void ForEachInt32Offset(Fn fn) {
  fn(offsetof(ConfigRecord, nLength));
  for (size_t offset = offsetof(ConfigRecord, anScores); offset < sizeof(ConfigRecord); offset += 4) fn(offset);
}

// What a write stores: the record with its magic and its length set.
ConfigBytes StampedFileBytes(const ConfigRecord& record) {
  ConfigRecord out = record;
  std::memcpy(out.szMagic, "GWCFG", 6);
  out.nLength = kConfigRecordSize;
  return ConfigToFileBytes(out);
}

}  // namespace

ConfigBytes ConfigToFileBytes(const ConfigRecord& record) {
  ConfigBytes bytes;
  std::memcpy(bytes.data(), &record, bytes.size());
  if constexpr (std::endian::native != std::endian::little) {
    ForEachInt32Offset([&](size_t offset) {
      uint32_t value;
      std::memcpy(&value, bytes.data() + offset, 4);
      for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    });
  }
  return bytes;
}

ConfigRecord ConfigFromFileBytes(const ConfigBytes& bytes) {
  ConfigRecord record;
  std::memcpy(&record, bytes.data(), bytes.size());
  if constexpr (std::endian::native != std::endian::little) {
    ForEachInt32Offset([&](size_t offset) {
      const uint32_t value = LittleEndian32(bytes.data() + offset);
      std::memcpy(reinterpret_cast<char*>(&record) + offset, &value, 4);
    });
  }
  return record;
}

ConfigRecord FactoryConfig() {
  ConfigRecord record;
  std::memset(&record, 0, sizeof record);
  for (int i = 0; i < kHighscoreEntries; ++i) {
    std::memcpy(record.aszNames[i], "Wendor", 7);
    record.anScores[i] = 1800 - 100 * i;
  }
  record.nSpeed = 0;
  record.nPortListSel = -1;
  record.bWalls = 0;
  record.bScreenOff = 0;
  record.nPortAddress = 888;
  return record;
}

ConfigRecord LoadConfig() { return LoadConfig(kConfigFileName); }

ConfigRecord LoadConfig(const fs::path& file) {
  const ConfigRecord factory = FactoryConfig();
  UniqueFd fd;
  struct stat st;
  switch (OpenExistingLocked(file, fd, st)) {
    case OpenResult::Missing:
      SaveConfig(factory, file);
      return factory;
    case OpenResult::Refused:
      // Held by another copy or read-only: not used in this run and not
      // touched (a save would meet the same refusal).
      return factory;
    case OpenResult::Opened:
      break;
  }

  RemoveLeftovers(file);
  const off_t size = st.st_size;
  if (size > 0) {
    uint8_t header[12];
    if (ReadFromStart(file, fd.Get(), header, sizeof header) == sizeof header &&
        size == static_cast<int32_t>(LittleEndian32(header + 8))) {
      ConfigBytes bytes = ConfigToFileBytes(factory);
      ReadFromStart(file, fd.Get(), bytes.data(), bytes.size());
      if (!fd.Close()) Raise(file, errno);
      return ConfigFromFileBytes(bytes);
    }
  }
  // Empty or not accepted: the factory record replaces it, still under our lock.
  ReplaceContent(file, fd.Get(), &st, StampedFileBytes(factory));
  if (!fd.Close()) Raise(file, errno);
  return factory;
}

void SaveConfig(const ConfigRecord& record) { SaveConfig(record, kConfigFileName); }

void SaveConfig(const ConfigRecord& record, const fs::path& file) {
  const ConfigBytes bytes = StampedFileBytes(record);

  UniqueFd fd;
  struct stat st;
  switch (OpenExistingLocked(file, fd, st)) {
    case OpenResult::Refused:
      return;
    case OpenResult::Missing:
      ReplaceContent(file, -1, nullptr, bytes);
      return;
    case OpenResult::Opened:
      ReplaceContent(file, fd.Get(), &st, bytes);
      if (!fd.Close()) Raise(file, errno);
      return;
  }
}

FileError::FileError(FileErrorCause cause, std::string path, int osError)
    : std::runtime_error(MessageFor(cause, path)), m_cause(cause), m_strPath(std::move(path)), m_nOsError(osError) {}

std::string FileError::MessageFor(FileErrorCause cause, const std::string& path) {
  switch (cause) {
    case FileErrorCause::FileNotFound:
      return path + " was not found.";
    case FileErrorCause::BadPath:
      return path + " contains an invalid path.";
    case FileErrorCause::TooManyOpenFiles:
      return path + " could not be opened because there are too many open files.";
    case FileErrorCause::AccessDenied:
      return "Access to " + path + " was denied.";
    case FileErrorCause::InvalidFile:
      return "An incorrect file handle was associated with " + path + ".";
    case FileErrorCause::HardIO:
      return "A hardware I/O error was reported while accessing " + path + ".";
    case FileErrorCause::SharingViolation:
      return "A sharing violation occurred while accessing " + path + ".";
    case FileErrorCause::LockViolation:
      return "A locking violation occurred while accessing " + path + ".";
    case FileErrorCause::DiskFull:
      return "Disk full while accessing " + path + ".";
    case FileErrorCause::EndOfFile:
      return "An attempt was made to access " + path + " past its end.";
    case FileErrorCause::Generic:
      break;
  }
  return "An unexpected error occurred while accessing " + path + ".";
}

FileErrorCause FileError::CauseFromErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileErrorCause::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return FileErrorCause::AccessDenied;
    case ENOENT:
      return FileErrorCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FileErrorCause::BadPath;
    case EMFILE:
    case ENFILE:
      return FileErrorCause::TooManyOpenFiles;
    case EBADF:
      return FileErrorCause::InvalidFile;
    case EIO:
      return FileErrorCause::HardIO;
    case EWOULDBLOCK:
      return FileErrorCause::SharingViolation;
    case ENOLCK:
      return FileErrorCause::LockViolation;
    default:
      return FileErrorCause::Generic;
  }
}

namespace config_detail {
void SetWriteFunctionForTesting(WriteFunction fn) { g_pfnWrite = fn; }
}  // namespace config_detail
