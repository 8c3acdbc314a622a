// A whole session with the real programs of the build (offscreen): a manual and its translation are converted
// by plainoru, aligned by vornUC7 and scanned by the engine through the Extract button, two entries are
// accepted, the project is saved and the window closed; the project named on the command line then starts
// with everything as it was, the record card edits the accepted entries, and Project > Close resets it all.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <cstdlib>

#include "workbench/core/base/text_case.h"
#include "workbench/core/documents/bitext_export.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/gui/termbase/record_card_view.h"
#include "workbench/tests/project/gui_real_session.h"

namespace twinlex {
namespace {

using testing::StoredRows;
using testing::TProjectForm;
using F = TCardField;

// A coffee machine's manual and its translation, one sentence per line. Four terms recur in both: brewing unit
// (5 times), water tank (5), drip tray (4) and milk frother (3).
const QStringList kManual = {
    "Fill the water tank with fresh water every morning.",
    "Remove the brewing unit once a week and rinse it.",
    "Empty the drip tray when the red float shows.",
    "The milk frother heats the milk for a cappuccino.",
    "Never put the brewing unit in the dishwasher.",
    "A clean water tank keeps the coffee fresh.",
    "Slide the drip tray back until it clicks.",
    "Clean the milk frother after every use.",
    "Let the brewing unit dry before you put it back.",
    "Descale the water tank when the lamp blinks.",
    "The drip tray collects the water of the rinse.",
    "Lift the water tank out of the machine to fill it.",
    "Grease the brewing unit once a month.",
    "Rinse the milk frother and the drip tray with warm water.",
    "Close the lid of the water tank and the brewing unit door.",
};
const QStringList kManuel = {
    QString::fromUtf8("Remplissez le réservoir d’eau d’eau fraîche chaque matin."),
    QString::fromUtf8("Retirez le groupe de percolation une fois par semaine et rincez-le."),
    QString::fromUtf8("Videz le bac d’égouttage quand le flotteur rouge apparaît."),
    QString::fromUtf8("Le mousseur à lait chauffe le lait pour un cappuccino."),
    QString::fromUtf8("Ne mettez jamais le groupe de percolation au lave-vaisselle."),
    QString::fromUtf8("Un réservoir d’eau propre garde le café frais."),
    QString::fromUtf8("Glissez le bac d’égouttage jusqu’au déclic."),
    QString::fromUtf8("Nettoyez le mousseur à lait après chaque emploi."),
    QString::fromUtf8("Laissez sécher le groupe de percolation avant de le remettre."),
    QString::fromUtf8("Détartrez le réservoir d’eau quand le voyant clignote."),
    QString::fromUtf8("Le bac d’égouttage recueille l’eau du rinçage."),
    QString::fromUtf8("Sortez le réservoir d’eau de la machine pour le remplir."),
    QString::fromUtf8("Graissez le groupe de percolation une fois par mois."),
    QString::fromUtf8("Rincez le mousseur à lait et le bac d’égouttage à l’eau tiède."),
    QString::fromUtf8("Fermez le couvercle du réservoir d’eau et la porte du groupe de percolation."),
};

class RealProjectTest : public testing::RealSessionTest {
 protected:
  // The documents converted into the Documents page and extracted with the Extract button.
  void LoadAndExtract(TProjectForm& form) {
    TWorkspace& ws = form.Workspace();
    ws.documents.FSourceDocs = {WriteDocument("manual.txt", kManual)};
    ws.documents.FTargetDocs = {WriteDocument("manuel.txt", kManuel)};
    LoadDocuments(ws, form.Documents().DocumentsContext());
    ASSERT_FALSE(form.Pages().tsDocuments->btnTwinlex->isHidden()) << BoxTexts().join('\n').toStdString();
    QTest::mouseClick(form.Pages().tsDocuments->btnTwinlex, Qt::LeftButton);
    ASSERT_EQ(ws.alignment.FUnitCount(), kManual.size()) << BoxTexts().join('\n').toStdString();
    ASSERT_GT(form.Pages().tsAligner->SourceRowCount(), 2);
  }
};

TEST_F(RealProjectTest, AnExtractedProjectSavedAndNamedOnTheCommandLineStartsAsItWas) {
  const QString path = folder_ + "saved.pst";
  std::string state, shown;
  {
    auto form = StartActive();
    LoadAndExtract(*form);
    Accept(*form, "brewing unit");
    Accept(*form, "water tank");
    ASSERT_TRUE(form->Workspace().project.FTermBase);
    ASSERT_EQ(form->Workspace().project.FTermBase->EntryCount(), 2) << BoxTexts().join('\n').toStdString();
    // The list goes back to its first row after an accept; the pane, boxes and target list follow it.
    ASSERT_EQ(form->Pages().tsAligner->SelectedSourceRow(), 0);
    EXPECT_FALSE(form->Workspace().project.FProjectSaved);

    services_.dialogs->answers = {{path}};
    form->Pages().mnuSaveProject->trigger();
    ASSERT_TRUE(form->Workspace().project.FProjectSaved) << BoxTexts().join('\n').toStdString();
    EXPECT_EQ(form->windowTitle(), "Twinlex 2009 - saved.pst");
    state = Kept(*form);
    EXPECT_NE(state.find("candidate: water tank 0 [] "), std::string::npos);  // accepted: no longer listed
    shown = Shows(*form);
    EXPECT_NE(state.find("records: "), std::string::npos);
    EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  }
  const std::string saved = [&] {
    std::string bytes;
    common::ReadFileBytes(FsPath(path), bytes);
    return bytes;
  }();

  services_.arguments = {path};
  auto form = StartActive();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  EXPECT_EQ(form->windowTitle(), "Twinlex 2009 - saved.pst");
  EXPECT_EQ(form->Pages().StatusPanels[0]->text(), "saved.pst");
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsAligner);
  // Both panes, both lists, the context of the first row, the units, candidates, segments and the two records.
  EXPECT_EQ(Kept(*form), state);
  EXPECT_EQ(form->Workspace().documents.FSourceLength, form->Workspace().documents.SourceText.size() + 1);
  EXPECT_EQ(Shows(*form), shown);
  EXPECT_TRUE(form->Workspace().project.FProjectSaved);
  // Loaded and written again, the file is the same to the byte.
  const QString again = folder_ + "again.pst";
  SaveProject(form->Workspace(), again);
  std::string bytes;
  common::ReadFileBytes(FsPath(again), bytes);
  EXPECT_EQ(bytes, saved);

