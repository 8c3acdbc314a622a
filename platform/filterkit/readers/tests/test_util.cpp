/*
 * Builds test documents in memory and turns reader output into strings that tests compare. The
 * builders produce ZIP packages through libzip and a temporary file, minimal PDFs with a
 * hand-written cross-reference table, DOCX, ODF and XLSX packages on top of the ZIP writer, and
 * compound files that can carry a small Word 97 stream. On the reading side, ReadChunks and
 * ReadFailure open bytes through OpenReader and ReadAll, while Dump and VisibleText render a chunk
 * vector either as one line per chunk or as the text a reader would see, with notes gathered at
 * the end.
 */
#include "test_util.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text.h"
#include "platform/filterkit/readers/grammar.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers::testing {

// Writes the parts to a temporary archive named by process id and a running counter, reads the
// file back and deletes it. The first part is stored uncompressed and every later one deflated, so
// in MakeOdf the mimetype part, listed first, is stored. With encrypt, each entry gets AES-256
// with a fixed password; if that cannot be set the archive is discarded and an empty string is
// returned, while the other libzip failures throw runtime_error.
static std::string WriteZip(const Parts& parts, bool encrypt) {
  // The counter keeps the file names of successive calls in one process apart.
  static int counter = 0;
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("fk_readers_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".zip");
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip_open failed");
  bool first = true;
  for (const auto& [name, data] : parts) {
    // zip_source_buffer keeps the pointer until zip_close: the parts outlive the archive here.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) throw std::runtime_error("zip_file_add failed");
    zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), first ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    if (encrypt && zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256, "secret") != 0) {
      zip_discard(z);
      return {};
    }
    first = false;
  }
  // Only after zip_close succeeds does the archive exist on disk to be read back.
  if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::filesystem::remove(path);
  return ss.str();
}

std::string MakeZip(const Parts& parts) { return WriteZip(parts, false); }
std::string MakeEncryptedZip(const Parts& parts) { return WriteZip(parts, true); }

// Builds a one-font PDF where each inner vector is a page and each string one line, pasted into a
// literal string without escaping so callers can pass PDF escapes such as octal codes. Objects are
// numbered from 1 in push order: catalog, page tree, font, info, then a page object and its
// content stream per page, so page i is object 5 + 2i and its content 6 + 2i; for two pages the
// kids are "5 0 R 7 0 R". info is pasted raw into object 4, which the trailer always names.
std::string MakePdf(const std::vector<std::vector<std::string>>& pages, const std::string& info,
                    const std::string& differences) {
  std::vector<std::string> objects;  // object i+1
  size_t n = pages.size();
  // 1 catalog, 2 pages, 3 font, 4 info, then per page: page object and content stream.
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (size_t i = 0; i < n; ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
  // A non-empty differences string swaps the plain encoding for an encoding dictionary with that
  // Differences array, e.g. "128 /fi 129 /fl" maps codes 128 and 129 to those glyphs.
  std::string encoding =
      differences.empty() ? "/WinAnsiEncoding"
                          : "<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [" + differences + "] >>";
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding " + encoding + " >>");
  objects.push_back("<< " + info + " >>");
  for (size_t i = 0; i < n; ++i) {
    // Each line is shown with Tj, then T* moves down by the 16-point leading set here, so a page's
    // lines stack from the start position; a page with no lines gets only BT, the font setup and
    // ET.
    std::string content = "BT /F1 12 Tf 72 720 Td 16 TL\n";
    for (const auto& line : pages[i]) content += "(" + line + ") Tj T*\n";
    content += "ET\n";
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
        ">> /Contents " +
        std::to_string(6 + 2 * i) + " 0 R >>");
    // Length is the exact byte count of content, which ends with "ET" and a newline just before
    // endstream.
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // Each object's byte offset is recorded before the object is appended, so offsets[i] points at
    // "i+1 0 obj".
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t xref = pdf.size();
  // Entry 0 is the free head, so the subsection and /Size both count the objects plus one.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t off : offsets) {
    char buf[32];
    // Every entry is exactly 20 bytes: a 10-digit zero-padded offset, generation 00000 and the n
    // flag.
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
    pdf += buf;
  }
  // startxref carries the byte offset where the "xref" keyword begins, taken before the table was
  // appended.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

namespace {
// Namespace declarations pasted onto every WordprocessingML root element this file writes, so
// callers' snippets can use these prefixes freely.
const char* kW =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";
}

// Wraps the body, and any non-empty footnotes, endnotes, comments and core properties, in their
// root elements and packs them with fixed content types and relationships. The document
// relationships always name footnotes, endnotes, comments and an external hyperlink even when the
// matching part is left out, and the root relationships always name the core properties part. The
// comments target is written as an absolute part name, the notes targets as relative ones.
std::string MakeDocx(const DocxParts& p) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
      "</Types>";
  std::string root_rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel +
      "officeDocument\" Target=\"word/document.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
      "core-properties\" Target=\"docProps/core.xml\"/></Relationships>";
  std::string doc_rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel +
      "footnotes\" Target=\"footnotes.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"" +
      rel +
      "endnotes\" Target=\"endnotes.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"" +
      rel +
      "comments\" Target=\"/word/comments.xml\"/>"
      "<Relationship Id=\"rId4\" Type=\"" +
      rel +
      "hyperlink\" Target=\"http://example.org/\" "
      "TargetMode=\"External\"/></Relationships>";
  // [Content_Types].xml is listed first, so WriteZip stores it uncompressed and deflates the rest.
  Parts parts = {
      {"[Content_Types].xml", types},
      {"_rels/.rels", root_rels},
      {"word/_rels/document.xml.rels", doc_rels},
      {"word/document.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") +
                                kW + "><w:body>" + p.body + "</w:body></w:document>"},
  };
  if (!p.footnotes.empty())
    parts.push_back({"word/footnotes.xml",
                     std::string("<?xml version=\"1.0\"?><w:footnotes ") + kW + ">" + p.footnotes + "</w:footnotes>"});
  if (!p.endnotes.empty())
    parts.push_back({"word/endnotes.xml",
                     std::string("<?xml version=\"1.0\"?><w:endnotes ") + kW + ">" + p.endnotes + "</w:endnotes>"});
  if (!p.comments.empty())
    parts.push_back({"word/comments.xml",
                     std::string("<?xml version=\"1.0\"?><w:comments ") + kW + ">" + p.comments + "</w:comments>"});
  if (!p.core.empty())
    parts.push_back({"docProps/core.xml",
                     "<?xml version=\"1.0\"?><cp:coreProperties "
                     "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\">" +
                         p.core + "</cp:coreProperties>"});
  return MakeZip(parts);
}

