// Names typed in the dialogs: any text is either refused or converted so that
// it comes back unchanged; any bytes from a file convert to valid UTF-8 that
// comes back as the same bytes.
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::optional<std::string> bytes = Utf8ToCp1252(input);
  if (bytes) {
    if (bytes->size() > input.size() || Cp1252ToUtf8(*bytes) != input) abort();
  }

  const std::string utf8 = Cp1252ToUtf8(input);
  const std::optional<std::string> back = Utf8ToCp1252(utf8);
  if (!back || *back != input) abort();
  return 0;
}
