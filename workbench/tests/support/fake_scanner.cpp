/*
 * Implements a scripted engine object for tests. Every IScanner member goes through Call, which
 * appends "name member [detail]" to the shared log, runs onCall, and fails with kUnexpected plus
 * error info when failures names the member. The object starts with one reference, is made only
 * through Create, and deletes itself when Release reaches zero. Late-bound access through
 * GetIDsOfNames and Invoke understands only a put of StopListPath. ScanText and DetectLanguage
 * fire the scripted progress through the connection point handed out by FindConnectionPoint, and
 * ScanText then runs duringScan so a test can act inside a scan.
 */
#include "workbench/tests/support/fake_scanner.h"

#include "common/text.h"

namespace twinlex::testing {

using comlite::HResult;
using comlite::kOk;

comlite::ComPtr<FakeScanner> FakeScanner::Create(std::shared_ptr<std::vector<std::string>> log, std::string name) {
  // Attach takes over the constructor's initial reference, so the returned pointer holds the only
  // one.
  return comlite::ComPtr<FakeScanner>::Attach(new FakeScanner(std::move(log), std::move(name)));
}

// point_ takes apartment_'s address, which works because apartment_ is declared before point_ and
// so is built first.
FakeScanner::FakeScanner(std::shared_ptr<std::vector<std::string>> log, std::string name)
    : log_(std::move(log)),
      name_(std::move(name)),
      point_(static_cast<cullaro::IScanner*>(this), &apartment_, cullaro::DIID_IScannerEvents) {}

HResult FakeScanner::QueryInterface(const comlite::Guid& iid, void** out) noexcept {
  if (!out) return comlite::kPointer;
  *out = nullptr;
  // IUnknown and IDispatch both map to the IScanner base, giving one identity pointer; any other
  // interface leaves *out null and adds no reference.
  if (iid == comlite::IID_IUnknown || iid == comlite::IID_IDispatch || iid == cullaro::IID_IScanner)
    *out = static_cast<cullaro::IScanner*>(this);
  else if (iid == comlite::IID_IConnectionPointContainer)
    *out = static_cast<comlite::IConnectionPointContainer*>(this);
  else
    return comlite::kNoInterface;
  // A successful query adds a reference the caller must release.
  AddRef();
  return kOk;
}

std::uint32_t FakeScanner::Release() noexcept {
  // n is read before the delete, so the return does not touch the freed object; deleting itself is
  // why the destructor is private.
  const std::uint32_t n = --refs_;
  if (n == 0) delete this;
  return n;
}

HResult FakeScanner::GetTypeInfo(const comlite::TypeInfo** out) noexcept {
  if (out) *out = nullptr;
  return comlite::kNotImplemented;
}

HResult FakeScanner::GetIDsOfNames(std::span<const std::u16string> names, std::span<comlite::DispId> ids) noexcept {
  // Only the first name is logged and looked up, matched ignoring case, so "stoplistpath" also
  // resolves; any other name gets kDispIdUnknown and kUnknownName.
  if (names.empty() || ids.empty()) return comlite::kInvalidArg;
  log_->push_back(name_ + " GetIDsOfNames " + common::Utf16ToUtf8(names[0]));
  if (common::CompareNoCase(names[0], u"StopListPath") != 0) {
    ids[0] = comlite::kDispIdUnknown;
    return comlite::kUnknownName;
  }
  ids[0] = cullaro::kDispIdStopListPath;
  return kOk;
}

HResult FakeScanner::Invoke(comlite::DispId dispid, comlite::InvokeKind kind, std::span<const comlite::Variant> args,
                            comlite::Variant*, comlite::ExcepInfo* excep, std::uint32_t*) noexcept {
  // Any other dispid, call kind, argument count or argument type returns kMemberNotFound before
  // anything is logged.
  if (dispid != cullaro::kDispIdStopListPath || kind != comlite::InvokeKind::PropertyPut || args.size() != 1 ||
      comlite::TypeOf(args[0]) != comlite::VarType::String)
    return comlite::kMemberNotFound;
  const std::u16string& path = std::get<std::u16string>(args[0]);
  log_->push_back(name_ + " Invoke put StopListPath " + common::Utf16ToUtf8(path));
  // A scripted StopListPath failure reaches the caller as kException, with its text in excep when
  // one is given, and leaves the stored path unchanged; this route does not call SetError.
  auto failure = failures.find("StopListPath");
  if (failure != failures.end()) {
    if (excep)
      *excep = comlite::ExcepInfo{comlite::kUnexpected, u"Cullaro.Scanner", common::Utf8ToUtf16(failure->second)};
    return comlite::kException;
  }
  stopListPath = path;
  return kOk;
}

HResult FakeScanner::FindConnectionPoint(const comlite::Guid& iid, comlite::IConnectionPoint** out) noexcept {
  if (!out) return comlite::kPointer;
  *out = nullptr;
  // Only the events interface has a point; the added reference belongs to the caller.
  if (!(iid == cullaro::DIID_IScannerEvents)) return comlite::kNoConnection;
  point_.AddRef();
  *out = &point_;
  return kOk;
}

HResult FakeScanner::Call(const std::string& member, const std::string& detail) {
  // The detail is appended with one space only when present ("src ScanText 12", "src Clear"), and
  // the call is logged and onCall run even when it then fails.
  log_->push_back(name_ + " " + member + (detail.empty() ? "" : " " + detail));
  if (onCall) onCall(member);
  auto failure = failures.find(member);
  if (failure == failures.end()) return kOk;
  // The error text is published through SetError before returning, so a caller reading the error
  // information sees failure->second.
  comlite::SetError(cullaro::IID_IScanner, cullaro::kScannerProgId, common::Utf8ToUtf16(failure->second));
  return comlite::kUnexpected;
}

void FakeScanner::FireProgress() {
  // Each (meter, max) pair is fired in order as two int32 arguments to the progress event; with
  // none scripted nothing fires.
  for (auto [meter, max] : progress) {
    const comlite::Variant args[2] = {std::int32_t{meter}, std::int32_t{max}};
    point_.Fire(cullaro::kDispIdProgressEvent, args);
  }
}

// These getters only log and may fail; they leave their outputs untouched.
HResult FakeScanner::get_ScanMinSize(std::int32_t*) noexcept { return Call("get_ScanMinSize"); }
HResult FakeScanner::put_ScanMinSize(std::int32_t value) noexcept {
  return Call("put_ScanMinSize", std::to_string(value));
}
HResult FakeScanner::get_ScanMaxSize(std::int32_t*) noexcept { return Call("get_ScanMaxSize"); }
HResult FakeScanner::put_ScanMaxSize(std::int32_t value) noexcept {
  return Call("put_ScanMaxSize", std::to_string(value));
}
HResult FakeScanner::get_WordCount(std::int32_t*) noexcept { return Call("get_WordCount"); }
HResult FakeScanner::get_Words(std::int32_t, std::u16string*) noexcept { return Call("get_Words"); }
HResult FakeScanner::get_SegmentCount(std::int32_t*) noexcept { return Call("get_SegmentCount"); }
HResult FakeScanner::get_Segments(std::int32_t, std::u16string*) noexcept { return Call("get_Segments"); }
HResult FakeScanner::get_SentenceCount(std::int32_t*) noexcept { return Call("get_SentenceCount"); }
HResult FakeScanner::get_Sentences(std::int32_t, bool, std::u16string*) noexcept { return Call("get_Sentences"); }
HResult FakeScanner::get_ASWCount(std::int32_t*) noexcept { return Call("get_ASWCount"); }
HResult FakeScanner::get_ASW(std::int32_t, std::u16string*) noexcept { return Call("get_ASW"); }
HResult FakeScanner::get_ASWFrequency(std::int32_t, std::int32_t*) noexcept { return Call("get_ASWFrequency"); }
HResult FakeScanner::get_AMWCount(std::int32_t*) noexcept { return Call("get_AMWCount"); }
HResult FakeScanner::get_AMW(std::int32_t, std::u16string*) noexcept { return Call("get_AMW"); }
HResult FakeScanner::get_AMWFrequency(std::int32_t, std::int32_t*) noexcept { return Call("get_AMWFrequency"); }
HResult FakeScanner::get_PNGCount(std::int32_t*) noexcept { return Call("get_PNGCount"); }
HResult FakeScanner::get_PNG(std::int32_t, std::u16string*) noexcept { return Call("get_PNG"); }
HResult FakeScanner::get_PNGFrequency(std::int32_t, std::int32_t*) noexcept { return Call("get_PNGFrequency"); }
HResult FakeScanner::LoadStopList(std::int32_t lang) noexcept { return Call("LoadStopList", std::to_string(lang)); }
HResult FakeScanner::ScanText(const std::u16string& text) noexcept {
  // The detail is the text's length; on failure nothing is stored, no progress fires and
  // duringScan does not run.
  const HResult hr = Call("ScanText", std::to_string(text.size()));
  if (comlite::Failed(hr)) return hr;
  scannedText = text;
  FireProgress();
  if (duringScan) duringScan();
  return kOk;
}
HResult FakeScanner::get_ScanFlags(std::int32_t*) noexcept { return Call("get_ScanFlags"); }
HResult FakeScanner::put_ScanFlags(std::int32_t value) noexcept { return Call("put_ScanFlags", std::to_string(value)); }
HResult FakeScanner::get_StopListPath(std::u16string* value) noexcept {
  // The path is handed out before Call, so a scripted failure still fills it.
  if (value) *value = stopListPath;
  return Call("get_StopListPath");
}
HResult FakeScanner::put_StopListPath(const std::u16string& value) noexcept {
  // Unlike the Invoke route, the path is stored before Call and so changes even when the put is
  // scripted to fail.
  stopListPath = value;
  return Call("put_StopListPath", common::Utf16ToUtf8(value));
}
HResult FakeScanner::ExportDefaultStopList(const std::u16string&) noexcept { return Call("ExportDefaultStopList"); }
HResult FakeScanner::get_ASWSlop(std::int32_t, std::int32_t*) noexcept { return Call("get_ASWSlop"); }
HResult FakeScanner::get_ASWPosition(std::int32_t, std::int32_t, std::int32_t*) noexcept {
  return Call("get_ASWPosition");
}
HResult FakeScanner::get_PNGPosition(std::int32_t, std::int32_t, std::int32_t*) noexcept {
  return Call("get_PNGPosition");
}
HResult FakeScanner::get_SentencePosition(std::int32_t, std::int32_t*) noexcept { return Call("get_SentencePosition"); }
HResult FakeScanner::DetectLanguage(const std::u16string& text, std::int32_t* langId) noexcept {
  const HResult hr = Call("DetectLanguage", std::to_string(text.size()));
  if (comlite::Failed(hr)) return hr;
  FireProgress();
  // On success the progress events fire before langId receives detected.
  if (langId) *langId = detected;
  return kOk;
}
HResult FakeScanner::FormatContext(const std::u16string&, const std::u16string&, std::u16string*) noexcept {
  return Call("FormatContext");
}
HResult FakeScanner::get_PNGForms(std::int32_t, std::u16string*) noexcept { return Call("get_PNGForms"); }
HResult FakeScanner::get_PNGFormsCount(std::int32_t, std::int32_t*) noexcept { return Call("get_PNGFormsCount"); }
HResult FakeScanner::Clear() noexcept { return Call("Clear"); }
HResult FakeScanner::get_GetDBName(std::u16string* value) noexcept {
  // dbName is handed out before Call, so a scripted failure still fills it.
  if (value) *value = dbName;
  return Call("get_GetDBName");
}

}  // namespace twinlex::testing
