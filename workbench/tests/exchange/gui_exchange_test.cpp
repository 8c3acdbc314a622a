// Term base exchange through the window's Terminology menu (offscreen): the definition dialog driven as a user
// drives it, the save and open dialogs and the boxes scripted, the real office producers and the real converter
// (plainoru of the build, found through the VornexPath option).
//
// With TWINLEX_SHOTS set to a folder, the tests also save what the screen shows at a few moments (the definition
// dialog, the TermBase page after an import) and copies of the office documents, for a look by hand; run them
// under an X server for that.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "platform/office/tests/ooxml_reader.h"
#include "workbench/core/exchange/definitions.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/gui/exchange/frmExportProject.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/exchange_fixture.h"
#include "workbench/tests/support/definition_driver.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

using testing::FileBytes;
using testing::Utf16LeFile;
using testing::WriteBytes;

// Saves the whole screen as <TWINLEX_SHOTS>/<name>.png when that variable is set.
void Shoot(QWidget& shown, const char* name) {
  const char* folder = std::getenv("TWINLEX_SHOTS");
  if (folder == nullptr) return;
  (void)QTest::qWaitForWindowExposed(&shown);
  QTest::qWait(300);
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromUtf8(folder) + '/' + name + ".png");
}

// Copies an exported file into <TWINLEX_SHOTS> when that variable is set.
void Keep(const QString& path, const char* name) {
  const char* folder = std::getenv("TWINLEX_SHOTS");
  if (folder == nullptr) return;
  const QString copy = QString::fromUtf8(folder) + '/' + name;
  QFile::remove(copy);
  QFile::copy(path, copy);
}

using TRow = testing::TDefinitionRow;

// The definition D of the fixtures: Source Entry under "English", Subject, Target Entry under "French".
const std::vector<TRow> kDefinitionD = {
    {"Source Entry", "English"}, {"Subject", "Subject"}, {"Target Entry", "French"}};

class ExchangeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    folder_ = dir_.path() + u'/';
    out_ = folder_ + "out/";
    ASSERT_TRUE(QDir().mkpath(out_));
    ASSERT_TRUE(QFile::copy(testing::DataFolder() + "Localize.ini", folder_ + "Localize.ini"));
    // The fixed scratch names of the office exports live in the private temporary folder: one of the test's
    // own, so that tests running side by side never share them.
    const char* tmp = std::getenv("TMPDIR");
    oldTmp_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
    ASSERT_TRUE(QDir().mkpath(folder_ + "tmp"));
    ::setenv("TMPDIR", (folder_ + "tmp").toLocal8Bit().constData(), 1);
    // The real converter of the build.
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    WriteBytes(folder_ + "Twinex.ini", std::string("[PathOption]\r\nVornexPath=") + bin + "\r\n");
    form_ = std::make_unique<TfrmTwinex>(services_.Options(folder_));
    ASSERT_TRUE(form_->FormCreate());
    services_.boxes->shown.clear();
  }
  void TearDown() override {
    form_.reset();
    if (oldTmp_)
      ::setenv("TMPDIR", oldTmp_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

  // The next showing of the definition dialog: picks the format, replaces the chosen fields by rows (typing each
  // tag over the field's name), ticks "Export Field Names" when header, and confirms with OK.
  void Define(int format, const std::vector<TRow>& rows, bool header = false) {
    form_->Exchange().ExportDefinitionDialog().Driver = [=, this](TfrmExportProject& d) {
      dialogFormats_.push_back(d.cboExportFormat->count());
      testing::FillDefinition(d, format, rows, header);
      if (onDialog_) onDialog_(d);
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
    };
  }
  // The next showing of the definition dialog keeps the definition it shows, picks the format and confirms.
  void KeepDefinition(int format) {
    form_->Exchange().ExportDefinitionDialog().Driver = [=, this](TfrmExportProject& d) {
      dialogFormats_.push_back(d.cboExportFormat->count());
      const int row = d.cboExportFormat->findText(QString::fromLatin1(ExchangeFormat(format)->Name));
      d.cboExportFormat->setCurrentIndex(row);
      emit d.cboExportFormat->activated(row);
      if (onDialog_) onDialog_(d);
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
    };
  }
  // The next file dialog answers path ("" cancels).
  void Answer(const QString& path) {
    services_.dialogs->answers.push_back(path.isEmpty() ? QStringList() : QStringList{path});
  }

  void Export() { form_->Pages().mnuTerminoExportAll->trigger(); }
  void Import() { form_->Pages().mnuTerminoImportAll->trigger(); }

  // The current entries as "source|target|subject|history", in list order.
  QStringList Records() const {
    QStringList out;
    if (!form_->Workspace().project.FTermBase) return out;
    for (const TTermLine& line : form_->Workspace().project.FTermBase->ListTerms()) {
      auto r = form_->Workspace().project.FTermBase->SelectTerm(line.Id.Id);
      out.append(r->SrceTerm + '|' + r->TrgtTerm + '|' + r->Subject + '|' + r->His);
    }
    return out;
  }
  QStringList ListRows() const {
    QStringList rows;
    const QAbstractItemModel* list = form_->Pages().tsScanFiche->lstAllFiche->model();
    for (int i = 0; i < list->rowCount(); ++i) rows.append(list->index(i, 0).data().toString());
    return rows;
  }
  QStringList BoxTexts() const {
    QStringList texts;
    for (const testing::TShownBox& b : services_.boxes->shown) texts.append(b.text);
    return texts;
  }

  QTemporaryDir dir_;
  QString folder_, out_;
  testing::TFakeServices services_;
  std::unique_ptr<TfrmTwinex> form_;
  std::vector<int> dialogFormats_;  // the number of formats each showing of the dialog offered
  std::function<void(TfrmExportProject&)> onDialog_;
  std::optional<std::string> oldTmp_;
};

// Every format through the Terminology menu, exported with the golden definition that the options file holds: the
// dialog shows it, the format is picked and OK pressed. The save dialog offers the format's title, filter and file
// name, starting in the program folder and then in the folder of the last export; a text file holds the bytes of
// the format's row (an office format leaves no scratch file behind), and the box reports the entries written.
TEST_F(ExchangeWindowTest, ExportsEveryFormat) {
  form_->Workspace().project.FTermBase = testing::GoldenTermBase();
  {
    TIniFile ini(folder_ + "Twinex.ini");
    WriteDefinitionItems(ini, kExportFilterSection, {xfHtml, false, testing::GoldenDefinition()});
  }
  onDialog_ = [](TfrmExportProject& d) {
    if (d.cboExportFormat->currentIndex() == xfCsv) Shoot(d, "definition-dialog-csv");
  };
  QString startFolder = folder_;  // the program folder first, then the folder of the last export
  for (const TExchangeFormat& f : ExchangeFormats()) {
    SCOPED_TRACE(f.Name);
    const testing::TFormatRow* row = testing::RowOf(f.Number);
    ASSERT_NE(row, nullptr);
    services_.boxes->shown.clear();
    KeepDefinition(f.Number);
    const QString ext = QString::fromLatin1(f.Extension);
    const QString target = out_ + "terms." + ext;
    Answer(target);
    Export();
    ASSERT_EQ(services_.boxes->shown.size(), 1u) << BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(services_.boxes->shown[0].kind, f.CarriesEntries ? TMsgKind::Information : TMsgKind::Plain);
    EXPECT_EQ(services_.boxes->shown[0].text,
              f.CarriesEntries ? "Export finished: 3 entries written."
                               : "Export finished: 0 entries written (this format holds no entries).");
    const TFileDialogRequest& asked = services_.dialogs->requests.back();
    EXPECT_EQ(asked.title, row->title);
    EXPECT_EQ(asked.filter, row->filter);
    EXPECT_EQ(asked.defaultExt, ext);
    EXPECT_EQ(asked.fileName, "TermBase1." + ext);
    EXPECT_EQ(asked.initialDir, startFolder);
    startFolder = out_;
    EXPECT_EQ(form_->Workspace().folders.FLastExportPath, out_);
    EXPECT_TRUE(QFileInfo(target).isFile());
    // An office format's scratch file, pinned with the writers, holds a copy of the entries: it is gone.
    if (*row->pinned == 0)
      EXPECT_EQ(FileBytes(target), row->bytes);
    else
      EXPECT_FALSE(QFileInfo::exists(TfrmTwinex::GetTempFolder() + row->pinned));
  }
  // Every showing of the dialog offered every export format.
  EXPECT_EQ(dialogFormats_, std::vector<int>(ExchangeFormats().size(), static_cast<int>(ExchangeFormats().size())));
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);

  // The definition stays in the options file for the next showing; the two definition items stay hidden.
  TIniFile ini(folder_ + "Twinex.ini");
  EXPECT_EQ(ini.ReadInteger("Export Filter", "Format", -1), ExchangeFormats().back().Number);
  EXPECT_EQ(ini.ReadString("Export Filter", "Item0", ""), "Source Entry==English");
  EXPECT_FALSE(form_->Pages().mnuTerminoDefineExport->isVisible());
  EXPECT_FALSE(form_->Pages().mnuTerminoDefineImport->isVisible());
}

