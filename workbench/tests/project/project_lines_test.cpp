/*
 * Checks the project format's line reader and number helpers on hand-built UTF-16LE bytes. The
 * reader tests cover which units end a line, what reading past the end gives and how a key is
 * found inside a line. The number tests cover which integers and decimals parse, that decimals use
 * a point whatever the locale, and that format errors name their line.
 */
#include "workbench/core/project/project_lines.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <clocale>

namespace twinlex {
namespace {

// The bytes of a file: FF FE and the code units as given (no line break added).
std::string FileBytes(std::u16string_view units) {
  // Each unit is written low byte first, after the FF FE mark.
  std::string bytes = "\xFF\xFE";
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return bytes;
}

// Collects lines until AtEnd, so a read past the end never appears here.
QStringList ReadAll(std::u16string_view units) {
  TProjectLineReader reader = TProjectLineReader::FromFileBytes(FileBytes(units));
  QStringList lines;
  while (!reader.AtEnd()) lines << reader.ReadProjectLine();
  return lines;
}

TEST(ProjectLineReader, LineBreakRules) {
  struct Case {
    std::u16string units;
    QStringList lines;
  } cases[] = {
      {u"a\r\nb\r\n", {"a", "b"}},
      {u"a\rb\r\n", {"ab"}},                    // CR before another unit: dropped, the unit kept
      {u"a\nb\r\n", {QStringLiteral("a\nb")}},  // a lone LF belongs to the line
      {u"a\r", {"a"}},                          // CR at the very end is dropped
      {u"last", {"last"}},                      // no break before the end
      {u"\r\n\r\nx", {"", "", "x"}},
      {u"a\r\r\nb", {QStringLiteral("a\r\nb")}},  // the second CR is the kept unit; the LF is then ordinary
  };
  // CRLF alone ends a line. A CR before any other unit is dropped and that unit is kept, and a CR
  // at the end is dropped.
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.units), c.lines) << QString::fromStdU16String(c.units).toStdString();
}

// After the last line AtEnd is true but PastEnd is not. Each further read gives an empty line and
// sets PastEnd. LineNumber counts every read, past-end ones included, so three reads give 3.
TEST(ProjectLineReader, ReadingPastTheEndGivesEmptyLinesAndSaysSo) {
  TProjectLineReader reader = TProjectLineReader::FromFileBytes(FileBytes(u"one\r\n"));
  EXPECT_EQ(reader.ReadProjectLine(), "one");
  EXPECT_FALSE(reader.PastEnd());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadProjectLine(), "");
  EXPECT_TRUE(reader.PastEnd());
  EXPECT_EQ(reader.ReadProjectLine(), "");
  EXPECT_EQ(reader.LineNumber(), 3);
}

TEST(ProjectLineReader, KeyValueFollowsTheFirstOccurrenceOfTheKey) {
  TProjectLineReader reader = TProjectLineReader::FromFileBytes(FileBytes(u"xFiches=12\r\nMT=3\r\nDS=DS=4\r\n"));
  // The key may stand anywhere in the line; the value is what follows its first occurrence. Each
  // call consumes one line, so the second call reads "MT=3".
  EXPECT_EQ(reader.ReadKeyValue(u"Fiches="), "12");
  EXPECT_EQ(reader.ReadKeyValue(u"Fiches="), "");  // key absent
  EXPECT_EQ(reader.ReadKeyValue(u"DS="), "DS=4");
}

// UTF-16 needs whole units, so one stray byte makes FromFileBytes throw.
TEST(ProjectLineReader, AnOddNumberOfBytesIsAFormatError) {
  std::string bytes = FileBytes(u"Source=\r\n");
  bytes += 'x';
  EXPECT_THROW(TProjectLineReader::FromFileBytes(bytes), TProjectFormatError);
}

// Only an optional minus and ASCII digits are accepted, with no sign '+', no blanks and no other
// digit sets, within int. 2147483647 parses; one more is refused.
TEST(ProjectNumbers, Integers) {
  struct Case {
    const char16_t* text;
    bool ok;
    int value;
  } cases[] = {{u"12", true, 12},         {u"-3", true, -3},     {u"0", true, 0},
               {u"+3", false, 0},         {u" 3", false, 0},     {u"3 ", false, 0},
               {u"", false, 0},           {u"1.5", false, 0},    {u"2147483647", true, 2147483647},
               {u"2147483648", false, 0}, {u"\u0663", false, 0}, {u"12x", false, 0}};
  for (const Case& c : cases) {
    int v = -99;
    EXPECT_EQ(ParseProjectInt(QStringView(c.text), v), c.ok) << QString::fromUtf16(c.text).toStdString();
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(ProjectNumbers, DecimalsUseAPointWhateverTheLocale) {
  // If this locale is not installed, setlocale changes nothing and the test runs in the current
  // locale.
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed, the C library would write a decimal comma
  struct Case {
    double v;
    const char16_t* text;
  } written[] = {{0.0, u"0"}, {1.0, u"1"}, {0.5, u"0.5"}, {0.1, u"0.1"}, {0.75, u"0.75"}, {12345.0, u"12345"}};
  for (const Case& c : written) {
    std::u16string out;
    AppendProjectNumber(out, c.v);
    EXPECT_EQ(out, c.text);
    double back = -1;
    ASSERT_TRUE(ParseProjectNumber(QStringView(c.text), back));
    EXPECT_EQ(back, c.v);
  }
  // The C locale is restored before the refusals are checked, so the locale set above does not
  // reach other tests.
  std::setlocale(LC_ALL, "C");
  double v = 0;
  // A decimal comma, nan, inf, an empty value, an overflowing exponent and trailing characters are
  // all refused.
  for (const char16_t* bad : {u"0,5", u"nan", u"inf", u"", u"1e999", u"0.5x"})
    EXPECT_FALSE(ParseProjectNumber(QStringView(bad), v)) << QString::fromUtf16(bad).toStdString();
}

TEST(ProjectNumbers, ErrorsNameTheLine) {
  try {
    // A negative count throws, and the message carries the line number given.
    ProjectCount(u"-2", 17);
    FAIL();
  } catch (const TProjectFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("line 17"), std::string::npos);
  }
  EXPECT_THROW(ProjectInt(u"abc", 3), TProjectFormatError);
  // Zero is a valid count.
  EXPECT_EQ(ProjectCount(u"0", 3), 0);
}

TEST(SingleLineValue, LineBreaksBecomeOneBlankEach) {
  // CRLF, a lone CR and a lone LF each become one blank, so "\r\n\r\n" gives two blanks and a tab
  // is left as it is.
  EXPECT_EQ(SingleLineValue(QStringLiteral("a\r\nb\rc\nd")), "a b c d");
  EXPECT_EQ(SingleLineValue(QStringLiteral("\r\n\r\n")), "  ");
  EXPECT_EQ(SingleLineValue(QStringLiteral("tab\tstays")), QStringLiteral("tab\tstays"));
}

}  // namespace
}  // namespace twinlex
