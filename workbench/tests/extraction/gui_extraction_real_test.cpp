// The Extraction page through the window (offscreen) with the real programs of the build: a manual and its
// translation, made here as a DOCX and an ODT, are converted by plainoru, aligned by vornUC7 and scanned by the
// engine through the Extract button; then the lists, the keys, removal and undo, Accept with a flagged context
// and the batch creation are driven as the user drives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <cstdlib>

#include "common/textfile.h"
#include "test_util.h"
#include "workbench/core/base/text_case.h"
#include "workbench/core/context/context_show.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/gui/context/context_pane_view.h"
#include "workbench/gui/documents/frmImportFiles.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

using filterkit::readers::testing::DocxParts;
using filterkit::readers::testing::MakeDocx;
using filterkit::readers::testing::MakeZip;

// A short manual and its translation, one sentence per paragraph. Five terms recur in both: solar panel
// (6 times), control unit (5), battery charger (4), power cable (3) and steel frame (3).
const char* const kManual[] = {
    "The solar panel converts light into electric power.",
    "Connect the battery charger to the control unit before use.",
    "A clean solar panel gives more power in summer.",
    "The control unit shows the state of the battery charger.",
    "Check the power cable of the solar panel every month.",
    "The battery charger stops when the battery is full.",
    "Never bend the power cable near the control unit.",
    "Mount the solar panel on the roof with the steel frame.",
    "The steel frame holds the solar panel against the wind.",
    "Replace the power cable if the battery charger gets hot.",
    "The control unit records every fault of the system.",
    "A second solar panel doubles the power of the system.",
    "Clean the steel frame with water and soap.",
    "The manual explains each light on the control unit.",
};
const char* const kManuel[] = {
    "Le panneau solaire convertit la lumière en énergie électrique.",
    "Branchez le chargeur de batterie à l’unité de contrôle avant l’emploi.",
    "Un panneau solaire propre donne plus d’énergie en été.",
    "L’unité de contrôle indique l’état du chargeur de batterie.",
    "Vérifiez le câble d’alimentation du panneau solaire chaque mois.",
    "Le chargeur de batterie s’arrête quand la batterie est pleine.",
    "Ne pliez jamais le câble d’alimentation près de l’unité de contrôle.",
    "Montez le panneau solaire sur le toit avec le cadre en acier.",
    "Le cadre en acier tient le panneau solaire contre le vent.",
    "Remplacez le câble d’alimentation si le chargeur de batterie chauffe.",
    "L’unité de contrôle enregistre chaque panne du système.",
    "Un deuxième panneau solaire double l’énergie du système.",
    "Nettoyez le cadre en acier avec de l’eau et du savon.",
    "Le manuel explique chaque voyant de l’unité de contrôle.",
};
constexpr int kSentences = 14;

struct TPair {
  const char* source;
  const char* target;
};
const TPair kPairs[] = {{"solar panel", "panneau solaire"},
                        {"control unit", "unité de contrôle"},
                        {"battery charger", "chargeur de batterie"},
                        {"power cable", "câble d’alimentation"},
                        {"steel frame", "cadre en acier"}};

std::string Docx() {
  DocxParts parts;
  for (const char* s : kManual) parts.body += std::string("<w:p><w:r><w:t>") + s + "</w:t></w:r></w:p>";
  return MakeDocx(parts);
}

std::string Odt() {
  std::string body = "<office:text>";
  for (const char* s : kManuel) body += std::string("<text:p>") + s + "</text:p>";
  body += "</office:text>";
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                  {"content.xml",
                   "<?xml version=\"1.0\"?><office:document-content "
                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                   "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>" +
                       body + "</office:body></office:document-content>"}});
}

QString U(const char* s) { return QString::fromUtf8(s); }

class RealExtractionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    // The aligner's and the engine's work files go to a temporary folder of this test's own.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("tmp"));
    ::setenv("TMPDIR", (dir_.path() + "/tmp").toLocal8Bit().constData(), 1);
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    bin_ = QString::fromLocal8Bit(bin) + u'/';
    folder_ = dir_.path() + u'/';
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TWINLEX_WORKBENCH_SOURCE_DIR "/data/Localize.ini"), folder_ + "Localize.ini"));
    // The engine's data files: the stop lists, the language list and the stemming rules beside them.
    for (const QString& name : QDir(bin_).entryList({"*.txt"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(bin_ + name, folder_ + name)) << name.toStdString();
    common::WriteFileBytes((folder_ + "Twinex.ini").toStdString(),
                           "[PathOption]\r\nVornexPath=" + QString(bin).toStdString() + "\r\n");
    form_ = std::make_unique<TfrmTwinex>(services_.Options(folder_));
    ASSERT_TRUE(form_->FormCreate());
    ui_ = &form_->Pages();
    page_ = form_->Pages().tsAligner;
    ui_->tsTools->txtAttTranslator->setText("Ann");
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  // The batch's GO button, on the Tools page.
  void RunBatch() {
    form_->ShowPage(ui_->tsTools);
    ASSERT_TRUE(ui_->tsTools->btnOkBatch->isEnabled());
    services_.boxes->shown.clear();
    QTest::mouseClick(ui_->tsTools->btnOkBatch, Qt::LeftButton);
  }

  // The two documents written, converted into the Documents page and extracted.
  void LoadAndExtract() {
    const QString docx = folder_ + "manual.docx", odt = folder_ + "manuel.odt";
    common::WriteFileBytes(docx.toStdString(), Docx());
    common::WriteFileBytes(odt.toStdString(), Odt());
    TWorkspace& ws = form_->Workspace();
    ws.documents.FSourceDocs = {docx};
    ws.documents.FTargetDocs = {odt};
    LoadDocuments(ws, form_->Documents().DocumentsContext());
    ASSERT_FALSE(ws.documents.SourceText.isEmpty());
    ASSERT_FALSE(ws.documents.TargetText.isEmpty());
    ASSERT_FALSE(ui_->tsDocuments->btnTwinlex->isHidden());  // both documents hold text
    QTest::mouseClick(ui_->tsDocuments->btnTwinlex, Qt::LeftButton);
    QStringList shown;
    for (const auto& box : services_.boxes->shown) shown.append(box.text);
    ASSERT_TRUE(Errors().isEmpty()) << shown.join("\n").toStdString();
    ASSERT_EQ(form_->Workspace().alignment.FUnitCount(), kSentences) << shown.join("\n").toStdString();
  }

  QStringList Errors() const {
    QStringList out;
    for (const auto& box : services_.boxes->shown)
      if (box.kind == TMsgKind::Error) out.append(box.text);
    return out;
  }
  QStringList SourceCaptions() const {
    QStringList out;
    for (int r = 0; r < page_->SourceRowCount(); ++r) out.append(page_->lstSrceCullaModel->Caption(r));
    return out;
  }
  QString TargetCaption(int row) const {
    const int k = page_->lstTrgtCullaModel->PairAt(row);
    return k >= 0 ? form_->Workspace().candidates.FPairs.TargetTerm(k) : QString();
  }
  int RowOf(const char* term) const { return static_cast<int>(SourceCaptions().indexOf(U(term))); }
  void ClickSourceRow(int row) {
    QTreeView* list = page_->lstSrceCulla;
    const QRect rect = list->visualRect(page_->lstSrceCullaModel->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  QString Message(int number, const QStringList& args = {}) const {
    return TLocalizeClass(0, folder_, "frmTwinex").LocalizedMessage(number, args);
  }
  // Project > Close with unsaved changes, answered No: the project is dropped without saving.
  void CloseWithoutSaving() {
    services_.boxes->answers.push_back(TModalResult::No);
    ui_->mnuFermerProjet->trigger();
    ASSERT_FALSE(form_->Workspace().project.FProjectOpen);
  }
  // Files is offered again: the menu and its item are enabled and Ctrl+I opens the import-files dialog.
  void ExpectFilesMenuWorks() {
    EXPECT_TRUE(ui_->mnuFichiers->menuAction()->isEnabled());
    EXPECT_TRUE(ui_->mnuFichiers->isEnabled());
    EXPECT_TRUE(ui_->mnuImportFiles->isEnabled());
    // The window manager gives the window the keys back after a dialog; the offscreen platform does not.
    form_->windowHandle()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form_->windowHandle(); }));
    bool shown = false;
    QTimer cancel;  // ends with this function, whether the dialog came or not
    cancel.setSingleShot(true);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      shown = dialog != nullptr && dialog == form_->Documents().ImportFilesDialog();
      if (dialog != nullptr) dialog->reject();
    });
    cancel.start(0);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : static_cast<QWidget*>(form_.get()), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(shown);
  }
  // The pane's lines as the model holds them.
  QStringList PaneLines() const { return form_->Context().ContextPane().Lines(); }

  QTemporaryDir dir_;
  QString folder_, bin_;
  testing::TFakeServices services_;
  std::unique_ptr<TfrmTwinex> form_;
  TWindowUi* ui_ = nullptr;
  TExtractionPage* page_ = nullptr;
};

