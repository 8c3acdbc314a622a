#include "workbench/core/settings/ini_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "common/textfile.h"

namespace twinlex {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QString Write(const std::string& bytes) {
    const QString path = dir_.path() + QStringLiteral("/Twinex.ini");
    common::WriteFileBytes(path.toStdString(), bytes);
    return path;
  }
  std::string Read(const QString& path) {
    std::string bytes;
    common::ReadFileBytes(path.toStdString(), bytes);
    return bytes;
  }
  QTemporaryDir dir_;
};

TEST_F(IniFileTest, ReadsWithTheWindowsRules) {
  const QString path = Write(
      "; a comment\r\n"
      "orphan=before any section\r\n"
      "[ Options ]\r\n"
      "  Minimum Match Value  =  40  \r\n"
      "Language=1\r\n"
      "language=5\r\n"
      "not a key line\r\n"
      ";Hidden=1\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Single='x'\r\n"
      "Unbalanced=\"x\r\n"
      "[options]\r\n"
      "Language=7\r\n"
      "Later=1\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("OPTIONS", "minimum match value", "d"), "40");
  EXPECT_EQ(ini.ReadInteger("Options", "Language", 0), 1);  // first key of the first section wins
  EXPECT_EQ(ini.ReadString("Options", "Later", "d"), "d");  // a second section of that name is never read
  EXPECT_EQ(ini.ReadString("Options", "Hidden", "d"), "d");
  EXPECT_EQ(ini.ReadString("Options", "Quoted", "d"), "  spaced  ");
  EXPECT_EQ(ini.ReadString("Options", "Single", "d"), "x");
  EXPECT_EQ(ini.ReadString("Options", "Unbalanced", "d"), "\"x");
  EXPECT_EQ(ini.ReadString("Options", "orphan", "d"), "d");
  EXPECT_EQ(ini.ReadString("Missing", "Language", "d"), "d");
}

TEST_F(IniFileTest, IntegerAndBooleanReading) {
  const QString path = Write(
      "[S]\nDec=42\nNeg=-7\nPlus=+3\nHex=$1F\nHexC=0x10\nBad=12a\nTrue=true\nZero=0\nTwo=2\nEmpty=\n"
      "Big=2147483648\nMax=2147483647\nMin=-2147483648\nHexMin=-$80000000\nHexAll=-$FFFFFFFF\n");
  TIniFile ini(path);
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"Dec", 42},
               {"Neg", -7},
               {"Plus", 3},
               {"Hex", 31},
               {"HexC", 16},
               {"Bad", 99},
               {"True", 99},
               {"Empty", 99},
               {"Big", 99},
               {"Max", 2147483647},
               {"Min", -2147483647 - 1},
               {"HexMin", -2147483647 - 1},
               {"HexAll", 1}};
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("S", c.key, 99), c.expected) << c.key;
  EXPECT_TRUE(ini.ReadBool("S", "True", true));  // "true" is no number: the default
  EXPECT_FALSE(ini.ReadBool("S", "True", false));
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Two", false));
}

TEST_F(IniFileTest, ASectionWithoutKeysCountsAsMissing) {
  const QString path = Write("[Options]\n; only a comment\n\n[Attributes]\nSubject=x\n");
  TIniFile ini(path);
  EXPECT_FALSE(ini.SectionExists("Options"));
  EXPECT_TRUE(ini.SectionExists("attributes"));
  EXPECT_FALSE(ini.SectionExists("PathOption"));
}

TEST_F(IniFileTest, WritesKeepOtherLinesAndOrder) {
  const QString path = Write("; keep me\n[A]\nx=1\n\n; between\n[B]\ny=2\n");
  TIniFile ini(path);
  ini.WriteString("a", "X", "10");  // replaces in place
  ini.WriteString("A", "z", "3");   // new key after the last key of A
  ini.WriteInteger("C", "n", -5);   // new section at the end
  ini.WriteBool("B", "flag", true);
  EXPECT_EQ(Read(path),
            "; keep me\r\n[A]\r\nX=10\r\nz=3\r\n\r\n; between\r\n[B]\r\ny=2\r\nflag=1\r\n\r\n[C]\r\nn=-5\r\n");
  // A second reader sees the writes at once.
  EXPECT_EQ(TIniFile(path).ReadInteger("C", "N", 0), -5);
}

TEST_F(IniFileTest, CreatesAMissingFileAndKeepsValuesOnOneLine) {
  const QString path = dir_.path() + QStringLiteral("/new.ini");
  TIniFile ini(path);
  ini.WriteString("S", "k", "two\r\nlines=x");
  EXPECT_EQ(Read(path), "[S]\r\nk=two  lines=x\r\n");
  EXPECT_EQ(ini.ReadSection("S"), QStringList{"k"});
}

TEST_F(IniFileTest, EightBitTextIsUtf8OrWindows1252) {
  const QString utf8 = Write("[S]\nk=\xC3\xA9\xE2\x82\xAC\n");
  EXPECT_EQ(TIniFile(utf8).ReadString("S", "k", ""), QString::fromUtf8("é€"));
  const QString cp1252 = Write("[S]\nk=\xE9\x80\n");
  TIniFile ini(cp1252);
  EXPECT_EQ(ini.ReadString("S", "k", ""), QString::fromUtf8("é€"));
  // Rewriting keeps every character: the file becomes UTF-8.
  ini.WriteString("S", "other", QString::fromUtf8("Łódź"));
  EXPECT_EQ(Read(cp1252), "[S]\r\nk=\xC3\xA9\xE2\x82\xAC\r\nother=\xC5\x81\xC3\xB3\x64\xC5\xBA\r\n");
}

