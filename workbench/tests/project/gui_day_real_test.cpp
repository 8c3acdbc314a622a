// A translator's day in one window, on the real converter, aligner and engine of the build (offscreen): a first
// pair of two documents a side is imported with Files > Import Files to Extract and extracted, the list walked
// with Down, Enter accepts a row whose variants list dropped down by itself, the batch accepts the strong pairs,
// the project is saved and closed; a second pair comes in through Ctrl+I in the same window, is extracted,
// accepted from, saved and closed; the first project opens again (from the menu and from the command line) as it
// was; every export format is written and the comma-separated file read back; a text memory comes in as a
// document pair, is saved, closed and opened again as plain text. Each step checks what the window shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

#include "workbench/core/exchange/export_format.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/gui/documents/frmImportFiles.h"
#include "workbench/gui/exchange/frmExportProject.h"
#include "workbench/tests/project/gui_real_session.h"
#include "workbench/tests/support/definition_driver.h"

namespace twinlex {
namespace {

using testing::TDefinitionRow;
using testing::TProjectForm;

QString U(const char* s) { return QString::fromUtf8(s); }

// The first pair: a coffee machine's manual in two parts (a text file and a web page), and its translation. The
// brewing unit and the water tank also come in the plural on both sides, so their rows hold two variants.
const QStringList kManualA = {
    U("Fill the water tank with fresh water every morning."), U("Remove the brewing unit once a week and rinse it."),
    U("Empty the drip tray when the red float shows."),       U("The milk frother heats the milk for a cappuccino."),
    U("Never put the brewing unit in the dishwasher."),       U("A clean water tank keeps the coffee fresh."),
    U("Slide the drip tray back until it clicks."),           U("Clean the milk frother after every use."),
};
const QStringList kManualB = {
    U("Let the brewing unit dry before you put it back."),
    U("Descale the water tank when the lamp blinks."),
    U("The drip tray collects the water of the rinse."),
    U("Spare water tanks and brewing units are sold apart."),
    U("Grease the brewing unit once a month."),
    U("Rinse the milk frother and the drip tray with warm water."),
    U("Both water tanks of the large model hold two brewing units."),
};
const QStringList kManuelA = {
    U("Remplissez le réservoir d’eau d’eau fraîche chaque matin."),
    U("Retirez le groupe de percolation une fois par semaine et rincez-le."),
    U("Videz le bac d’égouttage quand le flotteur rouge apparaît."),
    U("Le mousseur à lait chauffe le lait pour un cappuccino."),
    U("Ne mettez jamais le groupe de percolation au lave-vaisselle."),
    U("Un réservoir d’eau propre garde le café frais."),
    U("Glissez le bac d’égouttage jusqu’au déclic."),
    U("Nettoyez le mousseur à lait après chaque emploi."),
};
const QStringList kManuelB = {
    U("Laissez sécher le groupe de percolation avant de le remettre."),
    U("Détartrez le réservoir d’eau quand le voyant clignote."),
    U("Le bac d’égouttage recueille l’eau du rinçage."),
    U("Les réservoirs d’eau et les groupes de percolation de rechange sont vendus à part."),
    U("Graissez le groupe de percolation une fois par mois."),
    U("Rincez le mousseur à lait et le bac d’égouttage à l’eau tiède."),
    U("Les deux réservoirs d’eau du grand modèle contiennent deux groupes de percolation."),
};

// The second pair: a printer's manual, one document a side.
const QStringList kPrinter = {
    U("Open the front cover before you change the ink cartridge."),
    U("The paper tray holds two hundred sheets."),
    U("Clean the print head when the lines fade."),
    U("Push the ink cartridge in until it clicks."),
    U("Pull the paper tray out to add paper."),
    U("The print head moves when the cover is closed."),
    U("Keep a spare ink cartridge in a dry place."),
    U("Close the paper tray slowly."),
};
const QStringList kImprimante = {
    U("Ouvrez le capot avant de changer la cartouche d’encre."),
    U("Le bac à papier contient deux cents feuilles."),
    U("Nettoyez la tête d’impression quand les lignes pâlissent."),
    U("Enfoncez la cartouche d’encre jusqu’au déclic."),
    U("Tirez le bac à papier pour ajouter du papier."),
    U("La tête d’impression se déplace quand le capot est fermé."),
    U("Gardez une cartouche d’encre de rechange dans un endroit sec."),
    U("Fermez doucement le bac à papier."),
};

// A text memory exported from another tool: an RTF preamble, then units of two segments.
const char* const kTextMemory =
    "<RTF Preamble>\r\n{\\fonttbl{\\f1 Arial;}}\r\n</RTF Preamble>\r\n"
    "<TrU>\r\n<Seg L=EN-US>Switch the kettle off before you fill it.\r\n"
    "<Seg L=FR-FR>Éteignez la bouilloire avant de la remplir.\r\n</TrU>\r\n"
    "<TrU>\r\n<Seg L=EN-US>The kettle lid opens with the button.\r\n"
    "<Seg L=FR-FR>Le couvercle de la bouilloire s’ouvre avec le bouton.\r\n</TrU>\r\n"
    "<TrU>\r\n<Seg L=EN-US>Descale the kettle once a month.\r\n"
    "<Seg L=FR-FR>Détartrez la bouilloire une fois par mois.\r\n</TrU>\r\n";

// A web page of one paragraph per line.
std::string Page(const QStringList& lines) {
  std::string body = "<html><head><meta charset=\"utf-8\"><title>Manual</title></head><body>\n";
  for (const QString& l : lines) body += "<p>" + l.toHtmlEscaped().toStdString() + "</p>\n";
  return body + "</body></html>\n";
}

class DayTest : public testing::RealSessionTest {
 protected:
  // "Automatically Show Multiple Forms" on, the programs of the build.
  void SetUp() override {
    RealSessionTest::SetUp();
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    common::WriteFileBytes(FsPath(folder_ + "Twinex.ini"),
                           "[Options]\r\nShow Forms=1\r\n[PathOption]\r\nVornexPath=" + std::string(bin) + "\r\n");
  }