namespace {

// Writes v's low 16 bits little-endian over two existing bytes; nothing grows b, so at + 1 must
// already be inside it.
void Put16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// Little-endian 32 bits as two 16-bit halves, low half first at at.
void Put32(std::string& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
// The four little-endian bytes of v as a string, for appending.
std::string Le32(uint32_t v) {
  std::string b(4, '\0');
  Put32(b, 0, v);
  return b;
}

}  // namespace

// Lays out a compound file of 512-byte sectors after a 512-byte header: each stream's data, then
// the directory, then the allocation table. Streams are flat siblings under the root entry, each
// stored as one contiguous chain; names are cut at 31 characters and each name byte becomes one
// UTF-16 unit.
std::string MakeCompoundFile(const Parts& streams) {
  constexpr size_t kSector = 512;
  constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
  std::string sectors;  // sector i at i * 512
  // fat[i] names the sector after sector i, or kEnd at a chain's end; fat and sectors grow
  // together, so a fat index is also the sector's position in sectors.
  std::vector<uint32_t> fat;
  struct Entry {
    std::string name;
    uint32_t start, size;
  };
  std::vector<Entry> entries;
  // Gives data the next run of sector numbers and pads it to whole sectors. For 4096 bytes
  // starting with fat at 3: n = 8, entries 3..9 point to 4..10, entry 10 is kEnd, and 3 is
  // returned.
  auto chain = [&](const std::string& data) {
    uint32_t start = static_cast<uint32_t>(fat.size());
    size_t n = (data.size() + kSector - 1) / kSector;
    for (size_t i = 0; i < n; ++i) fat.push_back(i + 1 < n ? start + static_cast<uint32_t>(i) + 1 : kEnd);
    std::string padded = data;
    padded.resize(n * kSector, '\0');
    sectors += padded;
    return start;
  };
  for (const auto& [name, data] : streams) {
    std::string d = data;
    // Streams under 4096 bytes are zero-padded to 4096, and the directory records the padded size;
    // 4096 is also the value written at header offset 56.
    if (d.size() < 4096) d.resize(4096, '\0');
    uint32_t start = chain(d);
    entries.push_back({name, start, static_cast<uint32_t>(d.size())});
  }
  // Builds one 128-byte directory entry; only the name, its length, type, colour, the two sibling
  // links, the child link, the start sector and the size are set, the rest stays zero.
  auto dirent = [](const std::string& name, int type, uint32_t start, uint32_t size, uint32_t child, uint32_t right) {
    std::string e(128, '\0');
    for (size_t i = 0; i < name.size() && i < 31; ++i) e[2 * i] = name[i];
    // Byte length of the name with its terminator: "Root Entry" has 10 characters, so 22.
    Put16(e, 64, static_cast<uint32_t>(2 * (name.size() + 1)));
    e[66] = static_cast<char>(type);
    e[67] = 1;  // black
    Put32(e, 68, 0xFFFFFFFF);
    Put32(e, 72, right);
    Put32(e, 76, child);
    Put32(e, 116, start);
    Put32(e, 120, size);
    return e;
  };
  // The root's child is entry 1 when there are streams; stream i is entry i + 1 and its right
  // sibling i + 2, and the last one ends the chain with 0xFFFFFFFF.
  std::string dir = dirent("Root Entry", 5, kEnd, 0, entries.empty() ? 0xFFFFFFFF : 1, 0xFFFFFFFF);
  for (size_t i = 0; i < entries.size(); ++i)
    dir += dirent(entries[i].name, 2, entries[i].start, entries[i].size, 0xFFFFFFFF,
                  i + 1 < entries.size() ? static_cast<uint32_t>(i + 2) : 0xFFFFFFFF);
  // The directory chain follows the streams; at 128 bytes an entry, four fit in a sector.
  uint32_t dir_start = chain(dir);
  // The allocation table itself: enough sectors for every sector, its own included.
  size_t fat_sectors = 1;
  while (fat.size() + fat_sectors > fat_sectors * (kSector / 4)) ++fat_sectors;
  uint32_t fat_start = static_cast<uint32_t>(fat.size());
  // The table's own sectors come right after the directory and are marked kFatSector; the rest of
  // the last one is padded with kFree.
  for (size_t i = 0; i < fat_sectors; ++i) fat.push_back(kFatSector);
  fat.resize(fat_sectors * (kSector / 4), kFree);
  // Appending the table after everything else puts its first sector at fat_start, the number the
  // header lists below.
  for (uint32_t v : fat) sectors += Le32(v);
  std::string header(kSector, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  Put16(header, 24, 0x3E);
  Put16(header, 26, 3);
  Put16(header, 28, 0xFFFE);
  Put16(header, 30, 9);
  Put16(header, 32, 6);
  // The header records how many table sectors there are and where the directory starts.
  Put32(header, 44, static_cast<uint32_t>(fat_sectors));
  Put32(header, 48, dir_start);
  Put32(header, 56, 4096);
  Put32(header, 60, kEnd);
  Put32(header, 68, kEnd);
  // The first 109 slots list the table sectors in order and every unused slot is kFree.
  for (size_t i = 0; i < 109; ++i)
    Put32(header, 76 + 4 * i, i < fat_sectors ? fat_start + static_cast<uint32_t>(i) : kFree);
  return header + sectors;
}

// Builds a minimal Word 97 document: a 1024-byte WordDocument header followed by text, and a
// 1Table stream that holds only the piece table. Each pair is (byte offset into text, character
// count); character positions run back to back from 0. For pieces {0,5} and {10,3} the positions
// are 0, 5, 8, ccpText is 8, and the pieces' file offsets are 1024 and 1034 before the doubling
// and flag below.
std::string MakeWord97(const std::string& text, const std::vector<std::pair<uint32_t, uint32_t>>& pieces) {
  constexpr uint32_t kTextAt = 1024;
  std::string word(kTextAt, '\0');
  Put16(word, 0, 0xA5EC);
  Put16(word, 2, 0x00C1);
  Put16(word, 0x0A, 0x0200);  // the table stream is 1Table
  Put16(word, 32, 14);        // FibRgW97: 14 words
  Put16(word, 62, 22);        // FibRgLw97: 22 longs
  uint32_t total = 0;
  for (const auto& p : pieces) total += p.second;
  Put32(word, 64 + 4 * 3, total);  // ccpText
  Put16(word, 152, 93);            // FibRgFcLcb97: 93 pairs
  std::string plc;
  // The position array has one entry per piece plus the end position, followed by one 8-byte
  // descriptor per piece.
  uint32_t cp = 0;
  for (const auto& p : pieces) {
    plc += Le32(cp);
    cp += p.second;
  }
  plc += Le32(cp);
  for (const auto& p : pieces) {
    std::string pcd(8, '\0');
    Put32(pcd, 2, ((kTextAt + p.first) * 2) | 0x40000000);  // 8-bit text at this byte offset
    plc += pcd;
  }
  // The piece table is prefixed by a marker byte and its 32-bit length.
  std::string clx = "\x02" + Le32(static_cast<uint32_t>(plc.size())) + plc;
  // The table stream holds nothing but clx, so clx starts at offset 0 and its length is the whole
  // stream.
  Put32(word, 154 + 8 * 33, 0);  // fcClx
  Put32(word, 154 + 8 * 33 + 4, static_cast<uint32_t>(clx.size()));
  return MakeCompoundFile({{"WordDocument", word + text}, {"1Table", clx}});
}

namespace {
// Namespace declarations pasted onto the ODF content and meta roots, so callers' snippets can use
// these prefixes.
const char* kOdfNs =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\"";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
}  // namespace

// Packs an ODF document of kind mime: mimetype first (and so stored), content.xml with styles
// inside automatic-styles and body inside office:body, both pasted raw, and meta.xml only when
// meta is non-empty.
std::string MakeOdf(const std::string& mime, const std::string& styles, const std::string& body,
                    const std::string& meta) {
  Parts parts = {
      {"mimetype", "application/vnd.oasis.opendocument." + mime},
      {"content.xml", std::string("<?xml version=\"1.0\"?><office:document-content ") + kOdfNs +
                          "><office:automatic-styles>" + styles + "</office:automatic-styles><office:body>" + body +
                          "</office:body></office:document-content>"},
  };
  if (!meta.empty())
    parts.push_back({"meta.xml", std::string("<?xml version=\"1.0\"?><office:document-meta ") + kOdfNs +
                                     "><office:meta>" + meta + "</office:meta></office:document-meta>"});
  return MakeZip(parts);
}

// Each tuple is (id, type, target); type is appended to the officeDocument relationships base and
// target is used as given.
std::string OpcRels(const std::vector<std::tuple<std::string, std::string, std::string>>& rels) {
  std::string s = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const auto& [id, type, target] : rels)
    s += "<Relationship Id=\"" + id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\"/>";
  return s + "</Relationships>";
}

// A content-types part with a single Override for part; type gets the officedocument prefix and
// the +xml suffix.
std::string OpcTypes(const std::string& part, const std::string& type) {
  return "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Override PartName=\"/" + part +
         "\" ContentType=\"application/vnd.openxmlformats-officedocument." + type + "+xml\"/></Types>";
}

// Packs a one-sheet workbook whose sheet is named A; rows go raw inside sheetData and shared_items
// inside sst, and the shared strings part is always present, even when shared_items is empty.
std::string MakeXlsx(const std::string& rows, const std::string& shared_items) {
  const std::string ns =
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  return MakeZip({
      {"[Content_Types].xml", OpcTypes("xl/workbook.xml", "spreadsheetml.sheet.main")},
      {"_rels/.rels", OpcRels({{"r1", "officeDocument", "xl/workbook.xml"}})},
      {"xl/workbook.xml", "<workbook " + ns +
                              "><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                              "</workbook>"},
      {"xl/_rels/workbook.xml.rels",
       OpcRels({{"rId1", "worksheet", "worksheets/a.xml"}, {"rId2", "sharedStrings", "sharedStrings.xml"}})},
      {"xl/sharedStrings.xml", "<sst " + ns + ">" + shared_items + "</sst>"},
      {"xl/worksheets/a.xml", "<worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>"},
  });
}

// Makes text printable on one line: \r, \t and \f become two-character escapes, other control
// units \xNN in hex, and the rest goes through Utf16ToUtf8 one code unit at a time.
static std::string Escape(const std::u16string& s) {
  std::string out;
  for (char16_t u : s) {
    if (u == u'\r') {
      out += "\\r";
    } else if (u == u'\t') {
      out += "\\t";
    } else if (u == u'\f') {
      out += "\\f";
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += common::Utf16ToUtf8(std::u16string(1, u));
    }
  }
  return out;
}

// One line per chunk: "T <subtype hex> <escaped text>" for text, "B <subtype hex>" or "E <subtype
// hex>" otherwise, with a property begin also carrying data1 in decimal, as in "B 10000 4".
std::string Dump(const std::vector<Chunk>& chunks) {
  std::string out;
  char buf[64];
  for (const Chunk& c : chunks) {
    if (c.type == kChunkText) {
      std::snprintf(buf, sizeof buf, "T %X ", c.subtype);
      out += buf + Escape(c.text) + "\n";
    } else {
      std::snprintf(buf, sizeof buf, "%c %X", c.type == kChunkBegin ? 'B' : 'E', c.subtype);
      out += buf;
      if (c.type == kChunkBegin && c.subtype == kKindProperty) out += " " + std::to_string(c.data1);
      out += "\n";
    }
  }
  return out;
}

// Rebuilds what a reader would see. A stack of open kinds decides whether text counts: text under
// kinds outside the accepted list, or flagged deleted or hidden, is dropped. Note marks become
// "{§<text>} ", and note bodies are collected apart and appended after the main text, one line
// each.
std::string VisibleText(const std::vector<Chunk>& chunks) {
  std::vector<uint32_t> stack;
  std::u16string text;
  std::vector<std::u16string> notes;
  bool note_open = false;
  // \r ends a line only when the text is non-empty and not already at a line end, so "\r\f\r"
  // after a finished line gives "\f\n" and a document made only of breaks gives nothing.
  auto write = [&](std::u16string_view s) {
    for (char16_t u : s) {
      if (u == u'\r') {
        if (!text.empty() && text.back() != u'\n') text += u'\n';
      } else {
        text += u;
      }
    }
  };
  for (const Chunk& c : chunks) {
    // Text outside every begin/end pair is treated like body text, since top is 0 there.
    uint32_t top = stack.empty() ? 0 : stack.back();
    if (c.type == kChunkBegin) {
      // Opening a note area closes any current note, so text directly inside the area before its
      // first note is dropped.
      if (c.subtype == kKindNoteArea) note_open = false;
      // Only a footnote or endnote opened directly inside a note area starts a new collected note.
      if ((c.subtype == kKindFootnote || c.subtype == kKindEndnote) && top == kKindNoteArea) {
        notes.emplace_back();
        note_open = true;
      }
      stack.push_back(c.subtype);
    } else if (c.type == kChunkEnd) {
      if (c.subtype == kKindNoteArea) note_open = false;
      if (!stack.empty()) stack.pop_back();
    } else {
      if (c.subtype & (kAttrDeleted | kAttrHidden)) continue;
      bool accepted = top == 0 || top == kKindBody || top == kKindHyperlink || top == kKindFootnote ||
                      top == kKindEndnote || top == kKindTable || top == kKindRow || top == kKindCell ||
                      top == kKindFrame || top == kKindSlide || (top == kKindNoteArea && note_open);
      if (!accepted) continue;
      // A mark whose note sits directly in an open note area goes into that note, e.g. the "1" of
      // a note body; any other mark, such as a reference in the body text, is written inline.
      if (top == kKindFootnote || top == kKindEndnote) {
        std::u16string mark = u"{\u00A7" + c.text + u"} ";
        if (note_open && stack.size() >= 2 && stack[stack.size() - 2] == kKindNoteArea) {
          notes.back() += mark;
        } else {
          write(mark);
        }
      } else if (top == kKindNoteArea) {
        notes.back() += c.text;
      } else {
        write(c.text);
      }
    }
  }
  // Each note loses its trailing \r, starts on a fresh line and ends with one; inner \r become
  // line breaks, so "{§1}  Note one.\rTwo.\r" yields two lines.
  for (auto& n : notes) {
    while (!n.empty() && n.back() == u'\r') n.pop_back();
    if (!text.empty() && text.back() != u'\n') text += u'\n';
    for (char16_t u : n) text += u == u'\r' ? u'\n' : u;
    text += u'\n';
  }
  return common::Utf16ToUtf8(text);
}

// Reads a fixture file under TWINLEX_SOURCE_DIR, or the current folder when it is unset; a file
// that cannot be opened gives an empty string, which callers check for.
std::string Fixture(const char* name) {
  const char* root = std::getenv("TWINLEX_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/platform/filterkit/readers/tests/fixtures/" + name,
                   std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Detects the format with OpenReader, reads every chunk and requires CheckGrammar to report no
// problem, printing the dump when it does; unrecognised bytes are a test failure and give no
// chunks.
std::vector<Chunk> ReadChunks(const std::string& bytes) {
  auto shared = std::make_shared<const std::string>(bytes);
  auto reader = OpenReader(shared);
  if (!reader) {
    ADD_FAILURE() << "not recognised";
    return {};
  }
  std::vector<Chunk> chunks = ReadAll(*reader);
  std::string problem = CheckGrammar(chunks);
  EXPECT_EQ(problem, "") << Dump(chunks);
  return chunks;
}

// Maps the outcome to a string: "none" when no reader recognises the bytes, "ok" when the read
// finishes, otherwise the ReaderError code, a space and its detail, e.g. "5 " for code 5 with an
// empty detail. Other exceptions are not caught.
std::string ReadFailure(const std::string& bytes) {
  try {
    auto shared = std::make_shared<const std::string>(bytes);
    auto reader = OpenReader(shared);
    if (!reader) return "none";
    ReadAll(*reader);
    return "ok";
  } catch (const ReaderError& e) {
    return std::to_string(e.code()) + " " + e.detail();
  }
}

}  // namespace filterkit::readers::testing
