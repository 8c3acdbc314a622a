/*
 * Tests TStopList, loaded either from a file of "word | stop start | stop end | language" lines or
 * from the compiled default lines, and TStopListStorage, which parses one line and throws on lines
 * it cannot use. Load(language) keeps only the entries of that language. Lookup returns 3 for a
 * word that is not in the list; otherwise the tests show 2 when both flags are set, 0 when only
 * stop start is set, and 1 for the other entries. The tests also check duplicate words, a missing
 * file falling back to the default list with a message, three file encodings, the default lines
 * and ExportDefault.
 */
#include "engine/stop_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/textfile.h"
#include "test_util.h"

using cullaro::TStopList;
using cullaro::TStopListStorage;
using namespace enginetest;

namespace {

// Binary mode writes the bytes unchanged, so each test chooses its own line endings and encoding
// bytes.
void WriteUtf8(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Entries of a loaded list as "word:start:end".
std::vector<std::string> Dump(const TStopList& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.Count(); ++i)
    out.push_back(N(list.Entry(i).word) + ":" + (list.Entry(i).StopStart ? "1" : "0") + ":" +
                  (list.Entry(i).StopEnd ? "1" : "0"));
  return out;
}

}  // namespace

TEST(StopList, LineGrammar) {
  struct Case {
    std::string line;
    int lookup;  // of "word"; 3 when the line gives no entry of language 0
  };
  // The cases show a flag other than 0, even "yes" or an empty field, counts as set; "+0" reads as
  // language 0; a leading '#' makes a comment; a missing fourth field, a language that is not an
  // integer, or language 1 gives no entry.
  const Case cases[] = {
      {"word | 1 | 0 | 0", 0},     {"word | 0 | 1 | 0", 1}, {"word | 0 | 0 | 0", 1},
      {"word | 1 | 1 | 0", 2},     {"word|1|1|", 3},        {"word|1|1| 0", 2},
      {"word | yes | | 0", 2},     {"word | 1 | 1 | x", 3}, {"   #word|1|1|0", 3},
      {"word | 1 | 1 | 1", 3},     {"word|0|1", 3},         {"\tword\t|0|1|+0", 1},
      {"word | 0 | 1 | 0 | 9", 3},  // the fourth field is "0 | 9", not an integer
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The one file is rewritten for each case, so each list holds at most the one line.
    WriteUtf8(dir.path / "s.txt", c.line + "\n");
    TStopList list(dir.U("s.txt"));
    list.Load(0);
    EXPECT_EQ(list.Lookup(u"word"), c.lookup);
  }
}

TEST(StopList, ParseMessages) {
  auto message = [](const std::u16string& line) {
    try {
      TStopListStorage entry(line);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("parsed");
  };
  // Empty lines and comment lines throw the same "Empty" message, with the line quoted.
  EXPECT_EQ(message(u""), "Empty stop list entry: .");
  EXPECT_EQ(message(u"#a|1|1|0"), "Empty stop list entry: #a|1|1|0.");
  EXPECT_EQ(message(u"a|1|1|"), "Incomplete stop list entry: a|1|1|.");
  EXPECT_EQ(message(u"a|1|1|x"), "'x' is not a valid integer value");
  // The number exceeds the int range, so it is rejected like text; a negative language is
  // accepted.
  EXPECT_EQ(message(u"a|1|1|99999999999"), "'99999999999' is not a valid integer value");
  EXPECT_EQ(message(u"a|1|1|-7"), "parsed");
}

TEST(StopList, LookupIsExactAndFindsBothEnds) {
  TempDir dir;
  WriteUtf8(dir.path / "s.txt", "the|1|1|0\r\n");
  TStopList list(dir.U("s.txt"));
  list.Load(0);
  // The "\r" of the CRLF ending is not part of the word, and the lookup is exact and
  // case-sensitive.
  EXPECT_EQ(list.Lookup(u"the"), 2);
  EXPECT_EQ(list.Lookup(u"The"), 3);
  EXPECT_EQ(list.Lookup(u"th"), 3);
  EXPECT_EQ(list.Lookup(u"them"), 3);

  TStopList english;
  english.LoadDefault(0);
  // The English defaults give 120 entries sorted by code unit, so "&" is first and "z" last.
  EXPECT_EQ(english.Count(), 120u);
  EXPECT_EQ(english.Entry(0).word, u"&");
  EXPECT_EQ(english.Entry(english.Count() - 1).word, u"z");  // ordinal order: "z" comes after "your"
  for (const char16_t* w : {u"&", u"z", u"your", u"a", u"about", u"height"}) EXPECT_EQ(english.Lookup(w), 2) << N(w);
  EXPECT_EQ(english.Lookup(u"zz"), 3);
  // An empty word is never found, and a list that was never loaded finds nothing.
  EXPECT_EQ(english.Lookup(u""), 3);

  TStopList french;
  french.LoadDefault(1);
  EXPECT_EQ(french.Count(), 149u);
  EXPECT_EQ(french.Entry(0).word, u"&");
  EXPECT_EQ(french.Entry(french.Count() - 1).word, u"ù");
  for (const char16_t* w : {u"&", u"ù", u"même", u"quatre", u"ça"}) EXPECT_EQ(french.Lookup(w), 2) << N(w);

  TStopList empty;
  EXPECT_EQ(empty.Lookup(u"the"), 3);
}

TEST(StopList, DuplicateWordGivesTheFirstInFileOrder) {
  TempDir dir;
  WriteUtf8(dir.path / "s.txt", "b|1|1|0\nword|1|0|0\na|1|1|0\nword|0|1|0\n");
  TStopList list(dir.U("s.txt"));
  list.Load(0);
  // The first "word" line has flags 1|0 and gives 0, so the later "word|0|1|0" does not change the
  // result.
  EXPECT_EQ(list.Lookup(u"word"), 0);
}

TEST(StopList, MissingFileShowsOneMessageAndUsesTheDefault) {
  TempDir dir;
  MessageCapture messages;
  TStopList list(dir.U("missing.txt"));
  list.Load(0);
  // A missing file produces one message per Load and falls back to the default lines.
  EXPECT_EQ(messages.texts, std::vector<std::u16string>{u"StopList file not found..."});
  EXPECT_EQ(list.Count(), 120u);
  list.Load(2);
  EXPECT_EQ(messages.texts.size(), 2u);
  // The defaults have no language 2, so the second load shows its message again and keeps no
  // entries.
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.GetPath(), dir.U("missing.txt"));
}