  // Files > Import Files to Extract: drive works in the shown dialog, then it is confirmed. byKey opens it with
  // Ctrl+I instead of the menu item.
  void ImportFiles(TfrmTwinex& form, bool byKey, const std::function<void(TfrmImportFiles&)>& drive) {
    // The dialog runs its own loop: a timer drives it once it shows, and ends a modal window that is not it
    // rather than wait for ever.
    bool shown = false;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (form.Documents().ImportFilesDialog() != nullptr && form.Documents().ImportFilesDialog()->isVisible()) {
        timer.stop();
        shown = true;
        drive(*form.Documents().ImportFilesDialog());
        form.Documents().ImportFilesDialog()->btnAccept->click();
      } else if (++ticks > 500) {
        timer.stop();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      }
    });
    timer.start();
    if (byKey) {
      form.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
    } else {
      form.Pages().mnuImportFiles->trigger();
    }
    timer.stop();
    ASSERT_TRUE(shown) << "the import-files dialog did not show";
    // The offscreen platform keeps the closed dialog as the active window; a window manager activates the main
    // window again by itself.
    QApplication::setActiveWindow(&form);
  }
  // The next file dialog's answer.
  void Choose(const QStringList& files, int filterIndex = 1) {
    services_.dialogs->answers.push_back(files);
    services_.dialogs->filterIndexes.push_back(filterIndex);
  }

