// Creation through the class registry and the behaviour of a loaded server, with the test server library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/comlite/activation.h"
#include "platform/comlite/client.h"
#include "platform/comlite/registry.h"
#include "platform/comlite/tests/test_server.h"
#include "platform/comlite/typeinfo.h"

using namespace comlite;
using namespace comlite_test;
namespace fs = std::filesystem;

namespace {

// Keeps each event it receives as its dispid and first argument, so a test can compare the whole
// sequence at once.
struct Recorder : DispatchSink {
  Recorder() : DispatchSink(DIID_ICounterEvents) {}
  std::vector<std::pair<DispId, std::int32_t>> events;
  HResult OnEvent(DispId id, std::span<const Variant> args) noexcept override {
    // -999 marks an event that arrived without arguments, which no expected sequence contains.
    events.emplace_back(id, args.empty() ? -999 : std::get<std::int32_t>(args[0]));
    return kOk;
  }
};

int RunRegsvr(const std::string& args) {
  // The tool's path is quoted so a folder with spaces still works, and its output is discarded;
  // only the exit status matters.
  std::string cmd = std::string("\"") + COMLITE_REGSVR + "\" " + args + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  // std::system returns a wait status; a tool ended by a signal is reported as -1, which no test
  // expects.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class ComliteActivation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs and separate tests from sharing one registry
    // file.
    dir_ = fs::temp_directory_path() / ("comlite-act-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id and test name may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("COMLITE_REGISTRY", (dir_ / "classes.ini").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("COMLITE_REGISTRY");
    fs::remove_all(dir_);
  }
  // Registration runs in a separate process through the command-line tool, and writes into the
  // file that COMLITE_REGISTRY names.
  void Register() { ASSERT_EQ(RunRegsvr(std::string("\"") + COMLITE_TEST_SERVER + "\""), 0); }
  ComPtr<ICounter> Create() {
    ComPtr<ICounter> c;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros may only be used in functions
    // returning void.
    EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer | LocalServer, &c), kOk);
    return c;
  }
  fs::path dir_;
};

}  // namespace

TEST_F(ComliteActivation, RegisterWritesTheEntriesAndUnregisterRemovesThem) {
  Register();
  IniFile ini = ReadRegistry(dir_ / "classes.ini");
  const std::string cls = "CLSID {11111111-2222-3333-4444-000000000004}";
  EXPECT_EQ(ini.Get(cls, "Description"), "Counter test class.");
  EXPECT_EQ(ini.Get(cls, "InprocServer32"), fs::canonical(COMLITE_TEST_SERVER).string());
  EXPECT_EQ(ini.Get(cls, "ThreadingModel"), "Apartment");
  EXPECT_EQ(ini.Get(cls, "ProgID"), "CounterLib.Counter");
  EXPECT_EQ(ini.Get("ProgID CounterLib.Counter", "CLSID"), "{11111111-2222-3333-4444-000000000004}");
  EXPECT_EQ(ini.Get("TypeLib {11111111-2222-3333-4444-000000000001} 1.0", "Locale"), "0x409");
  EXPECT_EQ(ini.Get("Interface {11111111-2222-3333-4444-000000000003}", "Name"), "ICounterEvents");
  // Five sections: CLSID, ProgID and TypeLib, plus one Interface section per interface of the
  // library.
  Register();  // again: the same entries, no duplicates
  EXPECT_EQ(ReadRegistry(dir_ / "classes.ini").SectionNames().size(), 5u);

  // A section outside the layout, to show that unregistering removes only the entries it wrote.
  UpdateRegistry(dir_ / "classes.ini", [](IniFile& i) { i.Set("Foreign", "Keep", "yes"); });
  ASSERT_EQ(RunRegsvr(std::string("-u \"") + COMLITE_TEST_SERVER + "\""), 0);
  ini = ReadRegistry(dir_ / "classes.ini");
  EXPECT_EQ(ini.SectionNames(), std::vector<std::string>{"Foreign"});
  // A library path that does not exist makes the tool exit with a nonzero status.
  EXPECT_NE(RunRegsvr("/nonexistent/lib.so"), 0);
}

