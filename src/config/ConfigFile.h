// glowens.cfg: loading, repairing and saving the settings-and-highscore record.
//
// The file is resolved against the current working directory at every call.
// While an operation has the file open it holds an exclusive advisory lock
// (flock); another running copy that meets the lock treats the file as one
// that cannot be opened. A save never truncates the file in place: it writes
// the record to a temporary file beside it, flushes it to disk and renames it
// over glowens.cfg, so that a crash leaves either the old or the new record.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ConfigRecord.h"

inline constexpr const char* kConfigFileName = "glowens.cfg";

// The record of a first run: "Wendor" with 1800 down to 900, speed 0, no port
// list selection, port 888, everything else 0.
ConfigRecord FactoryConfig();

// The record to use. Accepts the file when its size equals the signed length
// in bytes 8-11 and lays up to its first 172 bytes over the factory record.
// An empty or refused file is replaced with the factory record; a missing file
// is created with it. A file that cannot be opened (read-only, locked by
// another copy, no access) is left alone and the factory record is returned.
// Temporary files that a killed save left beside the file are removed.
// Throws FileError for errors after the file was opened.
ConfigRecord LoadConfig();
ConfigRecord LoadConfig(const std::filesystem::path& file);

// Writes the record as the whole file (magic and length set, the reserved
// bytes as the record holds them). A file that cannot be opened is skipped
// silently. Throws FileError for errors after the file was opened.
void SaveConfig(const ConfigRecord& record);
void SaveConfig(const ConfigRecord& record, const std::filesystem::path& file);

// The record as stored on disk: integers little-endian on every host.
using ConfigBytes = std::array<uint8_t, kConfigRecordSize>;
ConfigBytes ConfigToFileBytes(const ConfigRecord& record);
ConfigRecord ConfigFromFileBytes(const ConfigBytes& bytes);

// The causes of the class library's file errors.
enum class FileErrorCause {
  Generic,
  FileNotFound,
  BadPath,
  TooManyOpenFiles,
  AccessDenied,
  InvalidFile,
  HardIO,
  SharingViolation,
  LockViolation,
  DiskFull,
  EndOfFile,
};

// A file error after a successful open: the file's full path and the cause.
// what() and Message() give the user-facing text, e.g.
// "Disk full while accessing /home/x/glowens.cfg.".
class FileError : public std::runtime_error {
 public:
  FileError(FileErrorCause cause, std::string path, int osError = 0);

  const std::string& Path() const { return m_strPath; }
  FileErrorCause Cause() const { return m_cause; }
  int OsError() const { return m_nOsError; }  // errno, 0 for a short write
  std::string Message() const { return what(); }

  static std::string MessageFor(FileErrorCause cause, const std::string& path);
  static FileErrorCause CauseFromErrno(int error);

 private:
  FileErrorCause m_cause;
  std::string m_strPath;
  int m_nOsError;
};

namespace config_detail {
// Every write of the record goes through this function; tests replace it to
// store fewer bytes than asked, as a full disk does. nullptr restores write(2).
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetWriteFunctionForTesting(WriteFunction fn);
}  // namespace config_detail
