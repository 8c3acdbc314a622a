#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "aligner/sequence.h"
#include "test_support.h"

using namespace tandal;
using tandal_test::CapturedLog;

namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::istringstream in(bytes);
  LineReader reader(in);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(CognateKey, Table) {
  struct Case {
    std::string token;
    uint32_t key;
  } cases[] = {
      {"mont", 0x746E6F6Du},
      {"Montr\xE9"
       "al",
       0x746E6F6Du},
      {"Qu\xE9"
       "bec",
       0x62657571u},  // é folds to e
      {"QU\xC9"
       "BEC",
       0x62657571u},  // É lower-cases to é, then folds
      {"abc", 0x00636261u},
      {"\xC0\xC7\xD1\xDD", 0x796E6361u},  // À Ç Ñ Ý
      {"\xD7\xDF\xFF"
       "x",
       0x78FFDFD7u},  // × ß ÿ stay as they are
  };
  for (const Case& c : cases) EXPECT_EQ(CognateKey(c.token), c.key) << c.token;
  EXPECT_EQ(CognateKey("Canada"), CognateKey("canadien"));
}

TEST(KeySet, InsertAndMergeKeepDuplicatesInOrder) {
  KeySet a;
  for (uint32_t k : {5u, 1u, 5u, 0xFFFFFFFFu, 3u}) InsertKey(a, k);
  EXPECT_EQ(a, (KeySet{1, 3, 5, 5, 0xFFFFFFFFu}));
  EXPECT_EQ(MergeKeySets(a, KeySet{2, 5}), (KeySet{1, 2, 3, 5, 5, 5, 0xFFFFFFFFu}));
  EXPECT_EQ(MergeKeySets({}, KeySet{2}), (KeySet{2}));
}

TEST(ItemLine, ParsesTheExampleLine) {
  SeqItem item;
  ASSERT_TRUE(
      ParseItemLine("s1\t42\tMontr\xE9"
                    "al Qu\xE9"
                    "bec le",
                    4, item));
  EXPECT_EQ(item.id, "s1");
  EXPECT_EQ(item.length, 42);
  EXPECT_EQ(item.keys, (KeySet{0x62657571u, 0x746E6F6Du}));  // "le" is too short
}