  // Extract as the user starts it, on the Documents page; rows: whether candidates are expected.
  void Extract(TfrmTwinex& form, int units, bool rows = true) {
    ASSERT_FALSE(form.Pages().tsDocuments->btnTwinlex->isHidden()) << BoxTexts().join('\n').toStdString();
    QTest::mouseClick(form.Pages().tsDocuments->btnTwinlex, Qt::LeftButton);
    ASSERT_EQ(form.Workspace().alignment.FUnitCount(), units) << BoxTexts().join('\n').toStdString();
    ASSERT_EQ(form.Pages().pcTwinexMain->currentWidget(), form.Pages().tsAligner);
    if (rows) {
      ASSERT_GT(form.Pages().tsAligner->SourceRowCount(), 2);
    }
  }

  // Project > Save as path (the save dialog is asked only for a project without a name).
  void Save(TfrmTwinex& form, const QString& path) {
    if (form.Workspace().project.FProjectPath.isEmpty()) services_.dialogs->answers.push_back({path});
    services_.boxes->shown.clear();
    form.Pages().mnuSaveProject->trigger();
    ASSERT_TRUE(form.Workspace().project.FProjectSaved) << BoxTexts().join('\n').toStdString();
    EXPECT_EQ(form.windowTitle(), "Twinlex 2009 - " + FileNameOf(path));
  }

  // Project > Close of a saved project: no question, everything emptied, the Files menu and Ctrl+I back.
  void Close(TfrmTwinex& form) {
    services_.boxes->shown.clear();
    form.Pages().mnuFermerProjet->trigger();
    EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
    EXPECT_FALSE(form.Workspace().project.FProjectOpen);
    EXPECT_EQ(form.Workspace().project.FTermBase, nullptr);
    EXPECT_EQ(form.Workspace().alignment.FUnitCount(), 0);
    EXPECT_TRUE(form.Pages().tsDocuments->strSrceText->toPlainText().isEmpty());
    EXPECT_EQ(form.Pages().tsAligner->SourceRowCount(), 0);
    EXPECT_EQ(form.Pages().tsAligner->lstTrgtCulla->model()->rowCount(), 0);
    EXPECT_TRUE(form.Pages().tsAligner->stContext->toPlainText().isEmpty());
    EXPECT_EQ(form.windowTitle(), "Twinlex 2009");
    EXPECT_EQ(form.Pages().pcTwinexMain->currentWidget(), form.Pages().tsDocuments);
    // The Files menu is usable again: its item can be chosen and its key works.
    form.Pages().mnuFichiers->aboutToShow();
    EXPECT_TRUE(form.Pages().mnuFichiers->menuAction()->isEnabled());
    EXPECT_TRUE(form.Pages().mnuFichiers->isEnabled());
    EXPECT_TRUE(form.Pages().mnuImportFiles->isEnabled());
  }

  // Every source row selected in turn as a click selects it: the row and the target rows it ranks, with their
  // scores. Selects the first row again at the end.
  static QStringList Rankings(TProjectForm& form) {
    TExtractionPage& page = *form.Pages().tsAligner;
    QStringList out;
    for (int r = 0; r < page.SourceRowCount(); ++r) {
      page.lstSrceCulla->setCurrentIndex(page.lstSrceCulla->model()->index(r, 0));
      form.Extraction().lstSrceCullaClick();
      QStringList cells;
      const QAbstractItemModel* source = page.lstSrceCulla->model();
      for (int c = 0; c < source->columnCount(); ++c) cells << source->index(r, c).data().toString();
      const QAbstractItemModel* targets = page.lstTrgtCulla->model();
      for (int t = 0; t < targets->rowCount(); ++t) {
        QStringList target;
        for (int c = 0; c < targets->columnCount(); ++c) target << targets->index(t, c).data().toString();
        cells << "(" + target.join('|') + ")";
      }
      out << cells.join(' ');
    }
    if (page.SourceRowCount() > 0) {
      page.lstSrceCulla->setCurrentIndex(page.lstSrceCulla->model()->index(0, 0));
      form.Extraction().lstSrceCullaClick();
    }
    return out;
  }

  QString SourceLabel(const TfrmTwinex& form, int row) const {
    return Message(form, msgSourcePosition,
                   {QStringLiteral("%1/%2").arg(row + 1).arg(form.Pages().tsAligner->SourceRowCount())});
  }

