// Reading throughput per format, in bytes of document text (UTF-16 units x 2 counted as UTF-8-ish bytes: the
// run lengths) per second, on documents generated here (a few MB each).
#include <benchmark/benchmark.h>

#include <map>

#include "platform/filterkit/readers/readers.h"
#include "test_util.h"

namespace {

using namespace filterkit::readers;

// One line of text with a few accented letters, numbered so no two paragraphs are the same.
std::string Paragraph(int i) {
  return "Paragraph " + std::to_string(i) +
         " of the benchmark: the quick brown fox jumps over the lazy dog, caf\xC3\xA9 na\xC3\xAFve r\xC3\xB4le.";
}

// Builds the document for a format once and caches it in a function-local map, so only the first
// run for a format pays for generation. HTML, DOCX and RTF get 40000 paragraphs each and PDF 200
// pages of 40 lines; any other format gives an empty document.
const std::string& Document(Format f) {
  static std::map<Format, std::string> docs;
  auto it = docs.find(f);
  if (it != docs.end()) return it->second;
  std::string doc;
  const int n = 40000;
  if (f == Format::kHtml) {
    doc = "<html><head><title>Bench</title></head><body>";
    for (int i = 0; i < n; ++i) doc += "<p>" + Paragraph(i) + " <b>bold</b> <a href=\"x\">link</a></p>\n";
    doc += "</body></html>";
  } else if (f == Format::kDocx) {
    std::string body;
    for (int i = 0; i < n; ++i)
      body += "<w:p><w:r><w:t>" + Paragraph(i) + " </w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r></w:p>";
    doc = testing::MakeDocx({body});
  } else if (f == Format::kRtf) {
    doc = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (int i = 0; i < n; ++i)
      doc += "Paragraph " + std::to_string(i) + " caf\\'e9 na\\u239?ve {\\b bold} text\\par\n";
    doc += "}";
  } else if (f == Format::kPdf) {
    std::vector<std::vector<std::string>> pages(200);
    for (int p = 0; p < 200; ++p)
      for (int l = 0; l < 40; ++l)
        pages[static_cast<size_t>(p)].push_back("Line " + std::to_string(l) + " of page with some words");
    doc = testing::MakePdf(pages);
  }
  return docs[f] = doc;
}

// Each iteration makes a fresh reader over the same shared bytes and reads every chunk, so reader
// setup is timed together with parsing.
void BM_Read(benchmark::State& state, Format f) {
  auto bytes = std::make_shared<const std::string>(Document(f));
  size_t units = 0;
  for (auto _ : state) {
    auto reader = MakeReader(f, bytes);
    std::vector<Chunk> chunks = ReadAll(*reader);
    // units is reset on every pass and ends as the count of UTF-16 units in one read's chunks,
    // which SetBytesProcessed multiplies by the number of iterations.
    units = 0;
    for (const Chunk& c : chunks) units += c.text.size();
    benchmark::DoNotOptimize(chunks.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * units));
  state.counters["input_MB"] = static_cast<double>(bytes->size()) / 1e6;
}

BENCHMARK_CAPTURE(BM_Read, Html, Format::kHtml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, Docx, Format::kDocx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, Rtf, Format::kRtf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, Pdf, Format::kPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
