/*
 * Implements the scanner object behind the dispatch interface. Each interface method wraps its
 * body in Member with a busy policy, and a ComError thrown inside becomes the method's failure.
 * Calls by name resolve through the interface description and go through the ScannerMembers table
 * to those methods, and event calls pass through EventBridge to the connection point. ScanText
 * lowers the text and stores it, then RunScan hands it with the settings to ScanDocument and keeps
 * the words, database and database name that come back. Reading the PNG members needs that open
 * database. ReleaseDatabase and ReleaseDbLock end the database's life and the file-descriptor lock
 * that MakeDBName takes on its file, while one mutex guards the process-wide host folder.
 */
#include "engine/server/tscanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <mutex>

#include "common/folders.h"
#include "common/text.h"
#include "engine/server/typelib.h"
#include "engine/stemmer.h"

namespace cullaro {

using comlite::ComError;
using comlite::kUnexpected;
using comlite::Variant;

namespace {

// Guards g_hostFolder, which SetHostFolder changes and HostFolder reads.
std::mutex g_hostMutex;
std::string g_hostFolder;  // UTF-8; empty: the program folder

// Builds the text clients see, such as "List index out of bounds (0)", with kUnexpected as its
// code.
[[noreturn]] void IndexError(std::int32_t index) {
  throw ComError(kUnexpected, "List index out of bounds (" + std::to_string(index) + ")");
}

template <class T>
T& Out(T* p) {
  // A null out-pointer fails the member with kPointer before any other check.
  if (!p) throw ComError(comlite::kPointer, "Invalid pointer");
  return *p;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
bool CompareASW(const TASWEntry& a, const TASWEntry& b) {
  // Higher counts first; equal counts fall back to text order, so {"b",3}, {"a",3}, {"c",5} sort
  // as c, a, b.
  if (a.second.count != b.second.count) return a.second.count > b.second.count;
  return a.first < b.first;
}

std::u16string HostFolder() {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  // A set folder gets a trailing delimiter so that file names such as "StopList.txt" can be
  // appended directly.
  std::string folder = g_hostFolder.empty() ? common::ProgramFolder() : common::IncludeTrailingDelimiter(g_hostFolder);
  return common::Utf8ToUtf16(folder);
}

void SetHostFolder(const std::string& folderUtf8) {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  g_hostFolder = folderUtf8;
}

// Finds the first free name FAMW0.DB, FAMW1.DB, ... in the private temp folder and returns it.
// When lock is non-null, the open descriptor stays open and is handed over as a run lock on that
// file.
std::u16string MakeDBName(int* lock) {
  const std::string folder = common::PrivateTempFolder();
  for (unsigned long n = 0;; ++n) {
    std::string name = folder + "FAMW" + std::to_string(n) + ".DB";
    // Creating the file exclusively takes the name in one step, so that scans running at the same time (in this
    // process or another) never get the same file. An entry of any kind, a dangling link included, holds it.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // Without a lock pointer the name is reserved by the file alone and the descriptor is
      // closed.
      if (lock == nullptr) {
        ::close(fd);
      } else if (!common::HoldRunLock(fd)) {
        ::close(fd);  // a workbench's start removed it as a dead run's file: take the next name
        // The next name is tried after a lock that cannot be held.
        continue;
      } else {
        *lock = fd;
      }
      // On success with a lock, *lock now owns the descriptor, and ReleaseDbLock closes it.
      return common::Utf8ToUtf16(name);
    }
    // Any other failure (no such folder, no right to write there): the database cannot be created under this
    // name, and creating it says so.
    if (errno != EEXIST) return common::Utf8ToUtf16(name);
  }
}

// ---------------------------------------------------------------------------------------------------------------
void TScanner::EventBridge::PhaseEvent(const std::u16string& description) {
  // One string argument, matching the PhaseEvent member of the event interface.
  const Variant args[1] = {description};
  point_->Fire(kDispIdPhaseEvent, args);
}

void TScanner::EventBridge::ProgressEvent(std::int32_t meter, std::int32_t max) {
  // Meter first, then max, as ProgressEvent declares them.
  const Variant args[2] = {meter, max};
  point_->Fire(kDispIdProgressEvent, args);
}

// The stop list starts at StopList.txt in the host folder. The connection point's callback routes
// scan events to the bridge only while a sink is connected, and to nothing once it is gone.
TScanner::TScanner(comlite::ServerModule* module)
    : ObjectRoot(module),
      point_(static_cast<IScanner*>(this), &apartment_, DIID_IScannerEvents,
             [this](comlite::IDispatch* sink) { events_.SetSink(sink ? &bridge_ : nullptr); }),
      bridge_(&point_),
      stopList_(HostFolder() + u"StopList.txt") {}

TScanner::~TScanner() {
  // Event sinks are let go before the database is released.
  point_.Disconnect();
  // Result files stay on disk; the connection is closed without a further commit.
  ReleaseDatabase(false);
}

// Closes the result database, committing first only when asked. A database whose name no client
// has read is deleted from disk, and the file's lock is always released.
void TScanner::ReleaseDatabase(bool commit) {
  if (database_) {
    if (commit) database_->CommitWork();
    database_.reset();
  }
  // unnamedGuessDb_ is cleared by get_GetDBName, so a client that has read the name keeps the
  // file.
  if (unnamedGuessDb_ && !dbName_.empty()) ::unlink(common::Utf16ToUtf8(dbName_).c_str());
  unnamedGuessDb_ = false;
  ReleaseDbLock();
}

void TScanner::ReleaseDbLock() {
  // -1 marks no held lock, so calling this twice closes the descriptor only once.
  if (dbLock_ >= 0) ::close(dbLock_);
  dbLock_ = -1;
}

// ---------------------------------------------------------------------------------------------------------------
HResult TScanner::QueryInterface(const comlite::Guid& iid, void** out) noexcept {
  // A null out-pointer is reported before the thread check; *out is cleared next so every later
  // failure leaves it null.
  if (!out) return comlite::kPointer;
  *out = nullptr;
  if (!apartment_.IsOwnerThread()) return comlite::kWrongThread;
  if (iid == comlite::IID_IUnknown || iid == comlite::IID_IDispatch || iid == IID_IScanner)
    *out = static_cast<IScanner*>(this);
  else if (iid == comlite::IID_IConnectionPointContainer)
    *out = static_cast<comlite::IConnectionPointContainer*>(this);
  else if (iid == comlite::IID_ISupportErrorInfo)
    *out = static_cast<comlite::ISupportErrorInfo*>(this);
  else
    return comlite::kNoInterface;
  // Only a successful lookup adds a reference, which the caller releases.
  AddRef();
  return comlite::kOk;
}

HResult TScanner::GetTypeInfo(const comlite::TypeInfo** out) noexcept {
  // A function-local static, built once on first use and shared by every object; no thread check
  // is made here.
  static const comlite::TypeInfo info{&CullaroTypeLibrary(), &IScannerDesc()};
  if (!out) return comlite::kPointer;
  *out = &info;
  return comlite::kOk;
}

HResult TScanner::GetIDsOfNames(std::span<const std::u16string> names, std::span<comlite::DispId> ids) noexcept {
  if (!apartment_.IsOwnerThread()) return comlite::kWrongThread;
  // Names resolve against the interface description, case-insensitively as the tests show.
  return comlite::DispatchGetIDsOfNames(IScannerDesc(), names, ids);
}

HResult TScanner::Invoke(comlite::DispId dispid, comlite::InvokeKind kind, std::span<const Variant> args,
                         Variant* result, comlite::ExcepInfo* excep, std::uint32_t* argErr) noexcept {
  if (!apartment_.IsOwnerThread()) return comlite::kWrongThread;
  // The member table unpacks the arguments and calls the matching method; a thrown ComError
  // becomes kException with its text in excep.
  return ScannerMembers().Invoke(*this, IScannerDesc(), dispid, kind, args, result, excep, argErr);
}

// ---------------------------------------------------------------------------------------------------------------
// Plain field getters (also answered while a scan runs) and the property put rules.
HResult TScanner::get_ScanMinSize(std::int32_t* value) noexcept {
  return Member(Busy::Allowed, [&] { Out(value) = scanMinSize_; });
}

HResult TScanner::put_ScanMinSize(std::int32_t value) noexcept {
  return Member(Busy::Refused, [&] {
    // A value is stored when it is positive or not above ScanMaxSize; otherwise the put succeeds
    // and the old value stays. Putting 5 with the default maximum of 7 stores 5.
    if (value > 0 || value <= scanMaxSize_) scanMinSize_ = value;
  });
}

HResult TScanner::get_ScanMaxSize(std::int32_t* value) noexcept {
  return Member(Busy::Allowed, [&] { Out(value) = scanMaxSize_; });
}

HResult TScanner::put_ScanMaxSize(std::int32_t value) noexcept {
  return Member(Busy::Refused, [&] {
    // A maximum below the current minimum is ignored without failing.
    if (value >= scanMinSize_) scanMaxSize_ = value;
  });
}

HResult TScanner::get_ScanFlags(std::int32_t* value) noexcept {
  return Member(Busy::Allowed, [&] { Out(value) = scanFlags_; });
}

HResult TScanner::put_ScanFlags(std::int32_t value) noexcept {
  // The flags are stored and reported; the scan does not read them.
  return Member(Busy::Refused, [&] {
    // Any value with at least one list bit is stored as given; 0 stands for all lists; any other
    // value leaves the flags unchanged.
    if ((value & BUILD_ALL_LISTS) != 0)
      scanFlags_ = value;
    else if (value == 0)
      scanFlags_ = BUILD_ALL_LISTS;
  });
}

HResult TScanner::get_StopListPath(std::u16string* value) noexcept {
  return Member(Busy::Allowed, [&] { Out(value) = stopList_.GetPath(); });
}

HResult TScanner::put_StopListPath(const std::u16string& value) noexcept {
  return Member(Busy::Refused, [&] { stopList_.SetPath(value); });
}

HResult TScanner::get_GetDBName(std::u16string* value) noexcept {
  return Member(Busy::Allowed, [&] {
    // Reading the name hands the database file to the client, so ReleaseDatabase stops deleting
    // it.
    Out(value) = dbName_;
    unnamedGuessDb_ = false;
  });
}

// ---------------------------------------------------------------------------------------------------------------
// Lists of the last scan.
std::u16string TScanner::WordText(std::size_t k) const {
  // start and end are 1-based and inclusive into text_: start 5, end 9 gives substr(4, 5).
  const TScannerWord& w = words_[k];
  // A word with positions outside the stored text gives an empty string rather than failing.
  if (w.start < 1 || w.end < w.start || std::size_t(w.end) > text_.size()) return {};
  return text_.substr(std::size_t(w.start - 1), std::size_t(w.end - w.start + 1));
}

HResult TScanner::get_WordCount(std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] { Out(value) = std::int32_t(words_.size()); });
}

