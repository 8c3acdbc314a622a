/*
 * Converts one document through the filter kit. Convert starts a worker that runs ReadContent,
 * which reads chunks and routes each one under mutex_ through HandleChunk. Meanwhile Convert polls
 * byteCount_ and gives up when it stops growing. Begin and end tags keep stack_ of open elements
 * and open or close the collected blocks for notes, properties, frames and frame lines. Text
 * either goes into the open block or is encoded straight to the output with line wrapping.
 * FinishOutput writes the collected blocks last.
 */
#include "converter/converter.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "converter/dump.h"

namespace converter {

using namespace filterkit;

namespace {
// The count rises in Convert before the thread starts and falls as ContentThread's last step, so
// detached workers stay counted until they leave.
std::atomic<int> gLiveWorkers{0};
// stack_ is reserved to this size in the constructor; Push ignores begin tags beyond it.
constexpr std::size_t kMaxDepth = 1000;
// Text routed into a block is encoded into a buffer of this size. A chunk whose encoding would
// reach it is cut after the last whole character that fits, at most 1999 bytes.
constexpr int kRunLimit = 2000;

// Appends an encoded run to a collected entry. An empty run adds nothing (cString::Append takes a count of 0
// for "up to the terminating zero", which the encoded buffer does not have).
void AppendRun(cString* entry, const char* run, int bytes) {
  if (bytes > 0) entry->Append(run, static_cast<std::size_t>(bytes));
}

// The extension is taken from the last dot and compared with ASCII case folding, so ext must be
// lowercase with its dot. Example: "a.PDF" matches ".pdf", but "a.pdf.bak" does not.
bool EndsWithNoCase(const std::string& path, const char* ext) {
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string e = path.substr(dot);
  if (e.size() != std::strlen(ext)) return false;
  for (std::size_t i = 0; i < e.size(); ++i) {
    char c = e[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != ext[i]) return false;
  }
  return true;
}
}  // namespace

int LiveWorkers() { return gLiveWorkers.load(); }

// The constructor is private; Convert calls shared_from_this, so every converter must live in a
// shared_ptr.
std::shared_ptr<cConverter> cConverter::Create(const ConverterSettings& settings, OutputSink* output,
                                               Reporter* reporter) {
  return std::shared_ptr<cConverter>(new cConverter(settings, output, reporter));
}

cConverter::cConverter(const ConverterSettings& settings, OutputSink* output, Reporter* reporter)
    : s_(settings), output_(output), reporter_(reporter) {
  stack_.reserve(kMaxDepth);
  // The chunk's data pointer is aimed at this object's own buffer, which the kit fills on every
  // read.
  chunk_.data = chunkData_;
}

cConverter::~cConverter() = default;

// Example: in UTF-16LE, "=" becomes the two bytes '=' and 0.
std::string cConverter::Lit(std::string_view s) const {
  if (s_.encoder.Encoding() != OutputEncoding::Utf16Le) return std::string(s);
  std::string w;
  w.reserve(s.size() * 2);
  for (char c : s) {
    w.push_back(c);
    w.push_back('\0');
  }
  return w;
}

void cConverter::WriteLineEnd() {
  char b[8];
  int n = s_.encoder.LineEnd(b);
  Write(b, static_cast<std::size_t>(n));
}

cString* cConverter::NewEntry(OpenList& l, std::size_t capacity) {
  auto* e = new cString();
  e->Reserve(capacity);
  e->SetLength(0);
  // The list owns the entry and deletes it with the converter; it stays the open entry until an
  // end tag clears it.
  l.list.Add(e);
  l.open = e;
  return e;
}

// ---- Routing ------------------------------------------------------------------------------------------------

void cConverter::HandleChunk(const ChunkRecord& rec) {
  // Tags are always consumed. Text passes on only when no element is open, when the innermost one
  // is accepted, or when a frame-line or property entry is collecting.
  if (BeginTag(rec) || EndTag(rec)) return;
  if (stack_.empty() || IsTagAccepted(stack_.back()) || frameLineBlocks_.open != nullptr ||
      propertyBlocks_.open != nullptr) {
    HandleText(rec);
  }
}

void cConverter::Push(const ChunkRecord& rec) {
  if (stack_.size() < kMaxDepth) stack_.push_back(rec);
}

bool cConverter::BeginTag(const ChunkRecord& rec) {
  if (rec.type != kChunkBeginTag) return false;
  std::uint32_t kind = rec.subtype;
  // A note entry opens only for a footnote or endnote directly inside a note area. Opening it
  // stops collecting into the open frame-line entry.
  if ((kind == kElemFootnote || kind == kElemEndnote) && !stack_.empty() && stack_.back().subtype == kElemNoteArea) {
    NewEntry(noteBlocks_, 2000);
    frameLineBlocks_.open = nullptr;
    Push(rec);
  } else if (s_.Properties != 0 && kind == kElemProperty) {
    // The entry starts with "name=" in the output encoding; the value text is appended later by
    // HandleText, and " | " is added on separators.
    cString* e = NewEntry(propertyBlocks_, 200);
    std::string name = Lit(PropertyName(rec.data1) + "=");
    e->Append(name.data(), name.size());
  } else if (kind == kElemFrame) {
    if (s_.FrameMode > 0) NewEntry(frameBlocks_, 2000);
    Push(rec);
  } else if (kind == kElemFrameLine) {
    if (s_.FrameMode > 0) NewEntry(frameLineBlocks_, 2000);
    Push(rec);
  } else if (kind == kElemHyperlink && s_.Hyperlinks != 0) {
    // This writes "{¤ " straight to the output; the matching "}" comes from EndTag. Three encoded
    // characters fit in 16 bytes.
    char b[16];
    int n = 0;
    n += s_.encoder.EncodeChar(u'{', b + n);
    n += s_.encoder.EncodeChar(u'\u00A4', b + n);
    n += s_.encoder.EncodeChar(u' ', b + n);
    Write(b, static_cast<std::size_t>(n));
    Push(rec);
  } else {
    Push(rec);
  }
  return true;
}

bool cConverter::EndTag(const ChunkRecord& rec) {
  if (rec.type != kChunkEndTag) return false;
  switch (rec.subtype) {
    case kElemNoteArea: noteBlocks_.open = nullptr; break;
    case kElemProperty: propertyBlocks_.open = nullptr; break;
    case kElemPropertySep:
      if (propertyBlocks_.open != nullptr && !propertyBlocks_.open->IsEmpty()) {
        std::string sep = Lit(" | ");
        propertyBlocks_.open->Append(sep.data(), sep.size());
      }
      break;
    case kElemFrame: frameBlocks_.open = nullptr; break;
    case kElemFrameLine:
      frameLineBlocks_.open = nullptr;
      // The end of a frame line ends the direct output line if anything was written on it.
      if (lineLength_ > 0) {
        WriteLineEnd();
        lineLength_ = 0;
      }
      break;
    case kElemHyperlink:
      if (s_.Hyperlinks != 0) {
        std::string m = Lit("}");
        Write(m.data(), m.size());
      }
      break;
    case kElemSlideEnd:
      // The marker is written only for documents flagged as .ppt by Convert or SetIsPpt.
      if (isPpt_ && s_.SlideMarkers != 0) {
        std::string m = Lit("!# ");
        Write(m.data(), m.size());
      }
      break;
    default: break;
  }
  // The pop happens for every end tag, without checking that it matches the top.
  if (!stack_.empty()) stack_.pop_back();
  return true;
}

bool cConverter::IsTagAccepted(const ChunkRecord& element) const {
  switch (element.subtype) {
    case kElemBody:
    case kElemHyperlink:
    case kElemFootnote:
    case kElemEndnote:
    case kElemTable:
    case kElemTableRow:
    case kElemTableCell: return true;
    case kElemTocEntry: return s_.ShowTocEntries != 0;
    case kElemNoteArea: return noteBlocks_.open != nullptr;
    case kElemFrame:
    // A negative FrameMode hides frame text; 0 and above let it through.
    case kElemFrameLine: return s_.FrameMode >= 0;
    case kElemSlide: return s_.ShowSlides != 0;
    default: return false;
  }
}

// One Encode call may consume more than one unit, as reported in used. Example: with limit 2000
// and 1998 bytes written, a 2-byte character would reach 2000, so the loop stops at 1998.
int cConverter::EncodeRun(const char16_t* units, std::size_t count, char* buf, int limit) const {
  int total = 0;
  char b[8];
  for (std::size_t i = 0; i < count;) {
    int used;
    int n = s_.encoder.Encode(units + i, count - i, used, b);
    if (total + n >= limit) break;
    std::memcpy(buf + total, b, static_cast<std::size_t>(n));
    total += n;
    i += static_cast<std::size_t>(used);
  }
  return total;
}

// Marks follow the fixed order B, I, U for both opening and closing. In UTF-16LE all three take 18
// + 24 = 42 bytes, within the 64 spare bytes of the direct buffer.
int cConverter::FormatMarks(std::uint32_t subtype, char* buf, bool closing) const {
  static const struct {
    std::uint32_t bit;
    const char* open;
    const char* close;
  } kMarks[] = {{kTextBold, "<B>", "</B>"}, {kTextItalic, "<I>", "</I>"}, {kTextUnderline, "<U>", "</U>"}};
  int n = 0;
  for (const auto& m : kMarks) {
    if (subtype & m.bit) {
      std::string s = Lit(closing ? m.close : m.open);
      std::memcpy(buf + n, s.data(), s.size());
      n += static_cast<int>(s.size());
    }
  }
  return n;
}

void cConverter::HandleText(const ChunkRecord& rec) {
  if (rec.type != kChunkText) return;
  const std::uint32_t sub = rec.subtype;
  // Deleted revision text is always dropped; hidden text is dropped unless ShowHidden is set.
  if (sub & kTextRevDeleted) return;
  if ((sub & kTextHidden) && s_.ShowHidden == 0) return;
  const char16_t* units = static_cast<const char16_t*>(rec.data);
  // dataSize counts bytes, two per UTF-16 unit.
  std::size_t count = units == nullptr ? 0 : rec.dataSize / 2;
  char run[kRunLimit + 8];
  const std::uint32_t inner = stack_.empty() ? 0 : stack_.back().subtype;

  bool direct = false;
  // With FrameMode 0, frame text goes straight to the output and skips the routes below. A
  // positive FrameMode collects it when a frame entry is open.
  if (!stack_.empty() && inner == kElemFrame) {
    if (frameBlocks_.open != nullptr) {
      AppendRun(frameBlocks_.open, run, EncodeRun(units, count, run, kRunLimit));
      return;
    }
    if (s_.FrameMode != 0) return;
    direct = true;
  }
  // Note text becomes "{§text} ". While a note area collects, it goes into that entry; otherwise
  // it is written directly and wrapped as one piece.
  if (!direct && !stack_.empty() && (inner == kElemFootnote || inner == kElemEndnote)) {
    std::string mark;
    char b[8];
    mark.append(b, static_cast<std::size_t>(s_.encoder.EncodeChar(u'{', b)));
    mark.append(b, static_cast<std::size_t>(s_.encoder.EncodeChar(u'\u00A7', b)));
    int n = EncodeRun(units, count, run, kRunLimit);
    mark.append(run, static_cast<std::size_t>(n));
    mark.append(b, static_cast<std::size_t>(s_.encoder.EncodeChar(u'}', b)));
    mark.append(b, static_cast<std::size_t>(s_.encoder.EncodeChar(u' ', b)));
    if (noteBlocks_.open != nullptr) {
      noteBlocks_.open->Append(mark.data(), mark.size());
      return;
    }
    // Widths count output bytes, not characters.
    if (s_.LineWidth != 0 && lineLength_ + static_cast<int>(mark.size()) > s_.LineWidth) {
      WriteLineEnd();
      lineLength_ = 0;
    }
    Write(mark.data(), mark.size());
    lineLength_ += static_cast<int>(mark.size());
    return;
  }
  // This catches text of the note area itself, outside any footnote or endnote.
  if (!direct && !stack_.empty() && inner == kElemNoteArea && noteBlocks_.open != nullptr) {
    AppendRun(noteBlocks_.open, run, EncodeRun(units, count, run, kRunLimit));
    return;
  }
  if (!direct && frameLineBlocks_.open != nullptr) {
    AppendRun(frameLineBlocks_.open, run, EncodeRun(units, count, run, kRunLimit));
    return;
  }
  if (!direct && propertyBlocks_.open != nullptr) {
    AppendRun(propertyBlocks_.open, run, EncodeRun(units, count, run, kRunLimit));
    return;
  }

  // Direct write.
  std::string& out = scratch_;
  out.resize(count * 8 + 64);  // a unit gives at most 4 bytes, plus a wrapping line end of at most 4
  char* w = out.data();
  std::int64_t added = 0;
  if (s_.Formats != 0) {
    int n = FormatMarks(sub, w, false);
    w += n;
    added += n;
  }
  const Encoder& enc = s_.encoder;
  const bool utf8 = enc.Encoding() == OutputEncoding::Utf8;
  const bool singleByte = enc.Encoding() == OutputEncoding::SingleByte;
  const int width = s_.LineWidth;
  char le[8];
  const int leLen = enc.LineEnd(le);
  int lineLength = lineLength_;
  for (std::size_t i = 0; i < count;) {
    const char16_t u = units[i];
    // CR always breaks the line, and LF only in single-byte output. A break on an empty line is
    // skipped, so "a\r\rb" gives one line end.
    if (u == u'\r' || (singleByte && u == u'\n')) {
      ++i;
      if (lineLength == 0) continue;  // no empty lines
      std::memcpy(w, le, static_cast<std::size_t>(leLen));
      w += leLen;
      added += leLen;
      lineLength = 0;
      continue;
    }
    if (utf8 && u < 0x80 && width == 0) {  // the common case
      *w++ = static_cast<char>(u);
      ++added;
      ++lineLength;
      ++i;
      continue;
    }
    char b[8];
    int used;
    const int n = enc.Encode(units + i, count - i, used, b);
    i += static_cast<std::size_t>(used);
    // Example: width 10, 9 bytes on the line and a 2-byte character; the line end comes first, and
    // the line restarts at 2.
    if (width != 0 && lineLength + n > width) {
      std::memcpy(w, le, static_cast<std::size_t>(leLen));
      w += leLen;
      lineLength = 0;
    }
    for (int k = 0; k < n; ++k) w[k] = b[k];
    w += n;
    added += n;
    lineLength += n;
  }
  // The line length carries over to the next chunk and to FinishOutput.
  lineLength_ = lineLength;
  if (s_.Formats != 0) {
    int n = FormatMarks(sub, w, true);
    w += n;
    added += n;
  }
  Write(out.data(), static_cast<std::size_t>(w - out.data()));
  bytes_ += added;
  // Only this published count moves the watcher. It is relaxed because it is a plain progress
  // figure read under no ordering.
  byteCount_.store(bytes_, std::memory_order_relaxed);
}

bool cConverter::CheckKitError(int code) {
  // The end of content is a normal finish, not an error.
  if (code == kOk || code == kEndOfContent) return false;
  char text[2048];
  std::strcpy(text, "Err");
  DAGetErrorString(code, text, sizeof text);
  ReportErrorText(text);
  return true;
}

void cConverter::ReportErrorText(const std::string& text) {
  // The output gets the line in the output encoding, while the reporter gets the 8-bit text.
  std::string line = Lit("***Err:" + text + "\r\n");
  Write(line.data(), line.size());
  reporter_->Report("err=" + text + "\r\n");
}

// The order is: the open line, frame-line entries, the property block, notes, then frames.
void cConverter::FinishOutput() {
  if (s_.LineWidth != 0 && lineLength_ != 0) {
    WriteLineEnd();
    lineLength_ = 0;
  }
  const bool wide = s_.encoder.Encoding() == OutputEncoding::Utf16Le;
  auto endsWithLf = [&](const cString& e) {
    // In UTF-16LE a line feed is the byte pair '\n', 0.
    if (wide) return e.Length() >= 2 && e.Text()[e.Length() - 2] == '\n' && e.Text()[e.Length() - 1] == 0;
    return e.LastChar() == '\n';
  };
  auto writeEntry = [&](const cString& e) {
    if (e.IsEmpty()) return;
    Write(e.Text(), e.Length());
    if (!endsWithLf(e)) WriteLineEnd();
  };
  for (std::size_t i = 0; i < frameLineBlocks_.list.Count(); ++i)
    writeEntry(*static_cast<cString*>(frameLineBlocks_.list.At(i)));
  if (propertyBlocks_.list.Count() > 0) {
    std::string open = Lit("<<PROP\r\n"), close = Lit("PROP>>\r\n"), eq = Lit("=");
    Write(open.data(), open.size());
    for (std::size_t i = 0; i < propertyBlocks_.list.Count(); ++i) {
      const auto& e = *static_cast<cString*>(propertyBlocks_.list.At(i));
      std::string_view text(e.Text(), e.Length());
      // The value is what follows the first "=". Example: "Title=" and "Title= " are skipped, and
      // "Title=A" is written.
      std::size_t p = text.find(eq);
      std::string_view value = p == std::string_view::npos ? std::string_view() : text.substr(p + eq.size());
      const std::size_t unit = wide ? 2 : 1;
      if (value.empty()) continue;
      if (value.size() == unit && static_cast<unsigned char>(value[0]) <= 0x20 && (!wide || value[1] == 0)) continue;
      writeEntry(e);
    }
    Write(close.data(), close.size());
  }
  for (std::size_t i = 0; i < noteBlocks_.list.Count(); ++i) writeEntry(*static_cast<cString*>(noteBlocks_.list.At(i)));
  for (std::size_t i = 0; i < frameBlocks_.list.Count(); ++i)
    writeEntry(*static_cast<cString*>(frameBlocks_.list.At(i)));
}

// ---- Conversion ---------------------------------------------------------------------------------------------

void cConverter::CloseKit() {
  // Content is closed before its document, and the zeroed handles keep a second close from reusing
  // them. This runs once per conversion, by the watcher after the join or by a given-up worker.
  if (content_ != 0) CACloseContent(content_);
  if (doc_ != 0) DACloseDocument(doc_);
  content_ = 0;
  doc_ = 0;
  DADeInit();
}

// Document failures are reported through the output and reporter, and still return true.
bool cConverter::Convert(const std::string& path) {
  int r = DAInit();
  if (r != kOk) {
    CheckKitError(r);
    return false;
  }
  path_ = path;
  watchFactor_ = EndsWithNoCase(path, ".pdf") ? 5 : 1;
  if (EndsWithNoCase(path, ".ppt")) isPpt_ = true;
  // Example: 5 minutes gives 300000 ms; the clamp keeps huge values within the clock's range.
  if (s_.TimeoutMinutes != 0) {
    // Longer than a century either way (or not a number) counts as a century: the clock's range is not overflowed.
    constexpr double kLongestMs = 100.0 * 365 * 24 * 60 * 60000;
    double ms = s_.TimeoutMinutes * 60000.0;
    ms = ms < kLongestMs ? ms : kLongestMs;
    if (ms < -kLongestMs) ms = -kLongestMs;
    hasDeadline_ = true;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<std::int64_t>(ms));
  }
  bytes_ = 0;
  byteCount_.store(0);
  done_ = false;

