#pragma once
// How a document reader plugs into the document-filter kit.
//
// A reader recognises its format from the content (never from the file name alone) and turns a document into
// the chunk stream of CHUNK_GRAMMAR.md. It emits chunks through a ChunkBuilder, which enforces the character and
// run rules of that grammar (line ends, dropped controls, run length, surrogate pairs), so a reader only has to
// get the element structure right.
//
// Registration: a reader calls RegisterReader(ReaderFactory{...}). The readers of platform/filterkit/readers/
// are built into the static library `filterkit_readers`, which must define
//
//     void filterkit::RegisterDocumentReaders();   // calls RegisterReader once per reader
//
// When that target exists, the kit links it as a whole archive (every object file of it is linked) and calls
// RegisterDocumentReaders() once, at the first DAInit, before any document is recognised. (The kit declares the
// function weak, so a readers library that does not define it yet still links; its readers are then unused.) Readers
// are tried in registration order; the kit's own recognition (refusals of images, archives and binary data, and the
// plain-text reader as the fallback) comes after them. Readers link `filterkit_base` (this header, ChunkBuilder,
// charset and file helpers), never the kit itself.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filterkit/filterkit.h"

namespace filterkit {

// One chunk waiting to be handed out.
struct Chunk {
  std::uint32_t type = 0;
  std::uint32_t subtype = 0;
  std::uint32_t data1 = 0, data2 = 0, data3 = 0, data4 = 0;
  std::u16string text;  // text chunks only
};

// Longest text run, in UTF-16 units, so that any run encodes to at most 1980 bytes.
inline constexpr std::size_t kMaxRunUnits = 660;

// Builds the chunk stream of one document in the grammar's form.
class ChunkBuilder {
 public:
  struct Options {
    bool decomposeLigatures = false;  // U+FB00..U+FB06 become their letters (PDF text)
  };
  explicit ChunkBuilder(std::deque<Chunk>& out) : out_(out) {}
  ChunkBuilder(std::deque<Chunk>& out, Options options) : out_(out), options_(options) {}

  // Begin and end of an element (flushes pending text first).
  void Begin(std::uint32_t kind, std::uint32_t data1 = 0);
  void End(std::uint32_t kind);

  // Text with its attribute bits (kTextBold, kTextHidden, kTextRevDeleted, ...; kTextDocument is added).
  // Characters follow rule R4: every line end (CR LF, LF, CR, U+0085, U+2028, U+2029, FF, VT) becomes U+000D,
  // TAB is kept, other C0 controls, U+FEFF and U+00AD are dropped. A CR at the end of one call and an LF at the
  // start of the next give one line end. Text with equal bits is merged and cut into runs of at most
  // kMaxRunUnits units, never inside a surrogate pair.
  void Text(std::u16string_view text, std::uint32_t bits = 0);
  void TextUtf8(std::string_view utf8, std::uint32_t bits = 0);
  // Ends a paragraph: U+000D with the given bits.
  void ParagraphEnd(std::uint32_t bits = 0) { Text(u"\r", bits); }
  // The page marker of rule R14: U+000D U+000C U+000D.
  void PageMarker();
  // One property in the form of rule R1 (values separated by kElemPropertySep). Empty values are kept out.
  void Property(std::uint32_t number, const std::vector<std::u16string>& values);

  // Queues one chunk exactly as given, bypassing R3 and R4. For test readers only.
  void RawChunk(Chunk chunk) {
    Flush();
    out_.push_back(std::move(chunk));
  }

  // Moves the pending run into the queue. Called by the kit after every batch; readers need not call it.
  void Flush();

  // True when reading was cancelled (the content was closed); a long reader checks it between pieces of work.
  bool Cancelled() const { return cancelled_ != nullptr && cancelled_->load(std::memory_order_relaxed); }
  void SetCancelFlag(const std::atomic<bool>* flag) { cancelled_ = flag; }

