// What the converter makes of real documents of each format: `plainoru /v=<file>` (the single-file mode, default
// options) on generated documents and the small fixtures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "test_util.h"

namespace filterkit::readers {
namespace {

// Runs the built plainoru on bytes saved as name in a fresh per-process temporary folder and
// returns everything it wrote to standard output, or an empty string if popen fails. The folder
// and the file are removed afterwards, so every call starts from an empty folder.
std::string Plainoru(const std::string& name, const std::string& bytes) {
  const char* bin = std::getenv("TWINLEX_BIN_DIR");
  std::string exe = std::string(bin ? bin : ".") + "/plainoru";
  // The sentinel lets DefaultText skip rather than fail when the binary has not been built.
  if (!std::filesystem::exists(exe)) return "(no plainoru)";
  // The process id keeps test processes running at the same time out of each other's folders.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("fk_out_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / name;
  std::ofstream(file, std::ios::binary) << bytes;
  std::string out;
  // Run in the test's folder: the single-file form writes its result lines to plainort.err in its current folder.
  if (FILE* p = popen(("cd '" + dir.string() + "' && '" + exe + "' '/v=" + file.string() + "'").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::filesystem::remove_all(dir);
  return out;
}

// name only labels the test; file is the name the bytes are saved under, so the converter can meet
// a name that does not match the content, as with page.dat or a.bin.
struct Case {
  const char* name;
  std::string file, bytes, text;
};

class PlainoruOutputTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlainoruOutputTest, DefaultText) {
  const Case& c = GetParam();
  ASSERT_FALSE(c.bytes.empty());
  std::string out = Plainoru(c.file, c.bytes);
  if (out == "(no plainoru)") GTEST_SKIP() << "plainoru is not built";
  if (c.text[0] == '~') {  // the output holds this (it also names the temporary file)
    EXPECT_NE(out.find(c.text.substr(1)), std::string::npos) << out;
  } else {
    EXPECT_EQ(out, c.text);
  }
}

// Each case's bytes are built when the parameters are generated; a fixture that cannot be read
// comes back empty and trips the ASSERT in DefaultText. The lambda names each instance after
// Case::name.
INSTANTIATE_TEST_SUITE_P(
    Formats, PlainoruOutputTest,
    ::testing::Values(
        Case{"Html", "page.dat",
             "<html><head><title>T</title></head><body><p>One <b>two</b></p><table><tr><td>S</td>"
             "<td>C {~}</td></tr></table></body></html>",
             "One two\r\n      S\r\n      C {~}\r\n"},
        Case{"Docx", "a.bin",
             testing::MakeDocx({"<w:p><w:r><w:t>Body</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>",
                                "<w:footnote w:id=\"1\"><w:p><w:r><w:t>Note</w:t></w:r></w:p></w:footnote>"}),
             "Body{\xC2\xA7"
             "1} \r\n{\xC2\xA7"
             "1} Note\r\n"},
        Case{"Rtf", "a.rtf", "{\\rtf1\\ansi caf\\'e9 {\\v hidden}\\par\\u8364?\\par}",
             "caf\xC3\xA9 \r\n\xE2\x82\xAC\r\n"},
        Case{"Pdf", "a.pdf", testing::MakePdf({{"Page one"}, {"Page two"}}), "Page one\r\n\f\r\nPage two\r\n\f\r\n"},
        Case{
            "Doc", "features.doc", testing::Fixture("features.doc"),
            "Plain text with bold, italic and underlined words. Caf\xC3\xA9 \xE2\x82\xAC \xD0\x94.\r\nVisible  end.\r\n"
            "Link: the site and a note{\xC2\xA7"
            "1}  and an end note{\xC2\xA7"
            "1} .\r\nCell one\r\nCell two\r\n"
            "Last paragraph.\r\n{\xC2\xA7"
            "1} Footnote text.\r\n{\xC2\xA7"
            "1} Endnote text.\r\n"},
        Case{"Xls", "book.xls", testing::Fixture("book.xls"),
             "source term\r\nterme cible\r\ncaf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC\r\nSOURCE TERM\r\n"},
        Case{"Png", "image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
             "~***Err:Unsupported format: image (no text)\r\nerr=Unsupported format: image (no text)\r\n\r\nErr:-i="}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace filterkit::readers
