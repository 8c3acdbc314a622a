// Fuzz target of one document reader (FUZZ_FORMAT names it): any input must give a chunk stream that follows
// the grammar, or a reader error; never a crash, a hang or a broken stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/filterkit/readers/grammar.h"
#include "platform/filterkit/readers/readers.h"

using namespace filterkit::readers;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  ReadLimits limits;
  limits.part_bytes = 8u << 20;
  limits.total_bytes = 32u << 20;
  limits.xml_bytes = 16u << 20;
  try {
    std::unique_ptr<DocumentReader> reader =
        FUZZ_FORMAT == Format::kNone ? OpenReader(bytes, limits) : MakeReader(FUZZ_FORMAT, bytes, limits);
    if (!reader) return 0;
    std::vector<Chunk> chunks = ReadAll(*reader);
    std::string problem = CheckGrammar(chunks);
    if (!problem.empty()) {
      std::fprintf(stderr, "grammar: %s\n", problem.c_str());
      std::abort();
    }
  } catch (const ReaderError&) {
  }
  return 0;
}
