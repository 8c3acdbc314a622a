// The office producers: the word-processor document and the spreadsheet are real packages whose parts are
// well-formed XML, and reading them back gives the paragraphs, run properties and rows that went in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

#include "common/process.h"
#include "common/text.h"
#include "common/textfile.h"
#include "platform/office/office.h"
#include "platform/office/tests/ooxml_reader.h"

namespace office {
namespace {

using testing::ReadDocxParagraphs;
using testing::ReadPart;
using testing::ReadXlsxRows;
using testing::XmlError;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "office_test.XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::u16string FieldLine(std::u16string_view tag, std::u16string_view value, bool entry, bool history = false) {
  std::u16string line(vornex::A);
  line += tag;
  line += entry ? vornex::B : vornex::C;
  if (history) line += u' ';
  line += value;
  line += entry ? vornex::EntryEnd : vornex::FieldEnd;
  return line;
}

std::string U8(std::u16string_view s) { return common::Utf16ToUtf8(s); }

// Every XML part of a package is well-formed.
void ExpectWellFormed(const std::filesystem::path& package) {
  const auto names = testing::PartNames(package);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const auto bytes = ReadPart(package, name);
    ASSERT_TRUE(bytes.has_value()) << name;
    if (name.ends_with(".xml") || name.ends_with(".rels")) {
      EXPECT_EQ(XmlError(*bytes), "") << name;
    }
  }
}

TEST(VornexDocument, FieldLinesBecomeParagraphsWithTagAndValueStyles) {
  TempDir dir;
  const std::vector<std::u16string> text = {u"<HTML>",
                                            FieldLine(u"English", u"file transfer", true),
                                            FieldLine(u"Subject", u"IT", false),
                                            FieldLine(u"His", u"Ann 2009/05/01", false, true),
                                            FieldLine(u"French", u"", true),
                                            std::u16string(vornex::A) + u"Extra" + std::u16string(vornex::C) + u"<p>",
                                            std::u16string(vornex::F),
                                            u"a line of its own",
                                            u"</HTML>"};
  const std::vector<std::u16string_view> lines(text.begin(), text.end());
  const auto docx = dir / "terms.docx";
  common::WriteFileAtomic(docx, BuildVornexDocument(lines));
  ExpectWellFormed(docx);
  for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml"})
    EXPECT_TRUE(ReadPart(docx, part).has_value()) << part;

  const auto paragraphs = ReadDocxParagraphs(docx);
  ASSERT_EQ(paragraphs.size(), 7u);
  const std::string texts[] = {
      "[English] \tfile transfer", "[Subject] \tIT", "[His] \t Ann 2009/05/01", "[French] \t", "[Extra] \t", "[~]",
      "a line of its own"};
  for (size_t i = 0; i < paragraphs.size(); ++i) EXPECT_EQ(paragraphs[i].Text(), texts[i]) << i;

  // The tag: Courier New, bold, purple, 12 points; the value: Times New Roman, black, bold only for entries.
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_EQ(paragraphs[i].runs.size(), 2u) << i;
    const auto& tag = paragraphs[i].runs[0];
    EXPECT_TRUE(tag.bold);
    EXPECT_EQ(tag.colour, "800080");
    EXPECT_EQ(tag.font, "Courier New");
    EXPECT_EQ(tag.halfPoints, 24);
    const auto& value = paragraphs[i].runs[1];
    EXPECT_EQ(value.bold, i == 0 || i == 3) << i;
    EXPECT_EQ(value.colour, "000000");
    EXPECT_EQ(value.font, "Times New Roman");
    EXPECT_EQ(value.halfPoints, 24);
    EXPECT_EQ(paragraphs[i].spacingAfter, 0);
  }
  // The end of an entry: "[~]" in the tag style, followed by space rather than an empty paragraph.
  EXPECT_EQ(paragraphs[5].runs[0].colour, "800080");
  EXPECT_EQ(paragraphs[5].spacingAfter, 240);
  EXPECT_FALSE(paragraphs[6].runs[0].bold);
}

TEST(VornexDocument, MarkupIsEscapedAndForbiddenCodeUnitsDropped) {
  TempDir dir;
  const auto docx = dir / "x.docx";
  std::u16string value = u"a<&>\u000Bb";
  value += char16_t(0xD800);  // an unpaired surrogate
  value += u"c\U0001F600";
  const std::u16string field = FieldLine(u"T<&\"", value, false);
  common::WriteFileAtomic(docx, BuildVornexDocument({field, u"<b>&amp;\u0001"}));
  ExpectWellFormed(docx);
  const auto paragraphs = ReadDocxParagraphs(docx);
  ASSERT_EQ(paragraphs.size(), 2u);
  EXPECT_EQ(paragraphs[0].Text(), U8(u"[T<&\"] \ta<&>bc\U0001F600"));
  EXPECT_EQ(paragraphs[1].Text(), "<b>&amp;");
}

