// A small in-process server for comlite's tests: one class, Counter, with a dual interface and events.
#include "platform/comlite/tests/test_server.h"

#include <string>

#include "platform/comlite/dispatch.h"
#include "platform/comlite/registry.h"
#include "platform/comlite/server.h"
#include "platform/comlite/typeinfo.h"

using namespace comlite;
using namespace comlite_test;

namespace {

// Shared by the factory and DllCanUnloadNow; CounterLiveObjects reads its objects count.
ServerModule g_module;

// Built once on first use. Each member gives its slot, which Counter::Invoke switches on, then its
// dispid: Value's get and put share dispid 1, and Add, Fail, Label and Scale follow at 2 to 5.
// Changed, the one event, is dispid 1, which Add fires.
const TypeLibrary& Library() {
  static const TypeLibrary lib{
      "CounterLib",
      LIBID_CounterLib,
      1,
      0,
      0x409,
      "Counter Library",
      {},
      {InterfaceDesc{
           "ICounter",
           IID_ICounter,
           InterfaceKind::Dual,
           "Counter",
           {{1, 1, InvokeKind::PropertyGet, "Value", {}, VarType::Int32, "The value"},
            {2, 1, InvokeKind::PropertyPut, "Value", {{"Value", VarType::Int32}}, VarType::Empty, "The value"},
            {3, 2, InvokeKind::Method, "Add", {{"Delta", VarType::Int32}}, VarType::Empty, ""},
            {4, 3, InvokeKind::Method, "Fail", {{"Message", VarType::String}}, VarType::Empty, ""},
            {5, 4, InvokeKind::PropertyGet, "Label", {}, VarType::String, ""},
            {6, 4, InvokeKind::PropertyPut, "Label", {{"Value", VarType::String}}, VarType::Empty, ""},
            {7,
             5,
             InvokeKind::Method,
             "Scale",
             {{"Factor", VarType::Double}, {"Flag", VarType::Bool}},
             VarType::String,
             ""}}},
       InterfaceDesc{"ICounterEvents",
                     DIID_ICounterEvents,
                     InterfaceKind::DispatchOnly,
                     "",
                     {{0, 1, InvokeKind::Method, "Changed", {{"Value", VarType::Int32}}, VarType::Empty, ""}}}},
      {CoclassDesc{"Counter",
                   CLSID_Counter,
                   "Counter test class.",
                   {{"ICounter", true, false}, {"ICounterEvents", true, true}}}}};
  return lib;
}

// Methods that check apartment_ refuse calls from any thread but its owner with kWrongThread
// before touching state.
class Counter final : public ObjectRoot, public ICounter, public IConnectionPointContainer, public ISupportErrorInfo {
 public:
  // apartment_ is declared before point_, so it is constructed first and point_ receives the
  // address of a live Apartment along with the ICounter view of this object.
  explicit Counter(ServerModule* m)
      : ObjectRoot(m), point_(static_cast<ICounter*>(this), &apartment_, DIID_ICounterEvents) {}

  HResult QueryInterface(const Guid& iid, void** out) noexcept override {
    if (!out) return kPointer;
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    // IUnknown and IDispatch both resolve to the ICounter base, so every identity request returns
    // the same pointer.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ICounter)
      *out = static_cast<ICounter*>(this);
    else if (iid == IID_IConnectionPointContainer)
      *out = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_ISupportErrorInfo)
      *out = static_cast<ISupportErrorInfo*>(this);
    else {
      *out = nullptr;
      return kNoInterface;
    }
    // Each successful request adds a reference the caller must Release.
    AddRef();
    return kOk;
  }
  std::uint32_t AddRef() noexcept override { return AddRefImpl(); }
  std::uint32_t Release() noexcept override { return ReleaseImpl(); }

