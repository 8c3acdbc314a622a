#pragma once
// Creating objects of registered classes.
//
// CreateInstance reads the class registry (registry.h), checks the class's InprocServer32 library and loads the
// file it checked (OpenServerLibrary, then dlopen(RTLD_NOW | RTLD_LOCAL) of its descriptor) once per process (it
// stays loaded), checks its ComliteAbiTag, calls its
// DllGetClassObject for IClassFactory and asks the factory for a new object. Each call gives a new object, which
// belongs to the calling thread (apartment model).
//
// Failures: a class absent from the registry gives kClassNotRegistered; a library that cannot be loaded
// kModuleNotFound; a library without DllGetClassObject or with another ABI tag kErrorInDll. The thread's error
// information then holds a description of what went wrong (for example the loader's message).
#include <string>
#include <string_view>

#include "platform/comlite/comlite.h"

namespace comlite {

enum ClsCtx : unsigned { InprocServer = 1, LocalServer = 4 };

HResult GetClassObject(const Guid& clsid, unsigned clsctx, const Guid& iid, void** out);
HResult CreateInstance(const Guid& clsid, unsigned clsctx, const Guid& iid, void** out);

// The class identifier registered for a programmatic identifier ("Cullaro.Scanner"); kInvalidProgId when none.
HResult ClsidFromProgId(std::u16string_view progId, Guid* out);

// The address of an exported symbol of the library registered for clsid (loading it when needed), or null.
// Gives clients the server's own extra entry points, such as a message handler setter.
void* ServerSymbol(const Guid& clsid, const char* name);

// Loads the server library at path (absolute) into the process as CreateInstance does, once per process: the
// file is checked and opened (OpenServerLibrary: owner, mode, the folders of its resolved path), loaded from that
// descriptor, and its ComliteAbiTag checked. kOk with the handle; otherwise kModuleNotFound or kErrorInDll with
// the thread's error information saying why ("The server library <path> is not loaded: <reason>", "Cannot load
// <path>: <loader's message>"), and the library's code has not run unless the ABI tag was the fault.
HResult LoadServerLibrary(const std::string& path, void** handle);

// A seam for tests: called after the server library has been checked and opened, before it is loaded.
void SetBeforeLoadForTests(void (*hook)());

template <class I>
HResult CreateInstance(const Guid& clsid, unsigned clsctx, ComPtr<I>* out) {
  return CreateInstance(clsid, clsctx, InterfaceId<I>::value, out->PutVoid());
}

}  // namespace comlite
