// The Documents area of the main window (offscreen) with the real converter and aligner of the build: documents,
// bitexts and memories chosen in the import-files dialog come into the panes and labels, the alignment builds the
// units, Export Bitext writes a page that comes back in as the same pairs, and refused paths, pairs that do not
// survive and failing programs or files end with their message, the wait label hidden and the cursor restored.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>

#include "common/bitext_html.h"
#include "test_util.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/gui/documents/frmImportFiles.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/documents_support.h"
#include "workbench/tests/support/fake_services.h"

// Texts in failure reports as UTF-8.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join("\", \"").toStdString() << '}'; }

namespace twinlex {
namespace {

using filterkit::readers::testing::DocxParts;
using filterkit::readers::testing::MakeDocx;
using filterkit::readers::testing::MakeOdf;
using testing::Exists;
using testing::ReadBytes;
using testing::WriteBytes;

const QStringList kSource = {
    QStringLiteral("The annual report was published in Montreal in 2009."),
    QStringLiteral("If the value x < y & z, the test stops at once."),
    QStringLiteral("Prices rose by 5 % in the third quarter of the year."),
};
const QStringList kTarget = {
    QString::fromUtf8("Le rapport annuel a été publié à Montréal en 2009."),
    QString::fromUtf8("Si la valeur x < y & z, le test s’arrête aussitôt."),
    QString::fromUtf8("Les prix ont augmenté de 5 % au troisième trimestre de l’année."),
};

std::string Escaped(const QString& text) {
  return text.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\"")).toStdString();
}

std::string Docx(const QStringList& paragraphs) {
  DocxParts parts;
  for (const QString& p : paragraphs) parts.body += "<w:p><w:r><w:t>" + Escaped(p) + "</w:t></w:r></w:p>";
  return MakeDocx(parts);
}

std::string Odt(const QStringList& paragraphs) {
  std::string body = "<office:text>";
  for (const QString& p : paragraphs) body += "<text:p>" + Escaped(p) + "</text:p>";
  return MakeOdf("text", "", body + "</office:text>");
}