TEST_F(RealExtractionTest, ExtractFillsTheListAndRanksTheKnownTranslationFirst) {
  LoadAndExtract();
  TWorkspace& ws = form_->Workspace();
  EXPECT_EQ(ws.alignment.FUnitCount(), kSentences);  // one aligned unit per sentence
  EXPECT_TRUE(ws.project.FProjectOpen);
  EXPECT_FALSE(ws.project.FProjectSaved);
  EXPECT_FALSE(ws.project.busy.IsLoading());
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  // Every term found at least twice, by descending occurrences; numbers beside them.
  EXPECT_EQ(SourceCaptions(),
            (QStringList{"solar panel", "control unit", "battery charger", "power cable", "steel frame"}));
  EXPECT_EQ(page_->lstSrceCullaModel->data(page_->lstSrceCullaModel->index(0, 1)).toString(), "6");
  EXPECT_EQ(page_->lstSrceCullaModel->data(page_->lstSrceCullaModel->index(0, 2)).toString(), "2");
  // The project is open: the page shows row 0 selected, the documents' toolbar is up, Files stays disabled while
  // the other menus are back, the extraction options are frozen.
  EXPECT_EQ(ui_->pcTwinexMain->currentWidget(), page_);
  EXPECT_TRUE(ui_->pcTwinexMain->isTabEnabled(ui_->pcTwinexMain->indexOf(page_)));
  EXPECT_EQ(page_->SelectedSourceRow(), 0);
  EXPECT_FALSE(ui_->tsDocuments->ToolBar1->isHidden());
  EXPECT_TRUE(ui_->tsDocuments->btnTwinlex->isHidden());
  {
    // The two panes face each other below the toolbar: line n of the source beside line n of the target, also
    // while one wait label alone is up.
    TDocumentsPage& docs = *ui_->tsDocuments;
    ui_->pcTwinexMain->setCurrentWidget(&docs);
    auto tops = [&] {
      for (QWidget* w :
           {docs.layout()->parentWidget(), docs.strSrceText->parentWidget(), docs.strTrgtText->parentWidget()})
        w->layout()->activate();
      return std::pair{docs.strSrceText->mapTo(form_.get(), QPoint()).y(),
                       docs.strTrgtText->mapTo(form_.get(), QPoint()).y()};
    };
    const auto [source, target] = tops();
    EXPECT_EQ(source, target);
    EXPECT_GE(source, docs.ToolBar1->mapTo(form_.get(), QPoint(0, docs.ToolBar1->height())).y());
    docs.Label10->show();
    const auto [waitingSource, waitingTarget] = tops();
    EXPECT_EQ(waitingSource, waitingTarget);
    docs.Label10->hide();
    ui_->pcTwinexMain->setCurrentWidget(page_);
  }
  EXPECT_FALSE(ui_->mnuFichiers->menuAction()->isEnabled());
  EXPECT_FALSE(ui_->mnuImportFiles->isEnabled());
  for (QMenu* menu : {ui_->mnuProjets, ui_->mnuTerminology, ui_->mnuEdit}) EXPECT_TRUE(menu->menuAction()->isEnabled());
  EXPECT_FALSE(ui_->tsTools->grpCullaOptions->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->tsDocuments->Label10, ui_->tsDocuments->Label11,
                                                    ui_->tsDocuments->prSrce, ui_->tsDocuments->prTrgt})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_TRUE(ui_->tsDocuments->lblSrceDoc->text().endsWith(", English"));
  EXPECT_TRUE(ui_->tsDocuments->lblTrgtDoc->text().endsWith(", French"));
  EXPECT_EQ(page_->lblSrceCulla->text(), Message(msgSourcePosition, {"1/5"}));

  // Each term's known translation comes first, with its contexts in the pane.
  for (const TPair& pair : kPairs) {
    ClickSourceRow(RowOf(pair.source));
    ASSERT_GT(page_->lstTrgtCullaModel->rowCount(), 0) << pair.source;
    EXPECT_EQ(TargetCaption(0), U(pair.target)) << pair.source;
    EXPECT_EQ(page_->lstTrgtCullaModel->data(page_->lstTrgtCullaModel->index(0, 1)).toString(), "100");
    EXPECT_EQ(LowerSimple(page_->txtTrgt->text()), U(pair.target));
    EXPECT_EQ(LowerSimple(page_->txtSrce->currentText()), U(pair.source));
    const int j = ws.candidates.FTargetCandidates.IndexOf(U(pair.target));
    EXPECT_EQ(page_->Label8->text(),
              Message(msgTargetOccurrences, {QString::number(ws.candidates.FTargetCandidates.Unit(j).Occurrences)}));
    // Up to five blocks, newest on top; each block's lines hold the two terms.
    const QStringList lines = PaneLines();
    ASSERT_EQ(lines.size(), 3 * std::min(5, ws.candidates.FTargetCandidates.Unit(j).Occurrences)) << pair.source;
    for (int b = 0; b < lines.size(); b += 3) {
      EXPECT_EQ(lines[b], "[~]");
      EXPECT_TRUE(lines[b + 1].startsWith("[EN] ") && lines[b + 1].contains(U(pair.source), Qt::CaseInsensitive));
      EXPECT_TRUE(lines[b + 2].startsWith("[FR] ") && lines[b + 2].contains(U(pair.target), Qt::CaseInsensitive));
    }
  }
}

