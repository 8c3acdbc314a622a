// The Terminology commands Export, Import and Empty TermBase with a scripted window: what is asked, written,
// shown and remembered, and what is refused.
#include <gtest/gtest.h>

#include <deque>

#include "workbench/core/exchange/exchange_commands.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/exchange_fixture.h"

namespace twinlex {
namespace {

using testing::DataFolder;
using testing::FileBytes;
using testing::TTempFolder;
using testing::Utf16LeFile;
using testing::WriteBytes;

// A window that answers from scripts and logs what it was asked to show.
class TScriptedWindow : public IExchangeWindow {
 public:
  // The localizer is built with code 0 over the data folder's texts for the form frmTwinex, so the
  // boxes below log the real message texts the tests compare.
  TScriptedWindow(TWorkspace& ws, TIniFile& ini) : ws_(ws), ini_(ini), localizer_(0, DataFolder(), "frmTwinex") {}
  const TLocalizeClass& Localizer() const override { return localizer_; }
  // A reset choice stands for the dialog closed without OK; otherwise the choice is also written
  // to the export or import section of the ini, as the real dialog does on OK, so the commands can
  // read it back.
  std::optional<TDefinitionChoice> RunDefinitionDialog(bool exportMode) override {
    log.append(exportMode ? "dialog export" : "dialog import");
    if (!choice) return std::nullopt;
    // The dialog's own write on OK.
    WriteDefinitionItems(ini_, exportMode ? kExportFilterSection : kImportFilterSection, *choice);
    return choice;
  }
  // Every request is kept so tests can check its title, filter, initial folder and file name; an
  // empty path answers as a cancelled dialog.
  QString AskSaveFile(const TExchangeFileRequest& r) override {
    requests.push_back(r);
    log.append("save");
    return path;
  }
  QString AskOpenFile(const TExchangeFileRequest& r) override {
    requests.push_back(r);
    log.append("open");
    return path;
  }
  // Each box is logged with its kind as a number, its text, and whether the project was loading
  // and the hourglass on at that moment, so tests can check a box comes while loading is still set
  // but after the hourglass is off.
  void ShowBox(TExchangeBox kind, const QString& text) override {
    log.append(QStringLiteral("box%1 %2 loading=%3 busy=%4")
                   .arg(static_cast<int>(kind))
                   .arg(text)
                   .arg(ws_.project.busy.IsLoading())
                   .arg(busy));
  }
  bool AskYesNo(const QString& text) override {
    log.append("ask " + text);
    return yes;
  }
  // Only records the state; ShowBox logs it.
  void SetHourGlass(bool on) override { busy = on; }
  void ShowEntriesRead(int count) override { log.append(QStringLiteral("entries %1").arg(count)); }
  // Rows are recounted from the term base only while the list is marked stale, then the flag is
  // cleared; without a term base the count is 0.
  void TermBasePageShow() override {
    log.append("scan show");
    if (ws_.project.FTermListStale)
      rows = ws_.project.FTermBase ? static_cast<int>(ws_.project.FTermBase->ListTerms().size()) : 0;
    ws_.project.FTermListStale = false;
  }
  // Showing the page also refreshes the list, so it logs "page" followed by "scan show".
  void ShowTermBasePage() override {
    log.append("page");
    TermBasePageShow();
  }
  void ClearTermList() override {
    log.append("clear list");
    rows = 0;
  }

  // Scripted answers: choice for the definition dialog, path for both file dialogs, yes for
  // questions; rows is the list length the window would show.
  std::optional<TDefinitionChoice> choice;
  QString path;
  bool yes = true;
  bool busy = false;
  int rows = 0;
  QStringList log;
  std::vector<TExchangeFileRequest> requests;

