#pragma once
// The document-filter kit: the calls by which the converter reads a document as a stream of content chunks.
//
// One document is read with: DAInit, DAOpenDocument, DASetOption (option 1, then option 2), CAOpenContent,
// CAReadFirst, CAReadNext until a call returns kEndOfContent or fails, CACloseContent, DACloseDocument,
// DADeInit. Every call returns a result code: kOk, kEndOfContent, or a failure whose text DAGetErrorString gives.
//
// Threads: the kit keeps no global mutable state besides its reference count, the reader registry and one-time
// library set-up. Handles may be read on one thread and closed on another; a content handle that is closed while
// another thread is inside CAReadNext stays alive until that read returns. The detail of the last failure is kept
// per thread and added to the text of DAGetErrorString on the thread that got the failure.
//
// The chunk stream that every reader produces follows the grammar in CHUNK_GRAMMAR.md beside this header.
#include <cstdint>
#include <string>

#include "platform/filterkit/property_numbers.h"

namespace filterkit {

// ---- Result codes -------------------------------------------------------------------------------------------
inline constexpr int kOk = 0;
inline constexpr int kNotInitialised = 1;     // "Filter kit not initialised"
inline constexpr int kFileNotFound = 2;       // "File not found"
inline constexpr int kFileUnreadable = 3;     // "File cannot be read: <reason>"
inline constexpr int kUnsupportedFormat = 4;  // "Unsupported format: <kind>"
inline constexpr int kPasswordProtected = 5;  // "Document is password-protected"
inline constexpr int kDamaged = 6;            // "Document is damaged or truncated: <detail>"
inline constexpr int kTooLarge = 7;           // "Document too large"
inline constexpr int kOutOfMemory = 8;        // "Out of memory"
inline constexpr int kInvalidHandle = 9;      // "Invalid handle"
inline constexpr int kInvalidOption = 10;     // "Invalid option"
inline constexpr int kCancelled = 11;         // "Reading cancelled"
inline constexpr int kInvalidRecord = 12;     // "Invalid chunk record"
inline constexpr int kEndOfContent = 31;      // no more chunks (not a failure)

// ---- Chunk record -------------------------------------------------------------------------------------------
// Filled by CAReadFirst/CAReadNext. The caller sets size (sizeof(ChunkRecord); the kit accepts any value of at
// least 44, the 32-bit layout), flags 0, maxDataSize (bytes of its data buffer) and data. The kit never writes
// more than maxDataSize bytes into data. At kEndOfContent the record holds type 0, subtype 0, dataSize 0.
struct ChunkRecord {
  std::uint32_t size = sizeof(ChunkRecord);
  std::uint32_t flags = 0;
  std::uint32_t maxDataSize = 0;
  std::uint32_t type = 0;
  std::uint32_t subtype = 0;
  std::uint32_t data1 = 0;
  std::uint32_t data2 = 0;
  std::uint32_t data3 = 0;
  std::uint32_t data4 = 0;
  std::uint32_t dataSize = 0;  // bytes in data
  void* data = nullptr;        // UTF-16 code units for text chunks
};
inline constexpr std::uint32_t kMinRecordSize = 44;

// Chunk types.
inline constexpr std::uint32_t kChunkText = 1;      // data: UTF-16 units; subtype: text bits; data1: unit count
inline constexpr std::uint32_t kChunkBeginTag = 2;  // subtype: element kind; data1: property number (kind 0x010000)
inline constexpr std::uint32_t kChunkEndTag = 3;    // subtype: element kind
// Types 4 to 7 (file property, break, object, style change) are named by the chunk dump; no reader emits them.

// Text subtype bits.
inline constexpr std::uint32_t kTextDocument = 0x1;
inline constexpr std::uint32_t kTextSpecial = 0x2;
inline constexpr std::uint32_t kTextRevDeleted = 0x10000;
inline constexpr std::uint32_t kTextBold = 0x20000;
inline constexpr std::uint32_t kTextItalic = 0x40000;
inline constexpr std::uint32_t kTextUnderline = 0x80000;
inline constexpr std::uint32_t kTextDoubleUnderline = 0x100000;
inline constexpr std::uint32_t kTextOutline = 0x200000;
inline constexpr std::uint32_t kTextHidden = 0x400000;
inline constexpr std::uint32_t kTextStrikeOut = 0x800000;
inline constexpr std::uint32_t kTextSmallCaps = 0x1000000;
inline constexpr std::uint32_t kTextAllCaps = 0x2000000;

// Element kinds (subtype of begin and end tags).
inline constexpr std::uint32_t kElemProperty = 0x010000;  // data1 = property number
inline constexpr std::uint32_t kElemBody = 0x020000;      // main text flow
inline constexpr std::uint32_t kElemHyperlink = 0x030000;
inline constexpr std::uint32_t kElemFootnote = 0x050000;      // marked run: note reference or note mark
inline constexpr std::uint32_t kElemEndnote = 0x070000;       // marked run
inline constexpr std::uint32_t kElemSlideEnd = 0x090000;      // around one slide (".ppt" slide-end mark)
inline constexpr std::uint32_t kElemNoteArea = 0x0A0000;      // collecting area for note bodies
inline constexpr std::uint32_t kElemHeaderFooter = 0x0B0000;  // dropped content
inline constexpr std::uint32_t kElemComment = 0x0C0000;       // dropped content
inline constexpr std::uint32_t kElemTocEntry = 0x160000;
inline constexpr std::uint32_t kElemTable = 0x170000;
inline constexpr std::uint32_t kElemPropertySep = 0x1C0000;  // between two values of one property
inline constexpr std::uint32_t kElemTableRow = 0x1D0000;
inline constexpr std::uint32_t kElemTableCell = 0x200000;
inline constexpr std::uint32_t kElemFrame = 0x240000;  // text box, shape
inline constexpr std::uint32_t kElemFrameLine = 0x260000;
inline constexpr std::uint32_t kElemSlide = 0x270000;

// Property numbers (data1 of kElemProperty): PropertyNumber in platform/filterkit/property_numbers.h.

// ---- Handles and calls --------------------------------------------------------------------------------------
using DocumentHandle = std::uint64_t;  // 0 = none
using ContentHandle = std::uint64_t;   // 0 = none

inline constexpr std::uint32_t kPathTypeNarrow = 2;  // the path is 8-bit (UTF-8) text, zero-terminated

int DAInit();
int DADeInit();
int DAOpenDocument(DocumentHandle* doc, std::uint32_t pathType, const void* path, std::uint32_t flags);
// Accepts option ids 1 and 2 with a 4-byte value and stores them (they select nothing); else kInvalidOption.
int DASetOption(DocumentHandle doc, std::uint32_t id, const void* value, std::uint32_t size);
int CAOpenContent(DocumentHandle doc, ContentHandle* content);
int CAReadFirst(ContentHandle content, ChunkRecord* record);
int CAReadNext(ContentHandle content, ChunkRecord* record);
int CACloseContent(ContentHandle content);
int DACloseDocument(DocumentHandle doc);
// Writes the zero-terminated ASCII text of a result code (with the calling thread's detail of its last failure
// of that code) into buf, cut to size - 1 bytes.
int DAGetErrorString(int code, char* buf, std::uint32_t size);

// The size of the document's content once expanded: for a zip container the sum of its members' uncompressed
// sizes, otherwise the file size, or the size of the text its reader produces when that is larger (see
// ReaderFactory::contentSize); 0 when the file cannot be read. The converter's byte limit is built on it.
std::uint64_t KitContentSizeHint(const std::string& path);

// Number of documents and contents open right now (for tests and diagnostics).
int OpenHandleCount();

}  // namespace filterkit
