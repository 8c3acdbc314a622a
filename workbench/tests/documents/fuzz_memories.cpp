// Fuzz target: any bytes read as a TMX memory, as a Trados text export, as an RTF half and as a converted bitext
// give halves of equal length (or a parse error) without a crash, and the one-to-one units fit the texts.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/rtf_text.h"
#include "workbench/core/documents/translation_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  twinlex::TMemoryHalves halves;
  twinlex::TTmxError error;
  if (twinlex::ReadTmxBytes(bytes, halves, error) && halves.source.size() != halves.target.size()) std::abort();

  const std::u16string text = common::DecodeTextBytes(bytes);
  const std::vector<std::u16string> lines = common::SplitLines(text);
  const twinlex::TTradosHalves trados = twinlex::TradosTmToRtf(lines);
  if (trados.source.size() != trados.target.size()) std::abort();

  const twinlex::TRtfText rtf = twinlex::RtfToText(text);
  for (const auto& run : rtf.bold)
    if (run.start < 0 || run.length <= 0 || static_cast<size_t>(run.start + run.length) > rtf.text.size()) std::abort();

  const twinlex::TBitextHalves split = twinlex::SplitBitextText(lines);
  if (split.source.size() != split.target.size()) std::abort();
  const QString source = twinlex::CanonicalText(split.source), target = twinlex::CanonicalText(split.target);
  const twinlex::TOneToOne units = twinlex::BuildOneToOneUnits(source, target);
  if (units.units.size() != split.source.size()) std::abort();
  for (const auto& seg : units.source)
    if (seg.StartPos - 1 + seg.Length > source.size()) std::abort();
  return 0;
}
