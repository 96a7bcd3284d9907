// The emulator's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vovarozer {

struct Options {
  bool headless = false;
  bool help = false;
  uint32_t port = 888;  // the emulated port's base address
};

// The options, or nothing with error set.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error);

extern const char* const kUsage;

}  // namespace vovarozer
