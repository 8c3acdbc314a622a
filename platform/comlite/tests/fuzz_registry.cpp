// Fuzz target: the class registry reader (INI text) and its round trip.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/comlite/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  comlite::IniFile ini = comlite::IniFile::Parse(text);
  for (const std::string& s : ini.SectionNames()) {
    ini.Get(s, "InprocServer32");
    ini.Keys(s);
  }
  comlite::IniFile again = comlite::IniFile::Parse(ini.Text());
  if (again.SectionNames() != ini.SectionNames()) __builtin_trap();
  return 0;
}
