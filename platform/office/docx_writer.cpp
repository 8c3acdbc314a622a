// The word-processor document: a minimal WordprocessingML package (content types, package relationship, main
// document, its styles) zipped with libzip and written atomically.
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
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

// A part read from a file. It tells libzip what a part in memory tells (its size before it is read, nothing
// about the file's mode or time), so that the package's bytes are those of the same part held in memory.
class TFilePart {
 public:
  explicit TFilePart(std::string path) : path_(std::move(path)) { zip_error_init(&error_); }
  ~TFilePart() {
    if (file_ != nullptr) std::fclose(file_);
    zip_error_fini(&error_);
  }
  TFilePart(const TFilePart&) = delete;
  TFilePart& operator=(const TFilePart&) = delete;

  static zip_int64_t Command(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<TFilePart*>(self)->Do(data, length, command);
  }

 private:
  zip_int64_t Failed(int code) {
    zip_error_set(&error_, code, errno);
    return -1;
  }
  zip_int64_t Do(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        if (file_ == nullptr) file_ = std::fopen(path_.c_str(), "rb");
        if (file_ == nullptr) return Failed(ZIP_ER_OPEN);
        std::rewind(file_);
        return 0;
      case ZIP_SOURCE_READ: {
        const size_t n = std::fread(data, 1, static_cast<size_t>(length), file_);
        if (n < length && std::ferror(file_)) return Failed(ZIP_ER_READ);
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (st == nullptr) return -1;
        std::error_code ec;
        const auto size = std::filesystem::file_size(path_, ec);
        if (ec) return Failed(ZIP_ER_READ);
        zip_stat_init(st);
        st->size = st->comp_size = size;
        st->comp_method = ZIP_CM_STORE;
        st->encryption_method = ZIP_EM_NONE;
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        return sizeof(*st);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_FREE: return 0;
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default: return Failed(ZIP_ER_OPNOTSUPP);
    }
  }

  std::string path_;
  std::FILE* file_ = nullptr;
  zip_error_t error_;
};

// One part of the package: its bytes, or a file that holds them.
struct TPart {
  const char* name;
  std::string_view bytes;
  TFilePart* file = nullptr;
};

// The parts zipped, the package's bytes handed to write in chunks; entries carry one fixed time so that equal
// documents give equal files.
void ZipParts(const std::vector<TPart>& parts, const std::function<void(std::string_view)>& write) {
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
  for (const TPart& part : parts) {
    zip_source_t* source = part.file != nullptr
                               ? zip_source_function(archive.get(), &TFilePart::Command, part.file)
                               : zip_source_buffer(archive.get(), part.bytes.data(), part.bytes.size(), 0);
    if (source == nullptr) ZipFailed(part.name, zip_get_error(archive.get()));
    const zip_int64_t index = zip_file_add(archive.get(), part.name, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      ZipFailed(part.name, zip_get_error(archive.get()));
    }
    // The fast deflate level: the text parts are large and repetitive, so it still packs them well.
    zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
    zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), kFixedTime, 0);
  }
  if (zip_close(archive.get()) != 0) ZipFailed("close", zip_get_error(archive.get()));
  archive.release();  // closed

  if (zip_source_open(buffer) != 0) ZipFailed("read", zip_source_error(buffer));
  std::vector<char> chunk(size_t{1} << 20);
  zip_int64_t n;
  while ((n = zip_source_read(buffer, chunk.data(), chunk.size())) > 0) write({chunk.data(), static_cast<size_t>(n)});
  zip_source_close(buffer);
  if (n < 0) ZipFailed("read", zip_source_error(buffer));
}

// The parts around the main document.
std::vector<TPart> PackageParts(std::string_view document, TFilePart* documentFile) {
  return {{"[Content_Types].xml", kContentTypes},
          {"_rels/.rels", kPackageRels},
          {"word/document.xml", document, documentFile},
          {"word/_rels/document.xml.rels", kDocumentRels},
          {"word/styles.xml", kStyles}};
}

bool Skipped(std::u16string_view line) { return line == u"<HTML>" || line == u"</HTML>"; }