// Lines as the panes and the canonical texts hold them.
QString Canonical(const QStringList& lines) { return lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n"; }
QString Viewed(const QStringList& lines) { return lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n'; }

// The text of unit i's first segment of one side.
QString UnitText(const TWorkspace& ws, int i, TSide side) {
  const TAlignedUnit& unit = ws.alignment.FUnits().at(static_cast<size_t>(i));
  const TSegment& seg = side == TSide::Source
                            ? ws.alignment.FSourceSegments().at(static_cast<size_t>(unit.FirstSource))
                            : ws.alignment.FTargetSegments().at(static_cast<size_t>(unit.FirstTarget));
  return (side == TSide::Source ? ws.documents.SourceText : ws.documents.TargetText).mid(seg.StartPos - 1, seg.Length);
}

QStringList UnitTexts(const TWorkspace& ws, TSide side) {
  QStringList out;
  for (int i = 0; i < ws.alignment.FUnitCount(); ++i) out.append(UnitText(ws, i, side));
  return out;
}

// Selects the first row of a dialog list and clicks its remove button.
void RemoveFirstRow(QTreeWidget* list, QPushButton* remove) {
  list->setCurrentItem(list->topLevelItem(0));
  list->topLevelItem(0)->setSelected(true);
  remove->click();
}

// The messages of a gettext catalog (its header entry left out), each one read as one line: the escapes
// decoded, every line break a blank, blanks at both ends removed.
std::vector<std::pair<QString, QString>> CatalogMessages(const QString& path) {
  std::vector<std::pair<QString, QString>> out;
  QString id, str, *into = nullptr;
  auto flush = [&] {
    if (!id.isEmpty()) out.emplace_back(id.replace(u'\n', u' ').trimmed(), str.replace(u'\n', u' ').trimmed());
    id.clear();
    str.clear();
    into = nullptr;
  };
  for (const QString& raw : QString::fromUtf8(ReadBytes(path)).split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.startsWith(QStringLiteral("msgid "))) {
      flush();
      into = &id;
    } else if (line.startsWith(QStringLiteral("msgstr "))) {
      into = &str;
    } else if (!line.startsWith(u'"')) {
      continue;
    }
    const qsizetype open = line.indexOf(u'"');
    if (into == nullptr || open < 0) continue;
    const QString quoted = line.mid(open + 1, line.size() - open - 2);
    for (qsizetype i = 0; i < quoted.size(); ++i) {
      QChar c = quoted[i];
      if (c == u'\\' && i + 1 < quoted.size()) {
        const QChar e = quoted[++i];
        c = e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
      }
      into->append(c);
    }
  }
  flush();
  return out;
}

class DocumentsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    const char* source = std::getenv("TWINLEX_SOURCE_DIR");
    ASSERT_NE(bin, nullptr);
    ASSERT_NE(source, nullptr);
    bin_ = QString::fromUtf8(bin);
    source_ = QString::fromUtf8(source);
    root_ = dir_.path() + u'/';
    app_ = root_ + "program folder/";
    docs_ = root_ + "my documents/";
    for (const QString& sub : {app_, docs_, root_ + "tmp/"}) ASSERT_TRUE(QDir().mkpath(sub));
    // The aligner's fixed work-file names live in the private temporary folder: one of this test's own.
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr) oldTmp_ = QByteArray(tmp);
    ::setenv("TMPDIR", (root_ + "tmp").toUtf8().constData(), 1);
    ASSERT_TRUE(QFile::copy(source_ + "/data/Localize.ini", app_ + "Localize.ini"));
    localizer_ = std::make_unique<TLocalizeClass>(0, app_, QStringLiteral("frmTwinex"));
  }
  void TearDown() override {
    form_.reset();
    if (oldTmp_.isNull())
      ::unsetenv("TMPDIR");
    else
      ::setenv("TMPDIR", oldTmp_.constData(), 1);
  }

  // The window started with the converter and the aligner of the build, or of the folder given.
  TfrmTwinex& Start(const QString& programs = QString()) {
    WriteBytes(app_ + "Twinex.ini",
               "[PathOption]\r\nVornexPath=" + (programs.isEmpty() ? bin_ : programs).toStdString() + "\r\n");
    form_ = std::make_unique<TfrmTwinex>(services_.Options(app_));
    EXPECT_TRUE(form_->FormCreate());
    return *form_;
  }

  // Files > Import Files to Extract: drive works in the shown dialog, then it is confirmed.
  void Import(const std::function<void(TfrmImportFiles&)>& drive) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      shown = true;
      drive(*form_->Documents().ImportFilesDialog());
      form_->Documents().ImportFilesDialog()->btnAccept->click();
    });
    form_->Pages().mnuImportFiles->trigger();
    EXPECT_TRUE(shown);
  }
  // The open dialog's next answer.
  void Choose(const QStringList& files, int filterIndex = 1) {
    services_.dialogs->answers.push_back(files);
    services_.dialogs->filterIndexes.push_back(filterIndex);
  }
  QString Message(int number, const QStringList& args = {}) const { return localizer_->LocalizedMessage(number, args); }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : services_.boxes->shown) out.append(b.text);
    return out;
  }
  TDocumentsPage& Page() const { return *form_->Pages().tsDocuments; }
  // The wait label is hidden and the cursor is the default one again.
  void ExpectRestored() const {
    EXPECT_TRUE(Page().Label10->isHidden());
    EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  }

  // A document pair in the documents folder, loaded through the dialog.
  void LoadPair(const QStringList& source, const QStringList& target) {
    WriteBytes(docs_ + "report 2009.docx", Docx(source));
    WriteBytes(docs_ + "rapport 2009.odt", Odt(target));
    Choose({docs_ + "report 2009.docx"});
    Choose({docs_ + "rapport 2009.odt"});
    Import([](TfrmImportFiles& d) {
      d.btnAddSrceDoc->click();
      d.btnAddTrgtDoc->click();
    });
  }

  QTemporaryDir dir_;
  QString bin_, source_, root_, app_, docs_;
  QByteArray oldTmp_;
  testing::TFakeServices services_;
  std::unique_ptr<TLocalizeClass> localizer_;
  std::unique_ptr<TfrmTwinex> form_;
};