HResult TScanner::get_Words(std::int32_t index, std::u16string* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    // Checked before reading, so a bad index fails and leaves the output unset.
    if (index < 0 || std::size_t(index) >= words_.size()) IndexError(index);
    out = WordText(std::size_t(index));
  });
}

HResult TScanner::get_SegmentCount(std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] { Out(value) = 0; });
}

HResult TScanner::get_Segments(std::int32_t index, std::u16string* value) noexcept {
  return Member(Busy::Refused, [&] {
    // The pointer is checked first, so a null pointer reports kPointer rather than an index error.
    Out(value);
    IndexError(index);  // no segment list is ever built
  });
}

HResult TScanner::get_SentenceCount(std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] { Out(value) = 0; });
}

HResult TScanner::get_Sentences(std::int32_t index, bool, std::u16string* value) noexcept {
  return Member(Busy::Refused, [&] {
    Out(value);
    IndexError(index);  // no sentence list is ever built
  });
}

HResult TScanner::get_SentencePosition(std::int32_t sentIndex, std::int32_t* position) noexcept {
  return Member(Busy::Refused, [&] {
    Out(position);
    IndexError(sentIndex);
  });
}

HResult TScanner::get_ASWCount(std::int32_t* value) noexcept {
  // No ASW list counts as zero entries.
  return Member(Busy::Refused, [&] { Out(value) = asw_ ? std::int32_t(asw_->size()) : 0; });
}

