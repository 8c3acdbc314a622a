#pragma once
// cConverter: converts one document through the document-filter kit. A worker thread reads the chunks and
// routes them into the output (text, marks, collected blocks); the calling thread watches its progress.
//
// Invariants a maintainer must keep (worker and watcher hand-over):
// - Progress is the count of bytes written to the output (byteCount_); text that is only collected into blocks
//   is no progress. The watcher gives up when the count has not moved for Watch.limit periods (five times that
//   for a PDF).
// - The worker handles each chunk under mutex_ and checks abandoned_ before touching the output or the
//   reporter; the watcher sets abandoned_ under the same lock. So once the watcher has given up, the worker never
//   writes again: output and reporter may die with the conversion while a given-up worker still runs.
// - A given-up worker is detached, not joined: it keeps the object alive (shared_from_this) and closes its own
//   kit handles when it leaves the kit. A finished worker is joined and the watcher closes the kit.
// - FinishOutput (collected blocks, the open line) runs on the calling thread under the lock, after the hand-over.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "converter/classlib.h"
#include "converter/encoder.h"
#include "converter/output.h"
#include "platform/filterkit/filterkit.h"

namespace converter {

// Receives result lines (thread-safe). The line may itself end in "\r\n"; the receiver adds CR LF.
class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void Report(const std::string& line) = 0;
};

// The option copies of one conversion.
struct ConverterSettings {
  int ShowSlides = 1;         // "ppdiapo="
  int ShowTocEntries = 0;     // "TOCENTRY="
  int SlideMarkers = 0;       // "nodediapo="
  int Hyperlinks = 0;         // "hyperlien="
  int FrameMode = 0;          // "frame="
  int LineWidth = 0;          // "coupure="
  int DumpMode = 0;           // "code="
  int ShowHidden = 0;         // "hidden="
  int Properties = 0;         // "prop="
  int Formats = 0;            // "formats="
  double TimeoutMinutes = 0;  // 0 = no deadline (the callers put 5 for "timeout=" 0)
  std::int64_t MaxBytes = 0;  // 0 = no byte limit
  Encoder encoder;
};

// The progress watch: given up after limit x WatchFactor polls of period without growth of the direct output.
struct WatchSettings {
  std::chrono::milliseconds period{100};
  int limit = 600;
};

// Number of conversion workers still running (a given-up worker may outlive its conversion).
int LiveWorkers();

class cConverter : public std::enable_shared_from_this<cConverter> {
 public:
  // output and reporter must outlive Convert; a given-up worker never touches them again.
  static std::shared_ptr<cConverter> Create(const ConverterSettings& settings, OutputSink* output, Reporter* reporter);
  ~cConverter();

  // Converts one document into the output. False only when the kit cannot be initialised.
  bool Convert(const std::string& path);

  WatchSettings Watch;
  // Called on the worker when an exception escapes the reading (the program's fault path).
  std::function<void()> FaultHandler;

  // ---- Routing of one chunk (worker thread) ----
  void HandleChunk(const filterkit::ChunkRecord& rec);
  bool BeginTag(const filterkit::ChunkRecord& rec);
  bool EndTag(const filterkit::ChunkRecord& rec);
  bool IsTagAccepted(const filterkit::ChunkRecord& element) const;
  void HandleText(const filterkit::ChunkRecord& rec);
  // Encodes units up to (not reaching) limit bytes; returns the bytes written (at most limit - 1).
  int EncodeRun(const char16_t* units, std::size_t count, char* buf, int limit) const;
  // "<B>", "<I>", "<U>" (or the closing marks, in the same order) for the run's bits; returns the bytes.
  int FormatMarks(std::uint32_t subtype, char* buf, bool closing) const;
  // False for 0 and 31; otherwise writes "***Err:<text>" to the output, reports "err=<text>", true.
  bool CheckKitError(int code);
  // Writes "***Err:<text>" to the output and reports "err=<text>".
  void ReportErrorText(const std::string& text);
  // Ends an open line when a line width is set; then the collected blocks.
  void FinishOutput();

  std::int64_t ByteCount() const { return byteCount_.load(std::memory_order_relaxed); }
  int LineLength() const { return lineLength_; }
  bool GaveUp() const { return gaveUp_; }
  void SetIsPpt(bool v) { isPpt_ = v; }

 private:
  cConverter(const ConverterSettings& settings, OutputSink* output, Reporter* reporter);
  struct OpenList {
    cColptr list;
    cString* open = nullptr;
  };
  void ContentThread();
  void ReadContent();
  void Push(const filterkit::ChunkRecord& rec);
  void Write(const char* p, std::size_t n) { output_->Write(p, n); }
  void WriteLineEnd();
  // An 8-bit literal in the output encoding (each byte widened in UTF-16LE).
  std::string Lit(std::string_view s) const;
  cString* NewEntry(OpenList& l, std::size_t capacity);
  void CloseKit();
  bool Abandoned() const { return abandoned_; }

  ConverterSettings s_;
  OutputSink* output_;
  Reporter* reporter_;
  std::string path_;
  bool isPpt_ = false;
  int watchFactor_ = 1;
  std::vector<filterkit::ChunkRecord> stack_;
  OpenList noteBlocks_, propertyBlocks_, frameBlocks_, frameLineBlocks_;
  int lineLength_ = 0;
  std::int64_t bytes_ = 0;  // worker-side count, published in byteCount_
  std::atomic<std::int64_t> byteCount_{0};
  bool hasDeadline_ = false;
  std::chrono::steady_clock::time_point deadline_;
  filterkit::DocumentHandle doc_ = 0;
  filterkit::ContentHandle content_ = 0;
  filterkit::ChunkRecord chunk_{};
  char16_t chunkData_[1020] = {};
  int chunkNumber_ = 0;
  int lastResult_ = 0;
  std::string scratch_;

  // Handling lock: held by the worker while it handles one chunk; the watcher takes it to give up.
  std::mutex mutex_;
  std::condition_variable doneCv_;
  bool done_ = false;
  bool abandoned_ = false;
  bool gaveUp_ = false;
};

}  // namespace converter