TEST_F(DocumentsWindowTest, ADocumentPairIsShownAlignedExportedAndReadBackAsTheSamePairs) {
  TfrmTwinex& form = Start();
  LoadPair(kSource, kTarget);
  TWorkspace& ws = form.Workspace();
  ASSERT_EQ(services_.dialogs->requests.size(), 2u);
  EXPECT_EQ(services_.dialogs->requests[0].title, QStringLiteral("Select Source File(s)"));
  EXPECT_EQ(services_.dialogs->requests[1].title, QStringLiteral("Select Target File(s)"));
  EXPECT_EQ(ws.documents.FSourceDocs, QStringList{docs_ + "report 2009.docx"});
  EXPECT_EQ(ws.documents.FTargetDocs, QStringList{docs_ + "rapport 2009.odt"});
  EXPECT_EQ(Page().strSrceText->toPlainText(), Viewed(kSource));
  EXPECT_EQ(Page().strTrgtText->toPlainText(), Viewed(kTarget));
  // A line of a pane is a text block of its own: a triple click selects that line, Ctrl+Down goes to the next.
  EXPECT_EQ(Page().strSrceText->document()->blockCount(), Page().strSrceText->toPlainText().count(u'\n') + 1);
  EXPECT_EQ(ws.documents.SourceText, Canonical(kSource));
  EXPECT_EQ(Page().lblSrceDoc->text(), Message(msgSourceDocLabel, {"- "}) + "report 2009.docx");
  EXPECT_EQ(Page().lblTrgtDoc->text(), Message(msgTargetDocLabel, {"- "}) + "rapport 2009.odt");
  EXPECT_EQ(form.Pages().pcTwinexMain->currentWidget(), form.Pages().tsDocuments);
  EXPECT_FALSE(Page().btnTwinlex->isHidden());  // both panes hold text
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);      // not aligned yet
  EXPECT_TRUE(services_.boxes->shown.empty()) << Boxes().join("\n").toStdString();
  ExpectRestored();

  // Extract's first step: the real aligner pairs the sentences.
  form.Documents().AlignDocuments();
  ASSERT_EQ(ws.alignment.FUnitCount(), 3) << Boxes().join("\n").toStdString();
  EXPECT_EQ(UnitTexts(ws, TSide::Source), kSource);
  EXPECT_EQ(UnitTexts(ws, TSide::Target), kTarget);
  EXPECT_EQ(Page().strSrceText->toPlainText(), Viewed(kSource));
  // No work file is left in the private temporary folder.
  EXPECT_EQ(QDir(root_ + "tmp/twinlex-" + QString::number(::getuid())).entryList(QDir::Files | QDir::Hidden),
            QStringList());

  // Terminology > Export Bitext, then the page comes back in through the dialog as a bitext.
  const QString page = docs_ + "report_BT.HTM";
  services_.dialogs->answers.push_back({page});
  form.Pages().mnuExportBitext->trigger();
  const TFileDialogRequest& save = services_.dialogs->requests.back();
  EXPECT_EQ(save.title, Message(msgExportBitextTitle));
  EXPECT_EQ(save.filter, QStringLiteral("HTML (*.htm)|*.htm"));
  EXPECT_EQ(save.defaultExt, QStringLiteral("htm"));
  EXPECT_EQ(save.initialDir, app_);
  EXPECT_EQ(Boxes(), QStringList{Message(msgBitextDone)});
  EXPECT_EQ(ws.folders.FLastBitextPath, docs_);
  EXPECT_EQ(TIniFile(app_ + "Twinex.ini").ReadInteger("Bitext Options", "Format", 0), 4);
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  ASSERT_TRUE(Exists(page));
  const QString alignedSource = ws.documents.SourceText, alignedTarget = ws.documents.TargetText;

  services_.dialogs->answers.push_back({page});
  Import([](TfrmImportFiles& d) {
    RemoveFirstRow(d.lstSrceDoc, d.btnDeleteSrce);
    RemoveFirstRow(d.lstTrgtDoc, d.btnDeleteTrgt);
    d.btnAddBT->click();
  });
  EXPECT_EQ(ws.documents.FBitexts, QStringList{page});
  EXPECT_TRUE(ws.documents.FSourceDocs.isEmpty());
  ASSERT_EQ(ws.alignment.FUnitCount(), 3) << Boxes().join("\n").toStdString();
  EXPECT_EQ(ws.documents.SourceText, alignedSource);
  EXPECT_EQ(ws.documents.TargetText, alignedTarget);
  EXPECT_EQ(UnitTexts(ws, TSide::Target), kTarget);
  EXPECT_EQ(Page().strTrgtText->toPlainText(), Viewed(kTarget));
  EXPECT_EQ(Page().lblSrceDoc->text(), Message(msgSourceDocLabel, {"- "}) + "report_BT.HTM");
  EXPECT_EQ(Page().Label10->text(), Message(msgBitextWait));  // shown while it ran
  ExpectRestored();
  EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(DocumentsWindowTest, AMemoryMadeFromAGettextCatalogComesInAsOneUnitPerMessage) {
  // grep-fr.tmx was written from grep-fr.po by po2tmx (translate-toolkit 3.8.4), whose segments keep the
  // messages' line breaks and name a DTD that is never read; the catalog says what the pairs must be.
  const auto messages = CatalogMessages(source_ + "/workbench/tests/data/grep-fr.po");
  ASSERT_EQ(messages.size(), 11u);
  ASSERT_TRUE(QFile::copy(source_ + "/workbench/tests/data/grep-fr.tmx", docs_ + "grep-fr.tmx"));
  TfrmTwinex& form = Start();
  Choose({docs_ + "grep-fr.tmx"}, 1);
  Import([](TfrmImportFiles& d) { d.btnAddTM->click(); });
  TWorkspace& ws = form.Workspace();
  EXPECT_EQ(ws.documents.FMemories, QStringList{docs_ + "grep-fr.tmx|TMX"});
  ASSERT_EQ(ws.alignment.FUnitCount(), 11) << Boxes().join("\n").toStdString();
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(UnitText(ws, i, TSide::Source), messages[static_cast<size_t>(i)].first) << i;
    EXPECT_EQ(UnitText(ws, i, TSide::Target), messages[static_cast<size_t>(i)].second) << i;
  }
  QStringList sources;
  for (const auto& m : messages) sources.append(m.first);
  EXPECT_EQ(Page().strSrceText->toPlainText(), Viewed(sources));
  EXPECT_EQ(Page().strSrceText->palette().color(QPalette::Text), QColor(0x80, 0, 0));
  EXPECT_EQ(Page().strTrgtText->palette().color(QPalette::Text), QColor(0, 0, 0x80));
  EXPECT_EQ(Page().lblTrgtDoc->text(), Message(msgTargetDocLabel, {"- grep-fr.tmx"}));
  EXPECT_FALSE(Page().btnTwinlex->isHidden());
  EXPECT_TRUE(services_.boxes->shown.empty()) << Boxes().join("\n").toStdString();
  ExpectRestored();
}