// After Close, with or without a batch having run, a new document pair can be started from the Files menu.
TEST_F(RealExtractionTest, CloseGivesTheFilesMenuBackAfterExtractAndAfterTheBatch) {
  LoadAndExtract();
  ASSERT_FALSE(ui_->mnuFichiers->menuAction()->isEnabled());
  CloseWithoutSaving();
  ExpectFilesMenuWorks();

  LoadAndExtract();  // the same pair again, in the same window
  RunBatch();
  ASSERT_TRUE(form_->Workspace().project.FTermBase && form_->Workspace().project.FTermBase->EntryCount() > 0);
  ASSERT_FALSE(ui_->mnuFichiers->menuAction()->isEnabled());
  CloseWithoutSaving();
  ExpectFilesMenuWorks();
}

TEST_F(RealExtractionTest, TheArrowKeysWalkTheListAndTheTargetsAndContextsFollow) {
  LoadAndExtract();
  QTreeView* list = page_->lstSrceCulla;
  list->setFocus();
  for (int row = 1; row < page_->SourceRowCount(); ++row) {
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(page_->SelectedSourceRow(), row);  // exactly one step per key
    const QString term = page_->lstSrceCullaModel->Caption(row);
    EXPECT_EQ(form_->Workspace().candidates.FPairs.SourceTerm(page_->lstTrgtCullaModel->PairAt(0)), term);
    EXPECT_EQ(page_->lblSrceCulla->text(), Message(msgSourcePosition, {QStringLiteral("%1/5").arg(row + 1)}));
    // The widget shows the model: every highlighted run is drawn in its colour at its place.
    const TContextPane& pane = form_->Context().ContextPane();
    ASSERT_GT(pane.Length(), 0);
    EXPECT_EQ(form_->Context().ContextView()->RenderedRevision(), pane.Revision());
    QTextDocument* document = page_->stContext->document();
    int highlighted = 0;
    for (const TPaneRun& run : pane.Runs()) {
      QTextCursor at(document);
      at.setPosition(pane.WidgetPosition(run.Start) + 1);  // the format of the run's first character
      const QTextCharFormat format = at.charFormat();
      EXPECT_EQ(format.foreground().color().rgb() & 0xFFFFFF, PaneColourRgb(run.Attr.Colour)) << run.Start;
      EXPECT_EQ(format.fontItalic(), run.Attr.Italic);
      EXPECT_EQ(format.fontUnderline(), run.Attr.Underline);
      if (run.Attr == PaneHighlight(TPaneColour::Red)) {
        ++highlighted;
        EXPECT_EQ(LowerSimple(pane.Text().mid(run.Start, run.Length)), term);
      }
    }
    EXPECT_GT(highlighted, 0);
    EXPECT_TRUE(list->hasFocus());
  }
  QTest::keyClick(list, Qt::Key_Down);  // the last row stays
  EXPECT_EQ(page_->SelectedSourceRow(), 4);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(page_->SelectedSourceRow(), 3);
}