  // The captured shared_ptr keeps the object alive while a detached worker runs.
  auto self = shared_from_this();
  gLiveWorkers.fetch_add(1);
  std::thread worker([self] { self->ContentThread(); });

  {
    std::unique_lock<std::mutex> lock(mutex_);
    int still = 0;
    std::int64_t last = 0;
    // Example: the defaults give 600 polls of 100 ms, one minute without growth; a PDF gets 3000
    // polls, five minutes.
    const int limit = watchFactor_ * Watch.limit;
    while (!done_) {
      std::int64_t now = byteCount_.load(std::memory_order_relaxed);
      if (now == last) {
        if (++still >= limit) {
          char line[96];
          std::snprintf(line, sizeof line, "err=Thread timeout, %d minute(s)\r\n", watchFactor_);
          reporter_->Report(line);
          // This is set under mutex_, so the worker's next check before a chunk sees it and writes
          // nothing more.
          abandoned_ = true;
          gaveUp_ = true;
          break;
        }
      } else {
        still = 0;
      }
      last = now;
      // Waiting releases the lock so the worker can handle chunks, and done_ wakes the watcher
      // early.
      doneCv_.wait_for(lock, Watch.period, [this] { return done_; });
    }
  }
  if (gaveUp_) {
    worker.detach();  // it closes its own kit handles when it leaves the kit
  } else {
    worker.join();
    CloseKit();
  }
  // The lock keeps a given-up worker, which still checks abandoned_ under it, away while the
  // blocks are written.
  std::lock_guard<std::mutex> lock(mutex_);
  FinishOutput();
  return true;
}