  // The record card over the accepted entries: "b" selects the first entry from "b"; a Subject typed on the card
  // is stored as a new version with the history stamp of today's translator.
  form->ShowPage(form->Pages().tsScanFiche);
  TTermBasePage& page = *form->Pages().tsScanFiche;
  EXPECT_EQ(EntryRows(*form), (QStringList{"brewing unit", "water tank"}));
  page.lstAllFiche->setCurrentIndex(page.lstAllFiche->model()->index(1, 0));
  QTest::keyClicks(page.txtGoTo, "b");
  EXPECT_EQ(page.lstAllFiche->currentIndex().row(), 0);
  EXPECT_EQ(LowerSimple(form->TermBase().CardView().ValueLabel(F::SrceTerm)->text()), "brewing unit");
  const QString history = form->TermBase().CardView().ValueLabel(F::His)->text();
  ASSERT_TRUE(history.startsWith("Ann ")) << history.toStdString();  // the stamp of the accept
  const int stored = StoredRows(*form);
  form->Pages().tsTools->txtAttTranslator->setText("Bob");
  QLabel* subject = form->TermBase().CardView().ValueLabel(F::Subject);
  QTest::mouseClick(subject, Qt::LeftButton);
  auto* editor = qobject_cast<QLineEdit*>(form->TermBase().CardView().Editor(F::Subject));
  ASSERT_NE(editor, nullptr);
  ASSERT_FALSE(editor->isHidden());
  QTest::keyClicks(editor, "Coffee machines");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(subject->text(), "Coffee machines");
  EXPECT_EQ(StoredRows(*form), stored + 1);
  EXPECT_EQ(form->Workspace().project.FTermBase->EntryCount(), 2);
  EXPECT_FALSE(form->Workspace().project.FProjectSaved);
  QTest::mouseClick(page.btnNext, Qt::LeftButton);
  QTest::mouseClick(page.btnPrev, Qt::LeftButton);
  EXPECT_EQ(form->TermBase().CardView().ValueLabel(F::His)->text(), history + " Bob 2009/05/01");
  const auto id = page.lstAllFiche->currentIndex().data(TRecordCardModel::TermIdRole).toInt();
  const auto record = form->Workspace().project.FTermBase->SelectTerm(id);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Subject, "Coffee machines");
  EXPECT_EQ(record->His, history + " Bob 2009/05/01");