HResult TScanner::get_ASW(std::int32_t index, std::u16string* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    // Without a list the index is not checked at all: any index gives an empty string.
    if (!asw_) {
      out.clear();
      return;
    }
    if (index < 0 || std::size_t(index) >= asw_->size()) IndexError(index);
    out = (*asw_)[std::size_t(index)].first;
  });
}

HResult TScanner::get_ASWFrequency(std::int32_t index, std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    if (!asw_) {
      // Without a list any index answers -1.
      out = -1;
      return;
    }
    if (index < 0 || std::size_t(index) >= asw_->size()) IndexError(index);
    out = (*asw_)[std::size_t(index)].second.count;
  });
}

HResult TScanner::get_ASWSlop(std::int32_t index, std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    if (!asw_) {
      out = -1;
      return;
    }
    if (index < 0 || std::size_t(index) >= asw_->size()) IndexError(index);
    const TFrequencyInfo& info = (*asw_)[std::size_t(index)].second;
    // The distance between the first two occurrences; a single occurrence gives 0. Positions 3 and
    // 10 give 7.
    out = info.positions.size() >= 2 ? info.positions[1] - info.positions[0] : 0;
  });
}

HResult TScanner::get_ASWPosition(std::int32_t aswIndex, std::int32_t aswOcc, std::int32_t* aswPos) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(aswPos);
    // -1 is the answer for every case that returns early below.
    out = -1;
    if (!asw_) return;
    // Only a negative index is an error; an index or occurrence past the end answers -1.
    if (aswIndex < 0) IndexError(aswIndex);
    if (std::size_t(aswIndex) >= asw_->size()) return;
    const TFrequencyInfo& info = (*asw_)[std::size_t(aswIndex)].second;
    if (aswOcc < 0 || std::size_t(aswOcc) >= info.positions.size()) return;
    out = info.positions[std::size_t(aswOcc)];
  });
}

