#pragma once
// The engine's automation interface, for clients: identifiers, enumerations, IScanner and an event sink base.
//
// The engine lives in libCullaro.so, an in-process server of comlite. A client never links it; it creates objects
// through the class registry (register the library once with `comlite-regsvr libCullaro.so`; the set-up does it):
//
//   #include "engine/server/iscanner.h"
//   #include "platform/comlite/client.h"
//
//   comlite::ComPtr<cullaro::IScanner> scanner = cullaro::CreateScanner();   // throws comlite::ComError
//   // Events: derive from cullaro::ScannerEventsSink and connect it; keep the connection while the object lives.
//   struct Sink : cullaro::ScannerEventsSink {
//     void OnProgress(std::int32_t meter, std::int32_t max) override { ... }
//     void OnPhase(const std::u16string& description) override { ... }
//   };
//   auto sink = comlite::ComPtr<Sink>::Attach(new Sink);
//   comlite::EventConnection events(scanner.Get(), cullaro::DIID_IScannerEvents, sink.Get());
//   // Calls through the interface table; a failure gives its text through comlite::Check:
//   comlite::Check(scanner->put_ScanMinSize(2));
//   comlite::Check(scanner->put_ScanFlags(cullaro::BUILD_PNG_LIST));
//   // A property by name through the dispatch interface:
//   cullaro::PutStopListPathByName(scanner, u"/path/StopList.txt");
//   comlite::Check(scanner->LoadStopList(0));
//   comlite::Check(scanner->ScanText(text));           // events arrive during this call, on this thread
//   std::u16string db;
//   comlite::Check(scanner->get_GetDBName(&db));       // then read the result database file
//   comlite::Check(scanner->Clear());
//   events.Disconnect();                               // before the last release: the point holds the sink
//
// Every member returns kOk or a failure code; after a failure the thread's error information holds
// {IID_IScanner, "Cullaro.Scanner", message} (comlite::GetErrorInfo, or comlite::Check which throws it).
// Objects belong to the thread that created them; calls from other threads give comlite::kWrongThread.
// While ScanText or DetectLanguage runs (for example from an event handler that pumps messages), every member but
// the plain field getters (ScanMinSize, ScanMaxSize, ScanFlags, StopListPath, GetDBName) fails with
// comlite::kUnexpected and "Scanner is busy.".
#include <cstdint>
#include <string>

#include "platform/comlite/activation.h"
#include "platform/comlite/client.h"
#include "platform/comlite/comlite.h"
#include "platform/comlite/dispatch.h"

