#pragma once
// A stand-in engine object for tests of the workbench's engine calls: it implements IScanner and the event
// connection point, writes every call it receives into a log shared by several objects ("src put_ScanMinSize 2",
// "trg GetIDsOfNames StopListPath", ...), fires scripted progress events from inside ScanText and
// DetectLanguage, and fails a chosen member with the engine's kind of error.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/server/iscanner.h"
#include "platform/comlite/server.h"

namespace twinlex::testing {

class FakeScanner final : public cullaro::IScanner, public comlite::IConnectionPointContainer {
 public:
  // Creates an object (one reference, held by the returned pointer) that logs into log under name.
  static comlite::ComPtr<FakeScanner> Create(std::shared_ptr<std::vector<std::string>> log, std::string name);

  // Scripted answers.
  std::int32_t detected = 0;                       // DetectLanguage's result
  std::u16string dbName;                           // GetDBName's result
  std::vector<std::pair<int, int>> progress;       // (meter, max) fired during ScanText and DetectLanguage
  std::map<std::string, std::string> failures;     // member name -> error text
  std::function<void()> duringScan;                // run inside ScanText, after the progress events
  std::function<void(const std::string&)> onCall;  // run for every logged call, with the member's name
  std::u16string scannedText;                      // the last text given to ScanText
  std::u16string stopListPath;                     // the last path put (by either way)

  // IUnknown, IDispatch
  comlite::HResult QueryInterface(const comlite::Guid& iid, void** out) noexcept override;
  std::uint32_t AddRef() noexcept override { return ++refs_; }
  std::uint32_t Release() noexcept override;
  comlite::HResult GetTypeInfo(const comlite::TypeInfo** out) noexcept override;
  comlite::HResult GetIDsOfNames(std::span<const std::u16string> names,
                                 std::span<comlite::DispId> ids) noexcept override;
  comlite::HResult Invoke(comlite::DispId dispid, comlite::InvokeKind kind, std::span<const comlite::Variant> args,
                          comlite::Variant* result, comlite::ExcepInfo* excep, std::uint32_t* argErr) noexcept override;
  // IConnectionPointContainer
  comlite::HResult FindConnectionPoint(const comlite::Guid& iid, comlite::IConnectionPoint** out) noexcept override;

  // IScanner
  comlite::HResult get_ScanMinSize(std::int32_t* value) noexcept override;
  comlite::HResult put_ScanMinSize(std::int32_t value) noexcept override;
  comlite::HResult get_ScanMaxSize(std::int32_t* value) noexcept override;
  comlite::HResult put_ScanMaxSize(std::int32_t value) noexcept override;
  comlite::HResult get_WordCount(std::int32_t* value) noexcept override;
  comlite::HResult get_Words(std::int32_t index, std::u16string* value) noexcept override;
  comlite::HResult get_SegmentCount(std::int32_t* value) noexcept override;
  comlite::HResult get_Segments(std::int32_t index, std::u16string* value) noexcept override;
  comlite::HResult get_SentenceCount(std::int32_t* value) noexcept override;
  comlite::HResult get_Sentences(std::int32_t index, bool cut, std::u16string* value) noexcept override;
  comlite::HResult get_ASWCount(std::int32_t* value) noexcept override;
  comlite::HResult get_ASW(std::int32_t index, std::u16string* value) noexcept override;
  comlite::HResult get_ASWFrequency(std::int32_t index, std::int32_t* value) noexcept override;
  comlite::HResult get_AMWCount(std::int32_t* value) noexcept override;
  comlite::HResult get_AMW(std::int32_t index, std::u16string* value) noexcept override;
  comlite::HResult get_AMWFrequency(std::int32_t index, std::int32_t* value) noexcept override;
  comlite::HResult get_PNGCount(std::int32_t* value) noexcept override;
  comlite::HResult get_PNG(std::int32_t index, std::u16string* value) noexcept override;
  comlite::HResult get_PNGFrequency(std::int32_t index, std::int32_t* value) noexcept override;
  comlite::HResult LoadStopList(std::int32_t lang) noexcept override;
  comlite::HResult ScanText(const std::u16string& text) noexcept override;
  comlite::HResult get_ScanFlags(std::int32_t* value) noexcept override;
  comlite::HResult put_ScanFlags(std::int32_t value) noexcept override;
  comlite::HResult get_StopListPath(std::u16string* value) noexcept override;
  comlite::HResult put_StopListPath(const std::u16string& value) noexcept override;
  comlite::HResult ExportDefaultStopList(const std::u16string& path) noexcept override;
  comlite::HResult get_ASWSlop(std::int32_t index, std::int32_t* value) noexcept override;
  comlite::HResult get_ASWPosition(std::int32_t aswIndex, std::int32_t aswOcc, std::int32_t* aswPos) noexcept override;
  comlite::HResult get_PNGPosition(std::int32_t pngIndex, std::int32_t pngOcc, std::int32_t* pngPos) noexcept override;
  comlite::HResult get_SentencePosition(std::int32_t sentIndex, std::int32_t* position) noexcept override;
  comlite::HResult DetectLanguage(const std::u16string& text, std::int32_t* langId) noexcept override;
  comlite::HResult FormatContext(const std::u16string& context, const std::u16string& png,
                                 std::u16string* out) noexcept override;
  comlite::HResult get_PNGForms(std::int32_t pngIndex, std::u16string* value) noexcept override;
  comlite::HResult get_PNGFormsCount(std::int32_t index, std::int32_t* value) noexcept override;
  comlite::HResult Clear() noexcept override;
  comlite::HResult get_GetDBName(std::u16string* value) noexcept override;

 private:
  FakeScanner(std::shared_ptr<std::vector<std::string>> log, std::string name);
  ~FakeScanner() = default;
  // Logs the call; the result of a member scripted to fail (with its error information), else kOk.
  comlite::HResult Call(const std::string& member, const std::string& detail = {});
  void FireProgress();

  std::shared_ptr<std::vector<std::string>> log_;
  std::string name_;
  std::uint32_t refs_ = 1;
  comlite::Apartment apartment_;
  comlite::SingleSinkConnectionPoint point_;
};

}  // namespace twinlex::testing