// The office documents that the real producers make of the definition chosen in the dialog: the word-processor
// document and the spreadsheet hold the entries.
TEST_F(ExchangeWindowTest, OfficeDocumentsHoldTheEntries) {
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  for (const int format : {xfVornex, xfExcel}) {
    services_.boxes->shown.clear();
    Define(format, kDefinitionD);
    Answer(out_ + "terms." + ExchangeFormat(format)->Extension);
    Export();
    ASSERT_EQ(services_.boxes->shown.size(), 1u) << BoxTexts().join(" / ").toStdString();
    EXPECT_EQ(services_.boxes->shown[0].text, "Export finished: 2 entries written.");
  }
  Keep(out_ + "terms.docx", "every-format.docx");
  Keep(out_ + "terms.xlsx", "every-format.xlsx");

  // The word-processor document: one paragraph per field line, the entry's tag and value in their styles.
  const std::string docx = (out_ + "terms.docx").toStdString();
  EXPECT_EQ(office::testing::XmlError(office::testing::ReadPart(docx, "word/document.xml").value_or("")), "");
  const auto paragraphs = office::testing::ReadDocxParagraphs(docx);
  std::vector<std::string> texts;
  for (const auto& p : paragraphs) texts.push_back(p.Text());
  EXPECT_EQ(texts, (std::vector<std::string>{"[English] \tabort", "[Subject] \t", "[French] \tabandon", "[~]",
                                             "[English] \tfile transfer", "[Subject] \tIT",
                                             "[French] \ttransfert de fichier", "[~]"}));
  ASSERT_EQ(paragraphs.size(), 8u);
  EXPECT_EQ(paragraphs[4].runs.front().colour, "800080");
  EXPECT_TRUE(paragraphs[4].runs.back().bold);   // an entry's value is bold
  EXPECT_FALSE(paragraphs[5].runs.back().bold);  // the subject's is not

  // The spreadsheet: the tags in bold, one row per entry, every cell a string.
  const auto rows = office::testing::ReadXlsxRows((out_ + "terms.xlsx").toStdString());
  ASSERT_EQ(rows.size(), 3u);
  std::vector<std::vector<std::string>> cells;
  for (const auto& row : rows) {
    cells.emplace_back();
    for (const auto& cell : row) cells.back().push_back(cell.text);
  }
  EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{{"English", "Subject", "French"},
                                                          {"abort", "", "abandon"},
                                                          {"file transfer", "IT", "transfert de fichier"}}));
  EXPECT_TRUE(rows[0][2].bold);
  EXPECT_FALSE(rows[2][0].bold);
  EXPECT_TRUE(rows[2][1].string);
}

