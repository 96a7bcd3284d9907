// Names are stored as Windows-1252 bytes, the German ANSI code page of the
// original program's files. These convert them to and from UTF-8 for the
// dialogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of the UTF-8 text in Windows-1252, or nullopt when the text is not
// valid UTF-8 or holds a character that Windows-1252 cannot hold.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Windows-1252 bytes as UTF-8. The five bytes without a character (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become U+0081 and so on, as Windows converts them, so file
// bytes survive the way there and back.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Whether Windows-1252 has a byte for the character (U+0000..U+00FF except
// most of U+0080..U+009F, and the 27 characters of 0x80..0x9F).
bool IsCp1252Representable(char32_t c);
