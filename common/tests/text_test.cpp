#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "common/textfile.h"

namespace fs = std::filesystem;
using namespace common;

TEST(Text, Utf8Utf16RoundTripAndReplacement) {
  std::u16string s = u"a\u00e9\u4e2d\U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
}

// Text bound to a store goes in as UTF-8 without U+0000 and with U+FFFD for a lone surrogate, appended after
// what the buffer already holds.
TEST(Text, StoreSafeUtf8) {
  const char16_t hi = 0xD83D, lo = 0xDE00;
  struct Case {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"plain", "plain"},
      {std::u16string(u"a\0b\0", 4), "ab"},
      {u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      {std::u16string{hi, lo}, "\xF0\x9F\x98\x80"},
      {std::u16string{u'x', hi}, "x\xEF\xBF\xBD"},                                   // high at the end
      {std::u16string{lo, hi, hi, lo}, "\xEF\xBF\xBD\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // low, high, then a pair
      {u"", ""},
      // a pair across the encoder's blocks of 65,536 code units
      {std::u16string(65535, u'a') + std::u16string{hi, lo} + u"\u00e9",
       std::string(65535, 'a') + "\xF0\x9F\x98\x80\xC3\xA9"},
  };
  for (const Case& c : cases) {
    std::string out = "kept|";
    AppendStoreSafeUtf8(out, c.text);
    EXPECT_EQ(out, "kept|" + c.utf8);
    EXPECT_EQ(out.substr(5), Utf16ToUtf8(StoreSafeText(c.text)));
  }
}

TEST(Text, EightBitTextIsUtf8WhenValidElseWindows1252) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"caf\xC3\xA9", u"caf\u00e9"},           {"caf\xE9", u"caf\u00e9"},
      {"\x80\x9F\xA0", u"\u20AC\u0178\u00A0"}, {"\x81\x8D", u"\u0081\u008D"},
      {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},  // an encoded surrogate is not valid UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(Decode8Bit(c.bytes), c.text) << c.bytes;
}

