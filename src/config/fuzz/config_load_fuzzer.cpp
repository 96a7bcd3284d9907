// Any content of glowens.cfg gives a usable record and no crash: the content is
// either accepted (its first bytes laid over the factory record, the file left
// as it is) or replaced with the factory record on disk.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Config.h"

namespace {

namespace fs = std::filesystem;

const fs::path& WorkFile() {
  static const fs::path file = [] {
    std::string pattern = (fs::temp_directory_path() / "glowen-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) abort();
    return fs::path(pattern) / "glowens.cfg";
  }();
  return file;
}

std::vector<uint8_t> Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "config_load_fuzzer: %s\n", what);
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& file = WorkFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const ConfigRecord record = LoadConfig(file);
  const ConfigBytes got = ConfigToFileBytes(record);
  const std::vector<uint8_t> after = Read(file);

  ConfigRecord factory = FactoryConfig();
  ConfigBytes expected = ConfigToFileBytes(factory);
  int32_t length = 0;
  if (size >= 12) length = static_cast<int32_t>(data[8] | data[9] << 8 | data[10] << 16 | uint32_t{data[11]} << 24);
  const bool accepted = size >= 12 && static_cast<int64_t>(size) == length;
  if (accepted) {
    std::memcpy(expected.data(), data, size < expected.size() ? size : expected.size());
    Check(after == std::vector<uint8_t>(data, data + size), "an accepted file was changed");
  } else {
    std::memcpy(factory.szMagic, "GWCFG", 6);
    factory.nLength = kConfigRecordSize;
    const ConfigBytes written = ConfigToFileBytes(factory);
    Check(after == std::vector<uint8_t>(written.begin(), written.end()), "a refused file was not repaired");
  }
  Check(got == expected, "wrong record");

  // Every name reads as at most 9 characters and survives the dialogs'
  // conversion there and back.
  for (const auto& slot : record.aszNames) {
    const std::string name = NameFromSlot(slot);
    Check(name.size() <= 9 && name.find('\0') == std::string::npos, "name too long");
    const std::optional<std::string> back = Utf8ToCp1252(Cp1252ToUtf8(name));
    Check(back && *back == name, "name lost in conversion");
  }
  // The table rules work on whatever the file held.
  ConfigRecord table = record;
  const int32_t score = size >= 4 ? static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24) : 0;
  const int rank = QualifyRank(table.anScores, score);
  Check(rank >= 0 && rank <= 10, "rank out of range");
  if (rank > 0) {
    Check(table.anScores[rank - 1] < score, "rank at a score not lower");
    for (int p = 1; p < rank; ++p) Check(table.anScores[p - 1] >= score, "an earlier place was lower");
    InsertHighscore(table, rank, score, std::string_view(reinterpret_cast<const char*>(data), size));
    Check(table.anScores[rank - 1] == score, "score not inserted");
  }
  return 0;
}