TEST(VornexDocument, SameLinesGiveTheSameBytes) {
  const std::u16string line = FieldLine(u"English", u"dog", true);
  const std::vector<std::u16string_view> lines = {line, vornex::F};
  EXPECT_EQ(BuildVornexDocument(lines), BuildVornexDocument(lines));
}

TEST(VornexDocument, ProducerReadsTheTemporaryFileAndRefusesAnUnwritableTarget) {
  TempDir dir;
  const auto htm = dir / "terms.htm";
  common::WriteUtf16LeLines(htm, {u"<HTML>", FieldLine(u"English", u"dog", true), u"</HTML>"});
  ProduceVornexDocument(htm, dir / "terms.docx");
  const auto paragraphs = ReadDocxParagraphs(dir / "terms.docx");
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].Text(), "[English] \tdog");

  // Lines split alike in a UTF-16LE file (read line by line) and in any other encoding.
  const std::u16string lines = u"<HTML>\r\n" + FieldLine(u"English", u"a", true) + u"\r" +
                               FieldLine(u"English", u"b", true) + u"\n\r\n" + FieldLine(u"English", u"c", true) +
                               u"\u2028plain";
  common::WriteFileBytes(htm, "\xFF\xFE" + std::string(reinterpret_cast<const char*>(lines.data()), lines.size() * 2));
  ProduceVornexDocument(htm, dir / "le.docx");
  common::WriteFileBytes(htm, "\xEF\xBB\xBF" + U8(lines));
  ProduceVornexDocument(htm, dir / "utf8.docx");
  for (const char* name : {"le.docx", "utf8.docx"}) {
    std::vector<std::string> texts;
    for (const auto& p : ReadDocxParagraphs(dir / name)) texts.push_back(p.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"[English] \ta", "[English] \tb", "", "[English] \tc", "plain"}))
        << name;
  }

  // A folder that does not exist, and a target that is a folder: the producer fails and says so.
  EXPECT_THROW(ProduceVornexDocument(htm, dir / "missing" / "terms.docx"), std::runtime_error);
  std::filesystem::create_directory(dir / "folder.docx");
  EXPECT_THROW(ProduceVornexDocument(htm, dir / "folder.docx"), std::runtime_error);
  EXPECT_THROW(ProduceVornexDocument(dir / "none.htm", dir / "x.docx"), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir / "x.docx"));
}