HResult TScanner::get_AMWCount(std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] { Out(value) = 0; });
}

HResult TScanner::get_AMW(std::int32_t, std::u16string* value) noexcept {
  return Member(Busy::Refused, [&] { Out(value).clear(); });
}

HResult TScanner::get_AMWFrequency(std::int32_t, std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] { Out(value) = -1; });
}

// ---------------------------------------------------------------------------------------------------------------
// Candidate terms, answered from the result database.
TSQLTerm& TScanner::Database() {
  // Every PNG member except PNGFormsCount goes through here, so each fails with this text before a
  // scan creates the database or after it is closed.
  if (!database_ || !database_->IsOpen()) throw ComError(kUnexpected, "No result database.");
  return *database_;
}

HResult TScanner::get_PNGCount(std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    out = Database().TermCount();
  });
}

HResult TScanner::get_PNG(std::int32_t index, std::u16string* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    out = Database().GetTerm(index);
  });
}

HResult TScanner::get_PNGFrequency(std::int32_t index, std::int32_t* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    out = Database().GetFrequency(index);
  });
}

HResult TScanner::get_PNGPosition(std::int32_t pngIndex, std::int32_t pngOcc, std::int32_t* pngPos) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(pngPos);
    out = Database().GetPosition(pngIndex, pngOcc);
  });
}

HResult TScanner::get_PNGForms(std::int32_t pngIndex, std::u16string* value) noexcept {
  return Member(Busy::Refused, [&] {
    auto& out = Out(value);
    out = Database().GetForms(pngIndex);
  });
}

HResult TScanner::get_PNGFormsCount(std::int32_t, std::int32_t* value) noexcept {
  // Answers 0 without touching the database, so it succeeds on a new object.
  return Member(Busy::Refused, [&] { Out(value) = 0; });
}

