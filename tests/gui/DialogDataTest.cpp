// The dialogs' data exchange without a display: "%d" reading of the port
// edit, the validation texts, and the info dialog's two columns.
#include "DialogData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "ConfigFile.h"

namespace {

// A text and the value expected from it; nullopt means no number could be read at all.
struct ScanCase {
  const char* text;
  std::optional<int32_t> value;
};

// The cases show the %d rules. Leading whitespace is skipped and one sign is taken, but "+ 5"
// fails. Digits are read up to the first non-digit, so "12abc" gives 12 and "0x378" gives 0.
// Leading zeros stay decimal. Values out of range clamp, so 2147483648, one past INT_MAX, gives
// INT_MAX.
TEST(DialogDataTest, ScanIntReadsLikePercentD) {
  const ScanCase cases[] = {
      {"888", 888},        {"  42", 42},        {"\t7", 7},          {"+300", 300},
      {"-5", -5},          {"12abc", 12},       {"0x378", 0},        {"00255", 255},
      {"", std::nullopt},  {"abc", std::nullopt}, {"-", std::nullopt}, {"+ 5", std::nullopt},
      {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483648", INT_MAX},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(ScanInt(c.text), c.value) << "text [" << c.text << "]";
}

// The range 255..65000 is inclusive. 254 and 65001 fail with the range text but still report the
// value read. Empty text gives no value and its own text. Spaces around the number are accepted.
// "4294968184" clamps to INT_MAX and then fails the range.
TEST(DialogDataTest, PortReadingGivesTheStandardMessages) {
  const std::string range = "Please enter an integer between 255 and 65000.";
  struct Case {
    const char* text;
    std::optional<int32_t> value;
    std::string error;
  } cases[] = {
      {"254", 254, range}, {"255", 255, ""},  {"65000", 65000, ""}, {"65001", 65001, range},
      {"", std::nullopt, "Please enter an integer."},   {"  888 ", 888, ""},
      {"-888", -888, range}, {"4294968184", INT_MAX, range},
  };
  for (const Case& c : cases) {
    const PortReading reading = ReadPort(c.text);
    EXPECT_EQ(reading.value, c.value) << c.text;
    EXPECT_EQ(reading.error, c.error) << c.text;
  }
  EXPECT_EQ(MaxCharsText(9), "Please enter no more than 9 characters.");
}

// Names and scores become two columns with one "\r\n"-ended line per entry. An empty name still
// gives an empty line, scores print as signed decimals down to INT_MIN, and the untouched entries
// keep the factory record's values.
TEST(DialogDataTest, HighscoreColumnsHoldOneLinePerEntry) {
  ConfigRecord record = FactoryConfig();
  std::memcpy(record.aszNames[0], "J\xFCrgen", 7);               // Windows-1252 u-umlaut
  std::memset(record.aszNames[1], 0, kNameSlotSize);               // empty name
  std::memcpy(record.aszNames[2], "ABCDEFGHIJ", kNameSlotSize);    // no NUL: first 9 count
  record.anScores[0] = 0;
  record.anScores[1] = -5;
  record.anScores[9] = INT_MIN;
  // In the expected names, the single high byte of the first name has become a two-byte UTF-8
  // sequence.
  const auto [names, scores] = HighscoreColumns(record);
  EXPECT_EQ(names,
            "J\xC3\xBCrgen\r\n\r\nABCDEFGHI\r\nWendor\r\nWendor\r\nWendor\r\nWendor\r\nWendor\r\nWendor\r\n"
            "Wendor\r\n");
  EXPECT_EQ(scores, "0\r\n-5\r\n1600\r\n1500\r\n1400\r\n1300\r\n1200\r\n1100\r\n1000\r\n-2147483648\r\n");
}

}  // namespace