TEST_F(RealExtractionTest, DeleteRemovesTheTermAndEditUndoPutsItBack) {
  LoadAndExtract();
  TWorkspace& ws = form_->Workspace();
  QTreeView* list = page_->lstSrceCulla;
  ClickSourceRow(RowOf("battery charger"));
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(SourceCaptions(), (QStringList{"solar panel", "control unit", "power cable", "steel frame"}));
  EXPECT_EQ(page_->SelectedSourceRow(), 2);  // the row that followed, shown
  EXPECT_EQ(LowerSimple(page_->txtSrce->currentText()), "power cable");
  EXPECT_EQ(
      ws.candidates.FSourceCandidates.Unit(ws.candidates.FSourceCandidates.IndexOf("battery charger")).Occurrences, 0);
  ASSERT_TRUE(ws.project.FDeletedDb);
  EXPECT_EQ(ws.project.FDeletedDb->FindDelTerm("battery charger", ws.documents.FSourceLang), 1);

  emit ui_->mnuEdit->aboutToShow();  // the Edit menu opens
  EXPECT_TRUE(ui_->mnuEditUndo->isEnabled());
  emit ui_->mnuEdit->aboutToHide();
  ui_->mnuEditUndo->trigger();
  EXPECT_EQ(SourceCaptions(),
            (QStringList{"solar panel", "control unit", "battery charger", "power cable", "steel frame"}));
  EXPECT_EQ(page_->SelectedSourceRow(), 2);
  EXPECT_EQ(TargetCaption(0), "chargeur de batterie");
  EXPECT_EQ(
      ws.candidates.FSourceCandidates.Unit(ws.candidates.FSourceCandidates.IndexOf("battery charger")).Occurrences, 4);
  emit ui_->mnuEdit->aboutToShow();
  EXPECT_FALSE(ui_->mnuEditUndo->isEnabled());  // one level only
  emit ui_->mnuEdit->aboutToHide();
  ui_->mnuEditUndo->trigger();  // the shortcut still reaches the command, which has nothing to do
  EXPECT_EQ(page_->SourceRowCount(), 5);

  // A click on a head sorts: names ascending, numbers descending.
  QHeaderView* header = list->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
  EXPECT_EQ(SourceCaptions(),
            (QStringList{"battery charger", "control unit", "power cable", "solar panel", "steel frame"}));
  EXPECT_EQ(page_->lstSrceCullaModel->Caption(page_->SelectedSourceRow()), "battery charger");  // still selected
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
  EXPECT_EQ(SourceCaptions().first(), "solar panel");
}