// bad_alloc ends the process. Other exceptions go to FaultHandler when one is set, and the
// hand-over below still runs.
void cConverter::ContentThread() {
  try {
    ReadContent();
  } catch (const std::bad_alloc&) {
    FatalAllocationFailure();
  } catch (...) {
    if (FaultHandler) FaultHandler();
  }
  bool abandoned;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned = abandoned_;
    if (!abandoned) {
      done_ = true;
      doneCv_.notify_all();
    }
  }
  // The watcher skips CloseKit for a given-up worker, so the worker does it here.
  if (abandoned) CloseKit();
  gLiveWorkers.fetch_sub(1);
}

void cConverter::ReadContent() {
  content_ = 0;
  doc_ = 0;
  chunkNumber_ = 1;
  // Kit failures are reported only while the watcher still waits.
  auto fail = [this](int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!abandoned_) CheckKitError(code);
  };
  // A named pipe, a device or a folder is never handed to the kit: opening or reading it could block or
  // never end. It fails as a document that cannot be opened.
  struct stat st {};
  // When stat itself fails, the path still goes to the kit, whose open reports the failure.
  if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!abandoned_) {
      ReportErrorText("File cannot be read: not a regular file");
      std::string line = Lit("Err:-i=" + path_ + "\r\n");
      Write(line.data(), line.size());
    }
    return;
  }
  lastResult_ = DAOpenDocument(&doc_, kPathTypeNarrow, path_.c_str(), 0);
  if (lastResult_ != kOk) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!abandoned_) {
      CheckKitError(lastResult_);
      std::string line = Lit("Err:-i=" + path_ + "\r\n");
      Write(line.data(), line.size());
    }
    return;
  }
  const std::uint32_t option1 = 0x14B00000, option2 = 4005;
  if ((lastResult_ = DASetOption(doc_, 1, &option1, 4)) != kOk) return fail(lastResult_);
  if ((lastResult_ = DASetOption(doc_, 2, &option2, 4)) != kOk) return fail(lastResult_);
  if ((lastResult_ = CAOpenContent(doc_, &content_)) != kOk) return fail(lastResult_);
  chunk_ = ChunkRecord{};
  chunk_.size = sizeof(ChunkRecord);
  chunk_.flags = 0;
  // The data limit is in bytes: 1020 units make 2040 bytes.
  chunk_.maxDataSize = sizeof chunkData_;
  chunk_.data = chunkData_;
  lastResult_ = CAReadFirst(content_, &chunk_);
  // End of content on the first read still lets the loop handle that record once before returning.
  if (lastResult_ != kOk && lastResult_ != kEndOfContent) return fail(lastResult_);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (abandoned_) return;
      if (hasDeadline_ && std::chrono::steady_clock::now() >= deadline_) {
        char line[128];
        std::snprintf(line, sizeof line, "err=timeout, %f minute(s)\r\n", s_.TimeoutMinutes);
        reporter_->Report(line);
        return;
      }
      // The byte limit is checked before each chunk, so the output can pass it by up to one chunk.
      if (s_.MaxBytes != 0 && bytes_ > s_.MaxBytes) {
        char line[128];
        std::snprintf(line, sizeof line, "err=max length %lld reached\r\n", static_cast<long long>(s_.MaxBytes));
        reporter_->Report(line);
        return;
      }
      if (s_.DumpMode != 0) {
        DumpChunk(chunkNumber_, *output_, chunk_);
      } else {
        HandleChunk(chunk_);
      }
      if (lastResult_ == kEndOfContent) return;
    }
    // Fields are cleared before each read, so values from the last chunk do not carry into the
    // next.
    chunk_.maxDataSize = sizeof chunkData_;
    chunk_.dataSize = 0;
    chunk_.data1 = chunk_.data2 = chunk_.data3 = chunk_.data4 = 0;
    lastResult_ = CAReadNext(content_, &chunk_);
    if (lastResult_ != kOk && lastResult_ != kEndOfContent) return fail(lastResult_);
    ++chunkNumber_;
  }
}

}  // namespace converter
