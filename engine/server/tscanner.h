#pragma once
// TScanner: the engine's automation object (coclass Scanner). Clients see it only through IScanner
// (engine/server/iscanner.h); this header is for the server library itself.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scan.h"
#include "engine/server/iscanner.h"
#include "engine/sql_term.h"
#include "engine/stop_list.h"
#include "platform/comlite/server.h"

namespace cullaro {

// The data of one single word: its occurrences and their start positions in text order.
struct TFrequencyInfo {
  std::int32_t count = 0;
  std::vector<std::int32_t> positions;
};
using TASWEntry = std::pair<std::u16string, TFrequencyInfo>;

// Higher count first; equal counts by word, ascending by UTF-16 code units.
bool CompareASW(const TASWEntry& a, const TASWEntry& b);

// The folder of the engine's data files (with a trailing '/'): the one set by CullaroSetHostFolder, else the
// folder of the running program.
std::u16string HostFolder();
void SetHostFolder(const std::string& folderUtf8);

// The first free "<private temporary folder>FAMW<n>.DB", n = 0, 1, 2, ..., taken by creating it empty and
// exclusively: no two scans, in any processes, get the same name. A name held by any directory entry, a dangling
// link included, is not free. With lock, the new file's run lock (common::HoldRunLock) is taken and its
// descriptor put there: the holder keeps it while the database is its own, so that a start of the workbench
// does not take the file for a dead run's.
std::u16string MakeDBName(int* lock = nullptr);

// Sets a flag for the lifetime of a scope.
class BusyScope {
 public:
  explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyScope() { flag_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& flag_;
};

class TScanner final : public comlite::ObjectRoot,
                       public IScanner,
                       public comlite::IConnectionPointContainer,
                       public comlite::ISupportErrorInfo {
 public:
  explicit TScanner(comlite::ServerModule* module);

  // IUnknown
  HResult QueryInterface(const comlite::Guid& iid, void** out) noexcept override;
  std::uint32_t AddRef() noexcept override { return AddRefImpl(); }
  std::uint32_t Release() noexcept override { return ReleaseImpl(); }

  // IDispatch
  HResult GetTypeInfo(const comlite::TypeInfo** out) noexcept override;
  HResult GetIDsOfNames(std::span<const std::u16string> names, std::span<comlite::DispId> ids) noexcept override;
  HResult Invoke(comlite::DispId dispid, comlite::InvokeKind kind, std::span<const comlite::Variant> args,
                 comlite::Variant* result, comlite::ExcepInfo* excep, std::uint32_t* argErr) noexcept override;

  // IScanner
  HResult get_ScanMinSize(std::int32_t* value) noexcept override;
  HResult put_ScanMinSize(std::int32_t value) noexcept override;
  HResult get_ScanMaxSize(std::int32_t* value) noexcept override;
  HResult put_ScanMaxSize(std::int32_t value) noexcept override;
  HResult get_WordCount(std::int32_t* value) noexcept override;
  HResult get_Words(std::int32_t index, std::u16string* value) noexcept override;
  HResult get_SegmentCount(std::int32_t* value) noexcept override;
  HResult get_Segments(std::int32_t index, std::u16string* value) noexcept override;
  HResult get_SentenceCount(std::int32_t* value) noexcept override;
  HResult get_Sentences(std::int32_t index, bool cut, std::u16string* value) noexcept override;
  HResult get_ASWCount(std::int32_t* value) noexcept override;
  HResult get_ASW(std::int32_t index, std::u16string* value) noexcept override;
  HResult get_ASWFrequency(std::int32_t index, std::int32_t* value) noexcept override;
  HResult get_AMWCount(std::int32_t* value) noexcept override;
  HResult get_AMW(std::int32_t index, std::u16string* value) noexcept override;
  HResult get_AMWFrequency(std::int32_t index, std::int32_t* value) noexcept override;
  HResult get_PNGCount(std::int32_t* value) noexcept override;
  HResult get_PNG(std::int32_t index, std::u16string* value) noexcept override;
  HResult get_PNGFrequency(std::int32_t index, std::int32_t* value) noexcept override;
  HResult LoadStopList(std::int32_t lang) noexcept override;
  HResult ScanText(const std::u16string& text) noexcept override;
  HResult get_ScanFlags(std::int32_t* value) noexcept override;
  HResult put_ScanFlags(std::int32_t value) noexcept override;
  HResult get_StopListPath(std::u16string* value) noexcept override;
  HResult put_StopListPath(const std::u16string& value) noexcept override;
  HResult ExportDefaultStopList(const std::u16string& path) noexcept override;
  HResult get_ASWSlop(std::int32_t index, std::int32_t* value) noexcept override;
  HResult get_ASWPosition(std::int32_t aswIndex, std::int32_t aswOcc, std::int32_t* aswPos) noexcept override;
  HResult get_PNGPosition(std::int32_t pngIndex, std::int32_t pngOcc, std::int32_t* pngPos) noexcept override;
  HResult get_SentencePosition(std::int32_t sentIndex, std::int32_t* position) noexcept override;
  HResult DetectLanguage(const std::u16string& text, std::int32_t* langId) noexcept override;
  HResult FormatContext(const std::u16string& context, const std::u16string& png,
                        std::u16string* out) noexcept override;
  HResult get_PNGForms(std::int32_t pngIndex, std::u16string* value) noexcept override;
  HResult get_PNGFormsCount(std::int32_t index, std::int32_t* value) noexcept override;
  HResult Clear() noexcept override;
  HResult get_GetDBName(std::u16string* value) noexcept override;

  // IConnectionPointContainer
  HResult FindConnectionPoint(const comlite::Guid& iid, comlite::IConnectionPoint** out) noexcept override;
  // ISupportErrorInfo
  HResult InterfaceSupportsErrorInfo(const comlite::Guid& iid) noexcept override;

 private:
  ~TScanner() override;

  // Which members still answer while a scan runs.
  enum class Busy { Refused, Allowed };
  // The frame of every member: thread check, busy check, then f under comlite's guard (errors become results with
  // error information {IID_IScanner, "Cullaro.Scanner", message}).
  template <class F>
  HResult Member(Busy busy, F&& f) noexcept {
    if (!apartment_.IsOwnerThread()) return comlite::kWrongThread;
    if (busy_ && busy == Busy::Refused) {
      comlite::SetError(IID_IScanner, kErrorSource, u"Scanner is busy.");
      return comlite::kUnexpected;
    }
    return comlite::Guard(IID_IScanner, kErrorSource, std::forward<F>(f));
  }
  static constexpr std::u16string_view kErrorSource = u"Cullaro.Scanner";

  void FreeLists();
  void RunScan();   // ScanDocument over text_
  void BuildASW();  // the single-word list from the word list
  std::u16string WordText(std::size_t k) const;
  TSQLTerm& Database();  // fails with "No result database." when none is open

  // Sends the core's events to the connected sink.
  class EventBridge final : public TScanEvents::ISink {
   public:
    explicit EventBridge(comlite::SingleSinkConnectionPoint* point) : point_(point) {}
    void PhaseEvent(const std::u16string& description) override;
    void ProgressEvent(std::int32_t meter, std::int32_t max) override;

   private:
    comlite::SingleSinkConnectionPoint* point_;
  };

  comlite::Apartment apartment_;
  comlite::SingleSinkConnectionPoint point_;
  EventBridge bridge_;
  TScanEvents events_;
  bool busy_ = false;

  std::int32_t scanMinSize_ = 2;
  std::int32_t scanMaxSize_ = 7;
  std::int32_t scanFlags_ = BUILD_ALL_LISTS;
  std::u16string text_;
  std::int32_t language_ = 0;
  std::vector<TScannerWord> words_;
  std::optional<std::vector<TASWEntry>> asw_;  // none until a language guess builds it
  TStopList stopList_;
  std::unique_ptr<TSQLTerm> database_;
  std::u16string dbName_;
  int dbLock_ = -1;  // the run lock of the result database while database_ holds it
  // The result database comes from a language guess and no client asked for its name: nobody can read it, so it
  // is removed when the object lets it go.
  bool unnamedGuessDb_ = false;
  // Lets the result database go (committed first when commit): the connection, the file of an unnamed guess,
  // the run lock.
  void ReleaseDatabase(bool commit);
  void ReleaseDbLock();
};

}  // namespace cullaro
