// Feeds arbitrary bytes, read the way vornUC7 reads its text files, to the sentence splitter and the aligner: the
// first half is the source text, the second half the target text.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bitext_html.h"
#include "common/textfile.h"
#include "outside/vornUC7/align_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto source = common::SplitLines(common::DecodeTextBytesOrUnmarkedUtf16(bytes.substr(0, size / 2)));
  const auto target = common::SplitLines(common::DecodeTextBytesOrUnmarkedUtf16(bytes.substr(size / 2)));
  tandal::Settings settings;
  const auto rows = vornuc7::AlignTexts(source, target, settings);
  const std::string html = common::EncodeBitextHtml(u"fuzz", rows);
  return html.empty() ? 1 : 0;
}
