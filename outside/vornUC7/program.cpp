/*
 * Runs vornUC7 from the command line: checks the seven arguments, reads the two texts, aligns them
 * and writes the HTML bitext. RunVornUC7 checks the options, the pair, the folders and the output
 * path before any text is read, so a bad argument fails without reading or writing a file.
 * ReadText gives each text as a list of UTF-16 lines, AlignTexts turns the two lists into bitext
 * rows, and EncodeBitextHtml builds the page that WriteFileAtomic writes. Every failure, thrown
 * exceptions included, goes through Fail, which prints one line starting with the program name on
 * standard error and returns 1.
 */
#include "outside/vornUC7/program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "aligner/settings.h"
#include "common/bitext_html.h"
#include "common/text.h"
#include "common/textfile.h"
#include "outside/vornUC7/align_texts.h"

namespace vornuc7 {

namespace {

namespace fs = std::filesystem;

// Goes to standard output for -h or --help (exit 0) and to standard error after a wrong argument
// count, option string or pair; the options, pair and two folders are only checked for form or
// existence.
const char kUsage[] =
    "usage: vornUC7 OPTIONS PAIR WORKFOLDER PROGRAMFOLDER SOURCE TARGET OUTPUT\n"
    "\n"
    "Aligns the sentences of two texts and writes them as a two-column HTML bitext.\n"
    "\n"
    "  OPTIONS        twenty characters, each 0 or 1; all are reserved and have no effect\n"
    "  PAIR           language pair, letters, '-', letters (for example ENG-FRA); not used\n"
    "  WORKFOLDER     an existing folder; not used\n"
    "  PROGRAMFOLDER  an existing folder; not used\n"
    "  SOURCE         the source text (a regular file): one paragraph per line, UTF-16 with\n"
    "                 byte-order mark (UTF-16 without mark, UTF-8 and 8-bit text are read as well)\n"
    "  TARGET         the target text, likewise\n"
    "  OUTPUT         the HTML bitext to write; an existing file is replaced as a whole\n"
    "\n"
    "Paragraphs are cut into sentences, the two sentence lists are aligned by sentence length and\n"
    "shared word beginnings, numbers and marks, and every couple becomes one table row. A sentence\n"
    "without translation has a row of its own, whose other cell is a gap of dashes (\u2014 \u2014 \u2014).\n"
    "The exit status is 0 when the bitext was written, 1 otherwise.\n";

// Writes "vornUC7: message" to standard error, adds the usage text when asked, and returns 1 so
// that callers can return its result as the exit status.
int Fail(const std::string& message, bool usage = false) {
  std::fprintf(stderr, "vornUC7: %s\n", message.c_str());
  if (usage) std::fputs(kUsage, stderr);
  return 1;
}

// True only for a non-empty run of ASCII letters; an accented or other letter fails.
bool IsLetters(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// Splits at the first dash: "ENG-FRA" gives "ENG" and "FRA"; "ENGFRA" has no dash and "ENG-" has
// an empty right side, so both fail. A second dash falls in the right side and makes it fail too.
bool ValidPair(std::string_view pair) {
  size_t dash = pair.find('-');
  return dash != std::string_view::npos && IsLetters(pair.substr(0, dash)) && IsLetters(pair.substr(dash + 1));
}

// Exactly twenty characters, each '0' or '1': nineteen zeros, or a trailing 'x', fail.
bool ValidOptions(std::string_view options) {
  if (options.size() != 20) return false;
  for (char c : options)
    if (c != '0' && c != '1') return false;
  return true;
}

// Reads one of the two texts. Only a regular file is read: a device, a pipe or a folder may never end or never
// give anything (it is opened without waiting for a writer, then refused). The text is decoded as the system
// reads text files, and UTF-16 without a byte-order mark is recognised as the converter's text reader does.
bool ReadText(const fs::path& path, const char* what, std::vector<std::u16string>& lines, std::string& error) {
  // O_NONBLOCK lets open return at once on a pipe that has no writer, so the fstat check below can
  // refuse it instead of blocking.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot read the ") + what + " " + path.string();
    return false;
  }
  struct stat st {};
  // The check is made on the opened descriptor, so the file judged is the very one that is read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = std::string("cannot read the ") + what + " " + path.string() + ": it is not a regular file";
    return false;
  }
  std::string bytes;
  // st_size only sizes the reservation; the loop reads until read returns 0, so the whole file is
  // read even if its size differs.
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is retried; any other read error fails the whole text.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      error = std::string("cannot read the ") + what + " " + path.string();
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // Lines are split after decoding, so line ends are found in characters rather than in raw bytes.
  lines = common::SplitLines(common::DecodeTextBytesOrUnmarkedUtf16(bytes));
  return true;
}

}  // namespace

// The order of the checks fixes which message a bad command line gets: count, options, pair,
// folders, output, then the texts.
int RunVornUC7(int argc, char** argv) {
  // Help is recognised only as the single argument.
  if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // argc counts the program name, so eight means seven arguments; six arguments give "expected 7
  // arguments, got 6".
  if (argc != 8) return Fail("expected 7 arguments, got " + std::to_string(argc - 1), true);
  const std::string options = argv[1], pair = argv[2];
  const fs::path work = argv[3], program = argv[4], source = argv[5], target = argv[6], output = argv[7];
  if (!ValidOptions(options))
    return Fail("the option string must be twenty characters 0 or 1: \"" + options + "\"", true);
  if (!ValidPair(pair)) return Fail("the language pair must be letters, '-', letters: \"" + pair + "\"", true);
  // ec keeps is_directory from throwing; a path that cannot be inspected counts as no folder.
  std::error_code ec;
  if (!fs::is_directory(work, ec)) return Fail("the work folder does not exist: " + work.string());
  if (!fs::is_directory(program, ec)) return Fail("the program folder does not exist: " + program.string());
  // A path ending in a separator has an empty file name, so it is refused just like an empty
  // argument.
  if (output.empty() || output.filename().empty()) return Fail("no output file named");
  if (fs::is_directory(output, ec)) return Fail("the output is a folder: " + output.string());

  std::vector<std::u16string> source_lines, target_lines;
  std::string error;
  // The target is read only after the source was read, so error holds the first failure.
  if (!ReadText(source, "source text", source_lines, error) || !ReadText(target, "target text", target_lines, error))
    return Fail(error);

  // Exceptions from alignment, encoding or writing become a message and status 1 instead of ending
  // the program.
  try {
    tandal::Settings settings;  // sfi, the default beam, words of four characters or more
    settings.log = stderr;
    const std::vector<BitextRow> rows = AlignTexts(source_lines, target_lines, settings);
    // The title names only the source's file name, converted from the path's narrow string to
    // UTF-16.
    const std::u16string title = u"Bitext - " + common::Utf8ToUtf16(source.filename().string());
    common::WriteFileAtomic(output, EncodeBitextHtml(title, rows));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace vornuc7
