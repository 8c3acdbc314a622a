#pragma once
// Little-endian numbers read from a byte buffer, as the binary document formats store them; 0 for a number that
// does not lie wholly inside the buffer.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace filterkit::readers {

inline uint16_t U16(std::string_view b, size_t at) {
  return at + 2 <= b.size()
             ? static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8)
             : 0;
}

inline uint32_t U32(std::string_view b, size_t at) {
  return at + 4 <= b.size() ? static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16 : 0;
}

}  // namespace filterkit::readers
