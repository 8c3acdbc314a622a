/*
 * Resolves a class identifier to a server library through the class registry, loads that library
 * into the process, and calls its exported entry points. GetClassObject reads the class's
 * InprocServer32 value and passes the path to LoadServerLibrary. LoadServerLibrary opens the
 * checked file, loads it through its descriptor, and checks its ABI tag; GetClassObject then calls
 * its DllGetClassObject, and CreateInstance asks the returned factory for an object. Loaded
 * handles live in one process-wide map guarded by g_mutex. Failure paths store a description in
 * the thread's error information through Fail before returning their code.
 */
#include "platform/comlite/activation.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/comlite/registry.h"

namespace comlite {

namespace {

using GetClassObjectFn = HResult (*)(const Guid*, const Guid*, void**);
using AbiTagFn = const char* (*)();

// Stores the message as the thread's error information, with source "comlite", and returns hr
// unchanged, so each failure path is a single `return Fail(code, text)` that client TakeErrorText
// can read back.
HResult Fail(HResult hr, const std::string& message) {
  SetErrorInfo(ErrorInfo{IID_IUnknown, u"comlite", FromUtf8(message), {}, 0});
  return hr;
}

// Runs between opening the checked descriptor and dlopen; it stays null unless a test sets it.
void (*g_beforeLoad)() = nullptr;

// Loaded server libraries by path; never unloaded, so that objects and code pointers stay valid.
std::mutex g_mutex;
// Allocated and never deleted, so no static destructor runs for the map at process exit.
std::map<std::string, void*>& Loaded() {
  static auto* loaded = new std::map<std::string, void*>;
  return *loaded;
}

}  // namespace

HResult LoadServerLibrary(const std::string& path, void** handle) {
  // The lock spans lookup, load and insert, so two threads asking for the same path load it only
  // once.
  std::lock_guard<std::mutex> lock(g_mutex);
  // Keyed by the path string as given: another spelling of the same file is looked up and loaded
  // separately.
  auto it = Loaded().find(path);
  if (it != Loaded().end()) {
    *handle = it->second;
    return kOk;
  }
  // Loading runs the library's code in this process: only a library that no one else may have changed, loaded
  // from the very file that was checked (its open descriptor), so that no link swapped meanwhile counts.
  std::string reason;
  // The check is made against the real user id; a refusal fills reason, while a plain open failure
  // leaves it empty and errno tells why.
  const int fd = OpenServerLibrary(path, ::getuid(), &reason);
  if (fd < 0) {
    if (!reason.empty()) return Fail(kModuleNotFound, "The server library " + path + " is not loaded: " + reason);
    // errno can be 0 here, so ENOENT supplies a message instead of "Success".
    return Fail(kModuleNotFound, "Cannot load " + path + ": " + std::strerror(errno != 0 ? errno : ENOENT));
  }
  if (g_beforeLoad) g_beforeLoad();
  // The descriptor stays open for good (the library is never unloaded): the loader knows the library by this
  // name, which must never come to mean another file.
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  // RTLD_NOW resolves every symbol now, so an unresolved one fails here rather than at a later
  // call. RTLD_LOCAL keeps the library's symbols out of global lookup, so two servers both
  // exporting DllGetClassObject do not collide.
  void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* err = ::dlerror();
    ::close(fd);
    return Fail(kModuleNotFound, "Cannot load " + path + ": " + (err ? err : "unknown error"));
  }
  // A library that exports no ComliteAbiTag is accepted; only a tag that returns null or differs
  // from this library's own is refused.
  if (auto tag = reinterpret_cast<AbiTagFn>(::dlsym(h, "ComliteAbiTag"))) {
    const char* theirs = tag();
    if (!theirs || std::strcmp(theirs, AbiTag()) != 0)
      return Fail(kErrorInDll, "The server library " + path + " was built for another interface version (" +
                                   (theirs ? theirs : "?") + ", expected " + AbiTag() + ")");
  }
  // The handle is cached only after the tag check passed.
  Loaded()[path] = h;
  *handle = h;
  return kOk;
}

void SetBeforeLoadForTests(void (*hook)()) { g_beforeLoad = hook; }

HResult GetClassObject(const Guid& clsid, unsigned clsctx, const Guid& iid, void** out) {
  // Cleared first, so every later failure leaves the caller with null.
  if (!out) return kPointer;
  *out = nullptr;
  // clsctx is a bit mask: InprocServer | LocalServer passes, LocalServer alone is refused.
  if (!(clsctx & InprocServer))
    return Fail(kClassNotRegistered, "Only in-process servers are supported (class " + clsid.ToString() + ")");
  std::string path;
  // Registry reading can throw: a ComError keeps its own code, and any other exception becomes
  // kClassNotRegistered.
  try {
    std::optional<std::string> p = RegistryValue(ClsidSection(clsid), "InprocServer32");
    if (!p || p->empty())
      return Fail(kClassNotRegistered,
                  "Class not registered: " + clsid.ToString() + " (class registry " + RegistryPath().string() + ")");
    path = *p;
  } catch (const ComError& e) {
    return Fail(e.Code(), e.what());
  } catch (const std::exception& e) {
    return Fail(kClassNotRegistered, e.what());
  }
  void* handle = nullptr;
  if (HResult hr = LoadServerLibrary(path, &handle); Failed(hr)) return hr;
  // Only the library handle is cached; the entry point is looked up again on each call.
  auto entry = reinterpret_cast<GetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
  if (!entry) return Fail(kErrorInDll, "The library " + path + " does not export DllGetClassObject");
  // The server's result is returned as is, including success codes such as kFalse.
  HResult hr = entry(&clsid, &iid, out);
  if (Failed(hr) && !*out) return hr;
  return hr;
}

// The same lookup and load as GetClassObject, without the clsctx check, reduced to null on any
// failure; a load failure still leaves its description in the thread's error information.
void* ServerSymbol(const Guid& clsid, const char* name) {
  try {
    std::optional<std::string> p = RegistryValue(ClsidSection(clsid), "InprocServer32");
    void* handle = nullptr;
    if (!p || p->empty() || Failed(LoadServerLibrary(*p, &handle))) return nullptr;
    return ::dlsym(handle, name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

HResult CreateInstance(const Guid& clsid, unsigned clsctx, const Guid& iid, void** out) {
  if (!out) return kPointer;
  *out = nullptr;
  ComPtr<IClassFactory> factory;
  HResult hr = GetClassObject(clsid, clsctx, IID_IClassFactory, factory.PutVoid());
  if (Failed(hr)) return hr;
  // A server that reports success but hands back no factory gives kUnexpected rather than a null
  // dereference.
  if (!factory) return kUnexpected;
  // A null outer means no aggregation is requested.
  return factory->CreateInstance(nullptr, iid, out);
}

HResult ClsidFromProgId(std::u16string_view progId, Guid* out) {
  if (!out) return kPointer;
  try {
    // The programmatic identifier, converted to UTF-8, names the registry section. An absent value
    // or one that Guid::Parse rejects gives kInvalidProgId, and *out is left untouched.
    std::optional<std::string> c = RegistryValue(ProgIdSection(ToUtf8(progId)), "CLSID");
    std::optional<Guid> g = c ? Guid::Parse(*c) : std::nullopt;
    if (!g) return Fail(kInvalidProgId, "No class is registered as " + ToUtf8(progId));
    *out = *g;
    return kOk;
  } catch (const std::exception& e) {
    return Fail(kInvalidProgId, e.what());
  }
}

}  // namespace comlite
