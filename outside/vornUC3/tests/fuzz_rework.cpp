// Fuzz target: the companion's rework of arbitrary work-file bytes.
#include <cstdint>
#include <string_view>

#include "outside/vornUC3/rework.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto enc = vornuc3::DetectEncoding(bytes);
  auto text = vornuc3::ReworkText(vornuc3::DecodeText(bytes, enc));
  (void)vornuc3::EncodeText(text, enc);
  return 0;
}
