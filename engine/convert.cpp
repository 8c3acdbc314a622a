/*
 * Parses a whole UTF-16 string, an optional sign then one or more decimal digits, as a 32-bit
 * signed integer, and throws otherwise.
 */
#include "engine/convert.h"

#include <stdexcept>
#include <string>

#include "common/text.h"

namespace cullaro {

int32_t StrToInt(std::u16string_view text) {
  auto fail = [&]() -> int32_t {
    throw std::runtime_error("'" + common::Utf16ToUtf8(text) + "' is not a valid integer value");
  };
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return fail();
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return fail();
    value = value * 10 + (c - u'0');
    // Capping at 2147483648 lets "-2147483648" through and stops long digit strings before the
    // 64-bit sum overflows; without a minus sign the range check below rejects that value.
    if (value > int64_t{INT32_MAX} + 1) return fail();
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return fail();
  return static_cast<int32_t>(value);
}

}  // namespace cullaro