TEST_F(ExchangeWindowTest, ExportStopsWhenADialogIsCancelled) {
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  // The definition dialog closed with its title-bar button.
  form_->Exchange().ExportDefinitionDialog().Driver = [](TfrmExportProject& d) { d.close(); };
  Export();
  EXPECT_TRUE(services_.dialogs->requests.empty());
  // The save dialog cancelled: the definition is kept, nothing is written or reported.
  Define(xfCsv, kDefinitionD);
  Answer("");
  Export();
  EXPECT_EQ(services_.dialogs->requests.size(), 1u);
  EXPECT_TRUE(services_.boxes->shown.empty());
  EXPECT_EQ(TIniFile(folder_ + "Twinex.ini").ReadInteger("Export Filter", "Count", 0), 3);
  EXPECT_TRUE(QDir(out_).isEmpty());
}

TEST_F(ExchangeWindowTest, PathsTheWorkbenchCannotCarryAreRefused) {
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  const QString refused[] = {out_ + "a*b.csv",    out_ + "a|b.csv",        out_ + "a\nb.csv",
                             out_ + "terms.csv ", out_ + "CoSource=x.csv", out_ + QChar(0x2028) + "x.csv"};
  for (const QString& path : refused) {
    SCOPED_TRACE(path.toStdString());
    services_.boxes->shown.clear();
    Define(xfCsv, kDefinitionD);
    Answer(path);
    Export();
    ASSERT_EQ(services_.boxes->shown.size(), 1u);
    EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Warning);
    EXPECT_EQ(services_.boxes->shown[0].text, form_->Localizer()->LocalizedMessage(msgRefusedPath, {path}));
    EXPECT_TRUE(services_.boxes->shown[0].text.endsWith(path));
    EXPECT_EQ(form_->Workspace().folders.FLastExportPath, folder_);
  }
  EXPECT_TRUE(QDir(out_).isEmpty());

  // The same at the import, whatever the format: nothing is read, no count is shown.
  WriteBytes(out_ + "a|b.csv", "\"cat\"\r\n");
  services_.boxes->shown.clear();
  Define(3, {{"Source Entry", "S"}});
  Answer(out_ + "a|b.csv");
  Import();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Warning);
  EXPECT_EQ(Records().size(), 3);
  EXPECT_FALSE(form_->Workspace().project.busy.IsLoading());
  EXPECT_EQ(form_->Workspace().folders.FLastTerminoImportPath, folder_);
}

TEST_F(ExchangeWindowTest, AnExportReplacesAnExistingFileAtomically) {
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  const QString target = out_ + "terms.csv";
  WriteBytes(target, "old");
  // A second name of the old file: a writer that truncated and rewrote the file would change it too.
  ASSERT_EQ(::link(target.toLocal8Bit().constData(), (out_ + "keep.csv").toLocal8Bit().constData()), 0);
  Define(xfCsv, kDefinitionD);
  Answer(target);
  Export();
  EXPECT_EQ(FileBytes(target).substr(0, 6), Utf16LeFile(u"\"E"));
  EXPECT_EQ(FileBytes(out_ + "keep.csv"), "old");
  EXPECT_EQ(QDir(out_).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"keep.csv", "terms.csv"}));

  // A target that cannot be written: the error is shown, no count, the folder is not remembered.
  services_.boxes->shown.clear();
  Define(xfCsv, kDefinitionD);
  Answer(folder_ + "missing/terms.csv");
  Export();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(form_->Workspace().folders.FLastExportPath, out_);
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
}