namespace cullaro {

using comlite::HResult;

inline constexpr comlite::Guid LIBID_Cullaro{
    0x988E1A61, 0x1D4B, 0x11D5, {0xB5, 0xE0, 0x00, 0x90, 0x27, 0x10, 0xD4, 0x57}};
inline constexpr comlite::Guid IID_IScanner{
    0x988E1A62, 0x1D4B, 0x11D5, {0xB5, 0xE0, 0x00, 0x90, 0x27, 0x10, 0xD4, 0x57}};
inline constexpr comlite::Guid DIID_IScannerEvents{
    0x988E1A64, 0x1D4B, 0x11D5, {0xB5, 0xE0, 0x00, 0x90, 0x27, 0x10, 0xD4, 0x57}};
inline constexpr comlite::Guid CLSID_Scanner{
    0x988E1A66, 0x1D4B, 0x11D5, {0xB5, 0xE0, 0x00, 0x90, 0x27, 0x10, 0xD4, 0x57}};
inline constexpr comlite::Guid GUID_ScanFlag{
    0x9949C8A1, 0x1E04, 0x11D5, {0xB5, 0xE4, 0x00, 0x90, 0x27, 0x10, 0xD4, 0x57}};
inline constexpr comlite::Guid GUID_LanguageCode{
    0x6321F0F0, 0x1E07, 0x11D5, {0xB5, 0xE4, 0x00, 0x90, 0x27, 0x10, 0xD4, 0x57}};
inline constexpr char16_t kScannerProgId[] = u"Cullaro.Scanner";

// Event dispids of IScannerEvents.
inline constexpr comlite::DispId kDispIdProgressEvent = 1;  // ProgressEvent(meter, max)
inline constexpr comlite::DispId kDispIdPhaseEvent = 2;     // PhaseEvent(description)
// The one member that clients call by name: StopListPath.
inline constexpr comlite::DispId kDispIdStopListPath = 21;

enum ScanFlag : std::int32_t {
  BUILD_WORD_LIST = 1,
  BUILD_SEGMENT_LIST = 2,
  BUILD_SENTENCE_LIST = 4,
  BUILD_ASW_LIST = 8,
  BUILD_AMW_LIST = 16,
  BUILD_PNG_LIST = 32,
  BUILD_ALL_LISTS = 63,
};

enum LanguageCode : std::int32_t { EN = 0, FR = 1, ES = 2, IT = 3, PT = 4, DE = 5, SW = 6, RU = 7 };

// The dual interface, in slot order. Its dispids, parameter names and help strings are given once, in the engine's
// member table (engine/server/typelib.cpp), and reach clients through GetTypeInfo. Texts are UTF-16; "PNG" is a
// candidate term.
struct IScanner : comlite::IDispatch {
  virtual HResult get_ScanMinSize(std::int32_t* value) noexcept = 0;
  virtual HResult put_ScanMinSize(std::int32_t value) noexcept = 0;
  virtual HResult get_ScanMaxSize(std::int32_t* value) noexcept = 0;
  virtual HResult put_ScanMaxSize(std::int32_t value) noexcept = 0;
  virtual HResult get_WordCount(std::int32_t* value) noexcept = 0;
  virtual HResult get_Words(std::int32_t index, std::u16string* value) noexcept = 0;
  virtual HResult get_SegmentCount(std::int32_t* value) noexcept = 0;
  virtual HResult get_Segments(std::int32_t index, std::u16string* value) noexcept = 0;
  virtual HResult get_SentenceCount(std::int32_t* value) noexcept = 0;
  virtual HResult get_Sentences(std::int32_t index, bool cut, std::u16string* value) noexcept = 0;
  virtual HResult get_ASWCount(std::int32_t* value) noexcept = 0;
  virtual HResult get_ASW(std::int32_t index, std::u16string* value) noexcept = 0;
  virtual HResult get_ASWFrequency(std::int32_t index, std::int32_t* value) noexcept = 0;
  virtual HResult get_AMWCount(std::int32_t* value) noexcept = 0;
  virtual HResult get_AMW(std::int32_t index, std::u16string* value) noexcept = 0;
  virtual HResult get_AMWFrequency(std::int32_t index, std::int32_t* value) noexcept = 0;
  virtual HResult get_PNGCount(std::int32_t* value) noexcept = 0;
  virtual HResult get_PNG(std::int32_t index, std::u16string* value) noexcept = 0;
  virtual HResult get_PNGFrequency(std::int32_t index, std::int32_t* value) noexcept = 0;
  virtual HResult LoadStopList(std::int32_t lang) noexcept = 0;
  virtual HResult ScanText(const std::u16string& text) noexcept = 0;
  virtual HResult get_ScanFlags(std::int32_t* value) noexcept = 0;
  virtual HResult put_ScanFlags(std::int32_t value) noexcept = 0;
  virtual HResult get_StopListPath(std::u16string* value) noexcept = 0;
  virtual HResult put_StopListPath(const std::u16string& value) noexcept = 0;
  virtual HResult ExportDefaultStopList(const std::u16string& path) noexcept = 0;
  virtual HResult get_ASWSlop(std::int32_t index, std::int32_t* value) noexcept = 0;
  virtual HResult get_ASWPosition(std::int32_t aswIndex, std::int32_t aswOcc, std::int32_t* aswPos) noexcept = 0;
  virtual HResult get_PNGPosition(std::int32_t pngIndex, std::int32_t pngOcc, std::int32_t* pngPos) noexcept = 0;
  virtual HResult get_SentencePosition(std::int32_t sentIndex, std::int32_t* position) noexcept = 0;
  virtual HResult DetectLanguage(const std::u16string& text, std::int32_t* langId) noexcept = 0;
  virtual HResult FormatContext(const std::u16string& context, const std::u16string& png,
                                std::u16string* out) noexcept = 0;
  virtual HResult get_PNGForms(std::int32_t pngIndex, std::u16string* value) noexcept = 0;
  virtual HResult get_PNGFormsCount(std::int32_t index, std::int32_t* value) noexcept = 0;
  virtual HResult Clear() noexcept = 0;
  virtual HResult get_GetDBName(std::u16string* value) noexcept = 0;