TEST(ItemLine, Table) {
  struct Case {
    std::string line;
    bool ok;
    std::string id;
    int length;
    size_t keys;
  } cases[] = {
      {"  s1 \t -7 \t", true, "s1", -7, 0},
      {"s1 +3 aaaa aaaa bbbbb", true, "s1", 3, 3},  // duplicates give the key twice
      {"s1 2147483647", true, "s1", 2147483647, 0},
      {"s1 -2147483648", true, "s1", -2147483648LL, 0},
      {"s1 2147483648", false, "", 0, 0},  // out of 32 bits
      {"s1 99999999999999999999999", false, "", 0, 0},
      {"abc", false, "", 0, 0},
      {"abc def", false, "", 0, 0},
      {"s1 -", false, "", 0, 0},
      {"s1 12abcd efgh", true, "s1", 12, 2},  // the number ends where its digits end
      {"s\xFF 1 \xFF\xFF\xFF\xFF", true, "s\xFF", 1, 1},
  };
  for (const Case& c : cases) {
    SeqItem item;
    ASSERT_EQ(ParseItemLine(c.line, 4, item), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(item.id, c.id);
    EXPECT_EQ(item.length, c.length);
    EXPECT_EQ(item.keys.size(), c.keys) << c.line;
  }
  SeqItem item;
  ASSERT_TRUE(ParseItemLine("x 1 ab abc abcd", 0, item));
  EXPECT_EQ(item.keys.size(), 3u);  // W = 0 keeps every token
}

TEST(ItemLine, KeepsLongIdentifiersWhole) {
  const std::string id(5000, 'x');
  SeqItem item;
  ASSERT_TRUE(ParseItemLine(id + "\t10\t", 4, item));
  EXPECT_EQ(item.id, id);
}

TEST(LineReader, LineEnds) {
  EXPECT_EQ(Lines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Lines("a\rb\r\r\n"), (std::vector<std::string>{"a\rb\r"}));  // a lone CR is a byte
  // A NUL byte ends a line and the next one starts after it.
  EXPECT_EQ(Lines(std::string("ab\0cd\n\0", 7)), (std::vector<std::string>{"ab", "cd", ""}));
  EXPECT_EQ(Lines(""), (std::vector<std::string>{}));
  EXPECT_EQ(Lines("\n"), (std::vector<std::string>{""}));
}

TEST(ReadSegment, SegmentsEndAtShortLinesAndBizarreLinesAreReported) {
  std::istringstream in(
      "a 10 Canada\r\nabc\r\n \t \r\nb 20 canadien\r\n\r\n"  // segment 1: a, b
      "c 30\nx\nd 40\n"                                      // segment 2: c; "x" ends it
      "e 50");                                               // segment 3 without final line end
  CapturedLog log;
  Settings settings;
  settings.log = log.file();
  LineReader reader(in);
  Sequence seq;
  ASSERT_TRUE(ReadSegment(reader, seq, settings));
  ASSERT_EQ(seq.size(), 2);
  EXPECT_EQ(seq.items[0].id, "a");
  EXPECT_EQ(seq.items[1].id, "b");
  EXPECT_EQ(log.Text(), "Bizarre line: abc\n");  // the blank line is skipped silently
  ASSERT_TRUE(ReadSegment(reader, seq, settings));
  ASSERT_EQ(seq.size(), 1);
  EXPECT_EQ(seq.items[0].id, "c");
  ASSERT_TRUE(ReadSegment(reader, seq, settings));
  ASSERT_EQ(seq.size(), 2);
  EXPECT_EQ(seq.items[1].id, "e");
  EXPECT_FALSE(ReadSegment(reader, seq, settings));
  EXPECT_EQ(seq.size(), 0);
}

TEST(ReadSegment, CrLfFileReadsLikeLfFile) {
  const std::string lf =
      "s1\t100\tMontr\xE9"
      "al Canada\ns2\t115\t\n\ns3\t7\tx\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  Settings settings;
  auto read_all = [&](const std::string& bytes) {
    std::istringstream in(bytes);
    LineReader reader(in);
    std::vector<std::pair<std::string, KeySet>> items;
    Sequence seq;
    while (ReadSegment(reader, seq, settings))
      for (const SeqItem& item : seq.items) items.emplace_back(item.id + "/" + std::to_string(item.length), item.keys);
    return items;
  };
  EXPECT_EQ(read_all(lf), read_all(crlf));
  EXPECT_EQ(read_all(lf).size(), 3u);
}

TEST(ReadSegment, VerboseProgress) {
  std::istringstream in("a 1\nb 2\n");
  CapturedLog log;
  Settings settings;
  settings.verbosity = 1;
  settings.log = log.file();
  LineReader reader(in);
  Sequence seq;
  ReadSegment(reader, seq, settings);
  EXPECT_EQ(log.Text(), "reading sequence: 0 done.\nmerging sub-sequences: 0 done.\n");
}

TEST(Spans, MergeTheNextItems) {
  Sequence seq = tandal_test::MakeSequence(
      {{"a", 1, {"aaaa"}}, {"b", 1, {"bbbb", "aaaa"}}, {"c", 1, {"cccc"}}, {"d", 1, {"dddd"}}});
  const uint32_t a = CognateKey("aaaa"), b = CognateKey("bbbb"), c = CognateKey("cccc"), d = CognateKey("dddd");
  EXPECT_EQ(seq.items[0].spans, 3);
  EXPECT_EQ(seq.items[0].span2, (KeySet{a, a, b}));
  EXPECT_EQ(seq.items[0].span3, (KeySet{a, a, b, c}));
  EXPECT_EQ(seq.items[2].spans, 2);
  EXPECT_EQ(seq.items[2].span2, (KeySet{c, d}));
  EXPECT_TRUE(seq.items[2].span3.empty());
  EXPECT_EQ(seq.items[3].spans, 1);  // the last item holds only its own keys
  EXPECT_EQ(seq.items[3].keys, (KeySet{d}));
  EXPECT_TRUE(seq.items[3].span2.empty());
}

TEST(LineReader, ReadErrorEndsTheInputAndIsReported) {
  std::ifstream folder(std::filesystem::temp_directory_path(), std::ios::binary);  // opens, but cannot be read
  ASSERT_TRUE(folder.is_open());
  LineReader reader(folder);
  std::string line;
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_TRUE(reader.Failed());
  std::istringstream text("a\n");
  LineReader fine(text);
  EXPECT_TRUE(fine.ReadLine(line));
  EXPECT_FALSE(fine.Failed());
}