TEST_F(ExchangeWindowTest, ImportsMultiTermText) {
  WriteBytes(out_ + "mt.txt",
             "**\r\n<English>dog\r\n<French>chien\r\n**\r\n<English>cat\r\n<english>kitten\r\n"
             "**\r\n<French>sans source\r\n");
  onDialog_ = [](TfrmExportProject& d) { Shoot(d, "definition-dialog"); };
  Define(1, {{"Source Entry", "English"}, {"Target Entry", "French"}});
  Answer(out_ + "mt.txt");
  Import();
  // The import offers the formats with a reader.
  EXPECT_EQ(dialogFormats_, std::vector<int>{static_cast<int>(
                                std::count_if(ExchangeFormats().begin(), ExchangeFormats().end(),
                                              [](const TExchangeFormat& f) { return f.MakeReader != nullptr; }))});
  const TFileDialogRequest& asked = services_.dialogs->requests.back();
  EXPECT_EQ(asked.title, "Import Terminology");
  EXPECT_EQ(asked.filter, "MultiTerm 5.5|*.txt");
  EXPECT_EQ(asked.initialDir, folder_);
  EXPECT_EQ(Records(), QStringList({"cat|||", "dog|chien||"}));
  EXPECT_EQ(BoxTexts(), QStringList({"Import finished: 2 new entries."}));
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Plain);
  // The TermBase page is shown with the new list.
  EXPECT_EQ(form_->Pages().pcTwinexMain->currentWidget(), form_->Pages().tsScanFiche);
  EXPECT_EQ(ListRows(), QStringList({"cat", "dog"}));
  EXPECT_EQ(form_->Workspace().folders.FLastTerminoImportPath, out_);
  EXPECT_FALSE(form_->Workspace().project.busy.IsLoading());
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  Shoot(*form_, "termbase-after-import");
  onDialog_ = nullptr;

  // A second import counts only the entries it added.
  WriteBytes(out_ + "mt2.txt", "<English>bird\r\n");
  Define(1, {{"Source Entry", "English"}});
  Answer(out_ + "mt2.txt");
  Import();
  EXPECT_EQ(BoxTexts().back(), "Import finished: 1 new entries.");
  EXPECT_EQ(ListRows(), QStringList({"bird", "cat", "dog"}));
}

TEST_F(ExchangeWindowTest, ImportOfAMissingFileWarns) {
  Define(1, {{"Source Entry", "English"}});
  Answer(out_ + "none.txt");
  Import();
  EXPECT_EQ(BoxTexts(), QStringList({"The file " + out_ + "none.txt does not exist."}));
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Warning);
  EXPECT_FALSE(form_->Workspace().project.busy.IsLoading());
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
}

// A term base whose values hold the characters a semicolon-separated line and a document are made of.
void AddAwkwardEntry(TSQLTerm& store) {
  TTermRecord r(0, 1);
  r.SrceTerm = "quote \"x\"; and \";";
  r.TrgtTerm = "guillemet \"x\";";
  r.Subject = "a\";b";
  store.InsertTerm(r);
}

TEST_F(ExchangeWindowTest, SemicolonSeparatedValuesComeBack) {
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  AddAwkwardEntry(*form_->Workspace().project.FTermBase);
  const std::vector<TRow> definition = {
      {"Source Entry", "S"}, {"Target Entry", "T"}, {"Subject", "Sub"}, {"History", "H"}};
  Define(xfCsv, definition);
  Answer(out_ + "terms.csv");
  Export();
  EXPECT_EQ(BoxTexts(), QStringList({"Export finished: 3 entries written."}));

  // Emptied (no project open: no question), then read back with the header skipped.
  form_->Pages().mnuClearTermino->trigger();
  EXPECT_FALSE(form_->Workspace().project.FTermBase);
  Define(3, definition, true);
  Answer(out_ + "terms.csv");
  Import();
  EXPECT_EQ(Records(), QStringList({"abort|abandon||", "file transfer|transfert de fichier|IT|[I] Ann 2009/05/01",
                                    "quote \"x\"; and \";|guillemet \"x\";|a\";b|"}));
  EXPECT_EQ(BoxTexts().back(), "Import finished: 3 new entries.");
  EXPECT_TRUE(TIniFile(folder_ + "Twinex.ini").ReadBool("Import Filter", "Header", false));
}

