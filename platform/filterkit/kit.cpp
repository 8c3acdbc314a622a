// The kit's calls: reference-counted initialisation, handle tables, chunk delivery and error texts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/filterkit/filterkit.h"
#include "platform/filterkit/kit_internal.h"

namespace filterkit {

#ifdef TWINLEX_HAVE_FILTERKIT_READERS
// Weak: its address is null when no library defines it, which the registration step checks.
void RegisterDocumentReaders() __attribute__((weak));
#endif

namespace {

// Options hold the DASetOption values of ids 1 and 2 at index id - 1. The head holds the first
// bytes read at open, at most kProbeBytes. The factory is the one RecogniseDocument chose.
struct DocumentState {
  std::string path;
  std::string head;
  std::uint64_t fileSize = 0;
  std::shared_ptr<const ReaderFactory> factory;
  std::uint32_t options[2] = {0, 0};
};

// Held both by gContents and by any read in progress. Chunks already built wait in the queue; a
// reader failure is kept in pendingError until the queue is empty, so chunks built before the
// failure are still delivered.
struct ContentState {
  std::shared_ptr<DocumentState> doc;
  std::mutex readMutex;  // one read at a time
  std::unique_ptr<Reader> reader;
  std::deque<Chunk> queue;
  bool finished = false;
  int pendingError = kOk;
  std::string pendingDetail;
  std::atomic<bool> cancelled{false};
};

// gMutex guards the init count, the handle counter, both maps and option writes. Documents and
// contents draw on one counter that starts at 1, so 0 is never handed out and no two handles are
// equal.
std::mutex gMutex;
int gInitCount = 0;
std::uint64_t gNextHandle = 1;
std::unordered_map<std::uint64_t, std::shared_ptr<DocumentState>> gDocuments;
std::unordered_map<std::uint64_t, std::shared_ptr<ContentState>> gContents;

// Returns a shared_ptr copy, so the state outlives its removal from the map while the caller still
// uses it.
std::shared_ptr<DocumentState> FindDocument(DocumentHandle h) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = gDocuments.find(h);
  return it == gDocuments.end() ? nullptr : it->second;
}

std::shared_ptr<ContentState> FindContent(ContentHandle h) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = gContents.find(h);
  return it == gContents.end() ? nullptr : it->second;
}

void RegisterBuiltInsOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef TWINLEX_HAVE_FILTERKIT_READERS
    // Weak: the kit still links while the readers library does not define it yet.
    if (&RegisterDocumentReaders != nullptr) RegisterDocumentReaders();
#endif
  });
}

// Fills the record from the front chunk; a text longer than the caller's buffer is handed out in pieces.
int Deliver(ContentState& c, ChunkRecord* rec) {
  Chunk& ch = c.queue.front();
  rec->type = ch.type;
  rec->subtype = ch.subtype;
  rec->data1 = ch.data1;
  rec->data2 = ch.data2;
  rec->data3 = ch.data3;
  rec->data4 = ch.data4;
  rec->dataSize = 0;
  if (ch.type == kChunkText && !ch.text.empty()) {
    // Room is counted in UTF-16 units: half of maxDataSize, or 0 when there is no buffer.
    std::size_t room = (rec->data == nullptr ? 0 : rec->maxDataSize / 2);
    std::size_t n = std::min(room, ch.text.size());
    // A piece never ends on a high surrogate when more units follow; n > 1 keeps at least one unit
    // in the piece.
    if (n < ch.text.size() && n > 1 && ch.text[n - 1] >= 0xD800 && ch.text[n - 1] <= 0xDBFF) --n;
    if (n > 0) std::memcpy(rec->data, ch.text.data(), n * 2);
    rec->dataSize = static_cast<std::uint32_t>(n * 2);
    rec->data1 = static_cast<std::uint32_t>(n);
    // Example: 10 units and maxDataSize 8 give 4 units (dataSize 8, data1 4), and the chunk keeps
    // the other 6 with data1 set to 6.
    if (n < ch.text.size() && n > 0) {
      ch.text.erase(0, n);
      ch.data1 = static_cast<std::uint32_t>(ch.text.size());
      return kOk;  // the rest stays at the front
    }
  }
  c.queue.pop_front();
  return kOk;
}

