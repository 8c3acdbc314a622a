// Recognition of the document formats from their content, refusals, and the reader factory.
#include "platform/filterkit/readers/readers.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/filterkit/readers/ooxml.h"

namespace filterkit::readers {
namespace {

uint16_t U16At(std::string_view b, size_t at) {
  return at + 2 <= b.size() ? static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                                    static_cast<unsigned char>(b[at + 1]) << 8)
                            : 0;
}
uint32_t U32At(std::string_view b, size_t at) {
  return at + 4 <= b.size() ? static_cast<uint32_t>(U16At(b, at)) | static_cast<uint32_t>(U16At(b, at + 2)) << 16
                            : 0;
}

bool StartsWith(std::string_view b, std::string_view head) { return b.substr(0, head.size()) == head; }

bool IsImage(std::string_view b) {
  if (StartsWith(b, "\x89PNG\r\n\x1a\n") || StartsWith(b, "\xFF\xD8\xFF") || StartsWith(b, "GIF87a") ||
      StartsWith(b, "GIF89a") || StartsWith(b, std::string_view("II*\0", 4)) ||
      StartsWith(b, std::string_view("MM\0*", 4)))
    return true;
  if (b.size() >= 12 && StartsWith(b, "RIFF") && b.substr(8, 4) == "WEBP") return true;
  // BMP: "BM", then a DIB header of one of the known sizes at offset 14.
  if (b.size() >= 18 && StartsWith(b, "BM")) {
    uint32_t dib = U32At(b, 14);
    return dib == 12 || dib == 40 || dib == 52 || dib == 56 || dib == 64 || dib == 108 || dib == 124;
  }
  return false;
}

// A compound file (OLE2): the names in its directory and the start of its WordDocument stream.
struct CompoundFile {
  std::vector<std::u16string> names;
  std::string word_head;  // first sector of "WordDocument" when it is a regular stream
};

CompoundFile ReadCompoundFile(std::string_view b) {
  CompoundFile cf;
  if (b.size() < 512) return cf;
  unsigned shift = U16At(b, 0x1E);
  if (shift != 9 && shift != 12) return cf;
  size_t sector = size_t{1} << shift;
  size_t sectors = b.size() / sector;  // upper bound of any valid sector number + 1
  auto offset = [&](uint32_t s) { return (static_cast<size_t>(s) + 1) * sector; };
  // FAT sector numbers: the 109 in the header, then the DIFAT chain.
  std::vector<uint32_t> fat_sectors;
  uint32_t fat_count = U32At(b, 0x2C);
  for (size_t i = 0; i < 109 && fat_sectors.size() < fat_count; ++i) fat_sectors.push_back(U32At(b, 0x4C + 4 * i));
  uint32_t difat = U32At(b, 0x44);
  for (size_t guard = 0; difat < sectors && fat_sectors.size() < fat_count && guard < sectors; ++guard) {
    size_t at = offset(difat);
    if (at + sector > b.size()) break;
    for (size_t i = 0; i + 1 < sector / 4 && fat_sectors.size() < fat_count; ++i)
      fat_sectors.push_back(U32At(b, at + 4 * i));
    difat = U32At(b, at + sector - 4);
  }
  auto next = [&](uint32_t s) -> uint32_t {
    size_t per = sector / 4;
    size_t fs = s / per;
    if (fs >= fat_sectors.size() || fat_sectors[fs] >= sectors) return 0xFFFFFFFE;
    return U32At(b, offset(fat_sectors[fs]) + 4 * (s % per));
  };
  uint32_t dir = U32At(b, 0x30);
  uint32_t cutoff = U32At(b, 0x38);
  for (size_t guard = 0; dir < sectors && guard < sectors && cf.names.size() < 100000; ++guard) {
    size_t at = offset(dir);
    if (at + sector > b.size()) break;
    for (size_t e = 0; e < sector / 128; ++e) {
      size_t base = at + e * 128;
      unsigned len = U16At(b, base + 0x40);
      unsigned type = static_cast<unsigned char>(b[base + 0x42]);
      if (type == 0 || len < 2 || len > 64) continue;
      std::u16string name;
      for (unsigned i = 0; i + 2 < len; i += 2) name.push_back(static_cast<char16_t>(U16At(b, base + i)));
      if (name == u"WordDocument" && type == 2) {
        uint32_t start = U32At(b, base + 0x74);
        uint32_t size = U32At(b, base + 0x78);
        if (size >= cutoff && start < sectors && offset(start) + sector <= b.size())
          cf.word_head = std::string(b.substr(offset(start), sector));
      }
      cf.names.push_back(std::move(name));
    }
    dir = next(dir);
  }
  return cf;
}

bool HasName(const CompoundFile& cf, std::u16string_view name) {
  for (const auto& n : cf.names)
    if (n == name) return true;
  return false;
}

[[noreturn]] void RefuseCompoundFile(std::string_view b) {
  CompoundFile cf = ReadCompoundFile(b);
  if (HasName(cf, u"EncryptionInfo") && HasName(cf, u"EncryptedPackage"))
    throw ReaderError(ReaderFailure::kPassword, "");
  if (HasName(cf, u"WordDocument")) {
    uint16_t nfib = U16At(cf.word_head, 2);
    uint16_t flags = U16At(cf.word_head, 0x0A);
    if (!cf.word_head.empty() && nfib < 0x00C1) ThrowUnsupported("Word 6/95 document; save it as .docx");
    if (flags & 0x0100) throw ReaderError(ReaderFailure::kPassword, "");
    ThrowUnsupported("Word 97-2003 (.doc); save it as .docx or .rtf");
  }
  if (HasName(cf, u"Workbook") || HasName(cf, u"Book"))
    ThrowUnsupported("Excel 97-2003 (.xls); save it as .xlsx");
  if (HasName(cf, u"PowerPoint Document")) ThrowUnsupported("PowerPoint 97-2003 (.ppt); save it as .pptx");
  ThrowUnsupported("OLE2 compound file");
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

struct ZipFormat {
  Format format = Format::kNone;
  std::string main;
};

ZipFormat RecogniseZip(const DocumentBytes& bytes, const ReadLimits& limits) {
  ZipPackage zip(bytes, limits);
  ZipFormat z;
  if (zip.Has("[Content_Types].xml")) {
    std::string main = OoxmlMainPart(zip);
    if (!main.empty()) {
      std::string type = OoxmlContentType(zip, main);
      z.main = main;
      if (Contains(type, "wordprocessingml.document.main") || Contains(type, "wordprocessingml.template.main") ||
          Contains(type, "ms-word.document.macroEnabled") || Contains(type, "ms-word.template.macroEnabled"))
        z.format = Format::kDocx;
      else if (Contains(type, "spreadsheetml.sheet.main") || Contains(type, "spreadsheetml.template.main") ||
               Contains(type, "ms-excel.sheet.macroEnabled") || Contains(type, "ms-excel.template.macroEnabled"))
        z.format = Format::kXlsx;
      else if (Contains(type, "presentationml.presentation.main") ||
               Contains(type, "presentationml.slideshow.main") || Contains(type, "presentationml.template.main") ||
               Contains(type, "ms-powerpoint.presentation.macroEnabled") ||
               Contains(type, "ms-powerpoint.slideshow.macroEnabled") ||
               Contains(type, "ms-powerpoint.template.macroEnabled"))
        z.format = Format::kPptx;
      if (z.format != Format::kNone) return z;
    }
  }
  if (auto mime = zip.Read("mimetype")) {
    std::string m = *mime;
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' ')) m.pop_back();
    if (m == "application/vnd.oasis.opendocument.text" || m == "application/vnd.oasis.opendocument.text-template")
      z.format = Format::kOdt;
    else if (m == "application/vnd.oasis.opendocument.spreadsheet" ||
             m == "application/vnd.oasis.opendocument.spreadsheet-template")
      z.format = Format::kOds;
    else if (m == "application/vnd.oasis.opendocument.presentation" ||
             m == "application/vnd.oasis.opendocument.presentation-template")
      z.format = Format::kOdp;
    if (z.format != Format::kNone) {
      // An encrypted ODF package keeps its mimetype in the clear; its content.xml is encrypted.
      if (auto manifest = zip.Read("META-INF/manifest.xml"))
        if (Contains(*manifest, "encryption-data")) throw ReaderError(ReaderFailure::kPassword, "");
      return z;
    }
  }
  ThrowUnsupported("ZIP archive");
}

}  // namespace