TEST(Text, EightBitLinesAreDecodedOneByOne) {
  const struct {
    std::string bytes, utf8;
  } cases[] = {
      {"", ""},
      {"caf\xC3\xA9\r\n", "caf\xC3\xA9\r\n"},
      {"caf\xC3\xA9\r\ncaf\xE9\r\n\xC3\xA9t\xC3\xA9", "caf\xC3\xA9\r\ncaf\xC3\xA9\r\n\xC3\xA9t\xC3\xA9"},
      {"\xC3\xA9\n\x80", "\xC3\xA9\n\xE2\x82\xAC"},                  // the last line has no line end
      {"\xC3\xA9\r\xE9\n\xC3\xA9", "\xC3\xA9\r\xC3\xA9\n\xC3\xA9"},  // a lone CR ends a line
      {"Zo\xC3\xAB\r\xE9\rdonn\xC3\xA9"
       "es\r",
       "Zo\xC3\xAB\r\xC3\xA9\rdonn\xC3\xA9"
       "es\r"},
      {"\xE9\r\n\xC3\xA9\r\n", "\xC3\xA9\r\n\xC3\xA9\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode8BitLinesToUtf8(c.bytes), c.utf8) << c.bytes;
}

TEST(Text, TrimRemovesCodeUnitsUpToBlank) {
  std::u16string s = u"\x01\t x y \r\n\x1F";
  EXPECT_EQ(Trim(s), u"x y");
  EXPECT_EQ(TrimLeft(s), u"x y \r\n\x1F");
  EXPECT_EQ(Trim(u"\u00A0x\u00A0"), u"\u00A0x\u00A0");  // no-break space is above U+0020
  EXPECT_EQ(Trim(u"   "), u"");
}

TEST(Text, SimpleCaseMappingKeepsLengths) {
  EXPECT_EQ(ToLowerSimple(u"\u0130STANBUL"), u"istanbul");   // full mapping would add a combining dot
  EXPECT_EQ(ToLowerSimple(u"\U00010400X"), u"\U00010428x");  // Deseret pair maps to a pair
  EXPECT_EQ(ToLowerSimple(std::u16string(1, u'\xDC00')), std::u16string(1, u'\xDC00'));
  EXPECT_EQ(ToUpperSimple(u"stra\u00dfe"), u"STRA\u00dfE");  // no expansion to SS
  EXPECT_EQ(CompareNoCase(u"\u00c9t\u00e9", u"\u00e9T\u00c9"), 0);
  EXPECT_LT(CompareNoCase(u"abc", u"ABD"), 0);
}

TEST(TextFile, DecodesByteOrderMarks) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {std::string("\xFF\xFE"
                   "a\0\xE9\0",
                   6),
       u"a\u00e9"},
      {std::string("\xFE\xFF\0a\0\xE9", 6), u"a\u00e9"},
      {"\xEF\xBB\xBF"
       "a\xC3\xA9",
       u"a\u00e9"},
      {"a\xE9", u"a\u00e9"},
      {"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTextBytes(c.bytes), c.text);
}

TEST(TextFile, RecognisesUtf16WithoutMark) {
  auto le = [](std::u16string_view t) {
    std::string b;
    for (char16_t c : t) b += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return b;
  };
  auto be = [](std::u16string_view t) {
    std::string b;
    for (char16_t c : t) b += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return b;
  };
  const std::u16string latin = u"First sentence.\r\nD\u00E9j\u00E0 vu, \u00E9l\u00E8ve.\r\n";
  // Greek letters have no zero byte; the blanks and the Latin word give enough.
  const std::u16string greek = u"\u0391\u03B8\u03AE\u03BD\u03B1 \u03BA\u03B1\u03B9 Athens";
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {le(latin), latin},
      {be(latin), latin},
      {le(greek), greek},
      {"\xFF\xFE" + le(latin), latin},  // the mark still decides
      {std::string("\xEF\xBB\xBF"
                   "a\0b\0",
                   7),
       std::u16string(u"a\0b\0", 4)},  // UTF-8 with a mark stays UTF-8
      {"plain text", u"plain text"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // too short to judge
      {"caf\xE9 au lait", u"caf\u00E9 au lait"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTextBytesOrUnmarkedUtf16(c.bytes), c.text) << c.bytes;
  EXPECT_STREQ(GuessUnmarkedUtf16(le(latin)), "UTF-16LE");
  EXPECT_STREQ(GuessUnmarkedUtf16(be(latin)), "UTF-16BE");
  EXPECT_EQ(GuessUnmarkedUtf16(std::string(64, '\0')), nullptr);  // zeros on both sides: not text
}

// A file decoded in pieces must give what its whole bytes give, wherever the pieces end: inside a UTF-8
// sequence, between the halves of a code unit or of a surrogate pair, inside the byte-order mark.
TEST(TextFile, ADecoderOfPiecesGivesTheWholeFilesText) {
  using namespace std::string_literals;  // the literals hold U+0000
  const std::string cases[] = {
      "\xFF\xFE"
      "a\0\xE9\0=\xD8\x00\xDF\r\0\n\0z"s,  // LE, a pair, an odd byte at the end
      "\xFE\xFF\0a\0\xE9\xD8=\xDF\x00\0\r"s,
      "\xEF\xBB\xBF"
      "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\xC3",  // marked UTF-8 ending in half a sequence
      "\xEF\xBB\xBF"
      "\xE2\x82\xC3\xA9\x80\x80\x80\x80\xF5!",          // broken sequences: one U+FFFD per bad byte
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end",  // valid UTF-8 without a mark
      "caf\xC3\xA9 \x80 na\xEFve",                      // not valid UTF-8: Windows-1252 throughout
      "valid up to the very last byte \xC3",            // half a sequence at the end: Windows-1252
      "",
      "ab",
  };
  const fs::path file = fs::temp_directory_path() / ("pieces-" + std::to_string(::getpid()) + ".txt");
  for (const std::string& bytes : cases) {
    std::ofstream(file, std::ios::binary) << bytes;
    for (size_t block : {1, 2, 3, 5, 7, 4096}) {
      TTextFileDecoder decoder(file, block);
      std::u16string text;
      while (decoder.ReadPiece(text)) {
      }
      EXPECT_EQ(text, DecodeTextBytes(bytes)) << "block " << block << ": " << bytes;
    }
  }
  fs::remove(file);
  EXPECT_THROW(TTextFileDecoder{fs::temp_directory_path()}, std::runtime_error);  // a folder
  EXPECT_THROW(TTextFileDecoder{file}, std::runtime_error);                       // gone
}

TEST(TextFile, SplitsLinesAtEveryBreak) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd\u2028e"), (V{u"a", u"b", u"c", u"d", u"e"}));
  EXPECT_EQ(SplitLines(u"a\r\n"), (V{u"a"}));
  EXPECT_EQ(SplitLines(u"a\r\n\r\n"), (V{u"a", u""}));
  EXPECT_EQ(SplitLines(u"\n\r"), (V{u"", u""}));
  EXPECT_EQ(SplitLines(u""), V{});
}

TEST(TextFile, WritesUtf16LeWithMarkAndCrLfAfterEveryLine) {
  fs::path file = fs::temp_directory_path() / ("textfile-" + std::to_string(::getpid()) + ".txt");
  std::vector<std::u16string> lines = {u"ab", u"", u"\u00e9\U0001F600"};
  WriteUtf16LeLines(file, lines);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, std::string("\xFF\xFE"
                               "a\0b\0\r\0\n\0"
                               "\r\0\n\0"
                               "\xE9\0\x3D\xD8\x00\xDE\r\0\n\0",
                               24));
  std::vector<std::u16string> back;
  ASSERT_TRUE(ReadTextLines(file, back));
  EXPECT_EQ(back, lines);
  fs::remove(file);
  EXPECT_FALSE(ReadTextLines(file, back));
  EXPECT_FALSE(ReadTextLines(fs::temp_directory_path(), back));
}

TEST(TextFile, CreateFailureNamesTheFile) {
  try {
    WriteUtf16LeLines("/no/such/folder/x.txt", {u"a"});
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot create file /no/such/folder/x.txt");
  }
}

TEST(TextFile, AtomicWriteToTheLongestFileName) {
  fs::path dir = fs::temp_directory_path() / ("atomic-long-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Names of 255 and 254 bytes, one of them ending in two-byte characters that a cut could split.
  std::string accents;
  while (accents.size() < 200) accents += "\xC3\xA9";
  for (const std::string& name : {std::string(255, 'n'), std::string(254, 'n'), "a" + accents + std::string(53, 'x'),
                                  std::string(31, 'x') + accents}) {
    ASSERT_LE(name.size(), 255u);
    WriteFileAtomic(dir / name, "one");
    WriteFileAtomic(dir / name, "two");
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir / name, bytes)) << name.size();
    EXPECT_EQ(bytes, "two");
  }
  int count = 0;
  for (auto& e : fs::directory_iterator(dir)) (void)e, ++count;
  EXPECT_EQ(count, 4);
  fs::remove_all(dir);
}

