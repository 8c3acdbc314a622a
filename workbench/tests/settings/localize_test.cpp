/*
 * Tests TLocalizeClass against a small Localize.ini that the fixture writes into a fresh temporary
 * folder, together with the free helpers FormatText, LanguageNames, LanguageName and LanguageTag.
 * Each object is built from a language code, a folder and a window name. It reads sections named
 * "<language> <window> Interface" or "... Messages", matched regardless of case. Captions come
 * back raw. Messages turn each literal "\n" into CR LF and are formatted only when arguments are
 * given; a failed format yields an error line instead.
 */
#include "workbench/core/settings/localize.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/textfile.h"
#include "workbench/core/base/vcl_format.h"
#include "workbench/core/settings/options.h"

namespace twinlex {
namespace {

// A Localize.ini in Windows-1252 (é = E9, € = 80), as another tool may have saved it.
const char kFixture[] =
    "[French frmTwinex Interface]\r\n"
    "Title=Twinlex \xE9t\xE9\r\n"
    "2=Document source\r\n"
    "219=Expression\\nOccurrences\\nN-gramme\r\n"
    "[french FRMTWINEX messages]\r\n"
    "5=Deux\\nlignes\r\n"
    "11=Le fichier %s n'existe pas.\r\n"
    "27=100 % s\xFBr\r\n"
    "28=%x fiches\r\n"
    "29=Fiche %s sur %s\r\n"
    "30=%s et %s\r\n"
    "39=Prix %s \x80\r\n"
    "76=Anglais\\nFran\xE7\x61is\r\n"
    "[English frmTwinex Messages]\r\n"
    "76=\r\n";

// Every test gets its own folder, so writes or reads in one test never see another's file.
class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters because the folder is passed on with the file name simply
    // appended after it.
    folder_ = dir_.path() + u'/';
    // No byte-order mark is written, so the é and € in kFixture reach the class only through its
    // Windows-1252 fallback.
    common::WriteFileBytes((folder_ + "Localize.ini").toStdString(), kFixture);
  }
  QTemporaryDir dir_;
  QString folder_;
};

TEST_F(LocalizeTest, LanguageCodesAndSectionNames) {
  // Codes 0 through 5 are kept as given, while 7 becomes -1.
  for (int code = 0; code <= 5; ++code) EXPECT_EQ(TLocalizeClass(code, folder_, "w").LanguageCode(), code);
  TLocalizeClass unsupported(7, folder_, "frmTwinex");
  EXPECT_EQ(unsupported.LanguageCode(), -1);
  EXPECT_EQ(unsupported.LanguageName(), "Not supported");
  // An unsupported code still builds section names from "Not supported", which no section matches,
  // so every text is empty.
  EXPECT_EQ(unsupported.InterfaceSection(), "Not supported frmTwinex Interface");
  EXPECT_TRUE(unsupported.Caption(2).isEmpty());
  EXPECT_TRUE(unsupported.LocalizedMessage(5).isEmpty());
  // Code 5 gives "German", then the window and the kind, joined by single spaces.
  EXPECT_EQ(TLocalizeClass(5, folder_, "frmNewEntry").HintsSection(), "German frmNewEntry Hints");
}

TEST_F(LocalizeTest, CaptionsKeepBackslashNWhileMessagesBreakLines) {
  TLocalizeClass fr(1, folder_, "frmTwinex");
  EXPECT_EQ(fr.Title(), QString::fromUtf8("Twinlex été"));
  EXPECT_EQ(fr.Caption(219), "Expression\\nOccurrences\\nN-gramme");
  EXPECT_EQ(TLocalizeClass::SplitColumnHeads(fr.Caption(219)), (QStringList{"Expression", "Occurrences", "N-gramme"}));
  // The fixture spells this section "french FRMTWINEX messages", which still matches; its "\n"
  // becomes CR LF here, unlike Caption(219).
  EXPECT_EQ(fr.LocalizedMessage(5), "Deux\r\nlignes");
  EXPECT_EQ(fr.LocalizedMessage(12), "");  // no text: an empty message
}