 protected:
  ~IScanner() = default;
};

// Base of a client's IScannerEvents sink: decodes the two events into OnProgress and OnPhase (called synchronously
// on the object's thread from inside ScanText and DetectLanguage). Hold it with ComPtr<T>::Attach(new T).
class ScannerEventsSink : public comlite::DispatchSink {
 public:
  ScannerEventsSink() : DispatchSink(DIID_IScannerEvents) {}

 protected:
  virtual void OnProgress(std::int32_t /*meter*/, std::int32_t /*max*/) {}
  virtual void OnPhase(const std::u16string& /*description*/) {}

  HResult OnEvent(comlite::DispId dispid, std::span<const comlite::Variant> args) noexcept override {
    try {
      if (dispid == kDispIdProgressEvent && args.size() == 2) {
        comlite::Variant meter, max;
        if (comlite::Failed(comlite::ChangeType(args[0], comlite::VarType::Int32, &meter)) ||
            comlite::Failed(comlite::ChangeType(args[1], comlite::VarType::Int32, &max)))
          return comlite::kTypeMismatch;
        OnProgress(std::get<std::int32_t>(meter), std::get<std::int32_t>(max));
        return comlite::kOk;
      }
      if (dispid == kDispIdPhaseEvent && args.size() == 1) {
        comlite::Variant text;
        if (comlite::Failed(comlite::ChangeType(args[0], comlite::VarType::String, &text)))
          return comlite::kTypeMismatch;
        OnPhase(std::get<std::u16string>(text));
        return comlite::kOk;
      }
      return comlite::kMemberNotFound;
    } catch (...) {
      return comlite::kUnexpected;
    }
  }
};

// Creates a Scanner object by class identifier (in-process or local server), as the workbench does.
// Throws comlite::ComError with the error text (for an unregistered engine: "Class not registered: ...").
inline comlite::ComPtr<IScanner> CreateScanner() {
  comlite::ComPtr<IScanner> scanner;
  comlite::Check(comlite::CreateInstance(CLSID_Scanner, comlite::InprocServer | comlite::LocalServer, &scanner));
  return scanner;
}

// StopListPath put by name through the dispatch interface ("StopListPath", property put, one text).
inline void PutStopListPathByName(const comlite::ComPtr<IScanner>& scanner, const std::u16string& path) {
  comlite::InvokeByName(scanner, u"StopListPath", comlite::InvokeKind::PropertyPut, {path});
}

// The engine library's message handler: every message the engine shows (for example "StopList file not
// found...") goes to fn, synchronously; null restores the default (standard error). Needs a registered engine.
using MessageHandlerFn = void (*)(const char16_t* text, void* ctx);
inline bool SetEngineMessageHandler(MessageHandlerFn fn, void* ctx) {
  auto set = reinterpret_cast<void (*)(MessageHandlerFn, void*)>(
      comlite::ServerSymbol(CLSID_Scanner, "CullaroSetMessageHandler"));
  if (!set) return false;
  set(fn, ctx);
  return true;
}

// The folder in which the engine finds its data files (StopList.txt, EmptyStopList.txt, LangDetectList.txt);
// by default the folder of the running program. For tests and hosts that keep the data elsewhere. "" restores the
// default. Objects read it when they are created (StopList.txt) and when they guess a language.
inline bool SetEngineHostFolder(const std::string& folderUtf8) {
  auto set = reinterpret_cast<void (*)(const char*)>(comlite::ServerSymbol(CLSID_Scanner, "CullaroSetHostFolder"));
  if (!set) return false;
  set(folderUtf8.c_str());
  return true;
}

}  // namespace cullaro

template <>
struct comlite::InterfaceId<cullaro::IScanner> {
  static constexpr const Guid& value = cullaro::IID_IScanner;
};
