#pragma once
// comlite: a small automation layer for in-process servers.
//
// What it gives:
//   - GUIDs, result codes (the usual numeric values), reference-counted interfaces with QueryInterface;
//   - IDispatch: names resolved without regard to case, Invoke by dispid for a method, a property get or a
//     property put, with argument coercion and an exception record (see dispatch.h);
//   - per-thread error information (SetErrorInfo / GetErrorInfo);
//   - connection points with one sink (see server.h), the class factory;
//   - creation by class identifier or programmatic identifier through a class registry file, loading the
//     server library with dlopen and calling its DllGetClassObject (see activation.h, registry.h).
//
// Objects follow the apartment model: an object answers calls only on the thread that created it; a call from
// another thread is refused with kWrongThread. Events are calls made synchronously on that thread.
//
// Arguments of IDispatch::Invoke are passed in their natural order (first parameter first), and argErr counts in
// that order as well.
//
// This library is shared (libcomlite.so) so that the error-information slot of a thread is the same one for a
// server library and its client.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace comlite {

// ---------------------------------------------------------------------------------------------------------------
// Result codes
using HResult = std::int32_t;

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kUnexpected = HResult(0x8000FFFFu);          // E_UNEXPECTED
inline constexpr HResult kNotImplemented = HResult(0x80004001u);      // E_NOTIMPL
inline constexpr HResult kNoInterface = HResult(0x80004002u);         // E_NOINTERFACE
inline constexpr HResult kPointer = HResult(0x80004003u);             // E_POINTER
inline constexpr HResult kFail = HResult(0x80004005u);                // E_FAIL
inline constexpr HResult kOutOfMemory = HResult(0x8007000Eu);         // E_OUTOFMEMORY
inline constexpr HResult kInvalidArg = HResult(0x80070057u);          // E_INVALIDARG
inline constexpr HResult kModuleNotFound = HResult(0x8007007Eu);      // HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)
inline constexpr HResult kNoAggregation = HResult(0x80040110u);       // CLASS_E_NOAGGREGATION
inline constexpr HResult kClassNotAvailable = HResult(0x80040111u);   // CLASS_E_CLASSNOTAVAILABLE
inline constexpr HResult kClassNotRegistered = HResult(0x80040154u);  // REGDB_E_CLASSNOTREG
inline constexpr HResult kRegistryWrite = HResult(0x80040151u);       // SELFREG_E_CLASS-like: registry not written
inline constexpr HResult kInvalidProgId = HResult(0x800401F3u);       // CO_E_CLASSSTRING
inline constexpr HResult kErrorInDll = HResult(0x800401F9u);          // CO_E_ERRORINDLL
inline constexpr HResult kNoConnection = HResult(0x80040200u);        // CONNECT_E_NOCONNECTION
inline constexpr HResult kAdviseLimit = HResult(0x80040201u);         // CONNECT_E_ADVISELIMIT
inline constexpr HResult kCannotConnect = HResult(0x80040202u);       // CONNECT_E_CANNOTCONNECT
inline constexpr HResult kUnknownInterface = HResult(0x80020001u);    // DISP_E_UNKNOWNINTERFACE
inline constexpr HResult kMemberNotFound = HResult(0x80020003u);      // DISP_E_MEMBERNOTFOUND
inline constexpr HResult kParamNotFound = HResult(0x80020004u);       // DISP_E_PARAMNOTFOUND
inline constexpr HResult kTypeMismatch = HResult(0x80020005u);        // DISP_E_TYPEMISMATCH
inline constexpr HResult kUnknownName = HResult(0x80020006u);         // DISP_E_UNKNOWNNAME
inline constexpr HResult kException = HResult(0x80020009u);           // DISP_E_EXCEPTION
inline constexpr HResult kOverflow = HResult(0x8002000Au);            // DISP_E_OVERFLOW
inline constexpr HResult kBadParamCount = HResult(0x8002000Eu);       // DISP_E_BADPARAMCOUNT
inline constexpr HResult kWrongThread = HResult(0x8001010Eu);         // RPC_E_WRONG_THREAD