TEST_F(LocalizeTest, MessageFormatting) {
  TLocalizeClass fr(1, folder_, "frmTwinex");
  // Without arguments the text is not formatted: '%' stays.
  EXPECT_EQ(fr.LocalizedMessage(27), QString::fromUtf8("100 % sûr"));
  // A placeholder that is no "%s" gives the error text, without line breaks.
  EXPECT_EQ(fr.LocalizedMessage(28, {"3"}), "Error in localized message 28: %x fiches");
  // Placeholders take the arguments in order, so "1" fills the first %s and "0" the second.
  EXPECT_EQ(fr.LocalizedMessage(29, {"1", "0"}), "Fiche 1 sur 0");
  EXPECT_EQ(fr.LocalizedMessage(30, {"a"}), "Error in localized message 30: %s et %s");  // too few arguments
  // Arguments are UTF-16: nothing is lost in a path outside any 8-bit code page.
  EXPECT_EQ(fr.LocalizedMessage(11, {QString::fromUtf8("/home/ł/日本.pst")}),
            QString::fromUtf8("Le fichier /home/ł/日本.pst n'existe pas."));
  // 0x80 is decoded as € before the argument is inserted, so the result keeps it.
  EXPECT_EQ(fr.LocalizedMessage(39, {"5"}), QString::fromUtf8("Prix 5 €"));
}

// FormatText returns an optional that is empty whenever the format cannot be applied.
TEST(FormatText, Placeholders) {
  struct Case {
    const char* format;
    QStringList args;
    const char* expected;  // nullptr: failure
  } cases[] = {
      {"%s-%s", {"a", "b"}, "a-b"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"[%4s][%-4s]", {"ab", "cd"}, "[  ab][cd  ]"},
      {"%.2s", {"abcdef"}, "ab"},
      {"50%%", {"x"}, "50%"},
      {"%S", {"up"}, "up"},
      {"%d", {"1"}, nullptr},
      {"%s %s", {"1"}, nullptr},
      {"end %", {"1"}, nullptr},
      {"%5:s", {"1"}, nullptr},
      {"unused", {"1", "2"}, "unused"},
  };
  for (const auto& c : cases) {
    const auto r = FormatText(QString::fromUtf8(c.format), c.args);
    // A null expectation marks a case that must fail rather than produce text.
    if (c.expected == nullptr) {
      EXPECT_FALSE(r.has_value()) << c.format;
    } else {
      ASSERT_TRUE(r.has_value()) << c.format;
      EXPECT_EQ(*r, QString::fromUtf8(c.expected)) << c.format;
    }
  }
}

TEST_F(LocalizeTest, LanguageNamesFromMessage76) {
  TLocalizeClass fr(1, folder_, "frmTwinex");
  // Message 76 is split at its literal "\n", giving one name per line.
  EXPECT_EQ(LanguageNames(fr), (QStringList{"Anglais", QString::fromUtf8("Français")}));
  EXPECT_EQ(LanguageName(fr, 1), QString::fromUtf8("Français"));
  EXPECT_EQ(LanguageName(fr, 2), "");  // beyond the last line
  EXPECT_EQ(LanguageName(fr, -1), "");
  TLocalizeClass en(0, folder_, "frmTwinex");
  // The English section holds 76 with no text, so the list is empty instead of holding one empty
  // name.
  EXPECT_TRUE(LanguageNames(en).isEmpty());  // empty message 76
  EXPECT_EQ(LanguageName(en, 0), "");
}

TEST(LanguageTag, Codes) {
  const char* tags[] = {"[EN]", "[FR]", "[SP]", "[IT]", "[PT]", "[DE]", "[SW]", "[RU]"};
  // The tag is the code's index into this table of eight; codes outside 0 to 7 fall back to
  // "[EN]".
  for (int code = 0; code < 8; ++code) EXPECT_EQ(LanguageTag(code), tags[code]);
  EXPECT_EQ(LanguageTag(8), "[EN]");
  EXPECT_EQ(LanguageTag(-1), "[EN]");
}

TEST(Localize, MissingFileGivesEmptyTexts) {
  TLocalizeClass en(0, "/nonexistent/folder/", "frmTwinex");
  EXPECT_EQ(en.Title(), "");
  // With no file, a message stays empty even when arguments are given, rather than turning into an
  // error line.
  EXPECT_EQ(en.LocalizedMessage(76, {"x"}), "");
}

}  // namespace
}  // namespace twinlex