// Removes a work file however the writing ends.
struct TWorkFile {
  std::string path;
  ~TWorkFile() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

// The lines of a UTF-16LE file after its byte-order mark, read in chunks and split where the text reader splits
// them (CR LF, CR, LF, U+2028); a line break at the very end adds no empty line, an odd last byte is dropped.
template <typename OnLine>
void ReadUtf16LeLines(std::FILE* in, const std::filesystem::path& path, const OnLine& onLine) {
  std::vector<char> bytes(size_t{1} << 20);
  std::u16string units;
  std::u16string carry;  // the start of a line that runs on into the next chunk
  bool afterCr = false;
  for (;;) {
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), in);
    if (n == 0) break;
    units.resize(n / 2);
    for (size_t k = 0; k < units.size(); ++k)
      units[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                       (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    const std::u16string_view chunk(units);
    size_t start = 0;
    for (size_t i = 0; i < chunk.size(); ++i) {
      const char16_t c = chunk[i];
      if (afterCr) {
        afterCr = false;
        if (c == u'\n') {
          start = i + 1;
          continue;
        }
      }
      if (c != u'\r' && c != u'\n' && c != 0x2028) continue;
      if (carry.empty()) {
        onLine(chunk.substr(start, i - start));
      } else {
        carry.append(chunk.substr(start, i - start));
        onLine(std::u16string_view(carry));
        carry.clear();
      }
      afterCr = c == u'\r';
      start = i + 1;
    }
    carry.append(chunk.substr(start));
    if (n < bytes.size()) break;
  }
  if (std::ferror(in)) throw std::runtime_error("Cannot read file " + path.string());
  if (!carry.empty()) onLine(std::u16string_view(carry));
}

}  // namespace

std::string BuildVornexDocument(const std::vector<std::u16string_view>& lines) {
  // The markup of a field line is about as long as the paragraph that replaces it.
  size_t estimate = 4096;
  for (std::u16string_view line : lines) estimate += line.size() + 64;
  std::string xml;
  xml.reserve(estimate);
  xml += kDocumentHead;
  for (std::u16string_view line : lines)
    if (!Skipped(line)) AppendParagraph(xml, line);
  xml += kDocumentTail;
  std::string bytes;
  ZipParts(PackageParts(xml, nullptr), [&bytes](std::string_view chunk) { bytes.append(chunk); });
  return bytes;
}

void ProduceVornexDocument(const std::filesystem::path& htmlFile, const std::filesystem::path& target) {
  std::error_code ec;
  std::unique_ptr<std::FILE, decltype(&std::fclose)> in(
      std::filesystem::is_directory(htmlFile, ec) ? nullptr : std::fopen(htmlFile.c_str(), "rb"), &std::fclose);
  if (in == nullptr) throw std::runtime_error("Cannot open file " + htmlFile.string());
  char mark[2] = {};
  if (std::fread(mark, 1, 2, in.get()) != 2 || mark[0] != '\xFF' || mark[1] != '\xFE') {
    std::string bytes;
    if (!common::ReadFileBytes(htmlFile, bytes)) throw std::runtime_error("Cannot open file " + htmlFile.string());
    const std::u16string text = common::DecodeTextBytes(bytes);
    common::WriteFileAtomic(target, BuildVornexDocument(common::SplitLineViews(text)));
    return;
  }
  // The workbench writes UTF-16LE, and the file runs to hundreds of megabytes: it is read in chunks, and the
  // main document goes paragraph by paragraph into a work file beside it, which the package then takes in.
  common::TFileWriter file(target, common::TFileWriter::TMode::Atomic);
  TWorkFile work;
  {
    std::filesystem::path folder = htmlFile.parent_path();
    if (folder.empty()) folder = ".";
    std::string name = (folder / ".Twinex.document.XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("Cannot create file " + name);
    ::close(fd);
    work.path = name;
  }
  {
    common::TFileWriter document(work.path, common::TFileWriter::TMode::Plain);
    std::string& xml = document.Buffer();
    xml += kDocumentHead;
    ReadUtf16LeLines(in.get(), htmlFile, [&](std::u16string_view line) {
      if (Skipped(line)) return;
      AppendParagraph(xml, line);
      document.Flushed();
    });
    xml += kDocumentTail;
    document.Commit();
  }
  in.reset();
  TFilePart document(work.path);
  ZipParts(PackageParts({}, &document), [&file](std::string_view chunk) { file.Append(chunk); });
  file.Commit();
}

}  // namespace office