  HResult GetTypeInfo(const TypeInfo** out) noexcept override {
    // One static TypeInfo describes ICounter for all instances.
    static const TypeInfo info{&Library(), &Library().interfaces[0]};
    if (!out) return kPointer;
    *out = &info;
    return kOk;
  }
  HResult GetIDsOfNames(std::span<const std::u16string> names, std::span<DispId> ids) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    return DispatchGetIDsOfNames(Library().interfaces[0], names, ids);
  }
  HResult Invoke(DispId dispid, InvokeKind kind, std::span<const Variant> args, Variant* result, ExcepInfo* excep,
                 std::uint32_t* argErr) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    // DispatchInvoke has already matched dispid and kind to a FuncDesc, checked the count and
    // coerced each argument to its declared type, so the lambda switches on slot and std::gets the
    // expected alternatives.
    return DispatchInvoke(Library().interfaces[0], dispid, kind, args, result, excep, argErr,
                          [this](const FuncDesc& f, std::span<const Variant> a, Variant* r) -> HResult {
                            switch (f.slot) {
                              case 1: {
                                std::int32_t v = 0;
                                HResult hr = get_Value(&v);
                                *r = v;
                                return hr;
                              }
                              case 2: return put_Value(std::get<std::int32_t>(a[0]));
                              case 3: return Add(std::get<std::int32_t>(a[0]));
                              case 4: return Fail(std::get<std::u16string>(a[0]));
                              case 5: {
                                std::u16string v;
                                HResult hr = get_Label(&v);
                                *r = v;
                                return hr;
                              }
                              case 6: return put_Label(std::get<std::u16string>(a[0]));
                              case 7: {
                                std::u16string v;
                                HResult hr = Scale(std::get<double>(a[0]), std::get<bool>(a[1]), &v);
                                *r = v;
                                return hr;
                              }
                            }
                            // Reached only for a slot the switch does not list.
                            return kMemberNotFound;
                          });
  }

  HResult get_Value(std::int32_t* value) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    if (!value) return kPointer;
    *value = value_;
    return kOk;
  }
  HResult put_Value(std::int32_t value) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    value_ = value;
    return kOk;
  }
  HResult Add(std::int32_t delta) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    value_ += delta;
    // The event fires after value_ changes, so the sink receives the new total: value 3 plus
    // Add(2) fires Changed(5).
    const Variant args[1] = {value_};
    point_.Fire(1, args);
    return kOk;
  }
  HResult Fail(const std::u16string& message) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    // The lambda always throws, carrying the message as UTF-8; GuardCall turns that into the
    // returned result, reported against ICounter with the CounterLib.Counter source.
    return GuardCall(IID_ICounter, u"CounterLib.Counter", [&] { throw std::runtime_error(ToUtf8(message)); });
  }
  HResult get_Label(std::u16string* value) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    *value = label_;
    return kOk;
  }
  HResult put_Label(const std::u16string& value) noexcept override {
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    label_ = value;
    return kOk;
  }
  HResult Scale(double factor, bool flag, std::u16string* value) noexcept override {
    *value = FromUtf8(std::to_string(int(value_ * factor)) + (flag ? "|1" : "|0"));
    return kOk;
  }

  HResult FindConnectionPoint(const Guid& iid, IConnectionPoint** out) noexcept override {
    if (!out) return kPointer;
    *out = nullptr;
    // out is already cleared, so even a refused call hands back null.
    if (!apartment_.IsOwnerThread()) return kWrongThread;
    if (!(iid == DIID_ICounterEvents)) return HResult(0x80040200u + 0);  // CONNECT_E_NOCONNECTION-like
    // The caller receives a counted reference to point_, as QueryInterface gives for the object.
    point_.AddRef();
    *out = &point_;
    return kOk;
  }
  // Only ICounter, the interface Fail reports errors against, says it supports error info.
  HResult InterfaceSupportsErrorInfo(const Guid& iid) noexcept override { return iid == IID_ICounter ? kOk : kFalse; }

 private:
  // Private, so code outside the class cannot delete a Counter directly; disconnecting first
  // detaches any sink before point_ and apartment_ are destroyed.
  ~Counter() override { point_.Disconnect(); }
  Apartment apartment_;
  SingleSinkConnectionPoint point_;
  std::int32_t value_ = 0;
  std::u16string label_;
};

// The single factory handed out by DllGetClassObject, tied to g_module.
ClassFactory<Counter> g_factory(&g_module);

}  // namespace

// C linkage and default visibility keep these entry points findable by their plain names when the
// library is loaded.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** out) {
  // out is cleared before the class check so an unknown CLSID also yields null; the requested iid
  // is then resolved on the factory.
  if (!clsid || !iid || !out) return kPointer;
  *out = nullptr;
  if (!(*clsid == CLSID_Counter)) return kClassNotAvailable;
  return g_factory.QueryInterface(*iid, out);
}
EXPORT HResult DllCanUnloadNow() { return g_module.CanUnload() ? kOk : kFalse; }
EXPORT HResult DllRegisterServer() {
  // Registers the class as CounterLib.Counter with the Apartment model, giving the path of the
  // module that contains DllRegisterServer itself.
  return RegisterServer(Library(), Library().coclasses[0], "CounterLib.Counter", "Apartment",
                        ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}
EXPORT HResult DllUnregisterServer() {
  // Uses the same name as registration so the same entries are removed.
  return UnregisterServer(Library(), Library().coclasses[0], "CounterLib.Counter");
}
EXPORT const char* ComliteAbiTag() { return COMLITE_ABI_TAG_TEXT; }
// Lets tests check that every object was released.
EXPORT long CounterLiveObjects() { return g_module.objects.load(); }