TEST_F(DocumentsWindowTest, PathsTheWorkbenchCannotStoreAreRefusedWhereTheyEnter) {
  TfrmTwinex& form = Start();
  // In name order, the order in which a folder gives them.
  const QStringList refused = {docs_ + "a*b.docx",   docs_ + "a|b.docx",    docs_ + "line\nbreak.docx",
                               docs_ + "tab\t.docx", docs_ + "trail.docx ", docs_ + "x CoSource=y.docx"};
  // A blank that only starts a file name is not at either end of the path: that file is taken.
  WriteBytes(docs_ + " lead.docx", Docx({"Lead."}));
  for (const QString& path : refused) WriteBytes(path, Docx({"Refused."}));
  WriteBytes(docs_ + "kept.docx", Docx({"Kept."}));
  // One by one through the open dialog, and a whole folder through the picker.
  Choose(refused + QStringList{docs_ + "kept.docx", docs_ + " lead.docx"});
  services_.dialogs->answers.push_back({docs_});
  Import([](TfrmImportFiles& d) {
    d.btnAddSrceDoc->click();
    d.btnAddTargetDir->click();
  });
  EXPECT_EQ(form.Workspace().documents.FSourceDocs, (QStringList{docs_ + "kept.docx", docs_ + " lead.docx"}));
  EXPECT_EQ(form.Workspace().documents.FTargetDocs, (QStringList{docs_ + " lead.docx", docs_ + "kept.docx"}));
  ASSERT_EQ(Boxes().size(), 2);
  for (const QString& box : Boxes()) EXPECT_EQ(box, Message(msgRefusedPath, {refused.join("\r\n")}));
  EXPECT_EQ(form.Workspace().documents.SourceText, QStringLiteral("Kept.\r\nLead.\r\n"));
  EXPECT_EQ(form.Workspace().documents.TargetText, QStringLiteral("Lead.\r\nKept.\r\n"));

  // The export's save dialog: the folder would go into the options file.
  form.Workspace().alignment.SetAlignment(form.Workspace().alignment.FSourceSegments(),
                                          form.Workspace().alignment.FTargetSegments(), {});
  for (const QString& path : {docs_ + "a|b_BT.htm", docs_ + "new\nline/x.htm"}) {
    services_.boxes->shown.clear();
    services_.dialogs->answers.push_back({path});
    form.Pages().mnuExportBitext->trigger();
    EXPECT_EQ(Boxes(), QStringList{Message(msgRefusedPath, {path})});
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(form.Workspace().folders.FLastBitextPath, app_);
  }
  EXPECT_FALSE(TIniFile(app_ + "Twinex.ini").SectionExists("Bitext Options"));
}

