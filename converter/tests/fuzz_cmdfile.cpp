// Fuzz target: the command-file reader (parsing only; nothing is run or written).
#include <cstdint>
#include <string>

#include "converter/run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto summary = converter::ParseCommandText(std::string(reinterpret_cast<const char*>(data), size));
  (void)summary;
  return 0;
}