// The same French entry in UTF-16LE lines, in UTF-8 with a BOM and a lone CR as separator, and in
// single-byte Windows-1252 (0xEA) must all decode to "même".
TEST(StopList, EncodingsOfTheFile) {
  TempDir dir;
  const std::vector<std::u16string> lines = {u"# comment", u"même\t| 1 | 0 | 1", u"où|0|1|1"};
  common::WriteUtf16LeLines(dir.path / "le.txt", lines);
  WriteUtf8(dir.path / "utf8.txt", "\xEF\xBB\xBFm\xC3\xAAme|1|0|1\rou\xC3\xB9|0|1|1");
  WriteUtf8(dir.path / "cp1252.txt", "m\xEAme|1|0|1\n");
  for (const char* name : {"le.txt", "utf8.txt", "cp1252.txt"}) {
    SCOPED_TRACE(name);
    TStopList list(dir.U(name));
    list.Load(1);
    // Its flags are stop start 1 and stop end 0, so the lookup gives 0.
    EXPECT_EQ(list.Lookup(u"même"), 0);
  }
}

TEST(StopList, DefaultLinesAreTheCompiledList) {
  const auto& lines = cullaro::DefaultStopListLines();
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[0].substr(0, 2), u"# ");
  EXPECT_EQ(lines[7], u"# The second indicates if the word can (0) or cannot (1) be at the beginning  of a segment.");
  EXPECT_EQ(lines[24], u"# Word\t| Stop start | Stop end | Language");
  EXPECT_EQ(lines[28], u"&\t| 1 | 1 | 0");
  EXPECT_EQ(lines[147], u"your\t| 1 | 1 | 0");
  EXPECT_EQ(lines[148], u"");
  EXPECT_EQ(lines[149], u"# French stop Words");
  EXPECT_EQ(lines[152], u"&\t| 1 | 1 | 1");
  EXPECT_EQ(lines[300], u"vous\t| 1 | 1 | 1");
  int blankSeparated = 0;
  for (const auto& l : lines)
    if (l.find(u" | 1 | 1 | 1") != std::u16string::npos && l.find(u'\t') == std::u16string::npos) ++blankSeparated;
  // Thirteen French lines put blanks instead of a tab before the first '|', and the test pins that
  // exact count.
  EXPECT_EQ(blankSeparated, 13);
}

TEST(StopList, ExportWritesTheDefaultBytes) {
  TempDir dir;
  TStopList::ExportDefault(dir.U("export.txt"));
  std::string bytes;
  ASSERT_TRUE(common::ReadFileBytes(dir.path / "export.txt", bytes));
  const auto& lines = cullaro::DefaultStopListLines();
  ASSERT_GE(bytes.size(), 4u);
  // The file starts with the UTF-16LE byte order mark and ends with CR LF in UTF-16LE.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
  EXPECT_EQ(bytes.size(), 11070u + 2 * (lines[0].size() + 2));
  // The exported bytes equal the shared UTF-16LE encoding of the default lines.
  EXPECT_EQ(bytes, common::EncodeUtf16LeLines(lines));

  // Reading the export back gives the same entries as the built-in list for each language,
  // including language 2, which has none.
  for (int language : {0, 1, 2}) {
    TStopList reloaded(dir.U("export.txt"));
    reloaded.Load(language);
    TStopList builtin;
    builtin.LoadDefault(language);
    EXPECT_EQ(Dump(reloaded), Dump(builtin));
  }
  // An existing file is replaced; a folder that does not exist fails with the file-system message.
  TStopList::ExportDefault(dir.U("export.txt"));
  const std::string bad = (dir.path / "no" / "x.txt").string();
  try {
    TStopList::ExportDefault(U(bad));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + bad);
  }
}
