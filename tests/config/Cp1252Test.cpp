// Names between the Windows-1252 bytes of the file and the UTF-8 of the dialogs.
#include <gtest/gtest.h>

#include "Config.h"

namespace {

TEST(Cp1252, KnownCharacters) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  const Case cases[] = {
      {"J\xC3\xB6rg", "J\xF6rg"},            // ö
      {"\xC3\x84\xC3\x9F\xC3\xBC", "\xC4\xDF\xFC"},  // Äßü
      {"\xE2\x82\xAC", "\x80"},              // €
      {"\xE2\x80\x9E", "\x84"},              // „
      {"\xE2\x84\xA2", "\x99"},              // ™
      {"\xC5\xB8", "\x9F"},                  // Ÿ
      {"\xC2\x81\xC2\x9D", "\x81\x9D"},      // bytes without a character
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},
      {"a b", "a b"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), std::optional<std::string>(c.cp1252)) << c.utf8;
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
  }
}

TEST(Cp1252, EveryByteSurvivesTheWayThereAndBack) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), std::optional<std::string>(byte)) << b;
  }
}

TEST(Cp1252, RefusesWhatItCannotHoldAndBrokenUtf8) {
  const char* refused[] = {
      "\xCE\xA9",                // Ω
      "\xE6\x97\xA5",            // 日
      "\xF0\x9F\x90\x8D",        // snake emoji
      "\xC2\x80",                // U+0080: its byte holds €
      "ok\xC3",                  // cut short
      "\x80",                    // lone continuation byte
      "\xC0\xAF",                // overlong
      "\xED\xA0\x80",            // surrogate
      "\xF4\x90\x80\x80",        // beyond U+10FFFF
      "\xFF",
  };
  for (const char* text : refused) EXPECT_EQ(Utf8ToCp1252(text), std::nullopt) << text;
}

TEST(Cp1252, ExactlyTwoHundredFiftySixCharactersFit) {
  int count = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) count += IsCp1252Representable(c) ? 1 : 0;
  EXPECT_EQ(count, 256);
  EXPECT_TRUE(IsCp1252Representable(U'\u20AC'));
  EXPECT_TRUE(IsCp1252Representable(U'\u00FC'));
  EXPECT_FALSE(IsCp1252Representable(U'\u0080'));
  EXPECT_FALSE(IsCp1252Representable(U'\u0100'));
}

}  // namespace
