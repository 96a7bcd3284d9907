// A fresh folder under TMPDIR that the test works in (it becomes the current
// directory) and that is removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace configtest {

using Bytes = std::vector<uint8_t>;

// Changes into a fresh folder on construction and changes back on destruction; File() names
// glowens.cfg inside that folder, where the tests find what SaveConfig wrote.
class TempDir {
 public:
  // The old directory is taken before the constructor leaves it, so the destructor can return
  // there.
  TempDir() : m_previous(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "glowen-config-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, which is why the pattern is a
    // writable std::string.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    std::filesystem::current_path(m_path);
  }
  ~TempDir() {
    // Every call uses the error_code overload, so the destructor never throws.
    std::error_code ec;
    std::filesystem::current_path(m_previous, ec);
    // Owner permissions are restored first, so a folder a test has made unwritable can still be
    // removed.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path File() const { return m_path / "glowens.cfg"; }

  // Names of everything in the folder.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // Entries come in directory order, which the filesystem chooses.
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) names.push_back(entry.path().filename());
    return names;
  }

 private:
  std::filesystem::path m_previous;
  std::filesystem::path m_path;
};

inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  // Truncates the file, so a shorter write leaves no old bytes behind; any failure throws.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

inline Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing file throws rather than reading as empty.
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutInt32(Bytes& bytes, size_t offset, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  // Little-endian, lowest byte first; at() throws if the four bytes run past the end.
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(u >> (8 * i));
}

// glowens.cfg as a first run leaves it, spelled out byte by byte.
inline Bytes FactoryFileBytes() {
  // All 172 bytes start at zero: the magic takes bytes 0 to 4 and 5 to 7 stay zero, the length 172
  // sits at offset 8, ten 10-byte name slots start at 12 with "Wendor" and zero padding, and the
  // ten scores at 112 run 1800, 1700, down to 900.
  Bytes b(172, 0);
  const char magic[] = "GWCFG";
  for (int i = 0; i < 5; ++i) b[i] = static_cast<uint8_t>(magic[i]);
  PutInt32(b, 8, 172);
  for (int slot = 0; slot < 10; ++slot) {
    const char name[] = "Wendor";
    for (int i = 0; i < 6; ++i) b[12 + 10 * slot + i] = static_cast<uint8_t>(name[i]);
    PutInt32(b, 112 + 4 * slot, 1800 - 100 * slot);
  }
  PutInt32(b, 152, 0);
  PutInt32(b, 156, -1);
  PutInt32(b, 160, 0);
  PutInt32(b, 164, 0);
  PutInt32(b, 168, 888);
  return b;
}

}  // namespace configtest