  // The edit reaches the project: saved and opened again, the entry holds it.
  form->Pages().mnuSaveProject->trigger();
  ASSERT_TRUE(form->Workspace().project.FProjectSaved) << BoxTexts().join('\n').toStdString();
  auto other = Start();
  services_.dialogs->answers = {{path}};
  other->Pages().mnuOuvrirProjet->trigger();
  ASSERT_TRUE(other->Workspace().project.FTermBase);
  bool found = false;
  for (const TTermLine& line : other->Workspace().project.FTermBase->ListTerms()) {
    const auto r = other->Workspace().project.FTermBase->SelectTerm(line.Id.Id);
    if (r && LowerSimple(r->SrceTerm) == "brewing unit") {
      found = true;
      EXPECT_EQ(r->Subject, "Coffee machines");
      EXPECT_EQ(r->His, history + " Bob 2009/05/01");
    }
  }
  EXPECT_TRUE(found);

  // Project > Close: the saved project closes without a question and everything is emptied.
  services_.boxes->shown.clear();
  form->Pages().mnuFermerProjet->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  const TWorkspace& ws = form->Workspace();
  EXPECT_FALSE(ws.project.FProjectOpen);
  EXPECT_EQ(ws.project.FTermBase, nullptr);
  EXPECT_TRUE(ws.documents.SourceText.isEmpty() && ws.documents.TargetText.isEmpty());
  EXPECT_TRUE(ws.documents.FSourceDocs.isEmpty() && ws.documents.FSourceTexts.isEmpty());
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_TRUE(ws.candidates.FSourceCandidates.IsEmpty() && ws.candidates.FTargetCandidates.IsEmpty());
  EXPECT_TRUE(form->Pages().tsDocuments->strSrceText->toPlainText().isEmpty());
  EXPECT_TRUE(form->Pages().tsDocuments->strTrgtText->toPlainText().isEmpty());
  EXPECT_EQ(form->Pages().tsAligner->SourceRowCount(), 0);
  EXPECT_EQ(form->Pages().tsAligner->lstTrgtCulla->model()->rowCount(), 0);
  EXPECT_EQ(form->Pages().tsScanFiche->lstAllFiche->model()->rowCount(), 0);
  EXPECT_TRUE(form->Pages().tsAligner->stContext->toPlainText().isEmpty());
  EXPECT_EQ(form->windowTitle(), "Twinlex 2009");
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsDocuments);
}

// The manual and its translation written as paragraphs of two sentences, extracted, one pair accepted and saved,
// then opened where converted texts are gone (a fresh data folder). Extract stored the aligned text, one sentence
// a line, in place of each converted text, so converting the documents again is not enough: they are aligned
// again as Extract aligned them, and the project opens with its texts to the byte, its units, candidates and
// records, whichever texts are gone; nothing else is left in the warehouse. A document changed since the save
// still keeps the project closed (message 88).
TEST_F(RealProjectTest, AnExtractedProjectWhoseTextsAreGoneOpensWithTheTextsItSaved) {
  auto paragraphs = [](const QStringList& sentences) {
    QStringList lines;
    for (qsizetype k = 0; k < sentences.size(); k += 2) lines << sentences.mid(k, 2).join(u' ');
    return lines;
  };
  const QString source = WriteDocument("manual.txt", paragraphs(kManual));
  const QString target = WriteDocument("manuel.txt", paragraphs(kManuel));
  const QString path = folder_ + "paragraphs.pst";
  std::string state, shown;
  {
    auto form = StartActive();
    TWorkspace& ws = form->Workspace();
    ws.documents.FSourceDocs = {source};
    ws.documents.FTargetDocs = {target};
    LoadDocuments(ws, form->Documents().DocumentsContext());
    QTest::mouseClick(form->Pages().tsDocuments->btnTwinlex, Qt::LeftButton);
    ASSERT_EQ(ws.alignment.FUnitCount(), kManual.size()) << BoxTexts().join('\n').toStdString();
    ASSERT_EQ(ws.documents.SourceText, Canonical(kManual));
    ASSERT_EQ(ws.documents.TargetText, Canonical(kManuel));
    Accept(*form, "brewing unit");
    services_.dialogs->answers = {{path}};
    form->Pages().mnuSaveProject->trigger();
    ASSERT_TRUE(ws.project.FProjectSaved) << BoxTexts().join('\n').toStdString();
    state = Kept(*form);
    shown = Shows(*form);
  }
  const QStringList texts = {Warehouse() + "manual.txt", Warehouse() + "manuel.txt"};
  ASSERT_EQ(QDir(Warehouse()).entryList(QDir::Files), QStringList({"manual.txt", "manuel.txt"}));
  std::string saved[2];
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(common::ReadFileBytes(FsPath(texts[i]), saved[i]));

  struct Case {
    const char* gone;
    QStringList removed;
  };
  for (const Case& c :
       {Case{"both texts", texts}, Case{"the source text", {texts[0]}}, Case{"the target text", {texts[1]}}}) {
    SCOPED_TRACE(c.gone);
    for (int i = 0; i < 2; ++i) common::WriteFileBytes(FsPath(texts[i]), saved[i]);
    for (const QString& text : c.removed) ASSERT_TRUE(QFile::remove(text));
    services_.boxes->shown.clear();
    auto form = StartActive();
    services_.dialogs->answers = {{path}};
    form->Pages().mnuOuvrirProjet->trigger();
    EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
    ASSERT_TRUE(form->Workspace().project.FProjectOpen);
    EXPECT_FALSE(form->Workspace().project.FProjectSaved);  // texts were made again: the project has changed
    EXPECT_EQ(Kept(*form), state);
    EXPECT_EQ(Shows(*form), shown);
    EXPECT_EQ(form->Workspace().documents.FSourceTexts, QStringList{texts[0]});
    EXPECT_EQ(form->Workspace().documents.FTargetTexts, QStringList{texts[1]});
    EXPECT_EQ(QDir(Warehouse()).entryList(QDir::Files), QStringList({"manual.txt", "manuel.txt"}));
    for (int i = 0; i < 2; ++i) {
      std::string bytes;
      common::ReadFileBytes(FsPath(texts[i]), bytes);
      EXPECT_EQ(bytes, saved[i]) << i;
    }
  }

  // The first sentence of the manual rewritten: its text made again no longer carries the units.
  QStringList changed = kManual;
  changed[0] = "Fill the tank.";
  WriteDocument("manual.txt", paragraphs(changed));
  for (const QString& text : texts) QFile::remove(text);
  services_.boxes->shown.clear();
  auto form = StartActive();
  services_.dialogs->answers = {{path}};
  form->Pages().mnuOuvrirProjet->trigger();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].text, Message(*form, msgUnitsOffRemadeText, {source}));
  EXPECT_FALSE(form->Workspace().project.FProjectOpen);
  EXPECT_TRUE(QDir(Warehouse()).entryList(QDir::Files).isEmpty());
}

