#pragma once
// Helpers of the reader tests: documents generated on the fly and readable views of chunk streams.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/filterkit/readers/chunks.h"

namespace filterkit::readers::testing {

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip archive of the parts, in order (the first stored uncompressed, as ODF wants its mimetype).
std::string MakeZip(const Parts& parts);
// The same with every entry encrypted with a password (AES); "" when libzip cannot encrypt.
std::string MakeEncryptedZip(const Parts& parts);
// A PDF with one page per entry, each page a list of text lines (PDF string syntax, Helvetica), and an Info
// dictionary body such as "/Title (T) /Author (A)". `extra_font` adds an encoding with /Differences.
std::string MakePdf(const std::vector<std::vector<std::string>>& pages, const std::string& info = "",
                    const std::string& differences = "");

// A DOCX package around the body XML (w: namespace), with optional footnotes, endnotes, comments and core
// properties XML (the inner elements only).
struct DocxParts {
  std::string body;
  std::string footnotes;
  std::string endnotes;
  std::string comments;
  std::string core;
};
std::string MakeDocx(const DocxParts& p);

// A compound file (OLE2) holding these streams, each padded to at least 4096 bytes (so none is in the mini
// stream), the directory entries in a simple right-sibling chain.
std::string MakeCompoundFile(const Parts& streams);
// A Word 97 document: `text` (8-bit, Windows-1252) stored once in the WordDocument stream, and a piece table of
// the pieces given as (offset in `text`, length) in document order; the main text is all the pieces.
std::string MakeWord97(const std::string& text, const std::vector<std::pair<uint32_t, uint32_t>>& pieces);

// An OpenDocument package of the mime subtype ("text", "spreadsheet", "presentation"): content.xml with these
// automatic styles and body (office:, text:, table:, draw:, style:, fo:, presentation:, dc:, meta: declared), and
// meta.xml with this office:meta content when given.
std::string MakeOdf(const std::string& mime, const std::string& styles, const std::string& body,
                    const std::string& meta = "");
// OPC relationships (id, type under the officeDocument relationship namespace, target) and content types (one
// override of the part, the type after "application/vnd.openxmlformats-officedocument.").
std::string OpcRels(const std::vector<std::tuple<std::string, std::string, std::string>>& rels);
std::string OpcTypes(const std::string& part, const std::string& type);
// An XLSX package of one visible sheet: the rows inside <sheetData>, and the <si> items of the shared strings.
std::string MakeXlsx(const std::string& rows, const std::string& shared_items = "");

// One line per chunk: "B 20000", "E 20000", "B 10000 6" (property), "T 20001 text" with \r \t \f escaped and
// other controls as \xNN; text as UTF-8.
std::string Dump(const std::vector<Chunk>& chunks);
// The text a user sees with the converter's default options: written kinds only, no hidden or deleted runs,
// note references as "{§m} ", note bodies collected and written after the text, no empty lines, "\n" ends.
std::string VisibleText(const std::vector<Chunk>& chunks);

// A file of tests/fixtures (found through TWINLEX_SOURCE_DIR); "" when missing.
std::string Fixture(const char* name);

// Reads bytes through OpenReader, checks the grammar (test failure when broken) and returns the chunks.
std::vector<Chunk> ReadChunks(const std::string& bytes);
// The ReaderError code and text of reading the bytes, or "ok".
std::string ReadFailure(const std::string& bytes);

}  // namespace filterkit::readers::testing