TEST(TextFile, AtomicWriteReplacesOrKeepsThePreviousFile) {
  fs::path dir = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "p.pst";
  WriteFileAtomic(file, "one");
  WriteFileAtomic(file, "two");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_EQ(bytes, "two");
  // A target that cannot be replaced (it is a folder) leaves no stray temporary file behind.
  fs::create_directories(dir / "sub");
  EXPECT_THROW(WriteFileAtomic(dir / "sub", "x"), std::runtime_error);
  int count = 0;
  for (auto& e : fs::directory_iterator(dir)) (void)e, ++count;
  EXPECT_EQ(count, 2);
  fs::remove_all(dir);
}

// A file written piece by piece: pieces smaller and larger than the buffer arrive whole and in order; an atomic
// write that is dropped before Commit (a writer that failed half-way) keeps the previous file and leaves nothing.
TEST(TextFile, ChunkedWriterKeepsOrderAndThePreviousFileUntilCommit) {
  fs::path dir = fs::temp_directory_path() / ("chunked-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "big.bin";
  std::string expected;
  for (TFileWriter::TMode mode : {TFileWriter::TMode::Atomic, TFileWriter::TMode::Plain}) {
    TFileWriter writer(file, mode);
    expected.clear();
    for (size_t i = 0; expected.size() < 3 * TFileWriter::kBufferBytes; ++i) {
      const std::string piece(i % 3 == 0 ? TFileWriter::kBufferBytes + 7 : 1000 + i, static_cast<char>('a' + i % 26));
      if (i % 2 == 0) {
        writer.Append(piece);
      } else {
        writer.Buffer() += piece;
        writer.Flushed();
      }
      expected += piece;
    }
    writer.Commit();
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    EXPECT_TRUE(bytes == expected);
  }
  {
    TFileWriter dropped(file, TFileWriter::TMode::Atomic);
    dropped.Append(std::string(2 * TFileWriter::kBufferBytes, 'z'));
  }
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(file, bytes));
  EXPECT_TRUE(bytes == expected);
  int count = 0;
  for (auto& e : fs::directory_iterator(dir)) (void)e, ++count;
  EXPECT_EQ(count, 1);
  fs::remove_all(dir);
}