  // Everything a project brings back: what Describe keeps, what the window shows of the first row, the rankings.
  static std::string Whole(TProjectForm& form) {
    std::string whole = Kept(form) + "\n";
    whole += Shows(form) + "\n";
    return whole + Rankings(form).join('\n').toStdString();
  }

  // Terminology > Export or Import with a definition, answering the file dialog with path; header: the file's
  // first line names the fields.
  void Exchange(TfrmTwinex& form, QAction* command, int format, const std::vector<TDefinitionRow>& rows,
                const QString& path, bool header = false) {
    form.Exchange().ExportDefinitionDialog().Driver = [=](TfrmExportProject& d) {
      testing::FillDefinition(d, format, rows, header);
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
    };
    services_.dialogs->answers.push_back({path});
    services_.boxes->shown.clear();
    command->trigger();
  }
};

TEST_F(DayTest, ATranslatorsDayInOneWindow) {
  const QString first = folder_ + "coffee.pst", second = folder_ + "printer.pst", third = folder_ + "kettle.pst";
  const QString manualA = WriteDocument("manual-a.txt", kManualA);
  const QString manualB = Docs() + "manual-b.htm";
  common::WriteFileBytes(FsPath(manualB), Page(kManualB));
  const QString manuelA = WriteDocument("manuel-a.txt", kManuelA);
  const QString manuelB = Docs() + "manuel-b.htm";
  common::WriteFileBytes(FsPath(manuelB), Page(kManuelB));

  auto form = StartActive();
  TWorkspace& ws = form->Workspace();
  TExtractionPage& page = *form->Pages().tsAligner;

  // ---- The first pair: two documents a side, through the import-files dialog.
  Choose({manualA, manualB});
  Choose({manuelA, manuelB});
  ImportFiles(*form, false, [](TfrmImportFiles& d) {
    d.btnAddSrceDoc->click();
    d.btnAddTrgtDoc->click();
  });
  ASSERT_EQ(ws.documents.FSourceDocs, (QStringList{manualA, manualB}));
  ASSERT_EQ(ws.documents.FTargetDocs, (QStringList{manuelA, manuelB}));
  EXPECT_TRUE(form->Pages().tsDocuments->strSrceText->toPlainText().contains(kManualB.back()));
  EXPECT_TRUE(form->Pages().tsDocuments->strTrgtText->toPlainText().contains(kManuelB.back()));
  Extract(*form, static_cast<int>(kManualA.size() + kManualB.size()));
  EXPECT_FALSE(form->Pages().mnuFichiers->menuAction()->isEnabled());  // no new documents while a project is open

  // ---- Down walks the list; the label follows; a row of two variants drops its list down without the focus.
  QTreeView* list = page.lstSrceCulla;
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  list->setFocus();
  ASSERT_EQ(page.SelectedSourceRow(), 0);
  int withVariants = -1;
  for (int row = 1; row < page.SourceRowCount() && withVariants < 0; ++row) {
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(page.SelectedSourceRow(), row);
    EXPECT_EQ(page.lblSrceCulla->text(), SourceLabel(*form, row));
    EXPECT_TRUE(list->hasFocus()) << (QApplication::focusWidget()
                                          ? QApplication::focusWidget()->objectName().toStdString() + " " +
                                                QApplication::focusWidget()->metaObject()->className()
                                          : std::string("none"));
    EXPECT_EQ(page.SrceDroppedDown(), page.txtSrce->count() >= 2) << row;
    if (page.txtSrce->count() >= 2) withVariants = row;
  }
  ASSERT_GE(withVariants, 0) << "no row with two variants";
  const QString accepted = LowerSimple(page.lstSrceCullaModel->Caption(withVariants));
  EXPECT_TRUE(page.SrceDroppedDown());
  // Enter accepts the pair although the variants list is down, and the list goes up.
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(ws.project.FTermBase) << BoxTexts().join('\n').toStdString();
  ASSERT_EQ(ws.project.FTermBase->EntryCount(), 1);
  EXPECT_EQ(LowerSimple(ws.project.FTermBase->SelectTerm(0)->SrceTerm), accepted);
  EXPECT_EQ(RowOf(*form, accepted.toUtf8().constData()), -1);
  EXPECT_EQ(page.SelectedSourceRow(), 0);
  // Esc puts a dropped list up again.
  if (page.txtSrce->count() >= 2) {
    ASSERT_TRUE(page.SrceDroppedDown());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(page.SrceDroppedDown());
  }

  // ---- The batch accepts the strong pairs.
  form->ShowPage(form->Pages().tsTools);
  form->Pages().tsTools->txtSeuilBatch->setText("100");
  services_.boxes->shown.clear();
  QTest::mouseClick(form->Pages().tsTools->btnOkBatch, Qt::LeftButton);
  EXPECT_FALSE(ws.project.busy.IsBatchRunning());
  const int afterBatch = ws.project.FTermBase->EntryCount();
  EXPECT_GT(afterBatch, 1) << BoxTexts().join('\n').toStdString();
  EXPECT_FALSE(form->Pages().mnuFichiers->menuAction()->isEnabled());  // still a project open

  // ---- Save, remember everything, close: the Files menu comes back.
  Save(*form, first);
  form->ShowPage(form->Pages().tsScanFiche);
  const QStringList coffeeEntries = EntryRows(*form);
  form->ShowPage(form->Pages().tsAligner);
  const std::string coffee = Whole(*form);
  Close(*form);

  // ---- The second pair, through Ctrl+I in the same window: extract, accept, save, close.
  Choose({WriteDocument("printer.txt", kPrinter)});
  Choose({WriteDocument("imprimante.txt", kImprimante)});
  ImportFiles(*form, true, [](TfrmImportFiles& d) {
    ASSERT_EQ(d.lstSrceDoc->topLevelItemCount(), 0);  // the first pair's documents are gone from the dialog
    d.btnAddSrceDoc->click();
    d.btnAddTrgtDoc->click();
  });
  ASSERT_EQ(ws.documents.FSourceDocs.size(), 1);
  Extract(*form, static_cast<int>(kPrinter.size()));
  EXPECT_TRUE(form->Pages().tsDocuments->strSrceText->toPlainText().startsWith(kPrinter.front()));
  Accept(*form, "ink cartridge");
  ASSERT_TRUE(ws.project.FTermBase);
  ASSERT_EQ(ws.project.FTermBase->EntryCount(), 1);  // the first project's entries stayed in its file
  EXPECT_EQ(LowerSimple(ws.project.FTermBase->SelectTerm(0)->TrgtTerm), U("cartouche d’encre"));
  Save(*form, second);
  Close(*form);

  // ---- The first project again, from the Project menu: as it was before its close.
  services_.dialogs->answers.push_back({first});
  form->Pages().mnuOuvrirProjet->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  ASSERT_TRUE(ws.project.FProjectOpen);
  EXPECT_EQ(Whole(*form), coffee);
  form->ShowPage(form->Pages().tsScanFiche);
  EXPECT_EQ(EntryRows(*form), coffeeEntries);
  // ... and from the command line of a second start.
  {
    services_.arguments = {first};
    auto other = StartActive();
    services_.arguments.clear();
    EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
    EXPECT_EQ(Whole(*other), coffee);
  }
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

  // ---- Every export format; the comma-separated file comes back in.
  const std::vector<TDefinitionRow> fields = {
      {"Source Entry", "English"}, {"Target Entry", "French"}, {"Subject", "Subject"}, {"History", "History"}};
  const QString out = folder_ + "out/";
  ASSERT_TRUE(QDir().mkpath(out));
  const struct {
    int format;
    const char* file;
  } exports[] = {{xfHtml, "terms.htm"},        {xfMultiTermText, "terms.txt"}, {xfVornex, "terms.docx"},
                 {xfCsv, "terms.csv"},         {xfMultiTermXml, "terms.xml"},  {xfExcel, "terms.xlsx"},
                 {xfWinAlign, "winalign.txt"}, {xfPromt, "promt.txt"}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e.file);
    Exchange(*form, form->Pages().mnuTerminoExportAll, e.format, fields, out + e.file);
    ASSERT_EQ(services_.boxes->shown.size(), 1u) << BoxTexts().join('\n').toStdString();
    EXPECT_NE(services_.boxes->shown[0].kind, TMsgKind::Error) << BoxTexts().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(out + e.file).isFile());
  }
  EXPECT_EQ(
      BoxTexts(),
      QStringList{U("Export finished: 0 entries written (this format holds no entries).")});  // the last one, PROMT,
                                                                                              // writes no entry
  const int entries = ws.project.FTermBase->EntryCount();
  ASSERT_EQ(entries, afterBatch);
  Exchange(*form, form->Pages().mnuTerminoImportAll, 3, fields, out + "terms.csv", true);
  EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Import finished: %1 new entries.").arg(entries)});
  EXPECT_EQ(ws.project.FTermBase->EntryCount(), 2 * entries);
  form->ShowPage(form->Pages().tsScanFiche);
  EXPECT_EQ(form->Pages().tsScanFiche->lstAllFiche->model()->rowCount(), 2 * entries);

  // The imported entries are not kept: No to saving.
  services_.boxes->answers = {TModalResult::No};
  form->Pages().mnuFermerProjet->trigger();
  ASSERT_FALSE(ws.project.FProjectOpen);
  EXPECT_TRUE(form->Pages().mnuImportFiles->isEnabled());

  // ---- A text memory as the document pair: saved, closed and opened again, its panes hold plain text.
  const QString memory = Docs() + "kettle.txt";
  common::WriteFileBytes(FsPath(memory), kTextMemory);
  Choose({memory}, 2);
  ImportFiles(*form, true, [](TfrmImportFiles& d) { d.btnAddTM->click(); });
  ASSERT_EQ(ws.alignment.FUnitCount(), 3) << BoxTexts().join('\n').toStdString();
  const QString memorySource = form->Pages().tsDocuments->strSrceText->toPlainText();
  const QString memoryTarget = form->Pages().tsDocuments->strTrgtText->toPlainText();
  EXPECT_TRUE(memorySource.startsWith(U("Switch the kettle off"))) << memorySource.toStdString();
  EXPECT_TRUE(memoryTarget.startsWith(U("Éteignez la bouilloire"))) << memoryTarget.toStdString();
  Extract(*form, 3, false);  // three short units: no candidate recurs
  Save(*form, third);
  // The file names the memory as the document of each side; the empty term base Extract made is not written.
  auto texts = [](const TfrmTwinex& f) {
    QStringList lines = QString::fromStdString(Kept(f)).split(u'\n');
    lines.removeIf([](const QString& l) { return l.startsWith("docs: ") || l == "records: "; });
    return lines.join(u'\n');
  };
  const QString kettle = texts(*form);
  Close(*form);
  services_.dialogs->answers.push_back({third});
  form->Pages().mnuOuvrirProjet->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  ASSERT_TRUE(ws.project.FProjectOpen);
  EXPECT_EQ(form->Pages().tsDocuments->strSrceText->toPlainText(), memorySource);
  EXPECT_EQ(form->Pages().tsDocuments->strTrgtText->toPlainText(), memoryTarget);
  EXPECT_FALSE(ws.documents.SourceText.contains(u'{') || ws.documents.SourceText.contains(u'\\'));
  EXPECT_EQ(texts(*form), kettle);
  EXPECT_EQ(ws.documents.FSourceDocs, QStringList{memory});
  Close(*form);
}

}  // namespace
}  // namespace twinlex