// A Trados memory of the manual imported as the document pair (plainoru converts the export, the halves are RTF),
// extracted, saved and closed: opened again, the panes show the plain lines with the pair lines in bold, and the
// units, segments, candidates, the first row's pairs and contexts and the exported bitext's rows are as before.
TEST_F(RealProjectTest, AProjectOfATradosMemoryReopensWithThePlainTextItShowed) {
  QStringList export_ = {"<RTF Preamble>", "<FontTable>", "{\\fonttbl{\\f1 Arial;}}", "</RTF Preamble>"};
  for (qsizetype k = 0; k < kManual.size(); ++k)
    export_ << "<TrU>"
            << "<Seg L=EN-US>" + kManual[k] << "<Seg L=FR-FR>" + kManuel[k] << "</TrU>";
  const QString memory = WriteDocument("memory.txt", export_);
  const QString path = folder_ + "memory.pst";
  auto form = StartActive();
  TWorkspace& ws = form->Workspace();
  ws.documents.FMemories = {memory + "|Trados"};
  ImportChosenFiles(ws, form->Documents().DocumentsContext());
  ASSERT_EQ(ws.alignment.FUnitCount(), kManual.size()) << BoxTexts().join('\n').toStdString();
  ASSERT_EQ(ws.documents.SourceText, Canonical(kManual));
  QTest::mouseClick(form->Pages().tsDocuments->btnTwinlex, Qt::LeftButton);
  ASSERT_GT(form->Pages().tsAligner->SourceRowCount(), 2) << BoxTexts().join('\n').toStdString();
  QTreeView* list = form->Pages().tsAligner->lstSrceCulla;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
  services_.dialogs->answers = {{path}};
  form->Pages().mnuSaveProject->trigger();
  ASSERT_TRUE(ws.project.FProjectSaved) << BoxTexts().join('\n').toStdString();
  const std::string state = Kept(*form), shown = Shows(*form);
  const std::vector<common::BitextRow> rows = BitextRows(ws);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kManual.size()));
  EXPECT_EQ(rows[0].source, ToU16(kManual[0]));
  form->Pages().mnuFermerProjet->trigger();
  ASSERT_FALSE(ws.project.FProjectOpen);

  services_.dialogs->answers = {{path}};
  form->Pages().mnuOuvrirProjet->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  ASSERT_TRUE(ws.project.FProjectOpen);
  EXPECT_TRUE(ws.project.FProjectSaved);
  EXPECT_EQ(form->Pages().tsDocuments->strSrceText->toPlainText(), kManual.join('\n') + '\n');
  // The memory's path comes back as the document of each side, as a project file lists it.
  EXPECT_EQ(ws.documents.FSourceDocs, QStringList{memory});
  auto withoutDocs = [](const std::string& kept) {
    QStringList lines = QString::fromStdString(kept).split(u'\n');
    lines.removeIf([](const QString& l) { return l.startsWith("docs: "); });
    return lines.join(u'\n').toStdString();
  };
  EXPECT_EQ(withoutDocs(Kept(*form)), withoutDocs(state));
  EXPECT_EQ(Shows(*form), shown);
  const std::vector<common::BitextRow> again = BitextRows(ws);
  ASSERT_EQ(again.size(), rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(again[k].source, rows[k].source) << k;
    EXPECT_EQ(again[k].target, rows[k].target) << k;
  }
  // Pairs 0, 2, 4 ... are bold, as the import showed them.
  QTextDocument* pane = form->Pages().tsDocuments->strSrceText->document();
  const QStringList paneLines = pane->toPlainText().split(u'\n');
  for (int line : {0, 1, 2}) {
    int start = 0;
    for (int k = 0; k < line; ++k) start += static_cast<int>(paneLines[k].size()) + 1;
    QTextCursor cursor(pane);
    cursor.setPosition(start + 1);
    EXPECT_EQ(cursor.charFormat().fontWeight() == QFont::Bold, line % 2 == 0) << line;
  }
}