TEST_F(RealExtractionTest, AFlaggedContextAndEnterMakeATermRecord) {
  ui_->tsTools->chkAddContext->setChecked(false);  // contexts are flagged by hand
  ui_->tsTools->txtAttSubject->setText("Energy");
  ui_->tsTools->txtAttPOS->setText("n");
  LoadAndExtract();
  TWorkspace& ws = form_->Workspace();
  EXPECT_TRUE(page_->btnFlagContext->isEnabled());
  ClickSourceRow(RowOf("steel frame"));
  ASSERT_EQ(PaneLines().size(), 9);  // three units hold the pair

  // The user clicks into the middle block's target line and presses "+".
  const TContextPane& pane = form_->Context().ContextPane();
  const QString line = PaneLines()[5];
  const int at = static_cast<int>(pane.Text().indexOf(line)) + 8;
  QTextEdit* context = page_->stContext;
  QTextCursor cursor = context->textCursor();
  cursor.setPosition(pane.WidgetPosition(at));
  const QRect caret = context->cursorRect(cursor);
  QTest::mouseClick(context->viewport(), Qt::LeftButton, {}, caret.center());
  ASSERT_EQ(pane.SelStart(), at);
  QTest::mouseClick(page_->btnFlagContext, Qt::LeftButton);
  EXPECT_EQ(PaneLines()[5], "+" + line);
  EXPECT_EQ(context->document()->findBlockByNumber(5).text(), "+" + line);  // shown at once

  QTest::keyClick(page_->lstSrceCulla, Qt::Key_Return);
  ASSERT_TRUE(ws.project.FTermBase);
  ASSERT_EQ(ws.project.FTermBase->EntryCount(), 1);
  const auto record = ws.project.FTermBase->SelectTerm(0);
  ASSERT_TRUE(record);
  EXPECT_EQ(LowerSimple(record->SrceTerm), "steel frame");
  EXPECT_EQ(LowerSimple(record->TrgtTerm), "cadre en acier");
  EXPECT_EQ(record->TrgtCtx, " * " + line.mid(5));
  EXPECT_TRUE(record->SrceCtx.isEmpty());
  EXPECT_EQ(record->Subject, "Energy");
  EXPECT_EQ(record->POS, "n");
  EXPECT_EQ(record->User, "Ann");
  EXPECT_TRUE(record->His.startsWith("Ann "));
  EXPECT_EQ(record->SrcePath, folder_ + "manual.docx");
  EXPECT_EQ(record->TrgtPath, folder_ + "manuel.odt");
  // The row is gone ("Delete After Add"), the first row is shown ("Goto First After Add"), the TermBase page's
  // list is stale.
  EXPECT_EQ(RowOf("steel frame"), -1);
  EXPECT_EQ(page_->SelectedSourceRow(), 0);
  EXPECT_EQ(LowerSimple(page_->txtSrce->currentText()), "solar panel");
  EXPECT_TRUE(ws.project.FTermListStale);
  EXPECT_EQ(ws.candidates.FTargetCandidates.Unit(ws.candidates.FTargetCandidates.IndexOf("cadre en acier")).TermState,
            1);
}

