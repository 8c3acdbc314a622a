#pragma once
// Helpers for clients: results as exceptions, calls by name through IDispatch, event sinks and their connection.
//
// Typical use (the engine's client does exactly this):
//   comlite::ComPtr<IScanner> scanner;
//   comlite::Check(comlite::CreateInstance(CLSID_Scanner, comlite::InprocServer | comlite::LocalServer, &scanner));
//   auto sink = comlite::ComPtr<MySink>::Attach(new MySink);              // MySink : comlite::DispatchSink
//   comlite::EventConnection events(scanner.Get(), DIID_IScannerEvents, sink.Get());
//   comlite::Check(scanner->put_ScanMaxSize(7));                          // calls through the interface table
//   comlite::InvokeByName(scanner.Get(), u"StopListPath", comlite::InvokeKind::PropertyPut, {path});
//   ...
//   events.Disconnect();                                                  // before releasing: breaks the cycle
#include <span>
#include <string>
#include <vector>

#include "platform/comlite/comlite.h"

namespace comlite {

// The text of a failure: the thread's error information (taken) when there is one, else MessageOf(hr).
std::u16string TakeErrorText(HResult hr);
// Throws ComError(hr, TakeErrorText(hr) as UTF-8) when hr is a failure.
void Check(HResult hr);

// GetIDsOfNames, then Invoke. A failure throws ComError: for kException the member's code and the exception
// record's description, otherwise the dispatch result and its message.
Variant InvokeByName(IDispatch* object, std::u16string_view name, InvokeKind kind, std::vector<Variant> args = {});
template <class I>
Variant InvokeByName(const ComPtr<I>& object, std::u16string_view name, InvokeKind kind,
                     std::vector<Variant> args = {}) {
  return InvokeByName(static_cast<IDispatch*>(object.Get()), name, kind, std::move(args));
}

// A value as text: integers and doubles in decimal, Booleans "True"/"False", empty as "".
std::u16string VariantText(const Variant& v);

// Base of an event sink: a dispatch-only object answering IUnknown, IDispatch and the event interface iid.
// Derived classes implement OnEvent; its result is returned from Invoke (the server ignores it).
// The reference count starts at 1: hold a new sink with ComPtr<T>::Attach(new T(...)).
class DispatchSink : public IDispatch {
 public:
  explicit DispatchSink(const Guid& eventsIid) : iid_(eventsIid) {}
  DispatchSink(const DispatchSink&) = delete;
  DispatchSink& operator=(const DispatchSink&) = delete;

  HResult QueryInterface(const Guid& iid, void** out) noexcept override;
  std::uint32_t AddRef() noexcept override { return ++refs_; }
  std::uint32_t Release() noexcept override {
    std::uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  HResult GetTypeInfo(const TypeInfo** out) noexcept override;
  HResult GetIDsOfNames(std::span<const std::u16string> names, std::span<DispId> ids) noexcept override;
  HResult Invoke(DispId dispid, InvokeKind kind, std::span<const Variant> args, Variant* result, ExcepInfo* excep,
                 std::uint32_t* argErr) noexcept override;

 protected:
  virtual ~DispatchSink() = default;
  virtual HResult OnEvent(DispId dispid, std::span<const Variant> args) noexcept = 0;

 private:
  Guid iid_;
  std::atomic<std::uint32_t> refs_{1};
};

// An advised sink: FindConnectionPoint(iid) on the object and Advise(sink) in the constructor (throws ComError on
// failure), Unadvise in Disconnect and in the destructor.
class EventConnection {
 public:
  EventConnection() = default;
  EventConnection(IUnknown* object, const Guid& eventsIid, IUnknown* sink);
  EventConnection(EventConnection&& o) noexcept;
  EventConnection& operator=(EventConnection&& o) noexcept;
  ~EventConnection() { Disconnect(); }
  void Disconnect() noexcept;
  bool Connected() const { return cookie_ != 0; }
  std::uint32_t Cookie() const { return cookie_; }

 private:
  ComPtr<IConnectionPoint> point_;
  std::uint32_t cookie_ = 0;
};

}  // namespace comlite
