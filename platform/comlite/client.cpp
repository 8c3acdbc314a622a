/*
 * Client-side helpers that turn result codes into ComError exceptions, call IDispatch members by
 * name, and hold event sinks and their connections. InvokeByName resolves one name, invokes it,
 * and picks the exception's code and text according to the kind of failure. DispatchSink resolves
 * no names and forwards method invocations by dispid to OnEvent. EventConnection advises a sink in
 * its constructor and keeps the point and cookie until Disconnect, which the move assignment and
 * the destructor also call.
 */
#include "platform/comlite/client.h"

#include <charconv>

#include "platform/comlite/dispatch.h"

namespace comlite {

std::u16string TakeErrorText(HResult hr) {
  // GetErrorInfo clears the slot, so a second call for the same failure falls back to MessageOf.
  std::optional<ErrorInfo> info = GetErrorInfo();
  if (info && !info->description.empty()) return info->description;
  return MessageOf(hr);
}

void Check(HResult hr) {
  if (Failed(hr)) throw ComError(hr, ToUtf8(TakeErrorText(hr)));
}

Variant InvokeByName(IDispatch* object, std::u16string_view name, InvokeKind kind, std::vector<Variant> args) {
  if (!object) throw ComError(kPointer, ToUtf8(MessageOf(kPointer)));
  // One member name and no parameter names, so ids needs a single slot.
  const std::u16string names[1] = {std::u16string(name)};
  DispId id = kDispIdUnknown;
  HResult hr = object->GetIDsOfNames(names, std::span<DispId>(&id, 1));
  // The thread's error information is not consulted here; the text names the member, for example
  // "Unknown name. (Foo)".
  if (Failed(hr)) throw ComError(hr, ToUtf8(MessageOf(hr)) + " (" + ToUtf8(name) + ")");
  Variant result;
  ExcepInfo excep;
  std::uint32_t argErr = 0;
  hr = object->Invoke(id, kind, args, &result, &excep, &argErr);
  // The member's scode is kept when it is a failure code. For example, scode kFail with an empty
  // description throws ComError(kFail, "Unspecified error").
  if (hr == kException) {
    std::u16string text = excep.description.empty() ? MessageOf(excep.scode) : excep.description;
    throw ComError(Failed(excep.scode) ? excep.scode : kException, ToUtf8(text));
  }
  // argErr counts from 0 in natural order and the message counts from 1: argErr 0 reads "argument
  // 1".
  if (hr == kTypeMismatch || hr == kOverflow)
    throw ComError(hr, ToUtf8(MessageOf(hr)) + " (" + ToUtf8(name) + ", argument " + std::to_string(argErr + 1) + ")");
  if (Failed(hr)) throw ComError(hr, ToUtf8(TakeErrorText(hr)) + " (" + ToUtf8(name) + ")");
  return result;
}

std::u16string VariantText(const Variant& v) {
  Variant text;
  // A value that cannot be converted gives the same empty text as an empty value.
  if (Failed(ChangeType(v, VarType::String, &text))) return u"";
  // std::get throws bad_variant_access unless the converted value holds the text alternative.
  return std::get<std::u16string>(text);
}

// ---------------------------------------------------------------------------------------------------------------
HResult DispatchSink::QueryInterface(const Guid& iid, void** out) noexcept {
  if (!out) return kPointer;
  // The event iid given at construction is answered as well, with the same IDispatch pointer for
  // all three interfaces.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return kOk;
  }
  *out = nullptr;
  return kNoInterface;
}

HResult DispatchSink::GetTypeInfo(const TypeInfo** out) noexcept {
  if (out) *out = nullptr;
  return kNotImplemented;
}

HResult DispatchSink::GetIDsOfNames(std::span<const std::u16string>, std::span<DispId> ids) noexcept {
  // No names resolve: every slot becomes kDispIdUnknown, so a server can reach the sink only by
  // dispid.
  for (DispId& id : ids) id = kDispIdUnknown;
  return kUnknownName;
}

HResult DispatchSink::Invoke(DispId dispid, InvokeKind kind, std::span<const Variant> args, Variant* result, ExcepInfo*,
                             std::uint32_t*) noexcept {
  // The result is reset first, so the caller never sees a stale value.
  if (result) *result = Variant{};
  // Property gets and puts are refused; any kind with the Method bit set reaches OnEvent.
  if (!(kind & InvokeKind::Method)) return kMemberNotFound;
  return OnEvent(dispid, args);
}

// ---------------------------------------------------------------------------------------------------------------
EventConnection::EventConnection(IUnknown* object, const Guid& eventsIid, IUnknown* sink) {
  if (!object || !sink) throw ComError(kPointer, ToUtf8(MessageOf(kPointer)));
  ComPtr<IConnectionPointContainer> container;
  // Each Check throws before any member is set, so a failed constructor leaves nothing for the
  // destructor to Unadvise.
  Check(object->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()));
  ComPtr<IConnectionPoint> point;
  Check(container->FindConnectionPoint(eventsIid, point.Put()));
  std::uint32_t cookie = 0;
  Check(point->Advise(sink, &cookie));
  point_ = std::move(point);
  cookie_ = cookie;
}

// The source's cookie becomes 0, so its destructor skips Unadvise for the connection moved out of
// it.
EventConnection::EventConnection(EventConnection&& o) noexcept
    : point_(std::move(o.point_)), cookie_(std::exchange(o.cookie_, 0)) {}

EventConnection& EventConnection::operator=(EventConnection&& o) noexcept {
  if (this != &o) {
    // The current connection is dropped before the other one is taken; the self check keeps
    // self-move from disconnecting it.
    Disconnect();
    point_ = std::move(o.point_);
    cookie_ = std::exchange(o.cookie_, 0);
  }
  return *this;
}

void EventConnection::Disconnect() noexcept {
  // A cookie of 0 means not advised, so no Unadvise is made; its result is ignored, and the
  // reference to the point is released either way.
  if (point_ && cookie_ != 0) point_->Unadvise(cookie_);
  cookie_ = 0;
  point_.Reset();
}

}  // namespace comlite