TEST_F(ComliteActivation, UnregisteredClassAndMissingLibraryFail) {
  ComPtr<ICounter> c;
  // No registry file exists yet, which counts as an empty registry.
  EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &c), kClassNotRegistered);
  EXPECT_FALSE(c);
  std::optional<ErrorInfo> info = GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_NE(info->description.find(u"Class not registered"), std::u16string::npos);

  // A CLSID entry naming a missing file; the error description has to name that file.
  UpdateRegistry(dir_ / "classes.ini",
                 [](IniFile& i) { i.Set(ClsidSection(CLSID_Counter), "InprocServer32", "/nonexistent/libgone.so"); });
  EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &c), kModuleNotFound);
  info = GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_NE(info->description.find(u"libgone.so"), std::u16string::npos);

  Guid g;
  // Only the CLSID section was written, never a ProgID section, so the name lookup fails.
  EXPECT_EQ(ClsidFromProgId(u"CounterLib.Counter", &g), kInvalidProgId);
}

TEST_F(ComliteActivation, ARegistryOthersMayChangeIsNotUsed) {
  Register();
  const fs::path registry = dir_ / "classes.ini";
  struct Case {
    unsigned mode;
    std::string reason;  // "" when the registry is used
  } cases[] = {{0664, "group or others may change it (mode 0664)"},
               {0646, "group or others may change it (mode 0646)"},
               {0666, "group or others may change it (mode 0666)"},
               {0600, ""},
               {0644, ""}};
  // Each refused mode has the group write bit (020) or the others write bit (002) set; 0644 and
  // 0600 let only the owner write.
  for (const Case& c : cases) {
    ASSERT_EQ(::chmod(registry.c_str(), c.mode), 0);
    ComPtr<ICounter> counter;
    Guid clsid;
    if (c.reason.empty()) {
      EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &counter), kOk) << std::oct << c.mode;
      EXPECT_EQ(ClsidFromProgId(u"CounterLib.Counter", &clsid), kOk);
      continue;
    }
    // A refused registry behaves like one that does not name the class, but the error information
    // gives the reason.
    EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &counter), kClassNotRegistered) << std::oct << c.mode;
    std::optional<ErrorInfo> info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, FromUtf8("The class registry " + registry.string() + " is not used: " + c.reason));
    EXPECT_EQ(ClsidFromProgId(u"CounterLib.Counter", &clsid), kInvalidProgId);
    // Nor is it rewritten with what it holds.
    EXPECT_NE(RunRegsvr(std::string("\"") + COMLITE_TEST_SERVER + "\""), 0);
  }
  // A registry of another user.
  try {
    // Any uid other than the file's owner; getuid() + 1 is simply one that differs.
    ReadRegistry(registry, ::getuid() + 1);
    ADD_FAILURE() << "read";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Code(), kClassNotRegistered);
    EXPECT_EQ(std::string(e.what()),
              "The class registry " + registry.string() + " is not used: it belongs to another user");
  }
  // Only root can give a file to another user, so this case runs only as root.
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(registry.c_str(), 12345, 12345), 0);
    ComPtr<ICounter> counter;
    EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &counter), kClassNotRegistered);
  }
  // A folder in its place.
  ::setenv("COMLITE_REGISTRY", dir_.c_str(), 1);
  ComPtr<ICounter> counter;
  // COMLITE_REGISTRY now names the test's own folder; TearDown unsets it again.
  EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &counter), kClassNotRegistered);
  EXPECT_NE(GetErrorInfo()->description.find(u"is not used: it is not a regular file"), std::u16string::npos);
}

