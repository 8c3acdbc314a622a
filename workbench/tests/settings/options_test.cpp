/*
 * Tests reading and writing the options file, each on a fresh temporary folder. ReadOptionControls
 * fills a TOptionControls from an ini and ReadPathOptions gives its folders, falling back to the
 * program folder. WriteOptions corrects the boxes and writes every key back, and a new read gives
 * back what was written. The per-box helpers CorrectOptionBox, WordCountCheck, BoxInt and
 * FillOnToolsHide are checked on their own with tables of cases.
 */
#include "workbench/core/settings/options.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "common/textfile.h"

namespace twinlex {
namespace {

// Each test gets its own QTemporaryDir, removed when the test ends; Twinex.ini in it does not
// exist until a test writes it.
class OptionsTest : public ::testing::Test {
 protected:
  QString IniPath() const { return dir_.path() + QStringLiteral("/Twinex.ini"); }
  // Writes the exact bytes, replacing the file, so a test fixes the section layout to the
  // character.
  void WriteIni(const std::string& text) { common::WriteFileBytes(IniPath().toStdString(), text); }
  // With a trailing '/', the form the last-used paths fall back to; the converter folders compare
  // against dir_.path() without it.
  QString AppDir() const { return dir_.path() + u'/'; }
  QTemporaryDir dir_;
};

// The seven numeric boxes in a fixed order, so one comparison covers them all; txtMaxContext is
// left out and checked on its own.
QStringList Boxes(const TOptionControls& c) {
  return {c.txtSeuil, c.txtMaxMatch, c.txtMinWord, c.txtMaxWord, c.txtMinOcc, c.txtSeuilBatch, c.txtMinOccBatch};
}

TEST_F(OptionsTest, FirstStartUsesTheDesignAndCloseWritesEveryKey) {
  TIniFile ini(IniPath());
  TOptionControls c;
  ReadOptionControls(ini, c);
  // No file at all: the designed values stay, 25, 5, 2, 8, 2, 90, 2.
  EXPECT_EQ(Boxes(c), (QStringList{"25", "5", "2", "8", "2", "90", "2"}));
  EXPECT_EQ(BoxInt(c.txtSeuil, 0), 25);
  // With no PathOption section every last-used path falls back to AppDir() and both converter
  // folders to the folder without its slash.
  const TPathOptions p = ReadPathOptions(ini, AppDir());
  for (const QString& f : {p.FLastOpenSPath, p.FLastOpenTPath, p.FLastSavePath, p.FLastOpenProPath, p.FLastExportPath,
                           p.FLastTextImportPath, p.FLastTerminoImportPath, p.FLastBitextPath})
    EXPECT_EQ(f, AppDir());
  EXPECT_EQ(p.FVornexPath, dir_.path());
  EXPECT_EQ(p.FMonvornPath, dir_.path());

  // Language 0 is written under Options as "Language"; the three lists below are every key of each
  // section, and PathOption holds no converter folder.
  WriteOptions(ini, c, 0, p);
  // Takes the list by value and sorts it, so the order in which keys sit in the file does not
  // matter.
  auto sorted = [](QStringList l) {
    l.sort();
    return l;
  };
  EXPECT_EQ(sorted(ini.ReadSection("Attributes")),
            sorted({"Subject", "Domain", "Description", "Source", "Translator", "Note", "Client", "POS", "Gender",
                    "Project", "Department", "Save Document Names", "Maximum Number of Context"}));
  EXPECT_EQ(
      sorted(ini.ReadSection("Options")),
      sorted({"Minimum Match Value", "Maximum Number of Matchs", "Minimum Number of Words", "Maximum Number of Words",
              "Minimum Occurence", "Minimum Match Batch Value", "Minimum Batch Occurence", "Delete After Add",
              "Convert Lower Case", "Goto First After Add", "Delta Extraction", "Add Contexts", "Show Forms",
              "Ask for Attributes", "Guess Languages", "Source Language", "Target Language", "Language"}));
  EXPECT_EQ(sorted(ini.ReadSection("PathOption")),
            sorted({"LastOpenSPath", "LastBitextPath", "LastOpenTPath", "LastSavePath", "LastExportPath",
                    "LastOpenProPath", "LastTextImportPath", "LastTerminoImportPath"}));
  // What was written reads back the same.
  TOptionControls again;
  // A value unlike any written one, so that the read must replace the box rather than keep it.
  again.txtSeuil = "x";
  ReadOptionControls(TIniFile(IniPath()), again);
  EXPECT_EQ(Boxes(again), Boxes(c));
  EXPECT_EQ(again.txtMaxContext, "5");
  EXPECT_EQ(again.chkKeepLower, c.chkKeepLower);
  EXPECT_EQ(again.chkShowForms, c.chkShowForms);
}

// Once the Options section exists, each missing key takes the read's own default, not the designed
// value: Minimum Match Value 0 instead of 25, Maximum Number of Matchs 8 instead of 5, Maximum
// Number of Words 6 instead of 8.
TEST_F(OptionsTest, KeyDefaultsWhenOnlyLanguageIsPresent) {
  WriteIni("[Options]\nLanguage=1\n");
  TIniFile ini(IniPath());
  EXPECT_EQ(ReadUiLanguage(ini), 1);
  TOptionControls c;
  ReadOptionControls(ini, c);
  EXPECT_EQ(Boxes(c), (QStringList{"0", "8", "2", "6", "2", "90", "2"}));
  EXPECT_TRUE(c.chkDeleteAdd && c.chkKeepLower && c.chkGotoFirst && c.chkAddContext && c.chkAskAttrib &&
              c.chkShowForms && c.chkDeltaExtraction);
  EXPECT_FALSE(c.chkGuessLang);
  EXPECT_EQ(c.cmbSrceLang, 0);
  EXPECT_EQ(c.cmbTrgtLang, 1);
  EXPECT_EQ(c.txtMaxContext, "5");  // no Attributes section: the designed value stays
}

// Headers with no keys under them behave as if the file had no such sections: the designed boxes
// stay and the interface language reads as 0.
TEST_F(OptionsTest, EmptySectionHeaderCountsAsMissing) {
  WriteIni("[Options]\n[Attributes]\n");
  TOptionControls c;
  ReadOptionControls(TIniFile(IniPath()), c);
  EXPECT_EQ(Boxes(c), (QStringList{"25", "5", "2", "8", "2", "90", "2"}));
  EXPECT_EQ(c.txtMaxContext, "5");
  EXPECT_EQ(ReadUiLanguage(TIniFile(IniPath())), 0);
}

// Attribute strings are taken as written, and Save Document Names=0 clears its box.
TEST_F(OptionsTest, AttributesAndOutOfRangeLanguages) {
  WriteIni(
      "[Attributes]\nSubject=Law\nTranslator=Ann\nSave Document Names=0\n"
      "[Options]\nGuess Languages=1\nSource Language=9\nTarget Language=-1\nConvert Lower Case=true\n");
  TOptionControls c;
  ReadOptionControls(TIniFile(IniPath()), c);
  EXPECT_EQ(c.txtAttSubject, "Law");
  EXPECT_EQ(c.txtAttTranslator, "Ann");
  EXPECT_FALSE(c.chkKeepDocName);
  EXPECT_EQ(c.txtMaxContext, "1");  // key missing: 1, not the designed 5
  EXPECT_TRUE(c.chkGuessLang);
  EXPECT_TRUE(c.chkKeepLower);  // "true" is no number: the key's default
  // Source Language=9 and Target Language=-1 lie outside the lists, so each falls back to its key
  // default, 0 and 1.
  EXPECT_EQ(c.cmbSrceLang, 0);
  EXPECT_EQ(c.cmbTrgtLang, 1);
}

// One trailing '/' or '\' is dropped from each converter folder, so "//" keeps one; an empty value
// falls back to the folder itself.
TEST_F(OptionsTest, ConverterFoldersLoseOneTrailingSeparator) {
  struct Case {
    std::string value;
    QString expected;
  } cases[] = {{"/opt/vornex/", "/opt/vornex"},
               {"/opt/vornex//", "/opt/vornex/"},
               {"C:\\vornex\\", "C:\\vornex"},
               {"/opt/vornex", "/opt/vornex"},
               {"", ""}};
  for (const auto& c : cases) {
    WriteIni("[PathOption]\nVornexPath=" + c.value + "\nMonvornPath=" + c.value + "\n");
    const TPathOptions p = ReadPathOptions(TIniFile(IniPath()), AppDir());
    // An empty expectation stands for that fallback, dir_.path().
    const QString expected = c.expected.isEmpty() ? dir_.path() : c.expected;
    EXPECT_EQ(p.FVornexPath, expected) << c.value;
    EXPECT_EQ(p.FMonvornPath, expected) << c.value;
    // The converter keys leave the last-used paths alone; LastSavePath is missing and still falls
    // back to AppDir().
    EXPECT_EQ(p.FLastSavePath, AppDir());
  }
}

// The bounds the table shows: txtSeuil and txtSeuilBatch 0..100, txtMaxMatch 1..15, txtMinWord
// 1..9, txtMaxWord up to 15, txtMinOcc and txtMinOccBatch up to 50, txtMaxContext at least 1 with
// no upper bound; an empty box becomes 0, 10 or 1 by box.
TEST(OptionBoxes, CorrectionsWhenLeft) {
  struct Case {
    TOptionBox box;
    const char* input;
    const char* expected;
  } cases[] = {
      {TOptionBox::txtSeuil, "", "0"},
      {TOptionBox::txtSeuil, "150", "100"},
      {TOptionBox::txtSeuil, "0", "0"},
      {TOptionBox::txtSeuil, "99", "99"},
      {TOptionBox::txtMaxMatch, "", "1"},
      {TOptionBox::txtMaxMatch, "0", "1"},
      {TOptionBox::txtMaxMatch, "00", "1"},
      {TOptionBox::txtMaxMatch, "16", "15"},
      {TOptionBox::txtMinWord, "12", "9"},
      {TOptionBox::txtMinWord, "0", "1"},
      {TOptionBox::txtMaxWord, "20", "15"},
      {TOptionBox::txtMaxWord, "", "1"},
      {TOptionBox::txtMinOcc, "51", "50"},
      {TOptionBox::txtMinOcc, "", "1"},
      {TOptionBox::txtSeuilBatch, "", "10"},
      {TOptionBox::txtSeuilBatch, "101", "100"},
      {TOptionBox::txtSeuilBatch, "0", "0"},
      {TOptionBox::txtMinOccBatch, "0", "1"},
      {TOptionBox::txtMinOccBatch, "99", "50"},
      {TOptionBox::txtMaxContext, "", "1"},
      {TOptionBox::txtMaxContext, "0", "1"},
      {TOptionBox::txtMaxContext, "00", "00"},
      {TOptionBox::txtMaxContext, "999999999999", "999999999999"},
      // Text that is not a number (it cannot be typed or pasted, but may come from elsewhere) is treated as empty.
      {TOptionBox::txtSeuil, "1a", "0"},
      {TOptionBox::txtMaxContext, "x", "1"},
      {TOptionBox::txtSeuil, "99999999999", "100"},
  };
  // The failure message carries the box's enum number and the input.
  for (const auto& c : cases)
    EXPECT_EQ(CorrectOptionBox(c.box, c.input), c.expected) << static_cast<int>(c.box) << " " << c.input;
}

// With "5" and "3" in the two word boxes the check gives 33 from the minimum box and 34 from the
// maximum box; equal values or an empty box give 0.
TEST(OptionBoxes, WordCountCheck) {
  EXPECT_EQ(WordCountCheck(TOptionBox::txtMinWord, "5", "3"), 33);
  EXPECT_EQ(WordCountCheck(TOptionBox::txtMaxWord, "5", "3"), 34);
  EXPECT_EQ(WordCountCheck(TOptionBox::txtMinWord, "3", "3"), 0);
  EXPECT_EQ(WordCountCheck(TOptionBox::txtMaxWord, "", "3"), 0);  // an emptied box is not compared
}

// Only plain digits parse, so "00" gives 0; empty text, a sign or a trailing letter gives the
// default, and a value past int's range saturates at 2147483647.
TEST(OptionBoxes, BoxIntNeverThrowsAndSaturates) {
  EXPECT_EQ(BoxInt("00", 7), 0);
  EXPECT_EQ(BoxInt("", 7), 7);
  EXPECT_EQ(BoxInt("-1", 7), 7);
  EXPECT_EQ(BoxInt("12x", 7), 7);
  EXPECT_EQ(BoxInt("99999999999999999999", 7), 2147483647);
}

// WriteOptions corrects the boxes of the passed controls before writing them. An empty txtMaxWord
// becomes txtMinWord plus one, 4 + 1 = 5. An empty txtSeuilBatch becomes 90 here, where
// CorrectOptionBox gives 10. Languages of -1 are written as 0 and 1.
TEST_F(OptionsTest, CloseFillsEmptyBoxesAndWritesThem) {
  TIniFile ini(IniPath());
  TOptionControls c;
  c.txtSeuil = "";
  c.txtMaxMatch = "";
  c.txtMinWord = "4";
  c.txtMaxWord = "";
  c.txtSeuilBatch = "";
  c.txtMaxContext = "";
  c.txtMaxContext = "";
  c.cmbSrceLang = -1;
  c.cmbTrgtLang = -1;
  // Non-ASCII text must come back unchanged from the file.
  c.txtAttNote = QString::fromUtf8("Łódź");
  // The paths come from a file with no PathOption section, so nothing names a converter folder.
  WriteOptions(ini, c, 5, ReadPathOptions(ini, AppDir()));
  EXPECT_EQ(c.txtSeuil, "0");
  EXPECT_EQ(c.txtMaxWord, "5");  // minimum plus one
  EXPECT_EQ(c.txtSeuilBatch, "90");
  EXPECT_EQ(c.txtMaxContext, "1");
  EXPECT_EQ(ini.ReadInteger("Options", "Minimum Match Value", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Options", "Maximum Number of Matchs", -1), 1);
  EXPECT_EQ(ini.ReadInteger("Options", "Maximum Number of Words", -1), 5);
  EXPECT_EQ(ini.ReadInteger("Options", "Minimum Match Batch Value", -1), 90);
  EXPECT_EQ(ini.ReadInteger("Options", "Source Language", -9), 0);
  EXPECT_EQ(ini.ReadInteger("Options", "Target Language", -9), 1);
  EXPECT_EQ(ini.ReadInteger("Options", "Language", -9), 5);
  EXPECT_EQ(ini.ReadInteger("Attributes", "Maximum Number of Context", -9), 1);
  EXPECT_EQ(ini.ReadString("Attributes", "Note", ""), QString::fromUtf8("Łódź"));
  EXPECT_FALSE(ini.ValueExists("PathOption", "VornexPath"));
  EXPECT_FALSE(ini.ValueExists("PathOption", "MonvornPath"));
}

// FillOnToolsHide returns a text for exactly five boxes and a null string for every other. Its "0"
// for txtMaxContext differs from the "1" that CorrectOptionBox puts there.
TEST_F(OptionsTest, ToolsHideFillsOnlyItsFiveBoxes) {
  int filled = 0;
  // OptionBoxes() lists the info of every box, so the count covers them all.
  for (const auto& info : OptionBoxes())
    if (!FillOnToolsHide(info.box).isNull()) ++filled;
  EXPECT_EQ(filled, 5);
  EXPECT_EQ(FillOnToolsHide(TOptionBox::txtMaxContext), "0");
  EXPECT_EQ(FillOnToolsHide(TOptionBox::txtMaxWord), "6");
  EXPECT_TRUE(FillOnToolsHide(TOptionBox::txtSeuilBatch).isNull());
}

}  // namespace
}  // namespace twinlex
