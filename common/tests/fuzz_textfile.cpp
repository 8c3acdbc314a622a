// Fuzz target: any bytes decode as a text file and split into lines without a crash; a UTF-16LE write of the
// lines decodes back to the same lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/text.h"
#include "common/textfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto lines = common::SplitLines(common::DecodeTextBytes(bytes));
  for (const auto& l : lines) (void)common::Trim(l);
  // Round trip holds for lines without line-break characters, which SplitLines guarantees.
  auto again = common::SplitLines(common::DecodeTextBytes(common::EncodeUtf16LeLines(lines)));
  if (again != lines) std::abort();
  return 0;
}