TEST_F(ComliteActivation, ALibraryOthersMayChangeIsNotLoaded) {
  Register();
  // A copy of the test server of our own, so that its loading can be seen apart from the original's.
  const fs::path copy = dir_ / "libcopy.so";
  fs::copy_file(COMLITE_TEST_SERVER, copy);
  UpdateRegistry(dir_ / "classes.ini",
                 [&](IniFile& i) { i.Set(ClsidSection(CLSID_Counter), "InprocServer32", copy.string()); });
  struct Case {
    std::string path;
    unsigned mode;
    std::string reason;
  } cases[] = {{copy.string(), 0757, "others may change it"},
               {copy.string(), 0646, "others may change it"},
               {"libcopy.so", 0755, "its path is not absolute"},
               {dir_.string(), 0755, "it is not a regular file"}};
  for (const Case& c : cases) {
    // The mode is set on the copy even for cases that register another path, so each case checks
    // one reason.
    ASSERT_EQ(::chmod(copy.c_str(), c.mode), 0);
    UpdateRegistry(dir_ / "classes.ini",
                   [&](IniFile& i) { i.Set(ClsidSection(CLSID_Counter), "InprocServer32", c.path); });
    ComPtr<ICounter> counter;
    // A refused library reports kModuleNotFound, as a missing one does.
    EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &counter), kModuleNotFound) << c.reason;
    std::optional<ErrorInfo> info = GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, FromUtf8("The server library " + c.path + " is not loaded: " + c.reason));
    EXPECT_EQ(ServerSymbol(CLSID_Counter, "DllCanUnloadNow"), nullptr);
    // RTLD_NOLOAD returns a handle only for a library already in the process, so null proves the
    // copy was never loaded.
    EXPECT_EQ(::dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << c.reason;
  }
  // Owned by neither the user nor root (only root can give the file away; otherwise asked for another user).
  ASSERT_EQ(::chmod(copy.c_str(), 0775), 0);
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(copy.c_str(), 12345, 12345), 0);
    EXPECT_EQ(UnsafeLibraryReason(copy.string(), 0), "it belongs to neither this user nor root");
    UpdateRegistry(dir_ / "classes.ini",
                   [&](IniFile& i) { i.Set(ClsidSection(CLSID_Counter), "InprocServer32", copy.string()); });
    ComPtr<ICounter> counter;
    EXPECT_EQ(CreateInstance(CLSID_Counter, InprocServer, &counter), kModuleNotFound);
    EXPECT_EQ(::dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  } else {
    // Without root the file cannot be given away, so the check asks for another uid instead.
    EXPECT_EQ(UnsafeLibraryReason(copy.string(), ::getuid() + 1), "it belongs to neither this user nor root");
    // A library its group may change is refused as well, like a registry.
    EXPECT_EQ(UnsafeLibraryReason(copy.string(), ::getuid()), "its group may change it");
  }
}

namespace {
// The registered path, what is put there, and the reason it is refused ("" when it loads).
struct LibraryCase {
  // A label for the case, shown when an expectation fails.
  const char* name;
  // Builds the case under the test folder and returns the path to register.
  std::function<std::string(const fs::path& dir)> make;
  // The expected reason after "is not loaded: ", or "" when the library must load.
  std::string reason;
  // Cases that need chown, which only root may use on another user's behalf.
  bool rootOnly = false;
};

// A copy of the test server (or of the library from) as folder/name with that mode.
fs::path CopyServer(const fs::path& folder, const char* name, unsigned mode, const char* from = COMLITE_TEST_SERVER) {
  fs::create_directories(folder);
  const fs::path lib = folder / name;
  // Overwriting lets a case reuse a name without failing on an existing file.
  fs::copy_file(from, lib, fs::copy_options::overwrite_existing);
  ::chmod(lib.c_str(), mode);
  return lib;
}

// SwapLink takes no arguments, so the link to replace and its new target are passed in these
// globals.
std::string g_swapLink, g_swapTo;
void SwapLink() {
  // Removing first lets create_symlink succeed; afterwards the same path points at g_swapTo.
  fs::remove(g_swapLink);
  fs::create_symlink(g_swapTo, g_swapLink);
}
}  // namespace

