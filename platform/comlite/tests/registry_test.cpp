/*
 * Tests the INI-backed class registry: how IniFile keeps unknown lines while editing, which
 * section, key and value texts Set refuses, where the registry path comes from in the environment,
 * that concurrent updates of one file all survive, and which ownership and modes are refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/comlite/registry.h"

using namespace comlite;
namespace fs = std::filesystem;

TEST(ComliteIni, KeepsForeignLinesAndIgnoresCaseOfNames) {
  // Names match without regard to case and values are trimmed when read; non-key lines stay in
  // place, an added key goes after the section's last key, a new section is appended, and output
  // uses CRLF.
  IniFile ini = IniFile::Parse(
      "; comment at the top\n[CLSID {A}]\r\nDescription = first \nnot a key line\n# note\n\n[Other]\nx=1\n");
  EXPECT_EQ(ini.Get("clsid {a}", "DESCRIPTION"), "first");
  EXPECT_EQ(ini.Get("Other", "x"), "1");
  EXPECT_FALSE(ini.Get("Other", "y").has_value());
  ini.Set("CLSID {A}", "InprocServer32", "/lib/x.so");
  ini.Set("New", "k", " v ");
  ini.RemoveSection("OTHER");
  EXPECT_EQ(ini.Text(),
            "; comment at the top\r\n[CLSID {A}]\r\nDescription = first \r\nInprocServer32=/lib/x.so\r\n"
            "not a key line\r\n# note\r\n\r\n[New]\r\nk=v\r\n");
  EXPECT_EQ(IniFile::Parse(ini.Text()).Text(), ini.Text());
}

TEST(ComliteIni, RefusesValuesThatWouldAddLines) {
  IniFile ini;
  EXPECT_THROW(ini.Set("S", "k", "a\nb=c"), ComError);
  EXPECT_THROW(ini.Set("S]\n[T", "k", "v"), ComError);
  EXPECT_THROW(ini.Set("S", "k=x", "v"), ComError);
  // A refused Set leaves the file unchanged, so section S is never created.
  EXPECT_FALSE(ini.HasSection("S"));
}

TEST(ComliteRegistry, PathFollowsTheEnvironment) {
  const char* saved = std::getenv("COMLITE_REGISTRY");
  std::string keep = saved ? saved : "";
  ::setenv("COMLITE_REGISTRY", "/tmp/x/reg.ini", 1);
  EXPECT_EQ(RegistryPath(), fs::path("/tmp/x/reg.ini"));
  ::unsetenv("COMLITE_REGISTRY");
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(RegistryPath(), fs::path("/cfg/twinlex/classes.ini"));
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  ::setenv("HOME", "/home/u", 1);
  // A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead.
  EXPECT_EQ(RegistryPath(), fs::path("/home/u/.config/twinlex/classes.ini"));
  ::unsetenv("XDG_CONFIG_HOME");
  if (saved) ::setenv("COMLITE_REGISTRY", keep.c_str(), 1);
}

TEST(ComliteRegistry, ConcurrentUpdatesAreNotLost) {
  fs::path dir = fs::temp_directory_path() / ("comlite-reg-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "sub" / "classes.ini";
  std::vector<std::thread> threads;
  // Four threads each make ten separate updates into a directory that does not exist yet; all 40
  // keys must be present afterwards.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i)
        UpdateRegistry(file, [&](IniFile& ini) { ini.Set("S" + std::to_string(t), "k" + std::to_string(i), "v"); });
    });
  for (auto& th : threads) th.join();
  IniFile ini = ReadRegistry(file);
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ini.Get("S" + std::to_string(t), "k" + std::to_string(i)), "v");
  // No file with ".tmp." in its name may remain beside the registry.
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
  fs::remove_all(dir);
}

TEST(ComliteRegistry, MissingFileIsAnEmptyRegistry) {
  EXPECT_TRUE(ReadRegistry("/nonexistent/dir/classes.ini").SectionNames().empty());
}

TEST(ComliteRegistry, TheInstalledRegistryMayBelongToRootButNoOneElse) {
  struct stat st {};
  st.st_mode = S_IFREG | 0644;
  st.st_uid = 0;
  // The true argument allows root as owner; without it only the given user may own the file.
  EXPECT_EQ(UnsafeRegistryReason(st, 1000, true), "");
  EXPECT_EQ(UnsafeRegistryReason(st, 1000), "it belongs to another user");  // the user's own registry
  st.st_uid = 1001;
  EXPECT_EQ(UnsafeRegistryReason(st, 1000, true), "it belongs to another user");
  st.st_uid = 0;
  st.st_mode = S_IFREG | 0664;
  // Group or other write bits make the file unsafe even when its owner is accepted.
  EXPECT_EQ(UnsafeRegistryReason(st, 1000, true), "group or others may change it (mode 0664)");
  EXPECT_EQ(InstalledRegistryPath(), fs::read_symlink("/proc/self/exe").parent_path() / "classes.ini");
}
