// The word-processor document: a minimal WordprocessingML package (content types, package relationship, main
// document, its styles) zipped in memory with libzip and written atomically.
#include <zip.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>

#include "common/textfile.h"
#include "platform/office/office.h"
#include "platform/office/xml_text.h"

namespace office {

namespace {

using namespace std::string_view_literals;

constexpr const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

constexpr const char* kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

constexpr const char* kDocumentRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// Times New Roman, black, 12 points for all text; the tag in Courier New, bold, purple; an entry's value bold;
// the end of an entry followed by a 12-point space.
constexpr const char* kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:eastAsia=\"Times New Roman\" "
    "w:cs=\"Times New Roman\"/><w:color w:val=\"000000\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
    "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
    "</w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TwinlexEntryEnd\"><w:name w:val=\"Entry End\"/>"
    "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:after=\"240\"/></w:pPr></w:style>"
    "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\">"
    "<w:name w:val=\"Default Paragraph Font\"/></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"TwinlexTag\"><w:name w:val=\"Field Tag\"/>"
    "<w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/><w:b/>"
    "<w:color w:val=\"800080\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"TwinlexFieldValue\"><w:name w:val=\"Field Value\"/>"
    "<w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
    "<w:color w:val=\"000000\"/><w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"TwinlexEntryValue\"><w:name w:val=\"Entry Value\"/>"
    "<w:basedOn w:val=\"TwinlexFieldValue\"/><w:rPr><w:b/></w:rPr></w:style>"
    "</w:styles>";

constexpr const char* kDocumentHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";

// A4 with margins of 2.5 cm and 2 cm.
constexpr const char* kDocumentTail =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1134\" "
    "w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

bool StartsWith(std::u16string_view s, std::u16string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::u16string_view s, std::u16string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

void AppendRun(std::string& xml, const char* style, std::u16string_view text, bool tabFirst = false) {
  xml += "<w:r><w:rPr><w:rStyle w:val=\""sv;
  xml += style;
  xml += "\"/></w:rPr>"sv;
  if (tabFirst) xml += "<w:t xml:space=\"preserve\"> </w:t><w:tab/>"sv;
  if (!text.empty()) {
    xml += "<w:t xml:space=\"preserve\">"sv;
    AppendXmlText(xml, text);
    xml += "</w:t>"sv;
  }
  xml += "</w:r>"sv;
}

// One line of the export as a paragraph.
void AppendParagraph(std::string& xml, std::u16string_view line) {
  if (line == vornex::F) {
    xml += "<w:p><w:pPr><w:pStyle w:val=\""sv;
    xml += kEntryEndStyle;
    xml += "\"/></w:pPr>"sv;
    AppendRun(xml, kTagStyle, u"[~]");
    xml += "</w:p>"sv;
    return;
  }
  if (StartsWith(line, vornex::A)) {
    const std::u16string_view rest = line.substr(vornex::A.size());
    const size_t atB = rest.find(vornex::B);
    const size_t atC = rest.find(vornex::C);
    if (atB != std::u16string_view::npos || atC != std::u16string_view::npos) {
      // The first of the two pieces ends the tag: B leaves the value bold (an entry), C does not.
      const bool entry = atB < atC;
      const size_t at = entry ? atB : atC;
      std::u16string_view value = rest.substr(at + (entry ? vornex::B.size() : vornex::C.size()));
      const std::u16string_view end = entry ? vornex::EntryEnd : vornex::FieldEnd;
      if (EndsWith(value, end)) value.remove_suffix(end.size());
      std::u16string tag = u"[";
      tag += rest.substr(0, at);
      tag += u"]";
      xml += "<w:p>"sv;
      AppendRun(xml, kTagStyle, tag);
      AppendRun(xml, entry ? kEntryValueStyle : kFieldValueStyle, value, true);
      xml += "</w:p>"sv;
      return;
    }
  }
  // Any other line: a plain paragraph with the line as it stands.
  xml += "<w:p>"sv;
  if (!line.empty()) {
    xml += "<w:r><w:t xml:space=\"preserve\">"sv;
    AppendXmlText(xml, line);
    xml += "</w:t></w:r>"sv;
  }
  xml += "</w:p>"sv;
}

struct ZipArchiveCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};

[[noreturn]] void ZipFailed(const char* what, zip_error_t* error) {
  const std::string text = std::string("Cannot write the document (") + what + "): " + zip_error_strerror(error);
  throw std::runtime_error(text);
}

// The parts zipped into bytes; entries carry one fixed time so that equal documents give equal files.
std::string ZipParts(const std::vector<std::pair<const char*, const std::string*>>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) ZipFailed("buffer", &error);
  zip_t* raw = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (raw == nullptr) {
    zip_source_free(buffer);
    ZipFailed("open", &error);
  }
  zip_source_keep(buffer);
  std::unique_ptr<zip_t, ZipArchiveCloser> archive(raw);
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, &zip_source_free);
  constexpr time_t kFixedTime = 1230811200;  // 2009-01-01 12:00 UTC
  for (const auto& [name, data] : parts) {
    zip_source_t* source = zip_source_buffer(archive.get(), data->data(), data->size(), 0);
    if (source == nullptr) ZipFailed(name, zip_get_error(archive.get()));
    const zip_int64_t index = zip_file_add(archive.get(), name, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      ZipFailed(name, zip_get_error(archive.get()));
    }
    // The fast deflate level: the text parts are large and repetitive, so it still packs them well.
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), kFixedTime, 0);
  }
  if (zip_close(archive.get()) != 0) ZipFailed("close", zip_get_error(archive.get()));
  archive.release();  // closed

  if (zip_source_open(buffer) != 0) ZipFailed("read", zip_source_error(buffer));
  std::string bytes;
  char chunk[65536];
  zip_int64_t n;
  while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
  zip_source_close(buffer);
  if (n < 0) ZipFailed("read", zip_source_error(buffer));
  return bytes;
}

}  // namespace