TEST_F(ComliteActivation, OnlyALibraryInFoldersNobodyElseMayChangeIsLoaded) {
  Register();
  const std::string d = dir_.string();
  const LibraryCase cases[] = {
      {"group may change the library", [](const fs::path& p) { return CopyServer(p / "gl", "lib.so", 0775).string(); },
       "its group may change it"},
      {"group may change its folder",
       [](const fs::path& p) {
         const fs::path lib = CopyServer(p / "gf", "lib.so", 0755);
         ::chmod((p / "gf").c_str(), 0775);
         return lib.string();
       },
       "group or others may change the folder " + d + "/gf (mode 0775)"},
      {"a sticky folder for all holds it",
       [](const fs::path& p) {
         const fs::path lib = CopyServer(p / "st", "lib.so", 0755);
         ::chmod((p / "st").c_str(), 01777);
         // Mode 01777 is sticky yet open to all; as the library's own folder it is refused.
         return lib.string();
       },
       "group or others may change the folder " + d + "/st (mode 1777)"},
      {"a FIFO",
       [](const fs::path& p) {
         ::mkfifo((p / "fifo.so").c_str(), 0644);
         return (p / "fifo.so").string();
       },
       "it is not a regular file"},
      {"a folder", [](const fs::path& p) { return CopyServer(p / "asdir", "lib.so", 0755).parent_path().string(); },
       "it is not a regular file"},
      {"a folder of another user on the path",
       [](const fs::path& p) {
         // 4001 is simply a uid that is neither the test's user nor root.
         const fs::path lib = CopyServer(p / "other", "lib.so", 0755);
         EXPECT_EQ(::chown((p / "other").c_str(), 4001, 4001), 0);
         return lib.string();
       },
       "the folder " + d + "/other belongs to another user", true},
      {"a link through another user's folder",
       [](const fs::path& p) {
         const fs::path lib = CopyServer(p / "evil", "real.so", 0755);
         EXPECT_EQ(::chown(lib.c_str(), 4001, 4001), 0);
         EXPECT_EQ(::chown((p / "evil").c_str(), 4001, 4001), 0);
         fs::create_directories(p / "mine");
         // The link sits in the user's own folder, but the check runs on the resolved path, so the
         // other user's file is reported.
         fs::create_symlink(lib, p / "mine" / "lib.so");
         return (p / "mine" / "lib.so").string();
       },
       "it belongs to neither this user nor root", true},
      {"a good library behind a link",
       [](const fs::path& p) {
         const fs::path lib = CopyServer(p / "good", "lib.so", 0755);
         fs::create_symlink(lib, p / "good" / "link.so");
         return (p / "good" / "link.so").string();
       },
       ""},
  };
  for (const LibraryCase& c : cases) {
    // Skipped cases pass silently here; the registration test below reports its skips.
    if (c.rootOnly && ::getuid() != 0) continue;  // only root can give files away
    const std::string path = c.make(dir_);
    UpdateRegistry(dir_ / "classes.ini",
                   [&](IniFile& i) { i.Set(ClsidSection(CLSID_Counter), "InprocServer32", path); });
    ComPtr<ICounter> counter;
    const HResult hr = CreateInstance(CLSID_Counter, InprocServer, &counter);
    if (c.reason.empty()) {
      EXPECT_EQ(hr, kOk) << c.name;
      // The library is checked by its resolved path, since the registered path may be a link.
      EXPECT_NE(::dlopen(fs::canonical(path).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << c.name;
      continue;
    }
    EXPECT_EQ(hr, kModuleNotFound) << c.name;
    std::optional<ErrorInfo> info = GetErrorInfo();
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->description, FromUtf8("The server library " + path + " is not loaded: " + c.reason)) << c.name;
    std::error_code ec;
    // dlopen is tried only on regular files; a FIFO or a folder is never loadable.
    if (fs::is_regular_file(path, ec)) {
      EXPECT_EQ(::dlopen(fs::canonical(path).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << c.name;
    }
  }
}

TEST_F(ComliteActivation, TheLibraryLoadedIsTheFileThatWasChecked) {
  Register();
  const fs::path good = CopyServer(dir_ / "lib", "libgood.so", 0755);
  // Mode 0777 lets group and others write, so this copy is refused at any check.
  const fs::path bad = CopyServer(dir_ / "lib", "libbad.so", 0777);  // refused whenever it is checked
  g_swapLink = (dir_ / "lib" / "current.so").string();
  g_swapTo = bad.string();
  // The link first points at the good copy, which passes the check.
  fs::create_symlink(good, g_swapLink);
  UpdateRegistry(dir_ / "classes.ini",
                 [&](IniFile& i) { i.Set(ClsidSection(CLSID_Counter), "InprocServer32", g_swapLink); });
  // Between the check and the loading the link is turned to the library that would be refused.
  SetBeforeLoadForTests(&SwapLink);
  ComPtr<ICounter> counter;
  const HResult hr = CreateInstance(CLSID_Counter, InprocServer, &counter);
  SetBeforeLoadForTests(nullptr);
  // Success means the file that passed the check was loaded, even though the link changed before
  // loading.
  EXPECT_EQ(hr, kOk);
  // The hook really ran: the link now names the refused copy.
  EXPECT_EQ(fs::read_symlink(g_swapLink), bad);
  EXPECT_NE(::dlopen(good.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  // The refused copy never entered the process.
  EXPECT_EQ(::dlopen(bad.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

namespace {
// Runs comlite-regsvr on a library with COMLITE_TEST_MARKER set; its exit code, and what it wrote to stderr.
int RegsvrWithMarker(const fs::path& library, const fs::path& marker, const fs::path& errors) {
  ::setenv("COMLITE_TEST_MARKER", marker.c_str(), 1);
  const std::string cmd =
      std::string("\"") + COMLITE_REGSVR + "\" \"" + library.string() + "\" >/dev/null 2>\"" + errors.string() + "\"";
  const int rc = std::system(cmd.c_str());
  ::unsetenv("COMLITE_TEST_MARKER");
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// Registration runs the library's code, so it loads only what the registry's loader would load, checked the same
// way and refused with the same words; the library's constructor never runs.
TEST_F(ComliteActivation, RegistrationLoadsOnlyALibraryTheLoaderWouldLoad) {
  // The test marker library writes "loaded" to the marker file when its constructor runs and
  // exports no entry point, so the tool exits with 1 in every case.
  const std::string d = dir_.string();
  const LibraryCase cases[] = {
      {"its group may change it (owned by root when the tests run as root)",
       [](const fs::path& p) { return CopyServer(p / "gl", "lib.so", 0775, COMLITE_TEST_MARKER_LIBRARY).string(); },
       "its group may change it"},
      {"another user's library",
       [](const fs::path& p) {
         const fs::path lib = CopyServer(p / "theirs", "lib.so", 0755, COMLITE_TEST_MARKER_LIBRARY);
         EXPECT_EQ(::chown(lib.c_str(), 4001, 4001), 0);
         return lib.string();
       },
       "it belongs to neither this user nor root", true},
      {"a link to a library in another user's folder",
       [](const fs::path& p) {
         const fs::path lib = CopyServer(p / "other", "lib.so", 0755, COMLITE_TEST_MARKER_LIBRARY);
         EXPECT_EQ(::chown((p / "other").c_str(), 4001, 4001), 0);
         fs::create_directories(p / "mine");
         fs::create_symlink(lib, p / "mine" / "lib.so");
         return (p / "mine" / "lib.so").string();
       },
       "the folder " + d + "/other belongs to another user", true},
      {"a library of the user's own (its constructor runs; it exports no entry point)",
       [](const fs::path& p) { return CopyServer(p / "own", "lib.so", 0755, COMLITE_TEST_MARKER_LIBRARY).string(); },
       ""},
  };
  int skipped = 0;
  for (const LibraryCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootOnly && ::getuid() != 0) {
      ++skipped;  // only root can give files away
      continue;
    }
    const std::string path = c.make(dir_);
    const fs::path marker = dir_ / "marker", errors = dir_ / "errors";
    fs::remove(marker);
    EXPECT_EQ(RegsvrWithMarker(path, marker, errors), 1);
    if (c.reason.empty()) {
      // The constructor ran, so the library was loaded.
      EXPECT_EQ(FileText(marker), "loaded\n");
      // Loaded but without DllRegisterServer, so the tool fails after loading.
      EXPECT_EQ(FileText(errors), "comlite-regsvr: " + path + " does not export DllRegisterServer\n");
      continue;
    }
    // No marker file: the refused library's constructor never ran.
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(FileText(errors), "comlite-regsvr: The server library " + path + " is not loaded: " + c.reason + "\n");
    // Nothing was registered, so no registry file was created.
    EXPECT_FALSE(fs::exists(dir_ / "classes.ini"));
  }
  // Reported after the other cases have run, so they are still checked without root.
  if (skipped > 0) GTEST_SKIP() << skipped << " cases need root, which alone can give a file to another user";
}

TEST_F(ComliteActivation, RegistrationLeavesNoLockFileBehind) {
  Register();
  ASSERT_EQ(RunRegsvr(std::string("-u \"") + COMLITE_TEST_SERVER + "\""), 0);
  Register();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  // Registering, unregistering and registering again leave only the registry itself: no temporary
  // file and no lock file.
  EXPECT_EQ(names, std::vector<std::string>{"classes.ini"});
}

TEST_F(ComliteActivation, CreatesIndependentObjectsByClassAndByProgId) {
  Register();
  Guid clsid;
  ASSERT_EQ(ClsidFromProgId(u"CounterLib.Counter", &clsid), kOk);
  EXPECT_EQ(clsid, CLSID_Counter);
  // Two objects from the same factory must not share state.
  ComPtr<ICounter> a = Create(), b = Create();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.Get(), b.Get());
  ASSERT_EQ(a->put_Value(5), kOk);
  std::int32_t v = -1;
  ASSERT_EQ(b->get_Value(&v), kOk);
  // Setting a to 5 leaves b at its starting value 0.
  EXPECT_EQ(v, 0);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(GetClassObject(CLSID_Counter, InprocServer, IID_IClassFactory, factory.PutVoid()), kOk);
  // A non-null start value shows that a refused CreateInstance clears its output.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(a.Get(), IID_IUnknown, &out), kNoAggregation);
  EXPECT_EQ(out, nullptr);

  // The library stays loaded; DllCanUnloadNow counts objects and locks.
  void* lib = ::dlopen(COMLITE_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  auto canUnload = reinterpret_cast<HResult (*)()>(::dlsym(lib, "DllCanUnloadNow"));
  // a and b are alive, so the library may not unload.
  EXPECT_EQ(canUnload(), kFalse);
  a.Reset();
  b.Reset();
  // Both objects released and no lock held; the class factory's own reference is not counted as an
  // object.
  EXPECT_EQ(canUnload(), kOk);
  factory->LockServer(true);
  EXPECT_EQ(canUnload(), kFalse);
  factory->LockServer(false);
  // Each LockServer(true) must be matched by LockServer(false) before the library may unload.
  EXPECT_EQ(canUnload(), kOk);
  ::dlclose(lib);
}

TEST_F(ComliteActivation, DispatchByNameCarriesTheExceptionRecord) {
  Register();
  ComPtr<ICounter> c = Create();
  // Member names are matched without regard to case, and the string "41" is converted to the
  // property's number; adding 1 gives 42.
  InvokeByName(c, u"value", InvokeKind::PropertyPut, {std::u16string(u"41")});
  InvokeByName(c, u"ADD", InvokeKind::Method, {std::int32_t(1)});
  EXPECT_EQ(InvokeByName(c, u"Value", InvokeKind::PropertyGet), Variant(std::int32_t(42)));
  EXPECT_EQ(InvokeByName(c, u"Scale", InvokeKind::Method, {std::u16string(u"0.5"), std::int32_t(2)}),
            Variant(std::u16string(u"21|1")));
  try {
    InvokeByName(c, u"Fail", InvokeKind::Method, {std::u16string(u"it broke")});
    FAIL();
  } catch (const ComError& e) {
    // The member's exception text becomes the ComError message and its code kUnexpected.
    EXPECT_EQ(e.Code(), kUnexpected);
    EXPECT_STREQ(e.what(), "it broke");
  }
  // Through the interface table the same failure leaves error information.
  EXPECT_EQ(c->Fail(u"direct"), kUnexpected);
  std::optional<ErrorInfo> info = GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->iid, IID_ICounter);
  EXPECT_EQ(info->source, u"CounterLib.Counter");
  EXPECT_EQ(info->description, u"direct");
  // An unknown name throws rather than returning a code.
  EXPECT_THROW(InvokeByName(c, u"NoSuchMember", InvokeKind::Method), ComError);

  const TypeInfo* ti = nullptr;
  ASSERT_EQ(c->GetTypeInfo(&ti), kOk);
  EXPECT_EQ(ti->iface->name, "ICounter");
  // Add is listed with slot 3 and dispatch id 2 in the library dump.
  EXPECT_NE(DumpTypeLibrary(*ti->library).find("[slot(3), id(2)] HRESULT Add([in] long Delta);"), std::string::npos);
}

TEST_F(ComliteActivation, OneSinkReceivesEventsUntilUnadvised) {
  Register();
  ComPtr<ICounter> c = Create();
  auto first = ComPtr<Recorder>::Attach(new Recorder);
  auto second = ComPtr<Recorder>::Attach(new Recorder);
  // The connection advises the first sink as soon as it is constructed.
  EventConnection conn(c.Get(), DIID_ICounterEvents, first.Get());
  EXPECT_TRUE(conn.Connected());

  ComPtr<IConnectionPointContainer> cpc = c.As<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> cp;
  ASSERT_EQ(cpc->FindConnectionPoint(DIID_ICounterEvents, cp.Put()), kOk);
  std::uint32_t cookie = 0;
  // The connection point holds one sink at a time, so a second Advise is refused while the first
  // is connected.
  EXPECT_EQ(cp->Advise(second.Get(), &cookie), kAdviseLimit);
  // Any cookie other than the connected one is refused and leaves the connection in place.
  EXPECT_EQ(cp->Unadvise(conn.Cookie() + 1), kNoConnection);

  c->Add(2);
  c->Add(3);
  // Each Add fires event 1 with the new value: 0 + 2 = 2, then 2 + 3 = 5.
  EXPECT_EQ(first->events, (std::vector<std::pair<DispId, std::int32_t>>{{1, 2}, {1, 5}}));
  EXPECT_TRUE(second->events.empty());

  // After Disconnect the first sink gets nothing, and the point is free for another sink.
  conn.Disconnect();
  c->Add(1);
  EXPECT_EQ(first->events.size(), 2u);
  ASSERT_EQ(cp->Advise(second.Get(), &cookie), kOk);
  c->Add(1);
  EXPECT_EQ(second->events.size(), 1u);
  EXPECT_EQ(cp->Unadvise(cookie), kOk);

  // A sink without the event interface cannot connect.
  struct NoEvents final : IUnknown {
    std::atomic<std::uint32_t> n{1};
    HResult QueryInterface(const Guid& iid, void** out) noexcept override {
      if (iid == IID_IUnknown) {
        *out = this;
        AddRef();
        return kOk;
      }
      *out = nullptr;
      return kNoInterface;
    }
    std::uint32_t AddRef() noexcept override { return ++n; }
    std::uint32_t Release() noexcept override { return --n; }
  } noEvents;
  // The sink answers only IID_IUnknown, so asking it for the event interface fails and Advise
  // returns kCannotConnect.
  EXPECT_EQ(cp->Advise(&noEvents, &cookie), kCannotConnect);
}

TEST_F(ComliteActivation, CallsFromAnotherThreadAreRefused) {
  Register();
  ComPtr<ICounter> c = Create();
  // Starting at kOk means an expectation fails if a call was never refused.
  HResult put = kOk, get = kOk, invoke = kOk;
  std::thread([&] {
    put = c->put_Value(9);
    std::int32_t v = 0;
    get = c->get_Value(&v);
    // The dispatch entry is checked the same way as the interface table entries.
    invoke = c->Invoke(1, InvokeKind::PropertyGet, {}, nullptr, nullptr, nullptr);
  }).join();
  EXPECT_EQ(put, kWrongThread);
  EXPECT_EQ(get, kWrongThread);
  EXPECT_EQ(invoke, kWrongThread);
  std::int32_t v = -1;
  c->get_Value(&v);
  // The refused put from the other thread left the value at 0.
  EXPECT_EQ(v, 0);

  // An object created on another thread belongs to that thread.
  ComPtr<ICounter> other;
  // The object belongs to the thread that created it, so the main thread is the other thread here.
  std::thread([&] { CreateInstance(CLSID_Counter, InprocServer, &other); }).join();
  ASSERT_TRUE(other);
  EXPECT_EQ(other->put_Value(1), kWrongThread);
}