// A project that names a file outside Documents_Warehouse as its converted text that is no converted text:
// neither opening it nor a later Extract reads or writes that file; a message names it and the document is
// converted again into the warehouse.
TEST_F(RealProjectTest, AConvertedTextOutsideTheWarehouseIsNeverReadNorWritten) {
  QDir().mkpath(folder_ + "home");
  const QString sentinel = folder_ + "home/.bashrc";
  const std::string sentinelBytes = "export SECRET=1\n";
  common::WriteFileBytes(FsPath(sentinel), sentinelBytes);
  const QString source = WriteDocument("manual.txt", kManual);
  const QString target = WriteDocument("manuel.txt", kManuel);
  const QString path = folder_ + "crafted.pst";
  std::vector<std::u16string> lines;
  for (const QString& l : {"Source=" + source + "CoSource=" + sentinel, "Target=" + target + "CoSource=" + sentinel})
    lines.push_back(ToU16(l));
  common::WriteFileBytes(FsPath(path), common::EncodeUtf16LeLines(lines));

  auto form = StartActive();
  services_.dialogs->answers = {{path}};
  form->Pages().mnuOuvrirProjet->trigger();
  ASSERT_EQ(services_.boxes->shown.size(), 2u) << BoxTexts().join('\n').toStdString();
  for (const testing::TShownBox& box : services_.boxes->shown) {
    EXPECT_EQ(box.kind, TMsgKind::Plain);
    EXPECT_TRUE(box.text.startsWith(sentinel + " is not a converted text")) << box.text.toStdString();
  }
  services_.boxes->shown.clear();
  ASSERT_TRUE(form->Workspace().project.FProjectOpen);
  EXPECT_FALSE(form->Workspace().documents.SourceText.contains("SECRET"));
  EXPECT_EQ(form->Workspace().documents.SourceText, Canonical(kManual));
  for (const QStringList* texts :
       {&form->Workspace().documents.FSourceTexts, &form->Workspace().documents.FTargetTexts}) {
    ASSERT_EQ(texts->size(), 1);
    EXPECT_TRUE(texts->front().startsWith(Warehouse())) << texts->front().toStdString();
  }
  // Extract over the opened documents: the aligned texts are written into the warehouse.
  form->Extraction().btnTwinlexClick();
  EXPECT_EQ(form->Workspace().alignment.FUnitCount(), kManual.size()) << BoxTexts().join('\n').toStdString();
  EXPECT_GT(form->Pages().tsAligner->SourceRowCount(), 0);
  std::string bytes;
  common::ReadFileBytes(FsPath(sentinel), bytes);
  EXPECT_EQ(bytes, sentinelBytes);
  EXPECT_EQ(QDir(folder_ + "home").entryList(QDir::Files | QDir::Hidden), QStringList{".bashrc"});
}

}  // namespace
}  // namespace twinlex