int ReadChunk(ContentHandle h, ChunkRecord* rec) {
  // The record is checked before the handle, so a bad record gives kInvalidRecord even for an
  // unknown handle.
  if (rec == nullptr || rec->size < kMinRecordSize) {
    SetErrorDetail(kInvalidRecord, "");
    return kInvalidRecord;
  }
  auto c = FindContent(h);
  if (!c) {
    SetErrorDetail(kInvalidHandle, "");
    return kInvalidHandle;
  }
  // Reads of one content are serialised; batches are read until one chunk is queued or the content
  // is finished.
  std::lock_guard<std::mutex> lock(c->readMutex);
  try {
    while (c->queue.empty() && !c->finished) {
      // The flag is set by CACloseContent and is checked before each batch.
      if (c->cancelled.load()) {
        SetErrorDetail(kCancelled, "");
        return kCancelled;
      }
      // Each batch gets a new builder that appends to the queue; the Flush after the batch queues
      // its pending text too.
      ChunkBuilder builder(c->queue, c->reader->BuilderOptions());
      builder.SetCancelFlag(&c->cancelled);
      int r = c->reader->ReadBatch(builder);
      builder.Flush();
      if (r == kEndOfContent) {
        c->finished = true;
      } else if (r != kOk) {
        c->finished = true;
        c->pendingError = r;
        // ErrorDetail gives this thread's detail, which the reader's failure just set.
        c->pendingDetail = ErrorDetail(r);
      }
    }
  } catch (const std::bad_alloc&) {
    c->finished = true;
    c->pendingError = kOutOfMemory;
    c->pendingDetail.clear();
  } catch (const std::exception& e) {
    c->finished = true;
    c->pendingError = kDamaged;
    c->pendingDetail = e.what();
  }
  // Queued chunks still go out after a failure; the error is returned once the queue is empty, and
  // again on every later call, because finished stays set.
  if (!c->queue.empty()) return Deliver(*c, rec);
  rec->type = 0;
  rec->subtype = 0;
  rec->dataSize = 0;
  if (c->pendingError != kOk) {
    SetErrorDetail(c->pendingError, c->pendingDetail);
    return c->pendingError;
  }
  return kEndOfContent;
}

// Unknown codes give nullptr, and DAGetErrorString then writes "Unknown error N".
const char* BaseText(int code) {
  switch (code) {
    case kOk: return "No error";
    case kNotInitialised: return "Filter kit not initialised";
    case kFileNotFound: return "File not found";
    case kFileUnreadable: return "File cannot be read";
    case kUnsupportedFormat: return "Unsupported format";
    case kPasswordProtected: return "Document is password-protected";
    case kDamaged: return "Document is damaged or truncated";
    case kTooLarge: return "Document too large";
    case kOutOfMemory: return "Out of memory";
    case kInvalidHandle: return "Invalid handle";
    case kInvalidOption: return "Invalid option";
    case kCancelled: return "Reading cancelled";
    case kInvalidRecord: return "Invalid chunk record";
    case kEndOfContent: return "End of content";
    default: return nullptr;
  }
}

}  // namespace

// Built-in readers are registered once, before counting. Init calls nest; DADeInit never counts
// below zero and closes no handles.
int DAInit() {
  RegisterBuiltInsOnce();
  std::lock_guard<std::mutex> lock(gMutex);
  ++gInitCount;
  return kOk;
}

int DADeInit() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gInitCount > 0) --gInitCount;
  return kOk;
}