TEST_F(RealExtractionTest, TheBatchAcceptsTheStrongPairs) {
  LoadAndExtract();
  TWorkspace& ws = form_->Workspace();
  ui_->tsTools->txtSeuilBatch->setText("90");
  bool menusFrozen = true;
  int pumpsInBatch = 0;
  services_.screen->onProcessMessages = [&] {
    if (!ws.project.busy.IsBatchRunning()) return;
    ++pumpsInBatch;
    for (QMenu* menu : {ui_->mnuFichiers, ui_->mnuEdit, ui_->mnuProjets, ui_->mnuTerminology})
      menusFrozen = menusFrozen && !menu->menuAction()->isEnabled();
    menusFrozen = menusFrozen && !ui_->mnuOuvrirProjet->isEnabled() && !ui_->mnuEditUndo->isEnabled();
  };
  RunBatch();
  EXPECT_GT(pumpsInBatch, 0);
  EXPECT_TRUE(menusFrozen);
  ASSERT_EQ(services_.boxes->shown.size(), 2u);
  EXPECT_EQ(services_.boxes->shown[0].text, Message(msgBatchStart));
  EXPECT_EQ(services_.boxes->shown[1].kind, TMsgKind::Information);
  EXPECT_EQ(services_.boxes->shown[1].text, Message(msgBatchDone, {"5"}));
  ASSERT_TRUE(ws.project.FTermBase);
  ASSERT_EQ(ws.project.FTermBase->EntryCount(), 5);
  for (int k = 0; k < 5; ++k) {
    const auto record = ws.project.FTermBase->SelectTerm(k);
    ASSERT_TRUE(record);
    const auto pair = std::find_if(std::begin(kPairs), std::end(kPairs),
                                   [&](const TPair& p) { return LowerSimple(record->SrceTerm) == U(p.source); });
    ASSERT_NE(pair, std::end(kPairs)) << record->SrceTerm.toStdString();
    EXPECT_EQ(LowerSimple(record->TrgtTerm), U(pair->target));
    EXPECT_FALSE(record->SrceCtx.isEmpty());  // "Automatically Add Contexts": the top block
  }
  // The menus are as they were (Files stays disabled with the project open), the values restored.
  EXPECT_FALSE(ui_->mnuFichiers->menuAction()->isEnabled());
  EXPECT_TRUE(ui_->mnuProjets->menuAction()->isEnabled());
  EXPECT_EQ(ui_->tsTools->txtMaxContext->text(), "5");
  EXPECT_EQ(ui_->tsTools->txtMaxMatch->text(), "5");
  EXPECT_EQ(ws.candidates.FMinMatch, 25);
  EXPECT_TRUE(page_->prBatchFunction->isHidden());
  EXPECT_EQ(page_->SourceRowCount(), 0);  // every row accepted and deleted
  EXPECT_EQ(ui_->pcTwinexMain->currentWidget(), ui_->tsScanFiche);
}

TEST_F(RealExtractionTest, EscStopsTheBatch) {
  LoadAndExtract();
  TWorkspace& ws = form_->Workspace();
  int selections = 0;
  services_.screen->onProcessMessages = [&] {
    // The user presses Esc while the batch shows its third row.
    // The key goes where the user's keys go: to the control that has the focus, whichever it is.
    if (ws.project.busy.IsBatchRunning() && page_->lstTrgtCullaModel->rowCount() > 0 && ++selections == 3) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : static_cast<QWidget*>(form_.get()), Qt::Key_Escape);
    }
  };
  RunBatch();
  ASSERT_EQ(services_.boxes->shown.size(), 3u);
  EXPECT_EQ(services_.boxes->shown[1].text, Message(msgBatchStopped));
  const int stored = ws.project.FTermBase ? ws.project.FTermBase->EntryCount() : 0;
  EXPECT_GE(stored, 1);
  EXPECT_LT(stored, 5);
  EXPECT_EQ(services_.boxes->shown[2].text, Message(msgBatchDone, {QString::number(stored)}));
  EXPECT_FALSE(ws.project.busy.IsBatchRunning());
  EXPECT_EQ(ui_->tsTools->txtMaxContext->text(), "5");
  EXPECT_EQ(ui_->tsTools->txtMaxMatch->text(), "5");
  EXPECT_EQ(ws.candidates.FMinMatch, 25);
  EXPECT_EQ(page_->SourceRowCount(), 5 - stored);
}

}  // namespace
}  // namespace twinlex