 private:
  TWorkspace& ws_;
  TIniFile& ini_;
  TLocalizeClass localizer_;
};

class ExchangeCommands : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ exists before ini_ opens its file inside it,
  // and ws_ and ini_ exist before window_ binds to them.
  ExchangeCommands() : ini_(dir_ / "Twinex.ini"), window_(ws_, ini_) {
    ws_.folders.FAppDir = dir_.Path();
    env_.TempFolder = temp_.Path();
  }
  TTempFolder dir_, temp_;
  TWorkspace ws_;
  TIniFile ini_;
  TScriptedWindow window_;
  TExchangeEnvironment env_;
};

TEST_F(ExchangeCommands, ExportWritesTheFileAndReportsTheCount) {
  ws_.project.FTermBase = testing::FixtureTermBase();
  window_.choice = TDefinitionChoice{xfMultiTermText, false, testing::DefinitionD()};
  window_.path = dir_ / "out/terms.txt";
  QDir().mkpath(dir_ / "out");
  // The return is the number of entries written, the same count the finishing box reports.
  EXPECT_EQ(TermBaseExport(ws_, ini_, window_, env_), 2);
  EXPECT_EQ(window_.log, QStringList({"dialog export", "save",
                                      "box2 Export finished: 2 entries written. "
                                      "loading=0 busy=0"}));
  ASSERT_EQ(window_.requests.size(), 1u);
  EXPECT_EQ(window_.requests[0].Title, "Export as MultiTerm 5.5 Text");
  EXPECT_EQ(window_.requests[0].Filter, "Text files|*.txt|All files|*");
  // With no folder remembered yet, the save dialog starts in the application folder and proposes
  // TermBase1.txt.
  EXPECT_EQ(window_.requests[0].InitialDir, dir_.Path());
  EXPECT_EQ(window_.requests[0].FileName, "TermBase1.txt");
  // The chosen file's folder is remembered with a trailing slash.
  EXPECT_EQ(ws_.folders.FLastExportPath, dir_ / "out/");
  // Ten bytes are the byte-order mark plus the four UTF-16LE units of "**\r\n" (2 + 4 × 2).
  EXPECT_EQ(FileBytes(window_.path).substr(0, 10), Utf16LeFile(u"**\r\n"));
  // The definition written by the dialog on OK is found in the export section.
  EXPECT_EQ(ini_.ReadString(kExportFilterSection, "Item2", ""), "Target Entry==French");

  // The next export starts in the remembered folder; a cancelled save dialog writes nothing.
  window_.path.clear();
  window_.log.clear();
  // -1 means nothing was written and no box shown.
  EXPECT_EQ(TermBaseExport(ws_, ini_, window_, env_), -1);
  EXPECT_EQ(window_.requests.back().InitialDir, dir_ / "out/");
  EXPECT_EQ(window_.log, QStringList({"dialog export", "save"}));
}

TEST_F(ExchangeCommands, FixedFormatsExportWithoutFields) {
  // These two formats take no fields, so an empty definition is accepted for them.
  for (int format : {xfWinAlign, xfPromt}) {
    window_.log.clear();
    window_.choice = TDefinitionChoice{format, false, {}};
    window_.path = dir_ / QStringLiteral("fixed%1.txt").arg(format);
    EXPECT_EQ(TermBaseExport(ws_, ini_, window_, env_), 0) << format;
    // The third log entry, after "dialog export" and "save", is a kind 0 box reporting zero
    // entries.
    EXPECT_EQ(window_.log.value(2),
              "box0 Export finished: 0 entries written (this format holds no entries). loading=0 busy=0")
        << format;
    EXPECT_EQ(window_.requests.back().Title, format == xfWinAlign ? "Export for WinAlign" : "Export for PROMT");
  }
  // The format 6 file holds only the UTF-16LE byte-order mark.
  EXPECT_EQ(FileBytes(dir_ / "fixed6.txt"), "\xFF\xFE");
  EXPECT_FALSE(ws_.project.FTermBase);  // no entry is read, no term base made
}

TEST_F(ExchangeCommands, ExportStopsWithoutAUsableDefinition) {
  window_.path = dir_ / "never.txt";
  window_.choice.reset();  // closed without OK
  // Each refusal stops right after the definition dialog: no save dialog, no file, no box.
  EXPECT_EQ(TermBaseExport(ws_, ini_, window_, env_), -1);
  window_.choice = TDefinitionChoice{xfCsv, false, {}};  // no field
  EXPECT_EQ(TermBaseExport(ws_, ini_, window_, env_), -1);
  window_.choice = TDefinitionChoice{-1, false, {{"Note", "N", 0}}};  // no format
  EXPECT_EQ(TermBaseExport(ws_, ini_, window_, env_), -1);
  EXPECT_EQ(window_.log, QStringList({"dialog export", "dialog export", "dialog export"}));
  EXPECT_FALSE(QFile::exists(dir_ / "never.txt"));
}

TEST_F(ExchangeCommands, ExportRefusesAPathThatLinesCannotCarry) {
  ws_.project.FTermBase = testing::FixtureTermBase();
  window_.choice = TDefinitionChoice{xfExcel, false, testing::DefinitionD()};
  window_.path = dir_ / "a\nb.xlsx";
  EXPECT_EQ(TermBaseExport(ws_, ini_, window_, env_), -1);
  EXPECT_TRUE(window_.log.back().startsWith("box1 The file name " + window_.path)) << window_.log.back().toStdString();
  EXPECT_FALSE(QFile::exists(temp_ / "TwinexPath.BT"));
  EXPECT_FALSE(QFile::exists(window_.path));
}

// Writing into a missing folder throws; the hourglass is off again, no count box appears and no
// folder is remembered.
TEST_F(ExchangeCommands, AFailedExportShowsNoCount) {
  ws_.project.FTermBase = testing::FixtureTermBase();
  window_.choice = TDefinitionChoice{xfVornex, false, testing::DefinitionD()};
  window_.path = dir_ / "missing/terms.docx";
  EXPECT_THROW(TermBaseExport(ws_, ini_, window_, env_), std::runtime_error);
  EXPECT_FALSE(window_.busy);
  EXPECT_EQ(window_.log, QStringList({"dialog export", "save"}));
  EXPECT_TRUE(ws_.folders.FLastExportPath.isEmpty());
}

// Message 73 gives the entries the import added, whatever the TermBase list showed before: filled with the term
// base, not filled yet (as after Project > Open), or behind entries accepted since it was last filled.
TEST_F(ExchangeCommands, ImportCountsTheEntriesItAdded) {
  // A label for the trace, the list's row count before the import, and whether the list is marked
  // stale.
  struct Case {
    const char* list;
    int rows;
    bool stale;
  };
  const Case cases[] = {{"filled", 3, false}, {"not filled since the project opened", 0, true}, {"behind", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ws_.documents.FSourceLang = 3;
    ws_.project.FTermBase = testing::FixtureTermBase();  // three entries
    window_.rows = c.rows;
    window_.log.clear();
    ws_.project.FTermListStale = c.stale;
    // Format 3 with a header line; the definition maps the columns S and H to Source Entry and
    // History.
    window_.choice = TDefinitionChoice{3, true, {{"Source Entry", "S", 0}, {"History", "H", 0}}};
    ini_.WriteBool(kImportFilterSection, "Header", true);
    window_.path = dir_ / "in.csv";
    // A header line, then two entries; "dog" has an empty history.
    WriteBytes(window_.path, "\"S\";\"H\"\r\n\"cat\";\"h\"\r\n\"dog\";\"\"\r\n");
    // The two new rows are counted whatever the list showed before: three existing plus two gives
    // the five rows checked below.
    EXPECT_EQ(TermBaseImport(ws_, ini_, window_, env_), 2);
    // The box comes after the page is shown and rescanned, while loading is still set and the
    // hourglass is off.
    EXPECT_EQ(window_.log, QStringList({"dialog import", "open", "page", "scan show",
                                        "box0 Import finished: 2 new entries. loading=1 busy=0"}));
    EXPECT_EQ(window_.rows, 5);  // the list shows the term base again
    EXPECT_FALSE(ws_.project.busy.IsLoading());
    EXPECT_EQ(ws_.folders.FLastTerminoImportPath, dir_.Path());
    EXPECT_EQ(window_.requests.back().Title, "Import Terminology");
    EXPECT_EQ(window_.requests.back().Filter, "Comma-delimited files|*.csv;*.txt|All files|*");
    // Record 3 is the imported "cat": its history gets "[I] " before the file's value, and its
    // source language comes from FSourceLang.
    auto cat = ws_.project.FTermBase->SelectTerm(3);
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->His, "[I] h");
    EXPECT_EQ(cat->SrceLang, 3);
  }
}

// A missing file gives a kind 1 box while loading is set, then loading is cleared and no import
// folder is remembered.
TEST_F(ExchangeCommands, ImportOfAMissingFileWarns) {
  window_.choice = TDefinitionChoice{1, false, {{"Source Entry", "S", 0}}};
  window_.path = dir_ / "none.txt";
  EXPECT_EQ(TermBaseImport(ws_, ini_, window_, env_), -1);
  EXPECT_EQ(window_.log.back(), "box1 The file " + window_.path + " does not exist. loading=1 busy=0");
  EXPECT_FALSE(ws_.project.busy.IsLoading());
  EXPECT_TRUE(ws_.folders.FLastTerminoImportPath.isEmpty());
}

TEST_F(ExchangeCommands, ImportFiltersAndStops) {
  // Each import format proposes its own open-dialog filter.
  const std::pair<int, const char*> filters[] = {
      {0, "HTML|*.htm"}, {1, "MultiTerm 5.5|*.txt"}, {2, "Vornex|*.doc;*.docx"}};
  for (const auto& [format, filter] : filters) {
    window_.choice = TDefinitionChoice{format, false, {{"Source Entry", "S", 0}}};
    // The return is not checked here, only the filter the request carried.
    TermBaseImport(ws_, ini_, window_, env_);
    EXPECT_EQ(window_.requests.back().Filter, filter) << format;
  }
  // Format 0 reads nothing and reports no growth.
  window_.path = dir_ / "x.htm";
  WriteBytes(window_.path, "<p>");
  window_.choice = TDefinitionChoice{0, false, {{"Source Entry", "S", 0}}};
  // Format 0 returns 0: no entry is added.
  EXPECT_EQ(TermBaseImport(ws_, ini_, window_, env_), 0);
  // Cancelled dialog, or a definition without fields: no open dialog.
  window_.log.clear();
  window_.choice.reset();
  EXPECT_EQ(TermBaseImport(ws_, ini_, window_, env_), -1);
  window_.choice = TDefinitionChoice{1, false, {}};
  EXPECT_EQ(TermBaseImport(ws_, ini_, window_, env_), -1);
  EXPECT_EQ(window_.log, QStringList({"dialog import", "dialog import"}));
}

TEST_F(ExchangeCommands, WordImportRunsTheConverterAndShowsProgress) {
  window_.choice = TDefinitionChoice{2, false, {{"Source Entry", "E", 0}}};
  window_.path = dir_ / "terms.docx";
  WriteBytes(window_.path, "doc");
  // The converter is replaced by a function writing 120 entries, each an [E] line closed by a [~]
  // line, into the text file the import then reads.
  env_.Convert = [](const QString&, const QString& textFile) {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "[E] \tt" + std::to_string(i) + "\r\n[~]\r\n";
    WriteBytes(textFile, text);
  };
  EXPECT_EQ(TermBaseImport(ws_, ini_, window_, env_), 120);
  // Progress is shown at least once while reading, with 100 entries read.
  EXPECT_TRUE(window_.log.contains("entries 100"));
  // A document path that the converter's command file cannot carry is refused.
  window_.path = dir_ / "bad\rname.docx";
  WriteBytes(window_.path, "doc");
  window_.log.clear();
  EXPECT_EQ(TermBaseImport(ws_, ini_, window_, env_), -1);
  EXPECT_TRUE(window_.log.back().startsWith("box1 The file name ")) << window_.log.back().toStdString();
  // Loading is cleared after the refusal too.
  EXPECT_FALSE(ws_.project.busy.IsLoading());
}

TEST_F(ExchangeCommands, EmptyTermBase) {
  // No project: no question.
  ws_.project.FTermBase = testing::FixtureTermBase();
  // Without an open project there is no question: the term base goes, the record index resets to
  // -1, the list is cleared and rescanned, and the project stays saved.
  EXPECT_TRUE(EmptyTermBase(ws_.project, window_));
  EXPECT_FALSE(ws_.project.FTermBase);
  EXPECT_EQ(ws_.project.FRecordIndex, -1);
  EXPECT_EQ(window_.log, QStringList({"clear list", "scan show"}));
  EXPECT_TRUE(ws_.project.FProjectSaved);
  // A project and the answer No: the term base stays.
  ws_.project.FTermBase = testing::FixtureTermBase();
  ws_.project.FProjectOpen = true;
  window_.yes = false;
  window_.log.clear();
  EXPECT_FALSE(EmptyTermBase(ws_.project, window_));
  EXPECT_TRUE(ws_.project.FTermBase);
  EXPECT_EQ(window_.log, QStringList({"ask Do you want to remove every entry from the term base?"}));
  window_.yes = true;
  EXPECT_TRUE(EmptyTermBase(ws_.project, window_));
  EXPECT_FALSE(ws_.project.FTermBase);
  // Emptying the term base of an open project marks it unsaved.
  EXPECT_FALSE(ws_.project.FProjectSaved);
}

// The path-refused message must exist in every interface language: it substitutes the path and is
// not the fallback text starting "Error in localized message".
TEST(ExchangeMessages, NewMessageInEveryLanguage) {
  for (const int code : kInterfaceLanguages) {
    TLocalizeClass loc(code, DataFolder(), "frmTwinex");
    const QString text = loc.LocalizedMessage(msgPathRefused, {"/x"});
    EXPECT_TRUE(text.contains("/x")) << code;
    EXPECT_FALSE(text.startsWith("Error in localized message")) << code;
  }
}

}  // namespace
}  // namespace twinlex
