// Plain helpers behind the dialogs' data exchange and texts; no toolkit here,
// so they can be checked without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ConfigRecord.h"

// The port edit accepts 255..65000.
constexpr int32_t kPortMin = 255;
constexpr int32_t kPortMax = 65000;

// The class library's standard validation texts.
inline constexpr const char kParseIntText[] = "Please enter an integer.";
std::string RangeText(int32_t low, int32_t high);  // "Please enter an integer between 255 and 65000."
std::string MaxCharsText(int maxChars);            // "Please enter no more than 9 characters."

// Reads one integer from the text the way "%d" does: leading white space is
// skipped, an optional sign and the digits after it are taken, anything after
// them is ignored. nullopt when no digit follows. A number too large for 32
// bits is clamped to the nearer end, so that it fails the range check.
std::optional<int32_t> ScanInt(std::string_view text);

// The outcome of reading the port edit: the value read (if any) and, on
// failure, the message to show.
struct PortReading {
  std::optional<int32_t> value;  // what %d scanning gave
  std::string error;             // empty when the value is in range
};
PortReading ReadPort(std::string_view text);

// The info dialog's two columns (UTF-8): each table entry's name followed by
// CR LF, and its score as a signed decimal followed by CR LF, best first.
std::pair<std::string, std::string> HighscoreColumns(const ConfigRecord& record);