// The producer reads the temporary file in chunks (1 MiB after the byte-order mark, 524288 code units): lines
// and line breaks that straddle a chunk (a CR LF split between two chunks, a CR that ends a chunk, a surrogate
// pair split, a long line over several chunks) give the same document as the lines read whole, and no work
// file is left beside the temporary file.
TEST(VornexDocument, ProducerGivesTheSameBytesForLinesAcrossChunks) {
  TempDir dir;
  constexpr size_t kChunkUnits = size_t{1} << 19;
  std::u16string text = u"<HTML>\r\n";
  const std::u16string breaks[] = {u"\r\n", u"\r", u"\n", u"\u2028", u"\r\n\r\n"};
  // Fills a plain line up to just before the end of chunk k, then puts what must straddle the boundary.
  auto straddle = [&text](size_t k, std::u16string_view across) {
    text.append(k * kChunkUnits - 1 - text.size(), u'y');
    text += across;
  };
  for (int i = 0; text.size() < 5 * kChunkUnits; ++i) {
    std::u16string value(static_cast<size_t>(i % 97) * 13 + 1, u"abc\u00e9\u4e2d<&>"[i % 8]);
    if (i % 11 == 0) value += u"\U0001F600";
    text += FieldLine(i % 2 == 0 ? u"English" : u"French", value, i % 2 == 0);
    text += breaks[i % 5];
    if (i % 10 == 0) text += std::u16string(vornex::F) + u"\r\n";
    const size_t chunk = text.size() / kChunkUnits + 1;
    if (text.size() + 2000 > (chunk * kChunkUnits) && chunk <= 3)
      straddle(chunk, chunk == 1 ? u"\r\n" : chunk == 2 ? u"\U0001F600\r\n" : u"\rz\r\n");
  }
  text += std::u16string(700000, u'x') + u"\r";  // one line over a chunk boundary, a CR at the very end
  text += u"</HTML>";                            // and a last line with no break after it
  const auto htm = dir / "terms.htm";
  common::WriteFileBytes(htm, "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  ProduceVornexDocument(htm, dir / "terms.docx");
  std::string produced;
  ASSERT_TRUE(common::ReadFileBytes(dir / "terms.docx", produced));
  EXPECT_TRUE(produced == BuildVornexDocument(common::SplitLineViews(text)));
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_TRUE(e.path().filename() == "terms.htm" || e.path().filename() == "terms.docx") << e.path();
}

// A producer that fails keeps the document that was there.
TEST(VornexDocument, FailedProducerKeepsThePreviousDocument) {
  TempDir dir;
  common::WriteFileBytes(dir / "terms.docx", "previous");
  EXPECT_THROW(ProduceVornexDocument(dir / "none.htm", dir / "terms.docx"), std::runtime_error);
  std::filesystem::create_directory(dir / "folder.htm");
  EXPECT_THROW(ProduceVornexDocument(dir / "folder.htm", dir / "terms.docx"), std::runtime_error);
  std::string bytes;
  ASSERT_TRUE(common::ReadFileBytes(dir / "terms.docx", bytes));
  EXPECT_EQ(bytes, "previous");
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_TRUE(e.path().filename() == "terms.docx" || e.path().filename() == "folder.htm") << e.path();
}

TEST(Workbook, RowsAreStringsWithABoldHeader) {
  TempDir dir;
  const std::u16string longValue(40000, u'x');
  const std::vector<std::u16string> lines = {u"English\tSubject\tFrench", u"abort\t\tabandon",
                                             u"file transfer\t2009/05/01\ttransfert de fichier",
                                             u"a<&>\u000Bb\t" + longValue + u"\t00123"};
  const auto xlsx = dir / "terms.xlsx";
  WriteWorkbook(xlsx, lines, dir.path());
  ExpectWellFormed(xlsx);
  const auto rows = ReadXlsxRows(xlsx);
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::vector<std::string>> expected = {{"English", "Subject", "French"},
                                                          {"abort", "", "abandon"},
                                                          {"file transfer", "2009/05/01", "transfert de fichier"},
                                                          {"a<&>b", std::string(kMaxCellLength, 'x'), "00123"}};
  for (size_t r = 0; r < expected.size(); ++r) {
    ASSERT_EQ(rows[r].size(), expected[r].size()) << r;
    for (size_t c = 0; c < expected[r].size(); ++c) {
      EXPECT_EQ(rows[r][c].text, expected[r][c]) << r << "," << c;
      if (!expected[r][c].empty()) {
        EXPECT_TRUE(rows[r][c].string) << r << "," << c;
      }
      EXPECT_EQ(rows[r][c].bold, r == 0 && !expected[r][c].empty()) << r << "," << c;
    }
  }
  // Only the library's own work files were in the work folder, and they are gone.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) EXPECT_EQ(e.path().filename(), "terms.xlsx");
}

TEST(Workbook, SameRowsGiveTheSameBytes) {
  TempDir dir;
  const std::vector<std::u16string> lines = {u"English\tFrench", u"dog\tchien"};
  WriteWorkbook(dir / "a.xlsx", lines, dir.path());
  // Past a second boundary, so that a time taken from the clock would differ.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  WriteWorkbook(dir / "b.xlsx", lines, dir.path());
  std::string a, b;
  ASSERT_TRUE(common::ReadFileBytes(dir / "a.xlsx", a));
  ASSERT_TRUE(common::ReadFileBytes(dir / "b.xlsx", b));
  EXPECT_TRUE(a == b);
}

TEST(Workbook, CutDoesNotSplitASurrogatePair) {
  TempDir dir;
  std::u16string value(kMaxCellLength - 1, u'a');
  value += u"\U0001F600";
  WriteWorkbook(dir / "s.xlsx", {value}, dir.path());
  const auto rows = ReadXlsxRows(dir / "s.xlsx");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].text, std::string(kMaxCellLength - 1, 'a'));
}

TEST(Workbook, ProducerFollowsTwinexPathAndReportsFailure) {
  TempDir dir;
  const auto target = dir / "T\u00e9rmes.xlsx";
  common::WriteFileBytes(dir / "TwinexPath.BT", target.string() + "\r\n");
  common::WriteUtf16LeLines(dir / "Twinex.txt", {u"English", u"dog"});
  ProduceWorkbook(dir.path());
  const auto rows = ReadXlsxRows(target);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0].text, "dog");

  common::WriteFileBytes(dir / "TwinexPath.BT", (dir / "missing" / "t.xlsx").string() + "\r\n");
  EXPECT_THROW(ProduceWorkbook(dir.path()), std::runtime_error);
  common::WriteFileBytes(dir / "TwinexPath.BT", "\r\n");
  EXPECT_THROW(ProduceWorkbook(dir.path()), std::runtime_error);
  std::filesystem::remove(dir / "Twinex.txt");
  common::WriteFileBytes(dir / "TwinexPath.BT", target.string() + "\r\n");
  EXPECT_THROW(ProduceWorkbook(dir.path()), std::runtime_error);
}

