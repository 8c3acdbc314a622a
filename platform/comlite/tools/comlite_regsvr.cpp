// comlite-regsvr [-u] <library.so>: registers (or with -u unregisters) an in-process server in the class registry
// by calling the library's DllRegisterServer (DllUnregisterServer). The library is loaded only when the loader of
// the class registry would load it (activation.h: LoadServerLibrary), from the file that was checked. Exit code 0
// on success, 1 on failure.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/comlite/activation.h"
#include "platform/comlite/comlite.h"
#include "platform/comlite/registry.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: comlite-regsvr [-u] <library.so>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0)
      unregister = true;
    else if (!library && argv[i][0] != '-')
      library = argv[i];
    else
      return Usage();
  }
  if (!library) return Usage();

  std::error_code ec;
  const std::string path = std::filesystem::absolute(library, ec).string();
  // Loading runs the library's code: it is checked and loaded as the class registry's loader does.
  void* handle = nullptr;
  if (comlite::Failed(comlite::LoadServerLibrary(path, &handle))) {
    std::optional<comlite::ErrorInfo> info = comlite::GetErrorInfo();
    std::fprintf(stderr, "comlite-regsvr: %s\n",
                 info ? comlite::ToUtf8(info->description).c_str() : ("Cannot load " + path).c_str());
    return 1;
  }
  const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto entry = reinterpret_cast<comlite::HResult (*)()>(::dlsym(handle, entryName));
  if (!entry) {
    std::fprintf(stderr, "comlite-regsvr: %s does not export %s\n", path.c_str(), entryName);
    return 1;
  }
  comlite::HResult hr = entry();
  if (comlite::Failed(hr)) {
    std::optional<comlite::ErrorInfo> info = comlite::GetErrorInfo();
    std::string text = comlite::ToUtf8(info && !info->description.empty() ? info->description : comlite::MessageOf(hr));
    std::fprintf(stderr, "comlite-regsvr: %s failed (%s): %s\n", entryName, comlite::HexOf(hr).c_str(), text.c_str());
    return 1;
  }
  std::printf("%s %s in %s\n", unregister ? "Unregistered" : "Registered", path.c_str(),
              comlite::RegistryPath().string().c_str());
  return 0;
}