// Every kind of line end, with and without a UTF-8 byte-order mark, with and without a line of the old code page
// (a comment or a value typed in another editor): each file gives every key with its letters, and a write of
// another key (as the program's close does) leaves every key and letter in a file of UTF-8 with CR LF that reads
// the same again. A valid UTF-8 line stays as it was, byte for byte; only the old code page's line is re-encoded.
TEST_F(IniFileTest, EveryLineEndMarkAndStrayByteReadsAndWritesBack) {
  enum class Stray { None, Comment, Value };
  const struct {
    const char* name;
    std::string end, translatorEnd;  // the line end of every line, and of the Translator line
  } lineEnds[] = {{"CR LF", "\r\n", "\r\n"}, {"LF", "\n", "\n"}, {"CR", "\r", "\r"}, {"LF, one lone CR", "\n", "\r"}};
  const std::string translator =
      "Translator=Zo\xC3\xAB \xC3\x87"
      "elik";
  const std::string monvorn =
      "MonvornPath=/home/zo\xC3\xAB/donn\xC3\xA9"
      "es";
  const std::string noteUtf8 = "Note=caf\xC3\xA9";
  const std::string commentUtf8 = "; r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D";
  for (const auto& lineEnd : lineEnds) {
    for (const bool marked : {false, true}) {
      for (const Stray stray : {Stray::None, Stray::Comment, Stray::Value}) {
        const std::string comment = stray == Stray::Comment ? "; r\xE9sum\xE9 \x80 \x93ok\x94" : commentUtf8;
        const std::string note = stray == Stray::Value ? "Note=caf\xE9" : noteUtf8;
        const std::vector<std::string> lines = {"[Attributes]", translator,     "Client=Acme", note,
                                                comment,        "[PathOption]", monvorn};
        std::string bytes = marked ? "\xEF\xBB\xBF" : "";
        for (const std::string& line : lines)
          bytes += line + (line == translator ? lineEnd.translatorEnd : lineEnd.end);
        SCOPED_TRACE(std::string(lineEnd.name) + (marked ? ", marked" : "") +
                     (stray == Stray::Comment ? ", 8-bit comment"
                      : stray == Stray::Value ? ", 8-bit value"
                                              : ""));
        const QString file = Write(bytes);
        const auto expectValues = [](const TIniFile& ini) {
          EXPECT_EQ(ini.ReadString("Attributes", "Translator", ""), QString::fromUtf8("Zo\u00EB \u00C7elik"));
          EXPECT_EQ(ini.ReadString("Attributes", "Client", ""), "Acme");
          EXPECT_EQ(ini.ReadString("Attributes", "Note", ""), QString::fromUtf8("caf\u00E9"));
          EXPECT_EQ(ini.ReadString("PathOption", "MonvornPath", ""), QString::fromUtf8("/home/zo\u00EB/donn\u00E9es"));
        };
        TIniFile ini(file);
        expectValues(ini);
        ini.WriteString("Options", "Language", "1");
        EXPECT_EQ(Read(file), "[Attributes]\r\n" + translator + "\r\nClient=Acme\r\n" + noteUtf8 + "\r\n" +
                                  commentUtf8 + "\r\n[PathOption]\r\n" + monvorn +
                                  "\r\n\r\n[Options]\r\nLanguage=1\r\n");
        const TIniFile again(file);
        expectValues(again);
        EXPECT_EQ(again.ReadSection("Attributes"), (QStringList{"Translator", "Client", "Note"}));
        EXPECT_EQ(again.ReadInteger("Options", "Language", 0), 1);
      }
    }
  }
}

TEST_F(IniFileTest, AFailedWriteThrowsAndLeavesTheFile) {
  const QString path = Write("[S]\nk=1\n");
  TIniFile ini(dir_.path() + QStringLiteral("/no/such/folder/x.ini"));
  EXPECT_THROW(ini.WriteString("S", "k", "2"), std::runtime_error);
  EXPECT_EQ(TIniFile(path).ReadInteger("S", "k", 0), 1);
}

TEST_F(IniFileTest, GroupedWritesReachTheFileOnceAtTheEnd) {
  const QString path = Write("; keep me\n[A]\nx=1\n[B]\ny=2\n");
  TIniFile ini(path);
  ini.BeginUpdate();
  ini.WriteString("A", "x", "10");
  ini.BeginUpdate();  // nested: only the outermost end writes
  ini.EraseSection("B");
  ini.WriteInteger("C", "n", 3);
  ini.EndUpdate();
  EXPECT_EQ(Read(path), "; keep me\n[A]\nx=1\n[B]\ny=2\n");
  EXPECT_EQ(ini.ReadInteger("A", "x", 0), 10);  // this file's reads see the pending writes
  EXPECT_FALSE(ini.SectionExists("B"));
  ini.EndUpdate();
  EXPECT_EQ(Read(path), "; keep me\r\n[A]\r\nx=10\r\n\r\n[C]\r\nn=3\r\n");
  // Writes after the group reach the file at once again.
  ini.WriteString("A", "x", "11");
  EXPECT_EQ(TIniFile(path).ReadInteger("A", "x", 0), 11);
}

TEST_F(IniFileTest, AGroupThatCannotBeWrittenThrowsAtItsEnd) {
  TIniFile ini(dir_.path() + QStringLiteral("/no/such/folder/x.ini"));
  ini.BeginUpdate();
  EXPECT_NO_THROW(ini.WriteString("S", "k", "2"));
  EXPECT_THROW(ini.EndUpdate(), std::runtime_error);
}

}  // namespace
}  // namespace twinlex