const char* FormatName(Format f) {
  switch (f) {
    case Format::kHtml: return "HTML";
    case Format::kDocx: return "DOCX";
    case Format::kXlsx: return "XLSX";
    case Format::kPptx: return "PPTX";
    case Format::kOdt: return "ODT";
    case Format::kOds: return "ODS";
    case Format::kOdp: return "ODP";
    case Format::kPdf: return "PDF";
    case Format::kRtf: return "RTF";
    case Format::kNone: break;
  }
  return "none";
}

static Format RecogniseWithMain(const DocumentBytes& bytes, const ReadLimits& limits, std::string* main) {
  std::string_view b(*bytes);
  if (b.empty()) return Format::kNone;
  if (b.substr(0, 1024).find("%PDF-") != std::string_view::npos) return Format::kPdf;
  {
    size_t i = StartsWith(b, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < b.size() && i < 64 && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')) ++i;
    if (b.substr(i, 5) == "{\\rtf") return Format::kRtf;
  }
  if (ZipPackage::LooksLikeZip(b)) {
    ZipFormat z = RecogniseZip(bytes, limits);
    if (main) *main = z.main;
    return z.format;
  }
  if (StartsWith(b, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) RefuseCompoundFile(b);
  if (IsImage(b)) ThrowUnsupported("image (no text)");
  if (StartsWith(b, "\xDB\xA5") || StartsWith(b, std::string_view("\x31\xBE\0\0", 4)))
    ThrowUnsupported("Word 6/95 document; save it as .docx");
  if (StartsWith(b, "\xFFWPC")) ThrowUnsupported("WordPerfect document; save it as .docx or .rtf");
  if (LooksLikeHtml(b)) return Format::kHtml;
  return Format::kNone;
}

Format Recognise(DocumentBytes bytes, const ReadLimits& limits) { return RecogniseWithMain(bytes, limits, nullptr); }

std::unique_ptr<DocumentReader> MakeReader(Format f, DocumentBytes bytes, const ReadLimits& limits) {
  std::string main;
  switch (f) {
    case Format::kHtml: return MakeHtmlReader(std::move(bytes));
    case Format::kPdf: return MakePdfReader(std::move(bytes));
    case Format::kRtf: return MakeRtfReader(std::move(bytes));
    case Format::kOdt:
    case Format::kOds:
    case Format::kOdp: return MakeOdfReader(std::move(bytes), limits);
    case Format::kDocx:
    case Format::kXlsx:
    case Format::kPptx: {
      Format again = RecogniseWithMain(bytes, limits, &main);
      if (again != f) ThrowDamaged("not a " + std::string(FormatName(f)) + " package");
      if (f == Format::kDocx) return MakeDocxReader(std::move(bytes), limits, main);
      if (f == Format::kXlsx) return MakeXlsxReader(std::move(bytes), limits, main);
      return MakePptxReader(std::move(bytes), limits, main);
    }
    case Format::kNone: break;
  }
  return nullptr;
}

std::unique_ptr<DocumentReader> OpenReader(DocumentBytes bytes, const ReadLimits& limits) {
  std::string main;
  Format f = RecogniseWithMain(bytes, limits, &main);
  switch (f) {
    case Format::kDocx: return MakeDocxReader(std::move(bytes), limits, main);
    case Format::kXlsx: return MakeXlsxReader(std::move(bytes), limits, main);
    case Format::kPptx: return MakePptxReader(std::move(bytes), limits, main);
    default: return MakeReader(f, std::move(bytes), limits);
  }
}

std::vector<Chunk> ReadAll(DocumentReader& reader) {
  std::vector<Chunk> out;
  while (reader.ReadBatch(out)) {
  }
  return out;
}

}  // namespace filterkit::readers