 private:
  void PushRun(std::u16string_view units, std::uint32_t subtype);
  std::deque<Chunk>& out_;
  Options options_;
  std::u16string pending_;
  std::uint32_t pendingBits_ = 0;
  bool lastWasCr_ = false;
  const std::atomic<bool>* cancelled_ = nullptr;
};

// A reader of one opened document.
class Reader {
 public:
  virtual ~Reader() = default;
  // Adds the next batch of chunks. Returns kOk when more batches follow, kEndOfContent when the document is
  // complete (the chunks of this call are still delivered), or a failure code after SetErrorDetail (the chunks
  // added before it are delivered first, then the failure). Keep batches small enough for progress (a page,
  // a few thousand runs): the converter's watchdog gives up a document whose output stops growing.
  virtual int ReadBatch(ChunkBuilder& out) = 0;
  // Options for the builder of this document.
  virtual ChunkBuilder::Options BuilderOptions() const { return {}; }
};

// What a reader may look at to recognise a document.
struct DocumentProbe {
  std::string path;       // as given to DAOpenDocument (UTF-8 bytes)
  std::string_view head;  // the first bytes of the file (up to kProbeBytes)
  std::uint64_t fileSize = 0;
};
inline constexpr std::size_t kProbeBytes = 8192;

inline constexpr int kNotMine = -1;

struct ReaderFactory {
  std::string name;  // short format name, e.g. "DOCX"
  // kNotMine when the content is not this reader's format; kOk when it is; or a refusal code (for example
  // kPasswordProtected or kUnsupportedFormat, after SetErrorDetail) that DAOpenDocument returns.
  std::function<int(const DocumentProbe&)> recognise;
  // Opens the document for reading (called by CAOpenContent): kOk with a reader, or a failure code.
  std::function<int(const DocumentProbe&, std::unique_ptr<Reader>&)> open;
  // Optional: the size of the text the document gives, when it may be more than the kit's own estimate (see
  // KitContentSizeHint); 0 or unset = the kit's estimate alone.
  std::function<std::uint64_t(const DocumentProbe&)> contentSize;
};

// Adds a reader (thread-safe). With first = true it is tried before every reader registered so far.
void RegisterReader(ReaderFactory factory, bool first = false);
// Removes the readers of that name (for tests).
void UnregisterReader(const std::string& name);

// Defined by the library filterkit_readers when it is built (see above).
void RegisterDocumentReaders();

// The detail of a failure, kept per thread and added by DAGetErrorString to the text of that code.
void SetErrorDetail(int code, std::string detail);

// Reads a whole file: kOk, or kFileNotFound / kFileUnreadable / kOutOfMemory with the detail set.
int ReadWholeFile(const std::string& path, std::string& bytes);

// Whether the first bytes of a file are a PDF header ("%PDF-" and a version) where PDF readers look for it: at
// the start, or within the first 1024 bytes at the start of a line or after binary garbage.
bool LooksLikePdf(std::string_view head);

// Charset helpers shared by the readers.
// Decodes bytes in a named charset (ICU converter names such as "windows-1252", "ISO-8859-2", "UTF-16LE").
// Returns false when the charset is unknown. In UTF-8 a byte that is not part of a valid sequence is read as its
// Windows-1252 character.
bool DecodeCharset(std::string_view bytes, const char* charset, std::u16string& out);
// Decodes text of unknown encoding: byte-order marks (UTF-8, UTF-16LE, UTF-16BE), UTF-16 without a mark (by
// its NUL pattern), UTF-8 (also with a few stray bytes: at most one for every two valid multi-byte sequences;
// each stray byte is read as its Windows-1252 character), otherwise the code page that uchardet detects
// (windows-125x, ISO-8859-x and a few multi-byte ones), Windows-1252 by default. The mark is dropped. charsetOut
// names what was chosen.
std::u16string DecodeUnknownText(std::string_view bytes, std::string* charsetOut = nullptr);
// The charset that DecodeUnknownText would choose (an ICU converter name), and the length of the mark.
std::string DetectTextCharset(std::string_view bytes, std::size_t* markLength = nullptr);

}  // namespace filterkit
