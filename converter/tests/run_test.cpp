/*
 * Tests the plainoru program end to end. Most tests run the built binary in a temporary working
 * folder with standard output captured, then check the exit code, the result file, the output file
 * and any retry file. A fixture instead runs the converter in this process with the scripted
 * reader, to drive the PDF companion routes, the watchdog and the byte limit. InProcess changes
 * the process-wide working folder, so two in-process runs must not overlap.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/tests/process_state.h"
#include "converter/run.h"
#include "converter/tests/test_util.h"
#include "platform/filterkit/scripted.h"

namespace converter {
namespace {

namespace fs = std::filesystem;
using convtest::ReadFile;
using convtest::TempDir;

// TWINLEX_BIN_DIR wins when it is set. Otherwise the folder is bin next to the parent of this test
// binary's own folder, found through /proc/self/exe.
std::string BinDir() {
  const char* d = std::getenv("TWINLEX_BIN_DIR");
  if (d != nullptr) return d;
  return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin").string();
}

struct Result {
  int exitCode = -1;
  std::string out;
};

// Runs the program plainoru in a working folder, with standard output captured.
Result RunProgram(const std::string& cwd, const std::vector<std::string>& args, uid_t asUser = 0) {
  std::string bin = BinDir() + "/plainoru";
  // Standard output goes to a hidden file in the working folder, which is read back and removed
  // after the child exits.
  std::string outFile = cwd + "/.stdout";
  pid_t pid = fork();
  // In the child, exit codes 120, 121 and 122 mark a failed chdir, exec or user switch. They stay
  // apart from the program's own codes 0 and 255.
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(120);
    int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    // The group is changed before the user, because once setuid drops root, setgid is no longer
    // allowed.
    if (asUser != 0 && (setgid(asUser) != 0 || setuid(asUser) != 0)) _exit(122);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("plainoru"));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(121);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result r;
  // A child ended by a signal yields -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(outFile);
  fs::remove(outFile);
  return r;
}

// Runs the converter in this process (for the scripted reader and the test knobs), in a working folder.
struct InProcess {
  // The constructor switches to cwd and the destructor switches back, so the old folder is
  // restored even if Run throws.
  explicit InProcess(const std::string& cwd) : old(fs::current_path()) { fs::current_path(cwd); }
  ~InProcess() { fs::current_path(old); }
  int Run(const std::vector<std::string>& args, const RunEnvironment& env) {
    std::vector<std::string> copy = {"plainoru"};
    copy.insert(copy.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into copy, which must outlive the call. RunPlainoru receives a null-terminated
    // array, as main would.
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunPlainoru(static_cast<int>(copy.size()), argv.data(), env);
  }
  fs::path old;
};

using proctest::GoneWithin5s;
using proctest::ProcessState;

TEST(Plainoru, BannerWithoutArguments) {
  TempDir dir;
  auto r = RunProgram(dir.Path(), {});
  EXPECT_EQ(r.exitCode, 255);
  // Only the tail of standard output is compared, so whatever the banner prints before the usage
  // line is not checked.
  const std::string usage = "Usage: plainorc \"/v=input file name\"\r\n";
  ASSERT_GE(r.out.size(), usage.size());
  EXPECT_EQ(r.out.substr(r.out.size() - usage.size()), usage);
}

TEST(Plainoru, CommandFileErrors) {
  TempDir dir;
  // Each case gives a command file, its exit code and the exact result-file text. A missing
  // mandatory key exits 255. An unknown line is reported with its 1-based line number, counting
  // empty lines, and the run goes on with exit 0. After lang=english the keys are English, so
  // sortie= becomes unknown.
  struct Case {
    std::string commands;
    int exitCode;
    std::string result;
  } cases[] = {
      {"; only a comment\r\n\r\n", 255, "err=Variable obligatoire manquante: sortie=\r\n"},
      {"sortie=o.txt\r\n", 255, "err=Variable obligatoire manquante: entree=\r\n"},
      {"sortie=o.txt\r\n\r\n   \r\nentree=a.txt\r\n", 0, "err=3-Commande inconnue: \r\n"},
      {"entree=a.txt\r\nsortie=o.txt\r\n;\r\n\r\n\r\n\r\nfoo \r\n", 0, "err=7-Commande inconnue: foo\r\n"},
      {"ENTREE=a.txt\r\nlang=english\r\nsortie=x.txt\r\nout=o.txt\r\n", 0, "err=3-Unknown command: sortie=x.txt\r\n"},
      {"entree=a.txt\r\nsortie=/no/such/folder/o.txt\r\n", 255,
       "err=Impossible d'ouvrir le fichier de sortie: /no/such/folder/o.txt\r\n"},
      {"entree=a.txt\r\nlang=e\r\nout=/no/such/folder/o.txt\r\n", 255,
       "err=Impossible to open output file: /no/such/folder/o.txt\r\n"},
      {"entree=a.txt\r\nsortie=o.txt\r\nerr=res.txt\r\ncmd=nested.cmd\r\n", 0,
       "err=le fichier de commande nested.cmd ne peut etre lu\r\n"},
      // The result file is the one in force at the first result line.
      {"foo\r\nerr=res.txt\r\nentree=a.txt\r\nsortie=o.txt\r\n", 0, "err=1-Commande inconnue: foo\r\n"},
      // A control character inside a command never reaches a file name (CR-only line ends make one line).
      {"sortie=o5.txt\rentree=a.txt\r", 255,
       "err=1-Commande inconnue: sortie=o5.txt?entree=a.txt\r\nerr=Variable obligatoire manquante: sortie=\r\n"},
      {"sortie=o.txt\r\nentree=a\x01.txt\r\nentree=a.txt\r\nerr=r\x1b.txt\r\n", 0,
       "err=2-Commande inconnue: entree=a?.txt\r\nerr=4-Commande inconnue: err=r?.txt\r\n"},
      {"sortie=o.txt\r\nentree=a.txt\t/s\r\n", 0, "ok\r\n1 fichier(s), 6 octet(s)\r\n"},  // a tab is a blank
  };
  dir.Write("a.txt", "text\r\n");
  for (const auto& c : cases) {
    // Both possible result files are removed before each case, so every case reads only its own
    // lines.
    fs::remove(dir.Path("plainort.err"));
    fs::remove(dir.Path("res.txt"));
    dir.Write("run.cmd", c.commands);
    auto r = RunProgram(dir.Path(), {"run.cmd"});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.commands;
    // The lines go to res.txt when err= named it, and otherwise to the default plainort.err.
    std::string resultFile = convtest::Exists(dir.Path("res.txt")) ? "res.txt" : "plainort.err";
    EXPECT_EQ(ReadFile(dir.Path(resultFile)), c.result) << c.commands;
    // No file in the folder may have a control character (1 to 0x1F) in its name. A CR-only line
    // end or a control byte inside a value must never reach a created file name.
    for (const auto& e : fs::directory_iterator(dir.Path())) {
      std::string name = e.path().filename().string();
      EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char ch) { return ch > 0 && ch < 0x20; })) << name;
    }
  }
  // A missing command file: message 4 and the banner.
  auto r = RunProgram(dir.Path(), {"missing.cmd"});
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=le fichier de commande missing.cmd ne peut etre lu\r\n");
}

TEST(Plainoru, SummaryLinesInBothLanguages) {
  TempDir dir;
  dir.Write("a.txt", "alpha\r\n");
  dir.Write("b.txt", "beta\r\n");
  dir.Write("fr.cmd", "entree=a.txt\r\nentree=b.txt\r\nsortie=o.txt\r\n");
  auto r = RunProgram(dir.Path(), {"fr.cmd"});
  EXPECT_EQ(r.exitCode, 0);
  // 13 bytes are alpha with CR LF (7) plus beta with CR LF (6). The same summary is also written
  // to standard output.
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "ok\r\n2 fichier(s), 13 octet(s)\r\n");
  EXPECT_EQ(r.out, "ok\r\n2 fichier(s), 13 octet(s)\r\n");
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "alpha\r\nbeta\r\n");

  dir.Write("en.cmd", "lang=e\r\nin=a.txt\r\nin=b.txt\r\nout=o.txt\r\n");
  RunProgram(dir.Path(), {"en.cmd"});
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "ok\r\n2 file(s), 13 byte(s)\r\n");

  // An input that matches no file gives a not-found line, and no summary is written.
  dir.Write("none.cmd", "entree=*.doc\r\nentree=x.txt\r\nsortie=o.txt\r\n");
  RunProgram(dir.Path(), {"none.cmd"});
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=fichier introuvable: *.doc\r\n");

  // One failed document: its lines, and no summary.
  dir.Write("pic.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  dir.Write("fail.cmd", "entree=pic.png\r\nentree=a.txt\r\nsortie=o.txt\r\n");
  RunProgram(dir.Path(), {"fail.cmd"});
  // The failed document writes its error and path lines into the output, and the next input still
  // converts. The result file then ends with an empty line instead of a summary.
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=Unsupported format: image (no text)\r\n\r\n");
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "***Err:Unsupported format: image (no text)\r\nErr:-i=pic.png\r\nalpha\r\n");
}

TEST(Plainoru, ByteOrderMarksAndEncodings) {
  TempDir dir;
  dir.Write("a.txt", "\xC3\xA9t\xC3\xA9\n");
  // BOM=1 adds the UTF-8 mark, or with utf16=1 the UTF-16LE mark and output. With unicode=0 no
  // mark is written, and utf16=1 then gives single-byte output. In every case the input's lone LF
  // comes out as CR LF.
  struct Case {
    std::string keys, output;
  } cases[] = {
      {"", "\xC3\xA9t\xC3\xA9\r\n"},
      {"BOM=1\r\n", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n"},
      {"BOM=1\r\nutf16=1\r\n", std::string("\xFF\xFE\xE9\0t\0\xE9\0\r\0\n\0", 12)},
      {"BOM=1\r\nunicode=0\r\nutf16=0\r\n", "\xC3\xA9t\xC3\xA9\r\n"},
      {"BOM=1\r\nunicode=0\r\nutf16=1\r\n", "\xE9t\xE9\r\n"},
  };
  for (const auto& c : cases) {
    dir.Write("run.cmd", c.keys + "entree=a.txt\r\nsortie=o.txt\r\n");
    RunProgram(dir.Path(), {"run.cmd"});
    EXPECT_EQ(ReadFile(dir.Path("o.txt")), c.output) << c.keys;
  }
}

// A plainorc.rep in the working folder replaces the command file's inputs with the paths it lists.
// Their text is appended to the existing output without a mark, even with BOM=1; the double line
// break collapses, and the 0x02 byte does not appear. The retry file is then deleted.
TEST(Plainoru, RetryFileReplacesTheInputsAndAppends) {
  TempDir dir;
  dir.Write("a.txt", "alpha\r\n");
  dir.Write("cached.txt", "from\r\n\r\ncache\x02\r\n");
  dir.Write("o.txt", "old\r\n");
  dir.Write("plainorc.rep", dir.Path("cached.txt") + "\r\n");
  dir.Write("run.cmd", "BOM=1\r\nentree=a.txt\r\nsortie=o.txt\r\n");
  RunProgram(dir.Path(), {"run.cmd"});
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "old\r\nfrom\r\ncache\r\n");  // no mark, appended
  EXPECT_FALSE(convtest::Exists(dir.Path("plainorc.rep")));
}

TEST(Plainoru, CommandLineFormsOnLinux) {
  TempDir dir;
  std::string a = dir.Write("a.txt", "alpha\r\n");
  std::string out = dir.Path("o.txt");
  // /entree= and /sortie= work directly as command-line arguments, without a command file.
  auto r = RunProgram(dir.Path(), {"/entree=" + a, "/sortie=" + out});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(out), "alpha\r\n");
  // A path with blanks given in two arguments is joined with one blank.
  dir.Write("two words.txt", "beta\r\n");
  RunProgram(dir.Path(), {"/entree=" + dir.Path("two"), "words.txt", "/sortie=" + out});
  EXPECT_EQ(ReadFile(out), "beta\r\n");
  // An absolute command-file path is read as a command file.
  std::string cmd =
      dir.Write("sub/plainort.cmd", "entree=" + a + "\r\nsortie=" + out + "\r\nerr=" + dir.Path("r.err") + "\r\n");
  // The run starts from the root folder, so only the absolute path can lead to the command file.
  r = RunProgram("/", {cmd});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(dir.Path("r.err")), "ok\r\n1 fichier(s), 7 octet(s)\r\n");
  // The single-file form writes the text to standard output and exits 0.
  r = RunProgram(dir.Path(), {"/V=" + a});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "alpha\r\n");
  // A missing file in the single-file form still exits 0, and the error goes to plainort.err in
  // the working folder.
  r = RunProgram(dir.Path(), {"/v=" + dir.Path("missing.txt")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=File not found\r\n\r\n");
}

TEST(Plainoru, SingleFileFormErrorsInOrderAndNoBlockingOnSpecialFiles) {
  TempDir dir;
  // A FIFO with no writer, a folder and a device must all be refused as not regular files. The
  // test would hang if the FIFO were opened for reading.
  ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.Path("folder"));
  struct Case {
    std::string path, error;
  } cases[] = {
      {dir.Path("missing.txt"), "File not found"},
      {dir.Path("pipe"), "File cannot be read: not a regular file"},  // no writer: opening it would block
      {dir.Path("folder"), "File cannot be read: not a regular file"},
      {"/dev/zero", "File cannot be read: not a regular file"},
  };
  for (const auto& c : cases) {
    auto r = RunProgram(dir.Path(), {"/v=" + c.path});
    EXPECT_EQ(r.exitCode, 0) << c.path;
    // The text written before a result line comes before it on standard output.
    EXPECT_EQ(r.out, "***Err:" + c.error + "\r\nerr=" + c.error + "\r\n\r\nErr:-i=" + c.path + "\r\n") << c.path;
    EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=" + c.error + "\r\n\r\n") << c.path;
  }
}

// Each case names, in some form, a file that is also an input: the same name, a path through
// ./sub/.., an absolute path, a hard link, a symlink, or a file a /s search finds. The run must
// exit 255 and leave every copy marked Precious untouched.
TEST(Plainoru, AFileThatAnInputNamesIsNeverWritten) {
  TempDir dir;
  const std::string precious = "Precious\n";
  dir.Write("d/s1/a.txt", "deep\r\n");
  dir.Write("b.txt", "other\r\n");
  struct Case {
    std::string commands;
    std::string refused;     // the path in the message
    std::string resultFile;  // where the message is written ("" : standard output only)
  } cases[] = {
      {"entree=p.txt\r\nsortie=p.txt\r\n", "p.txt", "plainort.err"},
      {"entree=./sub/../p.txt\r\nsortie=" + dir.Path("p.txt") + "\r\n", dir.Path("p.txt"), "plainort.err"},
      {"entree=hard.txt\r\nsortie=p.txt\r\n", "p.txt", "plainort.err"},  // a second name of the same file
      {"entree=link.txt\r\nsortie=p.txt\r\n", "p.txt", "plainort.err"},
      // The result file named by "err=" is an input: the lines go to the default one.
      {"entree=p.txt\r\nsortie=o.txt\r\nerr=p.txt\r\n", "p.txt", "plainort.err"},
      {"entree=b.txt\r\nentree=p.txt\r\nerr=p.txt\r\nbad\r\nsortie=o.txt\r\n", "p.txt", "plainort.err"},
      // The default one is an input too: standard output only.
      {"entree=p.txt\r\nentree=plainort.err\r\nerr=p.txt\r\nbad\r\nsortie=o.txt\r\n", "p.txt", ""},
      {"entree=b.txt\r\nentree=plainort.err\r\nsortie=o.txt\r\n", "plainort.err", ""},
      {"entree=d/a.txt /s\r\nsortie=d/s1/a.txt\r\n", "d/s1/a.txt", "plainort.err"},
  };
  // The state is rebuilt before each case: the Precious contents are restored, the links recreated
  // and o.txt removed. A case that wrote to any of these files is therefore caught.
  for (const auto& c : cases) {
    fs::remove(dir.Path("o.txt"));
    dir.Write("p.txt", precious);
    dir.Write("plainort.err", precious);
    dir.Write("d/s1/a.txt", precious);
    fs::remove(dir.Path("hard.txt"));
    fs::remove(dir.Path("link.txt"));
    fs::create_hard_link(dir.Path("p.txt"), dir.Path("hard.txt"));
    fs::create_symlink("p.txt", dir.Path("link.txt"));
    fs::create_directories(dir.Path("sub"));
    dir.Write("run.cmd", c.commands);
    auto r = RunProgram(dir.Path(), {"run.cmd"});
    EXPECT_EQ(r.exitCode, 255) << c.commands;
    const std::string line = "err=Le fichier " + c.refused + " est aussi un fichier d'entree: il n'est pas ecrit\r\n";
    // The refusal line is searched for anywhere in standard output, since other lines may come
    // before it.
    EXPECT_NE(r.out.find(line), std::string::npos) << c.commands << r.out;
    EXPECT_EQ(ReadFile(dir.Path("p.txt")), precious) << c.commands;
    EXPECT_EQ(ReadFile(dir.Path("d/s1/a.txt")), precious) << c.commands;
    if (c.resultFile.empty()) {
      EXPECT_EQ(ReadFile(dir.Path("plainort.err")), precious) << c.commands;
    } else {
      std::string file = ReadFile(dir.Path(c.resultFile));
      // Only the tail of the result file is compared; std::min keeps substr in range when the file
      // is shorter than the line.
      EXPECT_EQ(file.substr(file.size() - std::min(file.size(), line.size())), line) << c.commands;
    }
    EXPECT_FALSE(convtest::Exists(dir.Path("o.txt"))) << c.commands;
  }
  // A retry run reads the retry file's paths: the output may not be one of them, and the retry file stays.
  dir.Write("plainorc.rep", "p.txt\r\n");
  dir.Write("run.cmd", "entree=b.txt\r\nsortie=p.txt\r\n");
  EXPECT_EQ(RunProgram(dir.Path(), {"run.cmd"}).exitCode, 255);
  EXPECT_EQ(ReadFile(dir.Path("p.txt")), precious);
  EXPECT_EQ(ReadFile(dir.Path("plainorc.rep")), "p.txt\r\n");
}

TEST(Plainoru, LongLinesAndNestedCommandFiles) {
  TempDir dir;
  // Three 200-character names give a relative path of 200 + 1 + 200 + 1 + 200 + 4 = 606
  // characters.
  std::string longName = std::string(200, 'n') + "/" + std::string(200, 'm') + "/" + std::string(200, 'k') + ".txt";
  dir.Write(longName, "deep\r\n");
  // Nested files: the output comes from outer.cmd, then the input from inner.cmd, which names
  // outer.cmd again.
  dir.Write("inner.cmd", "entree=" + longName + "\r\ncmd=outer.cmd\r\n");
  dir.Write("outer.cmd", "sortie=o.txt\r\ncmd=inner.cmd\r\n");
  auto r = RunProgram(dir.Path(), {"outer.cmd"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "deep\r\n");
  // inner.cmd names outer.cmd, which is still open: refused, and the run went on.
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=le fichier de commande outer.cmd ne peut etre lu\r\n");
}

TEST(Plainoru, WalkerPatternsFoldersAndFilters) {
  TempDir dir;
  dir.Write("d/A.DOC", "upper\r\n");
  dir.Write("d/b.doc", "lower\r\n");
  dir.Write("d/~$lock.doc", "lock\r\n");
  dir.Write("d/c.txt", "other\r\n");
  dir.Write("d/sub/e.doc", "sub\r\n");
  dir.Write("d/x.CAB/f.doc", "cab\r\n");
  dir.Write("d/~tmp/g.doc", "tilde\r\n");
  fs::create_directory_symlink(dir.Path("d"), dir.Path("d/sub/loop"));
  dir.Write("run.cmd", "entree=" + dir.Path("d") + "/*.doc /s\r\nsortie=o.txt\r\n");
  RunProgram(dir.Path(), {"run.cmd"});
  // "~" files are skipped, "~" folders walked; the link back to d is not walked twice.
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "upper\r\nlower\r\nsub\r\ntilde\r\n");
  // 26 bytes are upper, lower and tilde at 7 each plus sub at 5. f.doc under x.CAB is missing, so
  // that folder is not walked, and c.txt does not match the pattern.
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "ok\r\n4 fichier(s), 26 octet(s)\r\n");

  // A folder whose name starts with "s" is not a "/s" mark; a literal name with '?' is that file only.
  dir.Write("srv/a?.txt", "literal\r\n");
  dir.Write("srv/ab.txt", "pattern\r\n");
  dir.Write("run.cmd", "entree=" + dir.Path("srv") + "/a?.txt\r\nsortie=o.txt\r\n");
  RunProgram(dir.Path(), {"run.cmd"});
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "literal\r\n");

  // A name that starts with '~' is skipped even when named exactly. The output of an earlier run that a
  // pattern matches is the run's own file: skipped, not read, and written again.
  dir.Write("w/~draft.txt", "draft\r\n");
  dir.Write("w/one.txt", "one\r\n");
  dir.Write("w/run.cmd", "entree=~draft.txt\r\nentree=*.txt\r\nsortie=out.txt\r\n");
  // On the second run out.txt already exists and matches *.txt, yet the output is still the single
  // line from one.txt.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(RunProgram(dir.Path("w"), {"run.cmd"}).exitCode, 0);
    EXPECT_EQ(ReadFile(dir.Path("w/out.txt")), "one\r\n") << run;
  }
}

TEST(Plainoru, NamedFilesAreSearchedLikePatterns) {
  TempDir dir;
  dir.Write("d/a.txt", "top\r\n");
  dir.Write("d/A.TXT", "upper\r\n");
  dir.Write("d/s1/a.txt", "sub\r\n");
  dir.Write("d/~tmpdir/a.txt", "tilde folder\r\n");
  dir.Write("d/~lock.txt", "lock\r\n");
  dir.Write("d/s1/~lock.txt", "sub lock\r\n");
  dir.Write("other/a.txt", "linked\r\n");
  fs::create_directory_symlink(dir.Path("other"), dir.Path("d/lnk"));
  fs::create_directory_symlink(dir.Path("d"), dir.Path("d/s1/back"));  // a loop
  // In the /s case, top appears once, after which the other folders come in the order lnk, s1,
  // ~tmpdir. The loop through s1/back is therefore not followed into d again.
  struct Case {
    std::string spec, output;
  } cases[] = {
      // A named file with "/s" is looked for in every sub-folder, linked ones included, "~" ones too.
      {"d/a.txt /s", "top\r\nlinked\r\nsub\r\ntilde folder\r\n"},
      {"d/a.txt", "top\r\n"},           // a name is one spelling: A.TXT is another file
      {"d/*.txt", "upper\r\ntop\r\n"},  // a pattern ignores letter case
      {"d/~lock.txt", ""},              // "~" files are never converted, not even named exactly
      {"d/~lock.txt /s", ""},
      {"d/~tmpdir/a.txt", "tilde folder\r\n"},  // the rule is about file names, not folders
      {"d/lnk/*.txt", "linked\r\n"},
  };
  for (const auto& c : cases) {
    fs::remove(dir.Path("o.txt"));
    dir.Write("run.cmd", "entree=" + c.spec + "\r\nsortie=o.txt\r\n");
    EXPECT_EQ(RunProgram(dir.Path(), {"run.cmd"}).exitCode, 0) << c.spec;
    EXPECT_EQ(ReadFile(dir.Path("o.txt")), c.output) << c.spec;
    // When nothing converts, the not-found line repeats the whole spec, /s included.
    if (c.output.empty()) {
      EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=fichier introuvable: " + c.spec + "\r\n") << c.spec;
    }
  }
}

TEST(Plainoru, DateFilterAndCache) {
  TempDir dir;
  // Sets both the access and modification times to a moment read as UTC by timegm, so the stamps
  // do not depend on the local time zone.
  auto stamp = [](const std::string& path, int year, int mon, int day, int h, int m, int s) {
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = mon - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = timegm(&tm);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  stamp(dir.Write("d/old.txt", "old\r\n"), 2005, 12, 31, 23, 59, 59);
  stamp(dir.Write("d/new.txt", "new\r\n"), 2006, 1, 1, 0, 0, 0);
  // new.txt sits exactly on the filter moment and is kept; old.txt, one second earlier, is not.
  dir.Write("run.cmd", "date=2006/01/01 00:00:00\r\nentree=d/*.txt\r\nsortie=o.txt\r\n");
  RunProgram(dir.Path(), {"run.cmd"});
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "new\r\n");

  // Cache: an older source is copied from the cache (line-break runs collapsed, 02/03 as OE/oe); a newer one
  // is converted again.
  std::string src = dir.Write("s/doc.txt", "converted\r\n");
  // The cache mirrors the source's absolute path below the base folder, since src already begins
  // with a slash.
  std::string cache = dir.Path("cache") + src;
  dir.Write(fs::path(cache).lexically_relative(dir.Path()).string(), "\r\n\r\ncached\x02\x03\x01\r\n\r\n");
  stamp(src, 2010, 1, 1, 0, 0, 0);
  stamp(cache, 2011, 1, 1, 0, 0, 0);
  dir.Write("run.cmd", "base=" + dir.Path("cache") + "\r\nentree=" + src + "\r\nsortie=o.txt\r\n");
  RunProgram(dir.Path(), {"run.cmd"});
  // Trace of the cached text: the leading pair of line breaks becomes one, 02 and 03 become OE and
  // oe, 01 becomes a blank, and the trailing pair becomes one.
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "\r\ncachedOEoe \r\n");
  stamp(src, 2012, 1, 1, 0, 0, 0);
  RunProgram(dir.Path(), {"run.cmd"});
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "converted\r\n");
}

TEST(Plainoru, UnreadableCacheGoesToTheRetryFile) {
  TempDir dir;
  // Root reads every file: the program then runs as an unprivileged user.
  uid_t user = ::geteuid() == 0 ? 65534 : 0;
  std::string src = dir.Write("s/doc.txt", "converted\r\n");
  std::string cache = dir.Path("cache") + src;
  dir.Write(fs::path(cache).lexically_relative(dir.Path()).string(), "cached\r\n");
  dir.Write("run.cmd", "base=" + dir.Path("cache") + "\r\nentree=" + src + "\r\nsortie=o.txt\r\n");
  // Everything is made world-writable so the unprivileged user can still write the output and
  // result files. Then the cache copy alone is made write-only (0222), so reading it fails.
  for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
    ::chmod(e.path().c_str(), e.is_directory() ? 0777 : 0666);
  ::chmod(dir.Path().c_str(), 0777);
  ::chmod(cache.c_str(), 0222);
  RunProgram(dir.Path(), {"run.cmd"}, user);
  // The unreadable cache path is written to plainorc.rep, and the result file points to that file.
  EXPECT_EQ(ReadFile(dir.Path("plainorc.rep")), cache + "\r\n");
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")),
            "rep: certains fichiers n'ont pu etre traites\r\n: voir plainorc.rep\r\n");
  // The next run converts only that cache path (here readable again) and deletes the retry file.
  ::chmod(cache.c_str(), 0666);
  dir.Write("run.cmd", "lang=e\r\nin=" + src + "\r\nout=o.txt\r\n");
  RunProgram(dir.Path(), {"run.cmd"}, user);
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "cached\r\n");
  EXPECT_FALSE(convtest::Exists(dir.Path("plainorc.rep")));
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "ok\r\n1 file(s), 8 byte(s)\r\n");
}

// ---- In-process runs with the scripted reader -----------------------------------------------------------------

class PlainoruPdf : public ::testing::Test {
 protected:
  // Each test gets a fresh folder with mv/int for the companion's work files and an empty bin as
  // the only program folder, so a companion is found only when a test writes one. companionPoll
  // and companionTries are kept small to shorten the wait.
  void SetUp() override {
    filterkit::RegisterScriptedReader();
    dir_ = std::make_unique<TempDir>();
    fs::create_directories(dir_->Path("mv/int"));
    env_.companionPoll = std::chrono::milliseconds(10);
    env_.companionTries = 50;
    env_.programFolders = {dir_->Path("bin")};
    fs::create_directories(dir_->Path("bin"));
    // Two pages of text separated by a raw CR, form feed, CR run.
    dir_->Write("doc.PDF", convtest::Script({"T 0 page one\\r", "R 0 \\r\\f\\r", "T 0 page two\\r"}));
  }
  // Waits for any worker threads left by the test before the folder is destroyed.
  void TearDown() override { convtest::WaitForWorkers(); }
  // A fake companion: records its arguments, then runs the given shell lines.
  void Companion(const std::string& body) {
    // The script writes each argument followed by | to args.txt, which the tests compare exactly,
    // and then runs the given lines. Owner-only permissions make it executable.
    std::string p = dir_->Write("bin/vornUC3",
                                "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + dir_->Path("args.txt") + "\"\n" + body + "\n");
    fs::permissions(p, fs::perms::owner_all);
  }
  // Runs in-process in the test folder and returns RunPlainoru's exit code.
  int Run(const std::string& commands) {
    dir_->Write("run.cmd", commands);
    InProcess in(dir_->Path());
    return in.Run({"run.cmd"}, env_);
  }
  std::unique_ptr<TempDir> dir_;
  RunEnvironment env_;
};

// Route B: the companion is given 9, 0 and the monvorn folder. The PDF text goes to
// int/plainorc.tmp, and the command file vorn091.txt names both it and pdfout99.tmp. Once the
// companion writes 0 to vorn999.txt, the text of pdfout99.tmp becomes the output.
TEST_F(PlainoruPdf, RouteBWritesTheCommandFileAndAppendsTheCompanionsOutput) {
  Companion("printf 'reworked\\r\\n' > \"$3/int/pdfout99.tmp\"; printf '0\\r\\n' > \"$3/int/vorn999.txt\"");
  EXPECT_EQ(Run("entree=doc.PDF\r\nsortie=o.txt\r\nmonvorn=" + dir_->Path("mv") + "\r\n"), 0);
  EXPECT_EQ(ReadFile(dir_->Path("args.txt")), "9|0|" + dir_->Path("mv") + "|");
  EXPECT_EQ(ReadFile(dir_->Path("mv/int/vorn091.txt")), "ENTREE=" + dir_->Path("mv") + "/int/plainorc.tmp\r\n" +
                                                            "SORTIE=" + dir_->Path("mv") + "/int/pdfout99.tmp\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("mv/int/plainorc.tmp")), "page one\r\n\f\r\npage two\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")), "reworked\r\n");
  // The summary counts the size of the PDF file itself, not the size of the text.
  EXPECT_EQ(ReadFile(dir_->Path("plainort.err")),
            "ok\r\n1 fichier(s), " + std::to_string(fs::file_size(dir_->Path("doc.PDF"))) + " octet(s)\r\n");
}

TEST_F(PlainoruPdf, RouteAAndTheDirectRoutes) {
  // Route A, chosen when tmpfin= is given: the arguments are 9, X, TMP, 0 and the mactmp, outtmp
  // and tmpfin paths. The companion writes its text to the outtmp path ($6) and its status to the
  // tmpfin path ($7).
  Companion("printf 'A\\r\\n' > \"$6\"; printf '0\\r\\n' > \"$7\"");
  std::string files = "mactmp=" + dir_->Path("m.tmp") + "\r\nouttmp=" + dir_->Path("o.tmp") + "\r\n";
  Run("entree=doc.PDF\r\nsortie=o.txt\r\n" + files + "tmpfin=" + dir_->Path("fin.txt") + "\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("args.txt")),
            "9|X|TMP|0|" + dir_->Path("m.tmp") + "|" + dir_->Path("o.tmp") + "|" + dir_->Path("fin.txt") + "|");
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")), "A\r\n");
  // Without "tmpfin=": route B.
  fs::remove(dir_->Path("args.txt"));
  Run("entree=doc.PDF\r\nsortie=o.txt\r\nmonvorn=" + dir_->Path("mv") + "\r\n" + files);
  EXPECT_EQ(ReadFile(dir_->Path("args.txt")), "9|0|" + dir_->Path("mv") + "|");
  // "pasnett=1" and "code=1": direct, no companion.
  fs::remove(dir_->Path("args.txt"));
  Run("entree=doc.PDF\r\nsortie=o.txt\r\npasnett=1\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")), "page one\r\n\f\r\npage two\r\n");
  Run("entree=doc.PDF\r\nsortie=o.txt\r\ncode=1\r\n");
  // code=1 writes dump lines instead of text. Like pasnett=1, it never starts the companion.
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")).substr(0, 15), "1-Type=SCCCA_TE");
  EXPECT_FALSE(convtest::Exists(dir_->Path("args.txt")));
}

TEST_F(PlainoruPdf, ACompanionThatHandsItsWorkOnAndEndsAtOnceIsWaitedFor) {
  // The companion starts a background job that completes three seconds later, and ends at once.
  Companion("echo $$ > \"" + dir_->Path("pid") +
            "\"\n"
            "( sleep 3; printf 'reworked\\r\\n' > \"$3/int/pdfout99.tmp\";\n"
            "  printf '0\\r\\n' > \"$3/int/vorn999.txt\" ) &\n"
            "exit 0");
  // A slower poll over more tries leaves room for the three-second background job.
  env_.companionPoll = std::chrono::milliseconds(100);
  env_.companionTries = 100;
  EXPECT_EQ(Run("entree=doc.PDF\r\nsortie=o.txt\r\nmonvorn=" + dir_->Path("mv") + "\r\n"), 0);
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")), "reworked\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("plainort.err")).substr(0, 4), "ok\r\n");
  // The companion itself is not left behind as a zombie.
  EXPECT_TRUE(GoneWithin5s(std::stoi(ReadFile(dir_->Path("pid")))));
}

// A pdfout99.tmp left from an earlier PDF must never be taken as this PDF's output. The companion
// sleeps past the wait, so the PDF fails with code -3 and the stale file is removed, while the
// next input still converts.
TEST_F(PlainoruPdf, AStallingCompanionIsLeftRunningAndItsStaleOutputNeverAppended) {
  dir_->Write("mv/int/pdfout99.tmp", "STALE TEXT OF THE PREVIOUS PDF\r\n");
  Companion("echo $$ > \"" + dir_->Path("pid") + "\"; exec sleep 30");
  dir_->Write("doc2.txt", "next spec\r\n");
  EXPECT_EQ(Run("entree=doc.PDF\r\nentree=doc2.txt\r\nsortie=o.txt\r\nmonvorn=" + dir_->Path("mv") + "\r\n"), 0);
  EXPECT_EQ(ReadFile(dir_->Path("plainort.err")), "err=Erreur vorn003=-3\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")), "next spec\r\n");
  EXPECT_FALSE(convtest::Exists(dir_->Path("mv/int/pdfout99.tmp")));
  // No signal reached it: it still runs. Once it ends it is reaped, not left as a zombie.
  pid_t pid = std::stoi(ReadFile(dir_->Path("pid")));
  char state = ProcessState(pid);
  EXPECT_TRUE(state != 0 && state != 'Z') << state;
  ::kill(pid, SIGKILL);
  EXPECT_TRUE(GoneWithin5s(pid));
}

// A companion that exits without writing its status fails the document; the English message
// carries the companion's name and -3.
TEST_F(PlainoruPdf, ACompanionThatEndsWithoutCompletingFails) {
  Companion("exit 3");
  Run("lang=e\r\nin=doc.PDF\r\nout=o.txt\r\nmonvorn=" + dir_->Path("mv") + "\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("plainort.err")), "err=Error vornUC3=-3\r\n");
}

TEST_F(PlainoruPdf, AnEmptyCompanionNameCannotBeStarted) {
  // An empty TApdf= leaves an empty program name. The command line that could not start is
  // reported with code 0, and the PDF is not converted directly instead.
  Run("entree=doc.PDF\r\nsortie=o.txt\r\nTApdf=\r\nmonvorn=" + dir_->Path("mv") + "\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("plainort.err")), "err=0-Commande inconnue:  9 0 \"" + dir_->Path("mv") + "\"\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")), "");  // not converted directly
}

// With no companion in bin, only one line is reported for the two PDFs, so after the first fails
// to start its companion, the second is not tried.
TEST_F(PlainoruPdf, MissingCompanionAbandonsTheRestOfTheLevel) {
  dir_->Write("more/a.pdf", convtest::Script({"T 0 a"}));
  dir_->Write("more/b.pdf", convtest::Script({"T 0 b"}));
  Run("entree=more/*.pdf\r\nsortie=o.txt\r\nmonvorn=" + dir_->Path("mv") + "\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("plainort.err")),
            "err=0-Commande inconnue: vornUC3 9 0 \"" + dir_->Path("mv") + "\"\r\n");
}

// Uses the real companion from the binary folder. The repeated Report headers are dropped, the
// word split by a hyphen at a line end is joined, and the page breaks vanish.
TEST_F(PlainoruPdf, TheRealCompanionRebuildsParagraphs) {
  env_.programFolders = {BinDir()};
  dir_->Write("real.pdf",
              convtest::Script({"T 0 Report\\r", "T 0 The text of the first page is long enough to be a li-\\r",
                                "T 0 ne of text and it goes on here.\\r", "R 0 \\r\\f\\r", "T 0 Report\\r",
                                "T 0 Second page text, also long enough to be a line.\\r", "R 0 \\r\\f\\r",
                                "T 0 Report\\r", "T 0 Last.\\r"}));
  Run("entree=real.pdf\r\nsortie=o.txt\r\nmonvorn=" + dir_->Path("mv") + "\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("o.txt")),
            "The text of the first page is long enough to be a line of text and it goes on here.\r\n"
            "Second page text, also long enough to be a line.\r\nLast.\r\n");
  EXPECT_EQ(ReadFile(dir_->Path("mv/int/vorn999.txt")), "0\r\n");
}

// Even with timeout=0.5, the result line says 1 minute(s). The scaled watch trips on the wait, so
// start is kept, late is never written, and next.txt converts.
TEST(PlainoruWatch, AStalledDocumentIsGivenUpAndTheNextDocumentConverts) {
  filterkit::RegisterScriptedReader();
  TempDir dir;
  dir.Write("stall.docx", convtest::Script({"T 0 start\\r", "W 1500", "T 0 late"}));
  dir.Write("next.txt", "next\r\n");
  dir.Write("run.cmd", "entree=stall.docx\r\nentree=next.txt\r\nsortie=o.txt\r\ntimeout=0.5\r\n");
  RunEnvironment env;
  env.watch = WatchSettings{std::chrono::milliseconds(1), 200};
  {
    InProcess in(dir.Path());
    EXPECT_EQ(in.Run({"run.cmd"}, env), 0);
  }
  convtest::WaitForWorkers();
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=Thread timeout, 1 minute(s)\r\n\r\n");
  EXPECT_EQ(ReadFile(dir.Path("o.txt")), "start\r\nnext\r\n");
}

TEST(PlainoruLimit, DirectTextIsLimitedToTwiceTheExpandedSize) {
  filterkit::RegisterScriptedReader();
  TempDir dir;
  std::string script = convtest::Script({"M 300 0 abcdefghij\\r"});
  std::string doc = dir.Write("big.docx", script);
  // The limit is twice the input file's size; for example, a 400-byte script gives 800.
  const auto limit = static_cast<long long>(script.size()) * 2;
  dir.Write("run.cmd", "entree=big.docx\r\nsortie=o.txt\r\n");
  dir.Write("run16.cmd", "entree=big.docx\r\nsortie=o16.txt\r\nutf16=1\r\n");
  {
    InProcess in(dir.Path());
    in.Run({"run.cmd"}, RunEnvironment{});
  }
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=max length " + std::to_string(limit) + " reached\r\n\r\n");
  auto size = static_cast<long long>(fs::file_size(dir.Path("o.txt")));
  EXPECT_GT(size, limit);
  // The limit is checked before each chunk, so the output passes it by less than one chunk; the
  // test allows up to 700 bytes over.
  EXPECT_LT(size, limit + 700);
  {
    InProcess in(dir.Path());
    in.Run({"run16.cmd"}, RunEnvironment{});
  }
  // UTF-16LE output doubles the limit.
  EXPECT_EQ(ReadFile(dir.Path("plainort.err")), "err=max length " + std::to_string(limit * 2) + " reached\r\n\r\n");
  EXPECT_GT(static_cast<long long>(fs::file_size(dir.Path("o16.txt"))), limit * 2);
}

// A star matches any run of characters and a question mark exactly one; brackets are literal. The
// whole name must match regardless of case, so *.doc rejects a.docx while *.* accepts a name with
// no dot.
TEST(PlainoruPatterns, MatchIgnoresCaseAndKnowsOnlyStarAndQuestionMark) {
  EXPECT_TRUE(MatchPattern("*.doc", "A.DOC"));
  EXPECT_TRUE(MatchPattern("*.*", "README"));
  EXPECT_TRUE(MatchPattern("a?c*", "abcdef"));
  EXPECT_FALSE(MatchPattern("a?c", "ac"));
  EXPECT_TRUE(MatchPattern("[x].txt", "[X].TXT"));
  EXPECT_FALSE(MatchPattern("[x].txt", "x.txt"));
  EXPECT_TRUE(MatchPattern("*a*b", "xxaxxb"));
  EXPECT_FALSE(MatchPattern("*.doc", "a.docx"));
}

}  // namespace
}  // namespace converter

namespace converter {
namespace {

TEST(PlainoruCommands, ParseCommandTextMatchesKeysWithoutRunning) {
  auto s =
      ParseCommandText("ENTREE=a.doc\r\nSortie= o.txt\r\n\r\n  \r\nlang=e\r\nin=b.doc\r\nsortie=x\r\ncmd=n.cmd\r\n");
  EXPECT_EQ(s.inputs, (std::vector<std::string>{"a.doc", "b.doc"}));
  EXPECT_EQ(s.output, " o.txt");  // the value keeps the blanks after "="
  EXPECT_TRUE(s.english);
  EXPECT_EQ(s.reports, (std::vector<std::string>{"err=4-Commande inconnue: ", "err=7-Unknown command: sortie=x",
                                                 "err=The command file n.cmd cannot be read"}));
}

}  // namespace
}  // namespace converter