// Where a write lands when a link or a read-only file stands at the name, in both modes: a link the user named is
// followed to its file (which is replaced in its own folder, the link staying a link); a link at a name the
// program chose is refused and nothing is written; a file its owner made read-only is never replaced, by root
// neither.
class FileWriterTargets : public ::testing::Test {
 protected:
  FileWriterTargets() {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    Put(dir / "b" / "file.txt", "old");
    fs::create_symlink("../b/file.txt", dir / "a" / "link.txt");
    fs::create_symlink("link.txt", dir / "a" / "chain.txt");
    fs::create_symlink("../b/new.txt", dir / "a" / "dangling.txt");
  }
  ~FileWriterTargets() override {
    std::error_code ec;
    fs::permissions(dir / "b" / "file.txt", fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  static void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  static std::string Get(const fs::path& file) {
    std::string bytes;
    return ReadFileBytes(file, bytes) ? bytes : "<none>";
  }
  static void Write(const fs::path& file, TFileWriter::TMode mode, TFileWriterNamed named) {
    TFileWriter writer(file, mode, named);
    writer.Append("new");
    writer.Commit();
  }
  // The names in a folder, so that a stray temporary file shows.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void ExpectLinksIntact() const {
    EXPECT_EQ(fs::read_symlink(dir / "a" / "link.txt"), "../b/file.txt");
    EXPECT_EQ(fs::read_symlink(dir / "a" / "chain.txt"), "link.txt");
    EXPECT_EQ(fs::read_symlink(dir / "a" / "dangling.txt"), "../b/new.txt");
    EXPECT_EQ(Names(dir / "a"), (std::vector<std::string>{"chain.txt", "dangling.txt", "link.txt"}));
  }
  fs::path dir = fs::temp_directory_path() / ("writer-targets-" + std::to_string(::getpid()));
};

constexpr TFileWriter::TMode kModes[] = {TFileWriter::TMode::Atomic, TFileWriter::TMode::Plain};

TEST_F(FileWriterTargets, ALinkTheUserNamedIsFollowedToItsFileAndStaysALink) {
  for (TFileWriter::TMode mode : kModes) {
    for (const char* name : {"link.txt", "chain.txt", "dangling.txt"}) {
      SCOPED_TRACE(std::string(name) + (mode == TFileWriter::TMode::Atomic ? " atomic" : " plain"));
      Put(dir / "b" / "file.txt", "old");
      fs::remove(dir / "b" / "new.txt");
      Write(dir / "a" / name, mode, TFileWriterNamed::ByUser);
      EXPECT_EQ(Get(dir / "b" / (std::string(name) == "dangling.txt" ? "new.txt" : "file.txt")), "new");
      ExpectLinksIntact();
    }
  }
  EXPECT_EQ(Names(dir / "b"), (std::vector<std::string>{"file.txt", "new.txt"}));
  // The free functions take the user's name by default.
  Put(dir / "b" / "file.txt", "old");
  WriteFileAtomic(dir / "a" / "link.txt", "atomic");
  EXPECT_EQ(Get(dir / "b" / "file.txt"), "atomic");
  WriteFileBytes(dir / "a" / "chain.txt", "plain");
  EXPECT_EQ(Get(dir / "b" / "file.txt"), "plain");
  ExpectLinksIntact();
}

TEST_F(FileWriterTargets, ALinkAtANameTheProgramChoseIsRefused) {
  for (TFileWriter::TMode mode : kModes) {
    for (const char* name : {"link.txt", "chain.txt", "dangling.txt"}) {
      SCOPED_TRACE(std::string(name) + (mode == TFileWriter::TMode::Atomic ? " atomic" : " plain"));
      try {
        Write(dir / "a" / name, mode, TFileWriterNamed::ByProgram);
        ADD_FAILURE() << "written through a link";
      } catch (const TLinkInTheWay& e) {
        EXPECT_EQ(e.Path(), dir / "a" / name);
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file " + (dir / "a" / name).string() + ": a symbolic link stands there");
      }
      ExpectLinksIntact();
      EXPECT_EQ(Get(dir / "b" / "file.txt"), "old");
      EXPECT_EQ(Names(dir / "b"), std::vector<std::string>{"file.txt"});
    }
  }
  // A plain file at such a name is written as before.
  WriteFileBytes(dir / "a" / "own.txt", "mine", TFileWriterNamed::ByProgram);
  WriteFileAtomic(dir / "a" / "own.txt", "ours", TFileWriterNamed::ByProgram);
  EXPECT_EQ(Get(dir / "a" / "own.txt"), "ours");
}

TEST_F(FileWriterTargets, AReadOnlyFileIsNeverReplaced) {
  fs::permissions(dir / "b" / "file.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (TFileWriter::TMode mode : kModes) {
    for (TFileWriterNamed named : {TFileWriterNamed::ByUser, TFileWriterNamed::ByProgram}) {
      for (const fs::path& file : {dir / "b" / "file.txt", dir / "a" / "link.txt"}) {
        if (named == TFileWriterNamed::ByProgram && file.filename() == "link.txt") continue;
        SCOPED_TRACE(file.string() + (mode == TFileWriter::TMode::Atomic ? " atomic" : " plain"));
        try {
          Write(file, mode, named);
          ADD_FAILURE() << "a read-only file was replaced";
        } catch (const TLinkInTheWay&) {
          ADD_FAILURE() << "not a link";
        } catch (const std::runtime_error& e) {
          EXPECT_EQ(std::string(e.what()), "Cannot create file " + file.string());
        }
        EXPECT_EQ(Get(dir / "b" / "file.txt"), "old");
        EXPECT_EQ(fs::status(dir / "b" / "file.txt").permissions() & fs::perms::all, fs::perms(0444));
        EXPECT_EQ(Names(dir / "b"), std::vector<std::string>{"file.txt"});
        ExpectLinksIntact();
      }
    }
  }
}

// A failed write keeps its text and gives the system's reason beside it.
TEST_F(FileWriterTargets, AFailedWriteGivesTheSystemsReason) {
  fs::permissions(dir / "b" / "file.txt", fs::perms::owner_read);
  fs::create_directory(dir / "b" / "folder");
  struct Case {
    fs::path file;
    TFileWriter::TMode mode;
    int error;
  } cases[] = {
      {dir / "b" / "file.txt", TFileWriter::TMode::Atomic, EACCES},
      {dir / "b" / "file.txt", TFileWriter::TMode::Plain, EACCES},
      {dir / "none" / "x.txt", TFileWriter::TMode::Atomic, ENOENT},
      {dir / "none" / "x.txt", TFileWriter::TMode::Plain, ENOENT},
      {dir / "b" / "folder", TFileWriter::TMode::Atomic, EISDIR},
      {dir / "b" / "folder", TFileWriter::TMode::Plain, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string() + (c.mode == TFileWriter::TMode::Atomic ? " atomic" : " plain"));
    try {
      Write(c.file, c.mode, TFileWriterNamed::ByUser);
      ADD_FAILURE() << "written";
    } catch (const TFileWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + c.file.string());
      EXPECT_EQ(e.Path(), c.file);
      EXPECT_EQ(e.Error(), c.error) << std::strerror(e.Error());
    }
  }
  EXPECT_EQ(Get(dir / "b" / "file.txt"), "old");
  EXPECT_EQ(Names(dir / "b"), (std::vector<std::string>{"file.txt", "folder"}));
}

// An atomic write through a link keeps the mode of the file the link names.
TEST_F(FileWriterTargets, AnAtomicWriteThroughALinkKeepsTheFilesMode) {
  fs::permissions(dir / "b" / "file.txt", fs::perms(0640));
  WriteFileAtomic(dir / "a" / "link.txt", "new");
  EXPECT_EQ(fs::status(dir / "b" / "file.txt").permissions() & fs::perms::all, fs::perms(0640));
  EXPECT_EQ(Get(dir / "b" / "file.txt"), "new");
}