// Bad arguments, including any path type other than narrow, give kInvalidHandle; flags are not
// used.
int DAOpenDocument(DocumentHandle* doc, std::uint32_t pathType, const void* path, std::uint32_t /*flags*/) {
  if (doc == nullptr || path == nullptr || pathType != kPathTypeNarrow) {
    SetErrorDetail(kInvalidHandle, "");
    return kInvalidHandle;
  }
  *doc = 0;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gInitCount <= 0) {
      SetErrorDetail(kNotInitialised, "");
      return kNotInitialised;
    }
  }
  auto state = std::make_shared<DocumentState>();
  state->path = static_cast<const char*>(path);
  int fd = ::open(state->path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    // An empty path counts as not found, whatever errno open set.
    if (e == ENOENT || e == ENOTDIR || state->path.empty()) {
      SetErrorDetail(kFileNotFound, "");
      return kFileNotFound;
    }
    SetErrorDetail(kFileUnreadable, std::strerror(e));
    return kFileUnreadable;
  }
  struct stat st {};
  // Anything other than a regular file, such as a directory, is refused.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetErrorDetail(kFileUnreadable, "not a regular file");
    return kFileUnreadable;
  }
  state->fileSize = static_cast<std::uint64_t>(st.st_size);
  state->head.resize(kProbeBytes);
  std::size_t got = 0;
  // Reads up to kProbeBytes, retrying on EINTR and stopping at end of file, so a short file gives
  // a shorter head.
  while (got < kProbeBytes) {
    ssize_t n = ::read(fd, state->head.data() + got, kProbeBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      SetErrorDetail(kFileUnreadable, std::strerror(e));
      return kFileUnreadable;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  state->head.resize(got);

  DocumentProbe probe{state->path, state->head, state->fileSize};
  int r = RecogniseDocument(probe, state->factory);
  // A recognition failure returns its own code, and no handle is made.
  if (r != kOk) return r;

  // The handle is assigned only after every check has passed; on failure *doc stays 0.
  std::lock_guard<std::mutex> lock(gMutex);
  *doc = gNextHandle++;
  gDocuments.emplace(*doc, std::move(state));
  return kOk;
}

int DASetOption(DocumentHandle doc, std::uint32_t id, const void* value, std::uint32_t size) {
  auto d = FindDocument(doc);
  if (!d) {
    SetErrorDetail(kInvalidHandle, "");
    return kInvalidHandle;
  }
  if ((id != 1 && id != 2) || size != 4 || value == nullptr) {
    SetErrorDetail(kInvalidOption, "");
    return kInvalidOption;
  }
  std::uint32_t v;
  // memcpy reads the 4 bytes whatever the alignment of value.
  std::memcpy(&v, value, 4);
  std::lock_guard<std::mutex> lock(gMutex);
  d->options[id - 1] = v;
  return kOk;
}

int CAOpenContent(DocumentHandle doc, ContentHandle* content) {
  if (content == nullptr) {
    SetErrorDetail(kInvalidHandle, "");
    return kInvalidHandle;
  }
  *content = 0;
  auto d = FindDocument(doc);
  if (!d) {
    SetErrorDetail(kInvalidHandle, "");
    return kInvalidHandle;
  }
  auto c = std::make_shared<ContentState>();
  c->doc = d;
  try {
    DocumentProbe probe{d->path, d->head, d->fileSize};
    // The chosen factory builds the reader from the same probe that recognition saw; its failure
    // code is passed on as it is.
    int r = d->factory->open(probe, c->reader);
    if (r != kOk) return r;
    if (!c->reader) {
      SetErrorDetail(kDamaged, "no reader");
      return kDamaged;
    }
  } catch (const std::bad_alloc&) {
    SetErrorDetail(kOutOfMemory, "");
    return kOutOfMemory;
  } catch (const std::exception& e) {
    SetErrorDetail(kDamaged, e.what());
    return kDamaged;
  }
  std::lock_guard<std::mutex> lock(gMutex);
  *content = gNextHandle++;
  gContents.emplace(*content, std::move(c));
  return kOk;
}

int CAReadFirst(ContentHandle content, ChunkRecord* record) { return ReadChunk(content, record); }
int CAReadNext(ContentHandle content, ChunkRecord* record) { return ReadChunk(content, record); }

int CACloseContent(ContentHandle content) {
  std::shared_ptr<ContentState> c;
  {
    // Erased under the lock, so no later lookup finds it; a read in progress keeps its own
    // shared_ptr, and the cancel flag stops it before its next batch. An unknown handle sets no
    // error detail here.
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gContents.find(content);
    if (it == gContents.end()) return kInvalidHandle;
    c = std::move(it->second);
    gContents.erase(it);
  }
  c->cancelled.store(true);
  return kOk;  // the state is freed when a read still running on another thread returns
}

// A content keeps its own shared_ptr to the document, so closing the document while a content is
// open does not free that state.
int DACloseDocument(DocumentHandle doc) {
  std::lock_guard<std::mutex> lock(gMutex);
  return gDocuments.erase(doc) > 0 ? kOk : kInvalidHandle;
}

int DAGetErrorString(int code, char* buf, std::uint32_t size) {
  // Example: code 6 with detail "bad zip" gives "Document is damaged or truncated: bad zip"; with
  // size 10 only the first 9 characters are kept before the NUL.
  if (buf == nullptr || size == 0) return kInvalidOption;
  std::string text;
  if (const char* base = BaseText(code)) {
    text = base;
  } else {
    text = "Unknown error " + std::to_string(code);
  }
  std::string detail = ErrorDetail(code);
  if (!detail.empty()) text += ": " + detail;
  // Plain ASCII only: the text goes into the document text and the result file.
  for (char& ch : text) {
    unsigned char u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u >= 0x7F) ch = '?';
  }
  std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return kOk;
}

std::uint64_t KitContentSizeHint(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
  // The larger of the file size and the zip expanded size.
  std::uint64_t size = std::max(fileSize, ZipExpandedSize(path));
  // A reader that knows the size of the text it will produce is asked too: the larger size counts.
  std::string head(kProbeBytes, '\0');
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // A single read, which can be short or fail; a failure leaves an empty head.
    ssize_t n = ::read(fd, head.data(), head.size());
    ::close(fd);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    DocumentProbe probe{path, head, fileSize};
    // The first reader that recognises the file decides. Its contentSize hint counts only when it
    // is positive, and no later reader is asked.
    for (const auto& f : RegisteredReaders()) {
      if (!f->recognise || f->recognise(probe) != kOk) continue;
      if (f->contentSize) {
        std::uint64_t hint = f->contentSize(probe);
        if (hint > 0) return std::max(size, hint);
      }
      break;
    }
  }
  return size;
}

// Documents and contents are counted together under the lock.
int OpenHandleCount() {
  std::lock_guard<std::mutex> lock(gMutex);
  return static_cast<int>(gDocuments.size() + gContents.size());
}

}  // namespace filterkit
