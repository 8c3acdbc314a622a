// The entry points of libCullaro.so. Everything else in the library is hidden.
#include <string>

#include "engine/messages.h"
#include "engine/server/iscanner.h"
#include "engine/server/tscanner.h"
#include "engine/server/typelib.h"
#include "platform/comlite/registry.h"
#include "platform/comlite/server.h"

#define CULLARO_EXPORT extern "C" __attribute__((visibility("default")))

using comlite::Guid;
using comlite::HResult;

namespace {

comlite::ServerModule g_module;
// Created when the library is loaded.
comlite::ClassFactory<cullaro::TScanner> g_factory(&g_module);

constexpr const char* kProgId = "Cullaro.Scanner";

}  // namespace

CULLARO_EXPORT HResult DllGetClassObject(const Guid* clsid, const Guid* iid, void** out) {
  if (!clsid || !iid || !out) return comlite::kPointer;
  *out = nullptr;
  if (!(*clsid == cullaro::CLSID_Scanner)) return comlite::kClassNotAvailable;
  return g_factory.QueryInterface(*iid, out);
}

CULLARO_EXPORT HResult DllCanUnloadNow() { return g_module.CanUnload() ? comlite::kOk : comlite::kFalse; }

CULLARO_EXPORT HResult DllRegisterServer() {
  return comlite::RegisterServer(cullaro::CullaroTypeLibrary(), cullaro::ScannerCoclass(), kProgId, "Apartment",
                                 comlite::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

CULLARO_EXPORT HResult DllUnregisterServer() {
  return comlite::UnregisterServer(cullaro::CullaroTypeLibrary(), cullaro::ScannerCoclass(), kProgId);
}

CULLARO_EXPORT const char* ComliteAbiTag() { return COMLITE_ABI_TAG_TEXT; }

// Every message of the engine goes to fn (synchronously); null restores the default (standard error).
CULLARO_EXPORT void CullaroSetMessageHandler(void (*fn)(const char16_t*, void*), void* ctx) {
  cullaro::SetMessageHandler(fn, ctx);
}

// The folder of the engine's data files; null or "" restores the folder of the running program.
CULLARO_EXPORT void CullaroSetHostFolder(const char* folderUtf8) {
  cullaro::SetHostFolder(folderUtf8 ? std::string(folderUtf8) : std::string());
}