TEST_F(DocumentsWindowTest, WhenNoPairSurvivesTheTextsPanesAndUnitsStayAsTheyWere) {
  TfrmTwinex& form = Start();
  TWorkspace& ws = form.Workspace();
  // A one-word sentence against a long one: no pair of plausible lengths.
  const QStringList source = {QStringLiteral("Yes.")};
  const QStringList target = {QStringLiteral(
      "Oui, nous sommes tout à fait d'accord avec cette proposition, qui nous semble raisonnable et juste.")};
  LoadPair(source, target);
  const QStringList sourceTexts = ws.documents.FSourceTexts;
  const QString stored = QString::fromStdString(ReadBytes(sourceTexts.value(0)));
  ASSERT_EQ(ws.documents.SourceText, Canonical(source));

  form.Documents().AlignDocuments();
  EXPECT_EQ(Boxes(), QStringList{Message(msgNoPairSurvives)});
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_EQ(ws.documents.FSourceTexts, sourceTexts);
  EXPECT_EQ(QString::fromStdString(ReadBytes(sourceTexts.value(0))), stored);
  EXPECT_EQ(ws.documents.SourceText, Canonical(source));
  EXPECT_EQ(Page().strTrgtText->toPlainText(), Viewed(target));

  // A bitext whose only row is implausible: the documents stay in the panes and the labels keep their names.
  const QString page = docs_ + "odd_BT.HTM";
  WriteBytes(page, common::EncodeBitextHtml(u"odd", {{u"Yes.", target.front().toStdU16String()}}));
  services_.boxes->shown.clear();
  services_.dialogs->answers.push_back({page});
  Import([](TfrmImportFiles& d) { d.btnAddBT->click(); });
  EXPECT_EQ(Boxes(), QStringList{Message(msgNoPairSurvives)});
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_EQ(ws.documents.SourceText, Canonical(source));
  EXPECT_EQ(Page().strSrceText->toPlainText(), Viewed(source));
  EXPECT_EQ(Page().lblSrceDoc->text(), Message(msgSourceDocLabel, {"- "}) + "report 2009.docx");
  EXPECT_EQ(ws.documents.FSourceTexts.size(), 1);
  ExpectRestored();
}

