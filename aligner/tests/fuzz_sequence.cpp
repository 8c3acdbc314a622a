// Feeds arbitrary bytes to the sequence-file reader, segment after segment, and aligns what it reads.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "aligner/search.h"
#include "aligner/sequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  tandal::Settings settings;
  settings.log = sink;
  settings.min_word = size > 0 ? data[0] % 6 : 4;
  tandal::LineReader reader(in);
  tandal::Sequence first, seq;
  tandal::CostModel model(settings, nullptr);
  tandal::Alignment alignment;
  bool have_first = false;
  for (int k = 0; k < 64; ++k) {
    tandal::Sequence& target = have_first ? seq : first;
    if (!tandal::ReadSegment(reader, target, settings)) {
      if (!in.good() && in.eof()) break;
      if (in.rdbuf()->sgetc() == std::char_traits<char>::eof()) break;
      continue;
    }
    if (!have_first) {
      have_first = true;
      continue;
    }
    if (first.size() <= 200 && seq.size() <= 200) {
      settings.strategy = k % 4;
      tandal::AlignSegment(first, seq, settings, model, alignment, nullptr);
    }
  }
  return 0;
}
