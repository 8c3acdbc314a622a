#pragma once
// The document readers of the filter kit: recognition from the content and the reader of each format.
#include <memory>
#include <string>
#include <string_view>

#include "platform/filterkit/readers/chunks.h"
#include "platform/filterkit/readers/package.h"

namespace filterkit::readers {

enum class Format {
  kNone,  // not one of ours: plain text or binary data, for the kit to judge
  kHtml,
  kDocx,
  kXlsx,
  kPptx,
  kOdt,
  kOds,
  kOdp,
  kPdf,
  kRtf,
  kDoc,  // Word 97-2003
  kPpt,  // PowerPoint 97-2003
  kXls,  // Excel 97-2003 (BIFF8)
};

const char* FormatName(Format f);

// Recognises the format from the bytes (never from a name). Throws ReaderError for what is recognised and
// refused: images, archives that are not office documents, encrypted documents, Word 6/95 and Excel
// 5.0/95 binaries and other compound files. Returns kNone for anything else (the kit's plain-text reader decides).
Format Recognise(DocumentBytes bytes, const ReadLimits& limits = {});

// Whether the start of the bytes looks like HTML (after a byte-order mark, blanks, comments, an XML declaration).
bool LooksLikeHtml(std::string_view bytes);

// Recognises and opens. Returns nullptr for kNone; throws ReaderError for refused or unreadable documents.
std::unique_ptr<DocumentReader> OpenReader(DocumentBytes bytes, const ReadLimits& limits = {});

// The reader of one format, for bytes already recognised as that format.
std::unique_ptr<DocumentReader> MakeReader(Format f, DocumentBytes bytes, const ReadLimits& limits = {});
std::unique_ptr<DocumentReader> MakeHtmlReader(DocumentBytes bytes);
std::unique_ptr<DocumentReader> MakeDocxReader(DocumentBytes bytes, const ReadLimits& limits,
                                               const std::string& main_part);
std::unique_ptr<DocumentReader> MakeXlsxReader(DocumentBytes bytes, const ReadLimits& limits,
                                               const std::string& main_part);
std::unique_ptr<DocumentReader> MakePptxReader(DocumentBytes bytes, const ReadLimits& limits,
                                               const std::string& main_part);
std::unique_ptr<DocumentReader> MakeOdfReader(DocumentBytes bytes, const ReadLimits& limits);
std::unique_ptr<DocumentReader> MakePdfReader(DocumentBytes bytes);
std::unique_ptr<DocumentReader> MakeRtfReader(DocumentBytes bytes);
std::unique_ptr<DocumentReader> MakeDocReader(DocumentBytes bytes);
std::unique_ptr<DocumentReader> MakePptReader(DocumentBytes bytes);
std::unique_ptr<DocumentReader> MakeXlsReader(DocumentBytes bytes);

// Reads a whole document into one chunk vector (tests, tools).
std::vector<Chunk> ReadAll(DocumentReader& reader);

// The bytes of all the text a reader produces, as UTF-8 with every line end as CR LF (hidden, deleted and note
// text included), reading it batch by batch.
uint64_t TextSize(DocumentReader& reader);

}  // namespace filterkit::readers