namespace {

// The main document part, paragraph by paragraph, then the package around it.
class TDocumentBody {
 public:
  explicit TDocumentBody(size_t estimate) {
    xml_.reserve(estimate);
    xml_ += kDocumentHead;
  }
  void Line(std::u16string_view line) {
    if (line == u"<HTML>" || line == u"</HTML>") return;
    AppendParagraph(xml_, line);
  }
  std::string Package() {
    xml_ += kDocumentTail;
    const std::string contentTypes = kContentTypes, packageRels = kPackageRels, documentRels = kDocumentRels,
                      styles = kStyles;
    return ZipParts({{"[Content_Types].xml", &contentTypes},
                     {"_rels/.rels", &packageRels},
                     {"word/document.xml", &xml_},
                     {"word/_rels/document.xml.rels", &documentRels},
                     {"word/styles.xml", &styles}});
  }

 private:
  std::string xml_;
};

}  // namespace

std::string BuildVornexDocument(const std::vector<std::u16string_view>& lines) {
  // The markup of a field line is about as long as the paragraph that replaces it.
  size_t estimate = 4096;
  for (std::u16string_view line : lines) estimate += line.size() + 64;
  TDocumentBody body(estimate);
  for (std::u16string_view line : lines) body.Line(line);
  return body.Package();
}

void ProduceVornexDocument(const std::filesystem::path& htmlFile, const std::filesystem::path& target) {
  std::string bytes;
  std::error_code ec;
  if (std::filesystem::is_directory(htmlFile, ec) || !common::ReadFileBytes(htmlFile, bytes))
    throw std::runtime_error("Cannot open file " + htmlFile.string());
  if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') {
    const std::u16string text = common::DecodeTextBytes(bytes);
    common::WriteFileAtomic(target, BuildVornexDocument(common::SplitLineViews(text)));
    return;
  }
  // The workbench writes UTF-16LE: its lines are decoded one at a time (the file runs to hundreds of megabytes),
  // split where the text reader splits them (CR LF, CR, LF, U+2028).
  TDocumentBody body(bytes.size() / 2 + 4096);
  std::u16string line;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const auto c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (c == u'\r' || c == u'\n' || c == 0x2028) {
      body.Line(line);
      line.clear();
      if (c == u'\r' && i + 3 < bytes.size() && bytes[i + 2] == '\n' && bytes[i + 3] == '\0') i += 2;
      continue;
    }
    line += c;
  }
  if (!line.empty()) body.Line(line);
  std::string().swap(bytes);
  common::WriteFileAtomic(target, body.Package());
}

}  // namespace office
