/*
 * Turns a failure in a server member into a result code plus the calling thread's error
 * information, and implements a connection point that holds at most one sink. ErrorResult rethrows
 * the captured exception only to sort it by type, and SetError fills the error information that
 * callers read back. All connection point members but QueryInterface refuse calls from any thread
 * but the apartment's owner, and Fire reads whichever sink is connected when it is called.
 */
#include "platform/comlite/server.h"

#include <vector>

namespace comlite {

void SetError(const Guid& iid, std::u16string_view source, std::u16string_view description) {
  ErrorInfo info;
  info.iid = iid;
  info.source = std::u16string(source);
  info.description = std::u16string(description);
  SetErrorInfo(std::move(info));
}

HResult ErrorResult(const Guid& iid, std::u16string_view source, std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const ComError& e) {
    // Recording the error may itself throw while converting or allocating; that is dropped so the
    // function keeps its noexcept promise and still returns a code.
    try {
      SetError(iid, source, FromUtf8(e.what()));
    } catch (...) {
    }
    // A ComError built with a success code would report success for a failed member, so it becomes
    // kUnexpected.
    return Failed(e.Code()) ? e.Code() : kUnexpected;
  } catch (const std::bad_alloc&) {
    try {
      SetError(iid, source, u"Out of memory.");
    } catch (...) {
    }
    return kUnexpected;
  } catch (const std::exception& e) {
    try {
      SetError(iid, source, FromUtf8(e.what()));
    } catch (...) {
    }
    return kUnexpected;
  } catch (...) {
    try {
      SetError(iid, source, u"Unknown error");
    } catch (...) {
    }
    return kUnexpected;
  }
}

HResult SingleSinkConnectionPoint::QueryInterface(const Guid& iid, void** out) noexcept {
  if (!out) return kPointer;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return kOk;
  }
  *out = nullptr;
  return kNoInterface;
}

HResult SingleSinkConnectionPoint::GetConnectionInterface(Guid* iid) noexcept {
  if (!apartment_->IsOwnerThread()) return kWrongThread;
  if (!iid) return kPointer;
  *iid = iid_;
  return kOk;
}

HResult SingleSinkConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) noexcept {
  if (!apartment_->IsOwnerThread()) return kWrongThread;
  if (!sink || !cookie) return kPointer;
  *cookie = 0;
  if (sink_) return kAdviseLimit;
  ComPtr<IDispatch> events;
  if (Failed(sink->QueryInterface(iid_, events.PutVoid())) || !events) return kCannotConnect;
  sink_ = events;
  // Unadvise treats cookie 0 as no connection, so the counter skips 0 on wraparound: from
  // 0xFFFFFFFF it goes to 0 and then to 1.
  if (++nextCookie_ == 0) ++nextCookie_;
  cookie_ = nextCookie_;
  *cookie = cookie_;
  if (changed_) changed_(sink_.Get());
  return kOk;
}

HResult SingleSinkConnectionPoint::Unadvise(std::uint32_t cookie) noexcept {
  if (!apartment_->IsOwnerThread()) return kWrongThread;
  if (!sink_ || cookie == 0 || cookie != cookie_) return kNoConnection;
  ComPtr<IDispatch> old = std::move(sink_);  // released after the owner has been told
  sink_.Reset();
  cookie_ = 0;
  if (changed_) changed_(nullptr);
  return kOk;
}

void SingleSinkConnectionPoint::Fire(DispId dispid, std::span<const Variant> args) const {
  ComPtr<IDispatch> sink = sink_;  // the sink may unadvise itself while it is called
  if (!sink) return;
  sink->Invoke(dispid, InvokeKind::Method, args, nullptr, nullptr, nullptr);
}

}  // namespace comlite
