/*
 * Text and number handling behind the dialogs. It builds the messages for out-of-range and
 * too-long input, provides a lenient integer scanner, and checks the port field, keeping both the
 * parsed value and any error. It also turns the high score table into two CRLF-separated columns
 * of names and scores, one line per entry.
 */
#include "DialogData.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "Cp1252.h"
#include "HighscoreTable.h"

std::string RangeText(int32_t low, int32_t high) {
  return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

std::string MaxCharsText(int maxChars) {
  return "Please enter no more than " + std::to_string(maxChars) + " characters.";
}

std::optional<int32_t> ScanInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  int64_t value = 0;
  // Digits stop adding once the value passes 2147483648, so the int64 never overflows, and the
  // result saturates. "99999999999" gives INT32_MAX, and "-2147483648" gives exactly INT32_MIN.
  // Text after the digits is ignored, so "12abc" gives 12.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (value <= kLimit) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

PortReading ReadPort(std::string_view text) {
  PortReading reading;
  reading.value = ScanInt(text);
  // The parsed value is kept even when it is out of range, so a caller sees both the number and
  // the range message.
  if (!reading.value) {
    reading.error = kParseIntText;
  } else if (*reading.value < kPortMin || *reading.value > kPortMax) {
    reading.error = RangeText(kPortMin, kPortMax);
  }
  return reading;
}

std::pair<std::string, std::string> HighscoreColumns(const ConfigRecord& record) {
  std::string names;
  std::string scores;
  for (int i = 0; i < kHighscoreEntries; ++i) {
    // Names are stored as CP1252 and converted to UTF-8 line by line.
    names += Cp1252ToUtf8(NameFromSlot(record.aszNames[i])) + "\r\n";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%i\r\n", static_cast<int>(record.anScores[i]));
    scores += buffer;
  }
  return {names, scores};
}
