#pragma once
// The chunk stream that every document reader produces: the record contents, the element kinds and text bits the
// converter acts on, the reader errors and the reader interface.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filterkit/property_numbers.h"

namespace filterkit::readers {

// Chunk types.
inline constexpr uint32_t kChunkText = 1;
inline constexpr uint32_t kChunkBegin = 2;
inline constexpr uint32_t kChunkEnd = 3;

// Element kinds (subtype of begin and end chunks).
inline constexpr uint32_t kKindProperty = 0x010000;
inline constexpr uint32_t kKindBody = 0x020000;
inline constexpr uint32_t kKindHyperlink = 0x030000;
inline constexpr uint32_t kKindFootnote = 0x050000;
inline constexpr uint32_t kKindEndnote = 0x070000;
inline constexpr uint32_t kKindSlideEnd = 0x090000;
inline constexpr uint32_t kKindNoteArea = 0x0A0000;
inline constexpr uint32_t kKindHeaderFooter = 0x0B0000;  // never written by the converter
inline constexpr uint32_t kKindComment = 0x0C0000;       // never written by the converter
inline constexpr uint32_t kKindTocEntry = 0x160000;
inline constexpr uint32_t kKindTable = 0x170000;
inline constexpr uint32_t kKindPropertySeparator = 0x1C0000;
inline constexpr uint32_t kKindRow = 0x1D0000;
inline constexpr uint32_t kKindCell = 0x200000;
inline constexpr uint32_t kKindFrame = 0x240000;
inline constexpr uint32_t kKindSlide = 0x270000;

// Text subtype bits.
inline constexpr uint32_t kTextDocument = 0x1;
inline constexpr uint32_t kAttrDeleted = 0x10000;
inline constexpr uint32_t kAttrBold = 0x20000;
inline constexpr uint32_t kAttrItalic = 0x40000;
inline constexpr uint32_t kAttrUnderline = 0x80000;
inline constexpr uint32_t kAttrHidden = 0x400000;

// Longest text run in UTF-16 units (encodes to at most 1980 bytes).
inline constexpr size_t kMaxRunUnits = 660;

// Chunks a reader gathers before it hands them out (a batch ends at the first piece of work that passes this).
inline constexpr size_t kBatchChunks = 4096;

// Document property numbers: filterkit::PropertyNumber (platform/filterkit/property_numbers.h).

struct Chunk {
  uint32_t type = 0;
  uint32_t subtype = 0;
  uint32_t data1 = 0;   // text: number of units; begin of a property: its number
  std::u16string text;  // text runs only
};

// Result codes of the kit that a reader can cause.
enum class ReaderFailure : int {
  kUnsupported = 4,  // "Unsupported format: <detail>"
  kPassword = 5,     // "Document is password-protected"
  kDamaged = 6,      // "Document is damaged or truncated: <detail>"
  kTooLarge = 7,     // "Document too large"
  kOutOfMemory = 8,  // "Out of memory"
};

class ReaderError : public std::runtime_error {
 public:
  ReaderError(ReaderFailure failure, const std::string& detail) : std::runtime_error(detail), failure_(failure) {}
  ReaderFailure failure() const { return failure_; }
  int code() const { return static_cast<int>(failure_); }
  const char* detail() const { return what(); }

 private:
  ReaderFailure failure_;
};

[[noreturn]] inline void ThrowDamaged(const std::string& detail) { throw ReaderError(ReaderFailure::kDamaged, detail); }
[[noreturn]] inline void ThrowUnsupported(const std::string& kind) {
  throw ReaderError(ReaderFailure::kUnsupported, kind);
}

// The bytes of a document; readers keep a reference for as long as they live.
using DocumentBytes = std::shared_ptr<const std::string>;

// One document being read. ReadBatch appends the next chunks (about kBatchChunks for the package formats and
// Word 97, a whole document for HTML and RTF, one page for PDF) and returns false once nothing follows; it throws
// ReaderError on a damaged document. The end-of-content record is not part of the stream.
class DocumentReader {
 public:
  virtual ~DocumentReader() = default;
  virtual bool ReadBatch(std::vector<Chunk>& out) = 0;
};

}  // namespace filterkit::readers
