#pragma once
// Conversions shared by the engine's readers of data files.
#include <cstdint>
#include <string_view>

namespace cullaro {

// An optional sign and decimal digits, the whole text, within the 32-bit signed range. Throws
// std::runtime_error "'<text>' is not a valid integer value" otherwise.
int32_t StrToInt(std::u16string_view text);

}  // namespace cullaro