constexpr bool Failed(HResult hr) { return hr < 0; }
constexpr bool Succeeded(HResult hr) { return hr >= 0; }

// "0x8000FFFF"
std::string HexOf(HResult hr);
// A text for display: "Class not registered", "Unspecified error", ...; "Error 0x........" for an unknown code.
std::u16string MessageOf(HResult hr);

// ---------------------------------------------------------------------------------------------------------------
// GUIDs
struct Guid {
  std::uint32_t d1 = 0;
  std::uint16_t d2 = 0, d3 = 0;
  std::uint8_t d4[8] = {};

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with or without braces, hex digits of either case.
  static std::optional<Guid> Parse(std::string_view text);
  // Upper-case, with braces.
  std::string ToString() const;
  friend bool operator==(const Guid&, const Guid&) = default;
};

// Well-known interface identifiers.
inline constexpr Guid IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IConnectionPointContainer{
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr Guid IID_IConnectionPoint{
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr Guid IID_ISupportErrorInfo{
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

// ---------------------------------------------------------------------------------------------------------------
// Values passed through IDispatch
//
// The alternatives are, in index order: empty, 32-bit integer, Boolean, double, text.
using Variant = std::variant<std::monostate, std::int32_t, bool, double, std::u16string>;
enum class VarType : std::uint8_t { Empty = 0, Int32 = 1, Bool = 2, Double = 3, String = 4 };
inline VarType TypeOf(const Variant& v) { return static_cast<VarType>(v.index()); }
const char* VarTypeName(VarType t);  // "void", "long", "VARIANT_BOOL", "double", "BSTR"

// The exception record that Invoke fills when the member itself fails (result kException).
struct ExcepInfo {
  HResult scode = 0;
  std::u16string source, description, helpFile;
  std::uint32_t helpContext = 0;
};

enum class InvokeKind : std::uint16_t { Method = 1, PropertyGet = 2, PropertyPut = 4 };
constexpr std::uint16_t operator&(InvokeKind a, InvokeKind b) {
  return std::uint16_t(std::uint16_t(a) & std::uint16_t(b));
}
constexpr InvokeKind operator|(InvokeKind a, InvokeKind b) { return InvokeKind(std::uint16_t(a) | std::uint16_t(b)); }

using DispId = std::int32_t;
inline constexpr DispId kDispIdUnknown = -1;

// ---------------------------------------------------------------------------------------------------------------
// Interfaces
struct IUnknown {
  virtual HResult QueryInterface(const Guid& iid, void** out) noexcept = 0;
  virtual std::uint32_t AddRef() noexcept = 0;
  virtual std::uint32_t Release() noexcept = 0;

 protected:
  ~IUnknown() = default;
};

struct TypeInfo;  // typeinfo.h

struct IDispatch : IUnknown {
  // The static description of the interface (names, dispids, kinds, parameters, help strings).
  virtual HResult GetTypeInfo(const TypeInfo** out) noexcept = 0;
  // names[0] is a member name, the others its parameter names; ids receives their dispids (parameter names: their
  // index). Unknown names give kUnknownName and kDispIdUnknown in their place.
  virtual HResult GetIDsOfNames(std::span<const std::u16string> names, std::span<DispId> ids) noexcept = 0;
  // Calls member dispid as kind with args in natural order. A failing member gives kException with excep filled
  // (when excep is given); a bad argument gives kTypeMismatch/kOverflow with *argErr = its index.
  virtual HResult Invoke(DispId dispid, InvokeKind kind, std::span<const Variant> args, Variant* result,
                         ExcepInfo* excep, std::uint32_t* argErr) noexcept = 0;

 protected:
  ~IDispatch() = default;
};

struct IClassFactory : IUnknown {
  virtual HResult CreateInstance(IUnknown* outer, const Guid& iid, void** out) noexcept = 0;
  virtual HResult LockServer(bool lock) noexcept = 0;

 protected:
  ~IClassFactory() = default;
};

struct IConnectionPoint : IUnknown {
  virtual HResult GetConnectionInterface(Guid* iid) noexcept = 0;
  // The sink is asked (QueryInterface) for the connection interface; it must answer with an IDispatch.
  virtual HResult Advise(IUnknown* sink, std::uint32_t* cookie) noexcept = 0;
  virtual HResult Unadvise(std::uint32_t cookie) noexcept = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
  virtual HResult FindConnectionPoint(const Guid& iid, IConnectionPoint** out) noexcept = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

struct ISupportErrorInfo : IUnknown {
  virtual HResult InterfaceSupportsErrorInfo(const Guid& iid) noexcept = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

template <class I>
struct InterfaceId;  // InterfaceId<I>::value: the IID of I
template <>
struct InterfaceId<IUnknown> {
  static constexpr const Guid& value = IID_IUnknown;
};
template <>
struct InterfaceId<IDispatch> {
  static constexpr const Guid& value = IID_IDispatch;
};
template <>
struct InterfaceId<IClassFactory> {
  static constexpr const Guid& value = IID_IClassFactory;
};
template <>
struct InterfaceId<IConnectionPoint> {
  static constexpr const Guid& value = IID_IConnectionPoint;
};
template <>
struct InterfaceId<IConnectionPointContainer> {
  static constexpr const Guid& value = IID_IConnectionPointContainer;
};
template <>
struct InterfaceId<ISupportErrorInfo> {
  static constexpr const Guid& value = IID_ISupportErrorInfo;
};

// ---------------------------------------------------------------------------------------------------------------
// Per-thread error information
struct ErrorInfo {
  Guid iid;
  std::u16string source, description, helpFile;
  std::uint32_t helpContext = 0;
};
// Replaces the calling thread's error information (nullopt clears it).
void SetErrorInfo(std::optional<ErrorInfo> info);
// Returns the calling thread's error information and clears it.
std::optional<ErrorInfo> GetErrorInfo();

// ---------------------------------------------------------------------------------------------------------------
// Smart pointer
template <class I>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  explicit ComPtr(I* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Adopts a pointer whose reference the caller already owns (as handed out by QueryInterface).
  static ComPtr Attach(I* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  I* Detach() { return std::exchange(p_, nullptr); }
  void Reset() {
    if (I* p = std::exchange(p_, nullptr)) p->Release();
  }
  I* Get() const { return p_; }
  I* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: releases the current pointer, gives the address to fill.
  I** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // QueryInterface for J; an empty pointer when the object does not have it.
  template <class J>
  ComPtr<J> As() const {
    ComPtr<J> r;
    if (p_) p_->QueryInterface(InterfaceId<J>::value, r.PutVoid());
    return r;
  }

 private:
  I* p_ = nullptr;
};

// ---------------------------------------------------------------------------------------------------------------
// Exceptions used by servers and by client helpers

// A failure with a result code and a message. Servers throw it inside members (server.h's Guard turns it into the
// result code and error information); client helpers (client.h) throw it for a failed call.
class ComError : public std::runtime_error {
 public:
  ComError(HResult hr, const std::string& message) : std::runtime_error(message), hr_(hr) {}
  HResult Code() const { return hr_; }

 private:
  HResult hr_;
};

// UTF-8 and UTF-16 (lone surrogates and invalid bytes become U+FFFD).
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

// The tag a server library exports as ComliteAbiTag(): the loader refuses a library whose tag differs from its
// own (kErrorInDll), since interfaces pass C++ objects (std::u16string) between the two.
const char* AbiTag();
#define COMLITE_ABI_TAG_TEXT \
  "comlite-1/gcc-" COMLITE_STR_(__GNUC__) "/cxx11abi-" COMLITE_STR_(_GLIBCXX_USE_CXX11_ABI) COMLITE_ASAN_TAG_
#define COMLITE_STR2_(x) #x
#define COMLITE_STR_(x) COMLITE_STR2_(x)
#if defined(__SANITIZE_ADDRESS__)
#define COMLITE_ASAN_TAG_ "/asan"
#else
#define COMLITE_ASAN_TAG_ ""
#endif

}  // namespace comlite