// ---------------------------------------------------------------------------------------------------------------
// Stop list, scan, context, clear.
HResult TScanner::LoadStopList(std::int32_t lang) noexcept {
  return Member(Busy::Refused, [&] {
    // Stored before loading, so the language stays set even when the load fails.
    language_ = lang;
    stopList_.Load(lang);
  });
}

HResult TScanner::ExportDefaultStopList(const std::u16string& path) noexcept {
  return Member(Busy::Refused, [&] { TStopList::ExportDefault(path); });
}

void TScanner::FreeLists() {
  // The ASW list is dropped too, and count getters then report zero.
  words_.clear();
  asw_.reset();
  text_.clear();
}

void TScanner::RunScan() {
  TScanContext ctx;
  ctx.text = text_;
  ctx.scanMinSize = scanMinSize_;
  ctx.scanMaxSize = scanMaxSize_;
  ctx.stopList = &stopList_;
  ctx.language = language_;
  // Rule files are looked up in the same folder as the stop list.
  ctx.ruleFolder = ExtractFileFolder(stopList_.GetPath());
  // A database file the scan creates is locked through dbLock_ until it is released.
  ctx.makeDBName = [this] { return MakeDBName(&dbLock_); };
  events_.Attach(ctx);

  // The previous result database is closed (its file stays on disk, no longer this object's).
  ReleaseDatabase(false);
  TScanResult result;
  try {
    ScanDocument(ctx, result);
  } catch (...) {
    // Keep what the failed scan made: its name and, when it was created, its (empty) database.
    words_ = std::move(result.words);
    database_ = std::move(result.database);
    // A failed scan that got no name keeps the old dbName_.
    if (!result.dbName.empty()) dbName_ = result.dbName;
    throw;
  }
  words_ = std::move(result.words);
  database_ = std::move(result.database);
  // After success the name is replaced, even by an empty one.
  dbName_ = result.dbName;
}

HResult TScanner::ScanText(const std::u16string& text) noexcept {
  return Member(Busy::Refused, [&] {
    // The reference holds the object alive until the scan returns.
    comlite::ComPtr<IScanner> hold(this);  // a client may let go of the object inside an event handler
    BusyScope busy(busy_);
    // Freed first, so a scan that fails leaves no lists from the previous text.
    FreeLists();
    text_ = common::ToLowerSimple(text);
    // The stored text, on which word positions are counted, is the lowered text plus one trailing
    // space.
    text_ += u' ';
    RunScan();
  });
}

// Finds png in context ignoring case and returns that stretch of the original context, trimmed.
// "The Solar Panel, installed" with "solar panel" matches at 4 for 11 characters and gives "Solar
// Panel".
HResult TScanner::FormatContext(const std::u16string& context, const std::u16string& png,
                                std::u16string* out) noexcept {
  return Member(Busy::Refused, [&] {
    auto& result = Out(out);
    result.clear();
    // An empty png or no match gives an empty result, not a failure.
    if (png.empty()) return;
    const std::size_t p = common::ToLowerSimple(context).find(common::ToLowerSimple(png));
    if (p == std::u16string::npos) return;
    result = common::Trim(std::u16string_view(context).substr(p, png.size()));
  });
}

HResult TScanner::Clear() noexcept {
  return Member(Busy::Refused, [&] {
    FreeLists();
    // Unlike the destructor and a new scan, Clear commits the database before closing it.
    ReleaseDatabase(true);
  });
}

// ---------------------------------------------------------------------------------------------------------------
HResult TScanner::FindConnectionPoint(const comlite::Guid& iid, comlite::IConnectionPoint** out) noexcept {
  if (!out) return comlite::kPointer;
  *out = nullptr;
  if (!apartment_.IsOwnerThread()) return comlite::kWrongThread;
  if (!(iid == DIID_IScannerEvents)) return comlite::kNoConnection;
  // The caller receives its own reference to the connection point.
  point_.AddRef();
  *out = &point_;
  return comlite::kOk;
}

HResult TScanner::InterfaceSupportsErrorInfo(const comlite::Guid& iid) noexcept {
  // Only IScanner reports rich error information; any other IID gets kFalse.
  return iid == IID_IScanner ? comlite::kOk : comlite::kFalse;
}

}  // namespace cullaro
