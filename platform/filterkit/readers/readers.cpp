// Recognition of the document formats from their content, refusals, and the reader factory.
#include "platform/filterkit/readers/readers.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/filterkit/reader.h"
#include "platform/filterkit/readers/cfb.h"
#include "platform/filterkit/readers/le_bytes.h"
#include "platform/filterkit/readers/ooxml.h"

namespace filterkit::readers {
namespace {

// An empty head always matches; a b shorter than head never does.
bool StartsWith(std::string_view b, std::string_view head) { return b.substr(0, head.size()) == head; }

bool IsImage(std::string_view b) {
  if (StartsWith(b, "\x89PNG\r\n\x1a\n") || StartsWith(b, "\xFF\xD8\xFF") || StartsWith(b, "GIF87a") ||
      StartsWith(b, "GIF89a") || StartsWith(b, std::string_view("II*\0", 4)) ||
      StartsWith(b, std::string_view("MM\0*", 4)))
    return true;
  // A WebP check needs 12 bytes, because the RIFF form type sits at offset 8.
  if (b.size() >= 12 && StartsWith(b, "RIFF") && b.substr(8, 4) == "WEBP") return true;
  // BMP: "BM", then a DIB header of one of the known sizes at offset 14.
  if (b.size() >= 18 && StartsWith(b, "BM")) {
    // The DIB header size at offset 14 must be one of the listed values, so other data that merely
    // starts with "BM" is not refused as an image.
    uint32_t dib = U32(b, 14);
    return dib == 12 || dib == 40 || dib == 52 || dib == 56 || dib == 64 || dib == 108 || dib == 124;
  }
  return false;
}

// A compound file: a Word 97-2003 document is read; everything else is refused with what to do about it.
Format RecogniseCompoundFile(std::string_view b) {
  CompoundFile cf;
  // Bytes that carry the compound-file signature but do not open are refused rather than passed on
  // to the plain-text reader.
  if (!cf.Open(b)) ThrowUnsupported("OLE2 compound file");
  // The two encryption streams together mean a password failure, whatever other streams exist.
  if (cf.Has(u"EncryptionInfo") && cf.Has(u"EncryptedPackage")) throw ReaderError(ReaderFailure::kPassword, "");
  if (cf.Has(u"WordDocument")) {
    // The stream is read with a 512 MiB cap and only its first 64 bytes are kept. An unreadable
    // stream gives an empty head, which the size check below rejects as damaged.
    std::string head = cf.Stream(u"WordDocument", 512ull << 20).value_or(std::string()).substr(0, 64);
    uint16_t nfib = U16(head, 2);
    uint16_t flags = U16(head, 0x0A);
    if (head.size() < 64 || U16(head, 0) != 0xA5EC) ThrowDamaged("WordDocument stream");
    // A version field below the listed value is refused with the advice to save as .docx; flag bit
    // 0x0100 leads to a password failure.
    if (nfib < 0x00C1) ThrowUnsupported("Word 6/95 document; save it as .docx");
    if (flags & 0x0100) throw ReaderError(ReaderFailure::kPassword, "");
    return Format::kDoc;
  }
  // Streams are tested in this order, so a file with both a WordDocument and a Workbook stream is
  // read as DOC.
  if (cf.Has(u"Workbook")) return Format::kXls;
  if (cf.Has(u"Book")) ThrowUnsupported("Excel 5.0/95 workbook; save it as .xlsx");
  if (cf.Has(u"PowerPoint Document")) {
    if (cf.Has(u"EncryptedSummary")) throw ReaderError(ReaderFailure::kPassword, "");
    return Format::kPpt;
  }
  // Any compound file with none of these streams is refused.
  ThrowUnsupported("OLE2 compound file");
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

struct ZipFormat {
  Format format = Format::kNone;
  std::string main;
};

// OOXML is tried first, through the content type of the main part. The type is matched by
// substring, so template, slideshow and macro-enabled variants share one format. Only after that
// is the ODF mimetype entry checked.
ZipFormat RecogniseZip(const DocumentBytes& bytes, const ReadLimits& limits) {
  ZipPackage zip(bytes, limits);
  ZipFormat z;
  if (zip.Has("[Content_Types].xml")) {
    std::string main = OoxmlMainPart(zip);
    // A package whose content types name no main part falls through to the ODF test.
    if (!main.empty()) {
      std::string type = OoxmlContentType(zip, main);
      z.main = main;
      if (Contains(type, "wordprocessingml.document.main") || Contains(type, "wordprocessingml.template.main") ||
          Contains(type, "ms-word.document.macroEnabled") || Contains(type, "ms-word.template.macroEnabled"))
        z.format = Format::kDocx;
      else if (Contains(type, "spreadsheetml.sheet.main") || Contains(type, "spreadsheetml.template.main") ||
               Contains(type, "ms-excel.sheet.macroEnabled") || Contains(type, "ms-excel.template.macroEnabled"))
        z.format = Format::kXlsx;
      else if (Contains(type, "presentationml.presentation.main") || Contains(type, "presentationml.slideshow.main") ||
               Contains(type, "presentationml.template.main") ||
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
  // A ZIP that is neither OOXML nor ODF is refused.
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
    case Format::kDoc: return "DOC";
    case Format::kPpt: return "PPT";
    case Format::kXls: return "XLS";
    case Format::kNone: break;
  }
  // Reached for kNone and for any value outside the enumeration.
  return "none";
}

// The checks run in a fixed order: PDF, RTF, ZIP, compound file, the refused signatures, and HTML
// last, after every binary test. main is written only for a ZIP.
static Format RecogniseWithMain(const DocumentBytes& bytes, const ReadLimits& limits, std::string* main) {
  std::string_view b(*bytes);
  if (b.empty()) return Format::kNone;
  if (LooksLikePdf(b)) return Format::kPdf;
  {
    // After a UTF-8 byte-order mark, blanks are skipped up to offset 64 counted from the start;
    // for example, a mark and two spaces put "{\rtf" at offset 5.
    size_t i = StartsWith(b, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < b.size() && i < 64 && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n')) ++i;
    if (b.substr(i, 5) == "{\\rtf") return Format::kRtf;
  }
  // ZIP recognition either returns a format or throws, so a ZIP never reaches the HTML test.
  if (ZipPackage::LooksLikeZip(b)) {
    ZipFormat z = RecogniseZip(bytes, limits);
    if (main) *main = z.main;
    return z.format;
  }
  // The compound-file routine either returns a format or throws.
  if (StartsWith(b, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return RecogniseCompoundFile(b);
  if (IsImage(b)) ThrowUnsupported("image (no text)");
  // These leading bytes are refused with the advice to save as .docx.
  if (StartsWith(b, "\xDB\xA5") || StartsWith(b, std::string_view("\x31\xBE\0\0", 4)))
    ThrowUnsupported("Word 6/95 document; save it as .docx");
  if (StartsWith(b, "\xFFWPC")) ThrowUnsupported("WordPerfect document; save it as .docx or .rtf");
  if (LooksLikeHtml(b)) return Format::kHtml;
  return Format::kNone;
}

Format Recognise(DocumentBytes bytes, const ReadLimits& limits) { return RecogniseWithMain(bytes, limits, nullptr); }

// The OOXML readers need the main part's path, which only recognition finds, so the bytes are
// recognised again. A mismatch, such as kDocx for workbook bytes, throws "not a DOCX package".
std::unique_ptr<DocumentReader> MakeReader(Format f, DocumentBytes bytes, const ReadLimits& limits) {
  std::string main;
  switch (f) {
    case Format::kHtml: return MakeHtmlReader(std::move(bytes));
    case Format::kPdf: return MakePdfReader(std::move(bytes));
    case Format::kRtf: return MakeRtfReader(std::move(bytes));
    case Format::kDoc: return MakeDocReader(std::move(bytes));
    case Format::kPpt: return MakePptReader(std::move(bytes));
    case Format::kXls: return MakeXlsReader(std::move(bytes));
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
  // kNone gives no reader.
  return nullptr;
}

std::unique_ptr<DocumentReader> OpenReader(DocumentBytes bytes, const ReadLimits& limits) {
  std::string main;
  // Recognition runs once here, and its main part goes straight to the OOXML readers. Other
  // formats go through MakeReader, which recognises OOXML again only when it is called directly.
  Format f = RecogniseWithMain(bytes, limits, &main);
  switch (f) {
    case Format::kDocx: return MakeDocxReader(std::move(bytes), limits, main);
    case Format::kXlsx: return MakeXlsxReader(std::move(bytes), limits, main);
    case Format::kPptx: return MakePptxReader(std::move(bytes), limits, main);
    default: return MakeReader(f, std::move(bytes), limits);
  }
}

// Counts UTF-8 bytes per UTF-16 unit: one below 0x80 (two for CR, as CR LF), two below 0x800,
// three plus one for a surrogate pair, and three for anything else. For example, "a", CR, U+20AC
// gives 1 + 2 + 3 = 6.
uint64_t TextSize(DocumentReader& reader) {
  uint64_t size = 0;
  std::vector<Chunk> batch;
  bool more = true;
  while (more) {
    batch.clear();
    more = reader.ReadBatch(batch);
    for (const Chunk& c : batch) {
      // Only text chunks count.
      if (c.type != kChunkText) continue;
      for (char16_t u : c.text) {
        if (u < 0x80) {
          size += u == u'\r' ? 2 : 1;
        } else if (u < 0x800) {
          size += 2;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
          size += 1;  // a pair is four bytes: three counted with its first half
        } else {
          size += 3;
        }
      }
    }
  }
  return size;
}

std::vector<Chunk> ReadAll(DocumentReader& reader) {
  std::vector<Chunk> out;
  // Each call appends its batch to out; the loop stops on the first call that reports no more.
  while (reader.ReadBatch(out)) {
  }
  return out;
}

}  // namespace filterkit::readers