TEST_F(ExchangeWindowTest, TheWordProcessorDocumentComesBackThroughTheConverter) {
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  AddAwkwardEntry(*form_->Workspace().project.FTermBase);
  const std::vector<TRow> definition = {
      {"Source Entry", "English"}, {"Target Entry", "French"}, {"Subject", "Sub"}, {"History", "His"}};
  Define(xfVornex, definition);
  Answer(out_ + "terms.docx");
  Export();
  EXPECT_EQ(BoxTexts(), QStringList({"Export finished: 3 entries written."}));
  Keep(out_ + "terms.docx", "round-trip.docx");
  form_->Pages().mnuClearTermino->trigger();

  Define(2, definition);
  Answer(out_ + "terms.docx");
  Import();
  EXPECT_EQ(services_.dialogs->requests.back().filter, "Vornex|*.doc;*.docx");
  // History gains only the import mark; an empty one stays empty.
  EXPECT_EQ(Records(), QStringList({"abort|abandon||", "file transfer|transfert de fichier|IT|[I] Ann 2009/05/01",
                                    "quote \"x\"; and \";|guillemet \"x\";|a\";b|"}));
  EXPECT_EQ(BoxTexts().back(), "Import finished: 3 new entries.");
  // The converted text lived in the private temporary folder only and is gone.
  EXPECT_EQ(QDir(out_).entryList(QDir::Files), QStringList({"terms.docx"}));
  EXPECT_FALSE(QFile::exists(TfrmTwinex::GetTempFolder() + "terms.docx.def"));
}

TEST_F(ExchangeWindowTest, EmptyTermBaseAsksOnlyWhileAProjectIsOpen) {
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  form_->Workspace().project.FTermListStale = true;
  form_->ShowPage(form_->Pages().tsScanFiche);
  WriteBytes(out_ + "one.txt", "<English>owl\r\n");
  Define(1, {{"Source Entry", "English"}});
  Answer(out_ + "one.txt");
  Import();  // fills the list
  ASSERT_EQ(ListRows().size(), 4);

  form_->Workspace().project.FProjectOpen = true;
  form_->Workspace().project.FProjectSaved = true;
  services_.boxes->shown.clear();
  services_.boxes->answers = {TModalResult::No};
  form_->Pages().mnuClearTermino->trigger();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Confirmation);
  EXPECT_EQ(services_.boxes->shown[0].text, "Do you want to remove every entry from the term base?");
  EXPECT_EQ(services_.boxes->shown[0].buttons, TMsgButtons::YesNo);
  EXPECT_EQ(Records().size(), 4);
  EXPECT_EQ(ListRows().size(), 4);
  EXPECT_TRUE(form_->Workspace().project.FProjectSaved);

  services_.boxes->answers = {TModalResult::Yes};
  form_->Pages().mnuClearTermino->trigger();
  EXPECT_FALSE(form_->Workspace().project.FTermBase);
  EXPECT_TRUE(ListRows().isEmpty());
  EXPECT_EQ(form_->Workspace().project.FRecordIndex, -1);
  EXPECT_FALSE(form_->Workspace().project.FProjectSaved);

  // Without a project: no question.
  form_->Workspace().project.FProjectOpen = false;
  form_->Workspace().project.FTermBase = testing::FixtureTermBase();
  services_.boxes->shown.clear();
  form_->Pages().mnuClearTermino->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty());
  EXPECT_FALSE(form_->Workspace().project.FTermBase);
}

}  // namespace
}  // namespace twinlex