TEST_F(DocumentsWindowTest, ErrorsOfTheProgramsAndFilesAreShownAndTheWaitEnds) {
  // No converter in the programs folder: each operation stops at the output it cannot read.
  const QString empty = root_ + "no programs";
  ASSERT_TRUE(QDir().mkpath(empty));
  TfrmTwinex& form = Start(empty);
  WriteBytes(docs_ + "a.docx", Docx(kSource));
  WriteBytes(docs_ + "x_BT.HTM", common::EncodeBitextHtml(u"x", {{u"Hello.", u"Bonjour."}}));
  struct Case {
    const char* what;
    std::function<void(TfrmImportFiles&)> drive;
    QString chosen;
  } cases[] = {
      {"document", [](TfrmImportFiles& d) { d.btnAddSrceDoc->click(); }, docs_ + "a.docx"},
      {"bitext",
       [](TfrmImportFiles& d) {
         RemoveFirstRow(d.lstSrceDoc, d.btnDeleteSrce);
         d.btnAddBT->click();
       },
       docs_ + "x_BT.HTM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services_.boxes->shown.clear();
    services_.dialogs->answers.push_back({c.chosen});
    Import(c.drive);
    ASSERT_EQ(services_.boxes->shown.size(), 1u);
    EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
    EXPECT_TRUE(Boxes()[0].startsWith("Cannot open file ")) << Boxes()[0].toStdString();
    // Nothing stands in the warehouse for a text that was never made.
    EXPECT_EQ(QDir(WarehouseFolder(form.Workspace().folders.DataDir()))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
    ExpectRestored();
  }
  EXPECT_EQ(Page().Label10->text(), Message(msgBitextWait));

  // Export Bitext: not aligned, then a page that cannot be written.
  services_.boxes->shown.clear();
  services_.dialogs->answers.push_back({docs_ + "none.htm"});
  form.Pages().mnuExportBitext->trigger();
  EXPECT_EQ(Boxes(), QStringList{Message(msgNotAligned)});
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Information);
  EXPECT_FALSE(Exists(docs_ + "none.htm"));
  EXPECT_EQ(form.Workspace().folders.FLastBitextPath, docs_);
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);

  TOneToOne units = BuildOneToOneUnits(QStringLiteral("Hello.\r\n"), QStringLiteral("Bonjour.\r\n"));
  form.Workspace().documents.SourceText = QStringLiteral("Hello.\r\n");
  form.Workspace().documents.TargetText = QStringLiteral("Bonjour.\r\n");
  form.Workspace().alignment.SetAlignment(std::move(units.source), std::move(units.target), std::move(units.units));
  services_.boxes->shown.clear();
  const QString unwritable = root_ + "missing folder/x.htm";
  services_.dialogs->answers.push_back({unwritable});
  form.Pages().mnuExportBitext->trigger();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
  EXPECT_TRUE(Boxes()[0].startsWith("Cannot create file ")) << Boxes()[0].toStdString();
  EXPECT_FALSE(TIniFile(app_ + "Twinex.ini").SectionExists("Bitext Options"));
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  // The shared save dialog offers the name last used.
  services_.dialogs->answers.push_back({});
  form.Pages().mnuExportBitext->trigger();
  EXPECT_EQ(services_.dialogs->requests.back().fileName, QStringLiteral("x.htm"));
  EXPECT_EQ(services_.dialogs->requests.back().initialDir, root_ + "missing folder/");
}

