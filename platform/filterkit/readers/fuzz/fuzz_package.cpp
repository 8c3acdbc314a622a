// Fuzz target of the XML walkers of the package formats: the input is the main XML part (FUZZ_PACKAGE selects
// DOCX, ODT/ODS/ODP content, PPTX slide or XLSX sheet), wrapped here into a valid package, so that mutations reach the
// walkers instead of stopping at the zip checksums.
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/filterkit/readers/grammar.h"
#include "platform/filterkit/readers/readers.h"

using namespace filterkit::readers;

namespace {

// Builds a stored, uncompressed zip in memory and returns its bytes, or "" on failure.
// zip_source_keep holds a reference so the buffer source survives zip_close, which writes the
// archive into it. The bytes are then read back through open, seek, tell and read.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& parts) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  std::string out;
  if (!src) return out;
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  if (z) {
    for (const auto& [name, data] : parts) {
      // With freep 0, libzip never frees the data, and `parts` holds it until zip_close writes the
      // archive.
      zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
      zip_int64_t i = zip_file_add(z, name.c_str(), s, 0);
      if (i >= 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    if (zip_source_open(src) == 0) {
      zip_source_seek(src, 0, SEEK_END);
      zip_int64_t n = zip_source_tell(src);
      zip_source_seek(src, 0, SEEK_SET);
      if (n > 0) {
        out.resize(static_cast<size_t>(n));
        zip_source_read(src, out.data(), static_cast<zip_uint64_t>(n));
      }
      zip_source_close(src);
    }
  }
  zip_source_free(src);
  zip_error_fini(&err);
  return out;
}

// Relationship type prefix. With its final slash cut, it serves as the r namespace in the
// generated parts.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A relationships part with one relationship whose type is kRel plus `type`.
std::string Rels(const std::string& id, const std::string& type, const std::string& target) {
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"" +
         id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\"/></Relationships>";
}

// A content-types part with one override; PartName gets its leading slash here.
std::string Types(const std::string& part, const std::string& type) {
  return "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override PartName=\"/" + part +
         "\" ContentType=\"application/vnd.openxmlformats-officedocument." + type + "+xml\"/></Types>";
}

// FUZZ_PACKAGE is a build-time string. For DOCX, the input is word/document.xml, and its
// relationships also name it as the footnotes part.
std::string Package(const std::string& xml) {
  std::string kind = FUZZ_PACKAGE;
  if (kind == "docx")
    return Zip({{"[Content_Types].xml", Types("word/document.xml", "wordprocessingml.document.main")},
                {"_rels/.rels", Rels("r1", "officeDocument", "word/document.xml")},
                {"word/document.xml", xml},
                {"word/_rels/document.xml.rels", Rels("r2", "footnotes", "document.xml")}});
  // PPTX: a presentation listing one slide, the input, whose own relationships name the slide
  // again as its notes slide.
  if (kind == "pptx")
    return Zip({{"[Content_Types].xml", Types("ppt/presentation.xml", "presentationml.presentation.main")},
                {"_rels/.rels", Rels("r1", "officeDocument", "ppt/presentation.xml")},
                {"ppt/presentation.xml", "<p:presentation xmlns:p=\"p\" xmlns:r=\"" + kRel.substr(0, kRel.size() - 1) +
                                             "\"><p:sldIdLst><p:sldId r:id=\"r2\"/></p:sldIdLst></p:presentation>"},
                {"ppt/_rels/presentation.xml.rels", Rels("r2", "slide", "s.xml")},
                {"ppt/s.xml", xml},
                {"ppt/_rels/s.xml.rels", Rels("r3", "notesSlide", "s.xml")}});
  // XLSX: the workbook lists the same sheet part twice, the second entry with state hidden.
  if (kind == "xlsx")
    return Zip({{"[Content_Types].xml", Types("xl/workbook.xml", "spreadsheetml.sheet.main")},
                {"_rels/.rels", Rels("r1", "officeDocument", "xl/workbook.xml")},
                {"xl/workbook.xml",
                 "<workbook xmlns:r=\"" + kRel.substr(0, kRel.size() - 1) +
                     "\"><sheets><sheet r:id=\"r2\"/><sheet state=\"hidden\" r:id=\"r2\"/></sheets></workbook>"},
                {"xl/_rels/workbook.xml.rels", Rels("r2", "worksheet", "s.xml")},
                {"xl/s.xml", xml}});
  // Any other value: an OpenDocument text package whose content.xml and styles.xml are both the
  // input.
  return Zip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", xml}, {"styles.xml", xml}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs over 200000 bytes are skipped.
  if (size > 200000) return 0;
  // The wrapped package, not the raw input, is what OpenReader detects and reads.
  auto bytes = std::make_shared<const std::string>(Package(std::string(reinterpret_cast<const char*>(data), size)));
  try {
    auto reader = OpenReader(bytes);
    if (!reader) return 0;
    std::vector<Chunk> chunks = ReadAll(*reader);
    // ReaderError is an accepted outcome, while a grammar violation aborts so the fuzzer records
    // the input.
    std::string problem = CheckGrammar(chunks);
    if (!problem.empty()) {
      std::fprintf(stderr, "grammar: %s\n", problem.c_str());
      std::abort();
    }
  } catch (const ReaderError&) {
  }
  return 0;
}
