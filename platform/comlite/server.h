#pragma once
// Helpers for writing an in-process server: reference counting with the server's object count, the apartment
// check, Guard (exceptions to result codes and error information), a connection point with one sink, and the class
// factory.
//
// A server library exports four entry points (extern "C", default visibility):
//   HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** out);
//   HResult DllCanUnloadNow();            // kOk when no object and no lock is alive, else kFalse
//   HResult DllRegisterServer();          // RegisterServer (registry.h) with the library's own path
//   HResult DllUnregisterServer();
// and const char* ComliteAbiTag() returning COMLITE_ABI_TAG_TEXT, which the loader compares with its own.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <thread>

#include "platform/comlite/comlite.h"

namespace comlite {

// Live objects and LockServer locks of one server library.
struct ServerModule {
  std::atomic<long> objects{0};
  std::atomic<long> locks{0};
  bool CanUnload() const { return objects.load() == 0 && locks.load() == 0; }
};

// The thread that created an object; calls from any other thread are refused.
class Apartment {
 public:
  bool IsOwnerThread() const { return std::this_thread::get_id() == owner_; }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

// Reference count starting at 1 (the creator's reference) and counted in the module's objects.
class ObjectRoot {
 public:
  ObjectRoot(const ObjectRoot&) = delete;
  ObjectRoot& operator=(const ObjectRoot&) = delete;

 protected:
  explicit ObjectRoot(ServerModule* module) : module_(module) {
    if (module_) ++module_->objects;
  }
  virtual ~ObjectRoot() {
    if (module_) --module_->objects;
  }
  std::uint32_t AddRefImpl() noexcept { return ++refs_; }
  std::uint32_t ReleaseImpl() noexcept {
    std::uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
  }

 private:
  std::atomic<std::uint32_t> refs_{1};
  ServerModule* module_;
};

// The result of a failure that ended a member: a ComError gives its code (kUnexpected when the code is not a
// failure), any other exception kUnexpected; both set the error information {iid, source, message}.
HResult ErrorResult(const Guid& iid, std::u16string_view source, std::exception_ptr error) noexcept;

// Runs f; success clears the thread's error information, an exception becomes ErrorResult.
template <class F>
HResult Guard(const Guid& iid, std::u16string_view source, F&& f) noexcept {
  try {
    f();
  } catch (...) {
    return ErrorResult(iid, source, std::current_exception());
  }
  SetErrorInfo(std::nullopt);
  return kOk;
}
inline HResult GuardCall(const Guid& iid, std::u16string_view source, const std::function<void()>& f) noexcept {
  return Guard(iid, source, f);
}
// Sets the error information of a failure without an exception.
void SetError(const Guid& iid, std::u16string_view source, std::u16string_view description);

// A connection point that accepts one sink at a time. Its reference count is its owner's: it lives as a member of
// the object it belongs to and forwards AddRef and Release to it.
class SingleSinkConnectionPoint final : public IConnectionPoint {
 public:
  // owner: the object's IUnknown; changed: called with the new sink (or null after Unadvise), as EventSinkChanged.
  SingleSinkConnectionPoint(IUnknown* owner, const Apartment* apartment, const Guid& iid,
                            std::function<void(IDispatch*)> changed = {})
      : owner_(owner), apartment_(apartment), iid_(iid), changed_(std::move(changed)) {}
  ~SingleSinkConnectionPoint() = default;

  HResult QueryInterface(const Guid& iid, void** out) noexcept override;
  std::uint32_t AddRef() noexcept override { return owner_->AddRef(); }
  std::uint32_t Release() noexcept override { return owner_->Release(); }
  HResult GetConnectionInterface(Guid* iid) noexcept override;
  // A second sink while one is connected: kAdviseLimit. A sink without the connection interface: kCannotConnect.
  HResult Advise(IUnknown* sink, std::uint32_t* cookie) noexcept override;
  // A cookie that is not the connected one: kNoConnection.
  HResult Unadvise(std::uint32_t cookie) noexcept override;

  // Calls the sink's Invoke(dispid, Method, args) when one is connected; its result is ignored.
  void Fire(DispId dispid, std::span<const Variant> args) const;
  bool Connected() const { return static_cast<bool>(sink_); }
  const Guid& Iid() const { return iid_; }
  // Drops the sink without calling back (for the owner's destruction).
  void Disconnect() { sink_.Reset(); }

 private:
  IUnknown* owner_;
  const Apartment* apartment_;
  Guid iid_;
  std::function<void(IDispatch*)> changed_;
  ComPtr<IDispatch> sink_;
  std::uint32_t cookie_ = 0;
  std::uint32_t nextCookie_ = 0;
};

// The class factory of T, a static object of the server library (created when the library loads). T is
// constructed with the module pointer and starts with one reference.
template <class T>
class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(ServerModule* module) : module_(module) {}

  HResult QueryInterface(const Guid& iid, void** out) noexcept override {
    if (!out) return kPointer;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return kOk;
    }
    *out = nullptr;
    return kNoInterface;
  }
  std::uint32_t AddRef() noexcept override { return ++refs_; }
  std::uint32_t Release() noexcept override { return --refs_; }

  // A new object on each call; aggregation is refused with kNoAggregation.
  HResult CreateInstance(IUnknown* outer, const Guid& iid, void** out) noexcept override {
    if (!out) return kPointer;
    *out = nullptr;
    if (outer) return kNoAggregation;
    T* obj = nullptr;
    try {
      obj = new T(module_);
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    } catch (...) {
      return kUnexpected;
    }
    HResult hr = obj->QueryInterface(iid, out);
    obj->Release();
    return hr;
  }
  HResult LockServer(bool lock) noexcept override {
    if (lock)
      ++module_->locks;
    else
      --module_->locks;
    return kOk;
  }

 private:
  ServerModule* module_;
  std::atomic<std::uint32_t> refs_{1};
};

}  // namespace comlite