TEST(Workbook, MoreRowsThanASheetHoldsIsAnErrorAndKeepsThePreviousFile) {
  TempDir dir;
  std::vector<std::u16string> lines(1048577, u"");
  lines.back() = u"x";
  common::WriteFileBytes(dir / "big.xlsx", "the previous workbook");
  EXPECT_THROW(WriteWorkbook(dir / "big.xlsx", lines, dir.path()), std::runtime_error);
  std::string bytes;
  ASSERT_TRUE(common::ReadFileBytes(dir / "big.xlsx", bytes));
  EXPECT_EQ(bytes, "the previous workbook");
}

TEST(Workbook, ColumnsAreWideEnoughForTheirTexts) {
  TempDir dir;
  const std::u16string emoji = u"\U0001F600";
  std::u16string tenEmoji;
  for (int i = 0; i < 10; ++i) tenEmoji += emoji;
  WriteWorkbook(dir / "w.xlsx",
                {u"English\tSubject\tFrench\tNote\tJapanese", u"file transfer\tIT\ttransfert\t" + tenEmoji,
                 u"abort\t\t" + std::u16string(200, u'x') + u"\t\t\u30d5\u30a1\u30a4\u30eb\u8ee2\u9001"},
                dir.path());
  const std::string sheet = ReadPart(dir / "w.xlsx", "xl/worksheets/sheet1.xml").value_or("");
  // Column number and width of every column given a width of its own.
  std::map<int, double> widths;
  const std::regex col(R"re(<col min="(\d+)" max="\d+" width="([0-9.]+)")re");
  for (std::sregex_iterator it(sheet.begin(), sheet.end(), col), end; it != end; ++it)
    widths[std::stoi((*it)[1])] = std::stod((*it)[2]);
  ASSERT_EQ(widths.size(), 4u) << sheet;  // "Subject" fits the default width
  EXPECT_GE(widths[1], 14);               // "file transfer" and a margin
  EXPECT_LT(widths[1], 15);
  EXPECT_GE(widths[3], 60);  // 200 characters: the widest column allowed
  EXPECT_LT(widths[3], 61);
  EXPECT_GE(widths[4], 21);  // ten emoji, each two columns wide like the glyphs on screen
  EXPECT_LT(widths[4], 22);
  EXPECT_GE(widths[5], 13);  // six Japanese characters, each two columns wide
  EXPECT_LT(widths[5], 14);
}

// Outside checks with the usual command-line tools, where they are installed.
int RunShell(const std::string& command) { return common::RunProgram("/bin/sh", {"sh", "-c", command}); }

TEST(OutsideTools, XmllintAcceptsTheDocumentPart) {
  if (common::FindProgram("unzip").empty() || common::FindProgram("xmllint").empty())
    GTEST_SKIP() << "unzip or xmllint not installed";
  TempDir dir;
  const auto docx = dir / "out.docx";
  const std::u16string line = FieldLine(u"English", u"a<&>\u000B", true);
  common::WriteFileAtomic(docx, BuildVornexDocument({line}));
  EXPECT_EQ(RunShell("unzip -p '" + docx.string() + "' word/document.xml | xmllint --noout -"), 0);
}

TEST(OutsideTools, OfficeSuiteOpensBothDocuments) {
  const std::string soffice = common::FindProgram("soffice");
  if (soffice.empty()) GTEST_SKIP() << "soffice not installed";
  TempDir dir;
  const std::u16string line = FieldLine(u"English", u"dog", true);
  common::WriteFileAtomic(dir / "terms.docx", BuildVornexDocument({line, vornex::F}));
  WriteWorkbook(dir / "sheet.xlsx", {u"English\tFrench", u"dog\tchien"}, dir.path());
  const std::string profile = "file://" + (dir / "profile").string();
  // One start of the suite converts both (its first start with a new profile is slow).
  ASSERT_GE(common::RunProgram(soffice, {"soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                                         "pdf", "--outdir", (dir / "pdf").string(), (dir / "terms.docx").string(),
                                         (dir / "sheet.xlsx").string()}),
            0);
  for (const char* name : {"terms.pdf", "sheet.pdf"}) {
    ASSERT_TRUE(std::filesystem::exists(dir / "pdf" / name)) << name;
    EXPECT_GT(std::filesystem::file_size(dir / "pdf" / name), 500u) << name;
  }
}

}  // namespace
}  // namespace office