TEST_F(DocumentsWindowTest, TheExtractButtonShowsExactlyWhenBothPanesHoldTextUnlessLoadingOrAProjectIsOpen) {
  TfrmTwinex& form = Start();
  struct Case {
    bool loading, projectOpen;
    const char* source;
    const char* target;
    bool before, after;
  } cases[] = {
      {false, false, "a", "b", false, true}, {false, false, "a", "", true, false},
      {false, false, "", "b", true, false},  {false, false, "", "", true, false},
      {true, false, "a", "b", false, false}, {true, false, "", "", true, true},
      {false, true, "a", "b", false, false}, {false, true, "", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.loading << c.projectOpen << c.source << "|" << c.target << c.before);
    Page().btnTwinlex->setVisible(c.before);
    if (c.loading)
      form.Workspace().project.busy.BeginLoading();
    else
      form.Workspace().project.busy.EndLoading();
    form.Workspace().project.FProjectOpen = c.projectOpen;
    Page().ShowText(TSide::Source, QString::fromUtf8(c.source));
    Page().ShowText(TSide::Target, QString::fromUtf8(c.target));
    EXPECT_EQ(!Page().btnTwinlex->isHidden(), c.after);
  }
}

// While a document converts, the window goes on processing its events and says which document it converts; the
// user can start no other command (Ctrl+I, closing the window) until the command has ended.
TEST_F(DocumentsWindowTest, WhileADocumentConvertsTheWindowPaintsItsWaitTextAndTakesNoOtherCommand) {
  // The converter of the build, started only once the window has processed its events (the file "go"); it
  // gives up waiting after a while, so that a window that never processes them fails instead of hanging.
  const QString programs = root_ + "slow programs";
  ASSERT_TRUE(QDir().mkpath(programs));
  testing::WriteScript(
      programs + "/plainoru",
      "n=0\nwhile [ ! -e \"$(dirname \"$0\")/go\" ] && [ $n -lt 1000 ]; do sleep 0.01; n=$((n+1)); done\n"
      "exec \"" +
          bin_.toStdString() + "/plainoru\" \"$@\"\n");
  TfrmTwinex& form = Start(programs);
  form.show();
  auto activate = [&] {
    form.windowHandle()->requestActivate();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form.windowHandle(); });
  };
  // A dialog that comes up is recorded and closed.
  QStringList dialogs;
  QTimer closeDialogs;
  closeDialogs.setInterval(0);
  QObject::connect(&closeDialogs, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialogs.append(dialog->objectName());
      dialog->reject();
    }
  });
  QStringList waitTexts;
  bool closed = false;
  services_.screen->onProcessMessages = [&] {
    if (!waitTexts.isEmpty()) return;
    waitTexts.append(Page().Label10->isHidden() ? QString() : Page().Label10->text());
    ASSERT_TRUE(activate());
    closeDialogs.start();
    QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
    closed = form.close();
    WriteBytes(programs + "/go", "");
  };
  LoadPair(kSource, kTarget);
  services_.screen->onProcessMessages = nullptr;
  ASSERT_EQ(waitTexts.size(), 1) << "the window processed no event while the converter ran";
  EXPECT_EQ(waitTexts[0], Message(msgConvertWait, {"report 2009.docx"}));
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(", ").toStdString();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(form.isVisible());
  // The command ran to its end.
  EXPECT_EQ(Page().strSrceText->toPlainText(), Viewed(kSource));
  EXPECT_EQ(Page().strTrgtText->toPlainText(), Viewed(kTarget));
  ExpectRestored();
  EXPECT_TRUE(services_.boxes->shown.empty()) << Boxes().join("\n").toStdString();
  // Once it has ended, the same key opens the import-files dialog.
  ASSERT_TRUE(activate());
  closeDialogs.start();
  QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
  closeDialogs.stop();
  EXPECT_EQ(dialogs, QStringList{"frmImportFiles"});
}

}  // namespace
}  // namespace twinlex
