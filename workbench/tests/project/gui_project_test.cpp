// The Project menu in the window (offscreen): a project saved from a window that holds documents, units,
// candidates and records reopens as it was through Project > Open and from the command line; the overwrite
// question; Close with its three answers and its reset; Import Twinlex; malformed files change nothing; and a
// project whose converted texts are gone has its documents converted again by the real converter.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <cstdlib>

#include "workbench/core/documents/documents.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/project/gui_project_fixture.h"

namespace twinlex {
namespace {

using testing::Candidate;
using testing::Entry;
using testing::ProjectWindowTest;
using testing::TProjectForm;

// Encodes each line as UTF-16 text through EncodeUtf16LeLines, giving the bytes the tests write as
// project files; the malformed-file cases swap single lines of such a list to build each broken
// file.
std::string Utf16Lines(const QStringList& lines) {
  std::vector<std::u16string> u;
  for (const QString& l : lines) u.push_back(ToU16(l));
  return common::EncodeUtf16LeLines(u);
}

// Returns whatever ReadFileBytes left in the buffer; its result is not checked, so callers compare
// the bytes themselves, or only a prefix of them.
std::string ReadBytes(const QString& path) {
  std::string bytes;
  common::ReadFileBytes(FsPath(path), bytes);
  return bytes;
}

// Reads column 0 of each row of the TermBase page's list in model order, so expectations built on
// it check the order of the terms and their duplicates as well as which terms are there.
QStringList ListTerms(const TfrmTwinex& form) {
  QStringList terms;
  const QAbstractItemModel* model = form.Pages().tsScanFiche->lstAllFiche->model();
  for (int r = 0; r < model->rowCount(); ++r) terms << model->index(r, 0).data().toString();
  return terms;
}

// Adds the two whole-window checks that several tests share: the reset state after Close, and the
// state right after a project opens.
class ProjectMenuTest : public ProjectWindowTest {
 protected:
  // The state of the window and of the working state after Close (or before any project).
  void ExpectClosed(const TfrmTwinex& form) {
    // Every part of the working state that Close resets is checked here: project flags, documents,
    // units, candidates and the term base.
    const TWorkspace& ws = form.Workspace();
    EXPECT_FALSE(ws.project.FProjectOpen);
    EXPECT_TRUE(ws.project.FProjectSaved);
    EXPECT_TRUE(ws.project.FProjectPath.isEmpty());
    EXPECT_EQ(ws.project.FTermBase, nullptr);
    EXPECT_TRUE(ws.documents.FSourceDocs.isEmpty() && ws.documents.FTargetDocs.isEmpty() &&
                ws.documents.FSourceTexts.isEmpty());
    EXPECT_TRUE(ws.documents.SourceText.isEmpty() && ws.documents.TargetText.isEmpty());
    EXPECT_EQ(ws.alignment.FUnitCount(), 0);
    EXPECT_EQ(ws.alignment.FSourceSegCount(), 0);
    EXPECT_TRUE(ws.candidates.FSourceCandidates.IsEmpty() && ws.candidates.FTargetCandidates.IsEmpty());
    // After a reset the term list counts as stale, so the TermBase page has to build it again the
    // next time it is shown.
    EXPECT_TRUE(ws.project.FTermListStale);
    EXPECT_TRUE(form.Pages().tsDocuments->strSrceText->toPlainText().isEmpty());
    EXPECT_TRUE(form.Pages().tsDocuments->strTrgtText->toPlainText().isEmpty());
    EXPECT_EQ(form.Pages().tsAligner->SourceRowCount(), 0);
    EXPECT_EQ(form.Pages().tsAligner->lstTrgtCulla->model()->rowCount(), 0);
    EXPECT_EQ(form.Pages().tsScanFiche->lstAllFiche->model()->rowCount(), 0);
    // The title without " - name" shows that no project file is named.
    EXPECT_EQ(form.windowTitle(), "Twinlex 2009");
    EXPECT_TRUE(form.Pages().StatusPanels[0]->text().isEmpty());
    EXPECT_TRUE(form.Pages().StatusPanels[1]->text().isEmpty());
    // Close returns to the Documents page and disables tab 1 again, as before any project was
    // opened.
    EXPECT_EQ(form.Pages().pcTwinexMain->currentWidget(), form.Pages().tsDocuments);
    EXPECT_FALSE(form.Pages().pcTwinexMain->isTabEnabled(1));
    EXPECT_TRUE(form.Pages().tsTools->grpCullaOptions->isEnabled());
    EXPECT_TRUE(form.Pages().mnuFichiers->isEnabled());
    // A QMenu can be enabled while its menu-bar entry is not, so the menu action is checked as
    // well.
    EXPECT_TRUE(form.Pages().mnuFichiers->menuAction()->isEnabled());  // as the menu bar shows it
    EXPECT_TRUE(form.Pages().mnuImportFiles->isEnabled());
    EXPECT_TRUE(form.Pages().tsDocuments->ToolBar1->isHidden());
    EXPECT_TRUE(form.Pages().tsDocuments->btnNextContext->isHidden());
    EXPECT_TRUE(form.Pages().tsDocuments->btnTwinlex->isHidden());
    EXPECT_FALSE(form.Pages().tsAligner->btnMoveNext->isEnabled());
    EXPECT_FALSE(form.Pages().tsAligner->btnChCase->isEnabled());
    // The document and selection labels go back to their reset messages, not to empty text.
    EXPECT_EQ(form.Pages().tsDocuments->lblSrceDoc->text(), Message(form, msgResetSourceDoc));
    EXPECT_EQ(form.Pages().tsDocuments->lblTrgtDoc->text(), Message(form, msgResetTargetDoc));
    EXPECT_EQ(form.Pages().tsAligner->Label7->text(), Message(form, msgResetSourceSelection));
    EXPECT_EQ(form.Pages().tsAligner->lblSrceCulla->text(), Message(form, msgResetSourceList));
    EXPECT_EQ(form.Pages().tsAligner->Label7->font().pointSize(), 9);
    EXPECT_TRUE(form.Pages().tsAligner->txtTrgt->text().isEmpty());
    EXPECT_TRUE(form.Pages().tsAligner->stContext->toPlainText().isEmpty());
  }

  // The window with the project at path opened and saved.
  void ExpectOpened(const TProjectForm& form, const QString& path) {
    // Expects a project whose documents are report.txt and rapport.txt, as FillProject makes them;
    // the label checks below depend on those names.
    const TWorkspace& ws = form.Workspace();
    EXPECT_TRUE(ws.project.FProjectOpen);
    EXPECT_EQ(ws.project.FProjectPath, path);
    // The remembered open folder is folder_, the folder that holds path, not the path itself.
    EXPECT_EQ(ws.folders.FLastOpenProPath, folder_);
    EXPECT_EQ(form.windowTitle(), "Twinlex 2009 - " + FileNameOf(path));
    EXPECT_EQ(form.Pages().StatusPanels[0]->text(), FileNameOf(path));
    // Panel 1 shows "source -> target" from the two language combo boxes.
    EXPECT_EQ(form.Pages().StatusPanels[1]->text(), form.Pages().tsTools->cmbSrceLang->currentText() + " -> " +
                                                        form.Pages().tsTools->cmbTrgtLang->currentText());
    // If the source combo box were empty, the text would begin with " -> ", so this check ensures
    // a source language was restored.
    EXPECT_FALSE(form.Pages().StatusPanels[1]->text().startsWith(" -> "));
    EXPECT_EQ(form.Pages().pcTwinexMain->currentWidget(), form.Pages().tsAligner);
    EXPECT_TRUE(form.Pages().pcTwinexMain->isTabEnabled(1));
    EXPECT_FALSE(form.Pages().tsTools->grpCullaOptions->isEnabled());
    // While a project is open, the Files menu and Import Files are disabled, so documents cannot
    // be replaced under it.
    EXPECT_FALSE(form.Pages().mnuFichiers->isEnabled());
    EXPECT_FALSE(form.Pages().mnuFichiers->menuAction()->isEnabled());
    EXPECT_FALSE(form.Pages().mnuImportFiles->isEnabled());  // its shortcut is dead too
    EXPECT_TRUE(form.Pages().mnuProjets->isEnabled());
    EXPECT_TRUE(form.Pages().mnuEdit->isEnabled());
    EXPECT_FALSE(form.Pages().tsDocuments->ToolBar1->isHidden());
    EXPECT_FALSE(form.Pages().tsDocuments->cmdAddContext->isHidden());
    EXPECT_TRUE(form.Pages().tsDocuments->btnTwinlex->isHidden());
    EXPECT_TRUE(form.Pages().tsDocuments->strSrceText->isReadOnly());
    EXPECT_EQ(form.Pages().tsAligner->Label7->font().pointSize(), 9);
    EXPECT_EQ(form.Pages().tsDocuments->lblSrceDoc->text(), Message(form, msgSourceDocLabel, {"- report.txt"}));
    EXPECT_EQ(form.Pages().tsDocuments->lblTrgtDoc->text(), Message(form, msgTargetDocLabel, {"- rapport.txt"}));
    // The source pane in maroon, the target pane in navy.
    EXPECT_EQ(form.Pages().tsDocuments->strSrceText->palette().color(QPalette::Text), QColor(0x80, 0, 0));
    EXPECT_EQ(form.Pages().tsDocuments->strTrgtText->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    // The first source row was selected as a click selects it.
    ASSERT_FALSE(form.rowClicks.isEmpty());
    EXPECT_EQ(form.rowClicks.back(), 0);
    EXPECT_EQ(form.Pages().tsAligner->SelectedSourceRow(), 0);
    EXPECT_TRUE(ws.project.FTermListStale);
  }
};

// Saves a filled project, closes it, reopens it from the menu, then starts a new window with the
// path as its argument; each reopened state must match the Describe snapshot taken after saving.
TEST_F(ProjectMenuTest, ASavedProjectReopensAsItWasFromTheMenuAndFromTheCommandLine) {
  const QString path = folder_ + "work.pst";
  std::string before;
  {
    auto form = Start();
    FillProject(*form);
    // Each queued answer is consumed by one file dialog request; a list holding one path stands
    // for choosing that file.
    services_.dialogs->answers = {{path}};
    form->Pages().mnuSaveProject->trigger();
    ASSERT_TRUE(QFile::exists(path)) << BoxTexts().join('\n').toStdString();
    const TFileDialogRequest& asked = services_.dialogs->requests.back();
    EXPECT_EQ(asked.title, Message(*form, msgSaveProjectTitle));
    EXPECT_EQ(asked.filter, Message(*form, msgProjectFilter));
    // With no project path yet, the save dialog proposes "Project1" with the pst extension.
    EXPECT_EQ(asked.fileName, "Project1");
    EXPECT_EQ(asked.defaultExt, "pst");
    EXPECT_TRUE(form->Workspace().project.FProjectSaved);
    EXPECT_EQ(form->Workspace().project.FProjectPath, path);
    EXPECT_EQ(form->Workspace().folders.FLastSavePath, folder_);
    EXPECT_EQ(form->windowTitle(), "Twinlex 2009 - work.pst");
    EXPECT_EQ(form->Pages().StatusPanels[0]->text(), "work.pst");
    // Describe renders the window's working state as one string, so a single comparison covers the
    // whole round trip.
    before = Describe(*form);
    // The removed candidate is kept in the project, without a row.
    EXPECT_NE(before.find("candidate: removed term 0 [] remov,term state 0"), std::string::npos);

    // A saved project closes without a question, and everything is reset.
    form->Pages().mnuFermerProjet->trigger();
    // A saved project has nothing to lose, so Close shows no question box.
    EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
    ExpectClosed(*form);

    services_.dialogs->answers = {{path}};
    // Opening through the menu right after Close must restore exactly what was saved.
    form->Pages().mnuOuvrirProjet->trigger();
    EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
    EXPECT_EQ(services_.dialogs->requests.back().title, Message(*form, msgOpenProjectTitle));
    EXPECT_EQ(Describe(*form), before);
    ExpectOpened(*form, path);
    EXPECT_TRUE(form->Workspace().project.FProjectSaved);
    EXPECT_TRUE(form->Pages().tsAligner->btnMoveNext->isEnabled());
    EXPECT_FALSE(form->Workspace().project.busy.IsLoading());
    EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
    // The TermBase page lists the records read back.
    form->ShowPage(form->Pages().tsScanFiche);
    // The records come back in sorted order.
    EXPECT_EQ(ListTerms(*form), (QStringList{"data link", "file transfer"}));
  }
  // The arguments are set before Start, so the new window opens the project while it starts up.
  services_.arguments = {path};
  auto form = Start();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  EXPECT_EQ(Describe(*form), before);
  ExpectOpened(*form, path);
  EXPECT_TRUE(form->Workspace().project.FProjectSaved);
  EXPECT_FALSE(form->Workspace().project.busy.IsLoading());
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
}

// Walks one save through a cancelled dialog, a refused overwrite and an accepted one, then checks
// that a saved project ignores Save and that a changed one is written again without a dialog.
TEST_F(ProjectMenuTest, SaveAsksBeforeReplacingAFileAndACancelledDialogLeavesTheProjectUnsaved) {
  auto form = Start();
  FillProject(*form);
  const QString path = folder_ + "old.pst";
  // A file already exists at the chosen path, so choosing it must trigger the overwrite question.
  common::WriteFileBytes(FsPath(path), "old project");

  // An empty list stands for a cancelled dialog: nothing is written, and the project stays open
  // and unsaved.
  services_.dialogs->answers = {QStringList{}};  // cancelled
  form->Pages().mnuSaveProject->trigger();
  EXPECT_EQ(form->windowTitle(), "Twinlex 2009");
  EXPECT_TRUE(form->Pages().StatusPanels[0]->text().isEmpty());
  EXPECT_TRUE(form->Workspace().project.FProjectOpen);
  EXPECT_FALSE(form->Workspace().project.FProjectSaved);

  services_.dialogs->answers = {{path}};
  // Answering No keeps the old bytes and leaves the project without a path.
  services_.boxes->answers = {TModalResult::No};
  form->Pages().mnuSaveProject->trigger();
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Warning);
  EXPECT_EQ(services_.boxes->shown[0].buttons, TMsgButtons::YesNo);
  EXPECT_EQ(services_.boxes->shown[0].text, Message(*form, msgOverwrite, {path}));
  EXPECT_EQ(ReadBytes(path), "old project");
  EXPECT_TRUE(form->Workspace().project.FProjectPath.isEmpty());
  EXPECT_FALSE(form->Workspace().project.FProjectSaved);

  services_.dialogs->answers = {{path}};
  services_.boxes->answers = {TModalResult::Yes};
  form->Pages().mnuSaveProject->trigger();
  // Only the start of the file is compared, so the document path that follows "Source=" does not
  // affect the check.
  EXPECT_EQ(ReadBytes(path).substr(0, 16), Utf16Lines({"Source="}).substr(0, 16));
  EXPECT_TRUE(form->Workspace().project.FProjectSaved);
  EXPECT_EQ(form->Workspace().project.FProjectPath, path);
  EXPECT_EQ(form->windowTitle(), "Twinlex 2009 - old.pst");

  // Saved: the Save shortcut does nothing. Changed again: Save writes to the project's file without asking.
  const size_t requests = services_.dialogs->requests.size();
  // Removing the file makes any write visible: if it reappears, Save wrote it.
  QFile::remove(path);
  form->Pages().mnuSaveProject->trigger();
  EXPECT_FALSE(QFile::exists(path));
  // Marking the project unsaved by hand makes Save write to FProjectPath directly.
  form->Workspace().project.FProjectSaved = false;
  form->Pages().mnuSaveProject->trigger();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(services_.dialogs->requests.size(), requests);
  // Still only the two overwrite questions from before: the direct re-save asked nothing.
  EXPECT_EQ(services_.boxes->shown.size(), 2u);
}

// The status bar's first panel shows the saved project's name whole, as wide as its letters need; a name the
// bar cannot hold is elided in the middle, and its tooltip gives the whole path. The window keeps its width.
TEST_F(ProjectMenuTest, TheStatusBarShowsTheProjectsNameWholeOrElidedInTheMiddle) {
  auto form = Start();
  FillProject(*form);
  // The window is shown so that the status bar really lays out its panels and widths can be
  // measured.
  form->show();
  const TStatusPanel* panel = form->Pages().StatusPanels[0];
  const int windowWidth = form->width();
  services_.dialogs->answers = {{folder_ + "debref-ch02-0.pst"}};
  form->Pages().mnuSaveProject->trigger();
  ASSERT_EQ(form->Workspace().project.FProjectPath, folder_ + "debref-ch02-0.pst");
  QCoreApplication::processEvents();  // the status bar lays its panels out again
  EXPECT_EQ(panel->text(), "debref-ch02-0.pst");
  // The panel is at least as wide as the full name's advance in its own font, so nothing is cut
  // off.
  EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
  EXPECT_GE(panel->width(), 100);  // never narrower than designed
  EXPECT_TRUE(panel->toolTip().isEmpty());

  // A name the bar cannot hold (the panel shows the name of the project's path).
  auto showPath = [&](const QString& path) {
    form->Workspace().project.FProjectPath = path;
    form->Project().ShowProjectCaption();
    QCoreApplication::processEvents();
  };
  // The name is 120 'a's, "-middle-", 100 'z's and ".pst", 232 characters, far wider than the bar.
  const QString longName = QString(120, u'a') + "-middle-" + QString(100, u'z') + ".pst";
  showPath(folder_ + longName);
  const QString shown = panel->text();
  // U+2026 is the horizontal ellipsis that QFontMetrics::elidedText puts in place of the removed
  // middle.
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("aaaa")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("zzzz.pst")) << shown.toStdString();
  EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
  EXPECT_EQ(panel->toolTip(), folder_ + longName);
  // PanelText keeps the whole file name while text() holds the elided form.
  EXPECT_EQ(panel->PanelText(), longName);
  // Eliding happens inside the panel: the window does not widen, and the panel stays within the
  // status bar.
  EXPECT_EQ(form->width(), windowWidth);
  EXPECT_LE(panel->geometry().right(), form->Pages().StatusBar1->width());
  // The other panels keep their designed widths beside it.
  EXPECT_EQ(form->Pages().StatusPanels[1]->width(), 200);

  // A short name again shows whole and clears the tooltip, so the tooltip only appears while text
  // is elided.
  showPath(folder_ + "debref-ch02-0.pst");
  EXPECT_EQ(panel->text(), "debref-ch02-0.pst");
  EXPECT_TRUE(panel->toolTip().isEmpty());
}

TEST_F(ProjectMenuTest, APathTheProjectFileCannotHoldIsRefused) {
  auto form = Start();
  FillProject(*form);
  // The chosen path contains a line break.
  const QString path = folder_ + "two\nlines.pst";
  services_.dialogs->answers = {{path}};
  form->Pages().mnuSaveProject->trigger();
  EXPECT_FALSE(QFile::exists(path));
  // The refusal box names the path, and it is the only box shown; the project keeps no path and
  // stays unsaved.
  EXPECT_EQ(BoxTexts(), QStringList{Message(*form, msgRefusedPath, {path})});
  EXPECT_TRUE(form->Workspace().project.FProjectPath.isEmpty());
  EXPECT_FALSE(form->Workspace().project.FProjectSaved);
}

// Each case runs the Close question on a filled, unsaved project with one answer, and checks
// whether the project closed and whether closing.pst was written.
TEST_F(ProjectMenuTest, CloseAsksAboutUnsavedChanges) {
  struct Case {
    const char* name;
    TModalResult answer;
    bool saveDialogCancelled;
    bool closed;
    bool written;
  };
  const Case cases[] = {
      {"Cancel keeps the project", TModalResult::Cancel, false, false, false},
      {"No closes without saving", TModalResult::No, false, true, false},
      {"Yes saves, then closes", TModalResult::Yes, false, true, true},
      {"Yes with the save dialog cancelled keeps the project", TModalResult::Yes, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fake services for each case, so boxes, answers and requests left by the previous case
    // don't count.
    services_ = testing::TFakeServices{};
    const QString path = folder_ + "closing.pst";
    // The file is removed first so that its existence reflects only this case's save.
    QFile::remove(path);
    auto form = Start();
    FillProject(*form);
    services_.boxes->answers = {c.answer};
    // Only Yes goes on to the save dialog, so only Yes needs a dialog answer.
    if (c.answer == TModalResult::Yes)
      services_.dialogs->answers = {c.saveDialogCancelled ? QStringList{} : QStringList{path}};
    form->Pages().mnuFermerProjet->trigger();
    ExpectSaveQuestion(*form, QString());
    // ExpectSaveQuestion may fail an ASSERT inside; this stops the case instead of checking a
    // window in an unknown state.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(QFile::exists(path), c.written);
    if (c.closed) {
      ExpectClosed(*form);
    } else {
      EXPECT_TRUE(form->Workspace().project.FProjectOpen);
      EXPECT_FALSE(form->Workspace().project.FProjectSaved);
      EXPECT_NE(form->Workspace().project.FTermBase, nullptr);
      // A kept project still holds its source text and its two source rows in the aligner.
      EXPECT_EQ(form->Workspace().documents.SourceText, Canonical(sourceLines_));
      EXPECT_FALSE(form->Pages().tsDocuments->strSrceText->toPlainText().isEmpty());
      EXPECT_EQ(form->Pages().tsAligner->SourceRowCount(), 2);
    }
  }
}

TEST_F(ProjectMenuTest, CloseDoesNothingWhileTheBatchRunsAndTheWindowAsksThroughIt) {
  auto form = Start();
  FillProject(*form);
  // While a batch runs, Close returns without asking and leaves the project open; EndBatch must
  // come before the window is closed.
  form->Workspace().project.busy.BeginBatch();
  form->Pages().mnuFermerProjet->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty());
  EXPECT_TRUE(form->Workspace().project.FProjectOpen);
  form->Workspace().project.busy.EndBatch();

  // Closing the window with unsaved changes asks through Close: Cancel keeps it open, No lets it close.
  services_.boxes->answers = {TModalResult::Cancel};
  // close() returns false when Cancel keeps the window, and true once No lets it close.
  EXPECT_FALSE(form->close());
  // Exactly one question for the Cancel attempt; the No attempt asks again, after this check.
  EXPECT_EQ(services_.boxes->shown.size(), 1u);
  services_.boxes->answers = {TModalResult::No};
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->Workspace().project.FProjectOpen);
}

// Sets the open and saved flags directly, then lets aboutToShow recompute which Project and
// Terminology items are enabled.
TEST_F(ProjectMenuTest, TheProjectMenuOffersWhatTheStateAllows) {
  auto form = Start();
  struct State {
    const char* name;
    bool open, saved;
    bool openItem, closeItem, language, save;
  };
  const State states[] = {
      {"no project", false, true, true, false, true, false},
      {"open, unsaved", true, false, false, true, false, true},
      {"open, saved", true, true, false, true, false, false},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    form->Workspace().project.FProjectOpen = s.open;
    form->Workspace().project.FProjectSaved = s.saved;
    emit form->Pages().mnuProjets->aboutToShow();
    EXPECT_EQ(form->Pages().mnuOuvrirProjet->isEnabled(), s.openItem);
    EXPECT_EQ(form->Pages().mnuFermerProjet->isEnabled(), s.closeItem);
    EXPECT_EQ(form->Pages().mnuLanguage->menuAction()->isEnabled(), s.language);
    EXPECT_EQ(form->Pages().mnuSaveProject->isEnabled(), s.save);
    // Between showings the items stay on, so that their shortcuts reach the same checks.
    emit form->Pages().mnuProjets->aboutToHide();
    EXPECT_TRUE(form->Pages().mnuOuvrirProjet->isEnabled() && form->Pages().mnuSaveProject->isEnabled());
  }
  // Ctrl+O while a project is open does nothing.
  form->Pages().mnuOuvrirProjet->trigger();
  EXPECT_TRUE(services_.dialogs->requests.empty());

  struct Terminology {
    const char* name;
    bool open, termBase;
  };
  // Export Bitext follows whether a project is open; Clear and Export All follow whether a term
  // base exists; Import is always offered.
  for (const Terminology& t : {Terminology{"nothing", false, false}, Terminology{"project", true, false},
                               Terminology{"term base", false, true}}) {
    SCOPED_TRACE(t.name);
    form->Workspace().project.FProjectOpen = t.open;
    if (t.termBase)
      form->Workspace().project.EnsureTermBase();
    else
      form->Workspace().project.ReleaseTermBase();
    emit form->Pages().mnuTerminology->aboutToShow();
    EXPECT_EQ(form->Pages().mnuExportBitext->isEnabled(), t.open);
    EXPECT_EQ(form->Pages().mnuClearTermino->isEnabled(), t.termBase);
    EXPECT_EQ(form->Pages().mnuTerminoExportAll->isEnabled(), t.termBase);
    EXPECT_TRUE(form->Pages().mnuTerminoImport->isEnabled());
  }
}

TEST_F(ProjectMenuTest, ImportTwinlexAddsAnotherProjectsRecords) {
  // A separate workspace with two records is saved as other.pst, so the import reads a real
  // project file.
  TWorkspace other;
  other.folders.FAppDir = folder_;
  other.project.EnsureTermBase().InsertTerm(Entry("alpha", "alpha fr"));
  other.project.FTermBase->InsertTerm(Entry("beta", "bêta"));
  const QString otherPath = folder_ + "other.pst";
  SaveProject(other, otherPath);

  auto form = Start();
  // The window already holds one record of its own, which the import must keep.
  form->Workspace().project.EnsureTermBase().InsertTerm(Entry("own", "propre"));
  services_.dialogs->answers = {{otherPath}};
  form->Pages().mnuTerminoImport->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  EXPECT_EQ(services_.dialogs->requests.back().title, Message(*form, msgImportTwinlexTitle));
  EXPECT_EQ(form->Workspace().project.FTermBase->EntryCount(), 3);
  EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsScanFiche);
  // Imported and own records are listed together, sorted.
  EXPECT_EQ(ListTerms(*form), (QStringList{"alpha", "beta", "own"}));
  EXPECT_EQ(form->Workspace().folders.FLastTerminoImportPath, folder_);
  EXPECT_TRUE(form->Pages().tsDocuments->Label10->isHidden());
  EXPECT_FALSE(form->Workspace().project.busy.IsLoading());
  EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  // The entries live in memory only: without a project, closing the window now asks to save them.
  EXPECT_FALSE(form->Workspace().project.FProjectSaved);
  EXPECT_TRUE(form->Workspace().project.HasUnsavedChanges());

  // Twice: every entry twice.
  services_.dialogs->answers = {{otherPath}};
  form->Pages().mnuTerminoImport->trigger();
  EXPECT_EQ(ListTerms(*form), (QStringList{"alpha", "alpha", "beta", "beta", "own"}));

  // A file whose first line is no source line: message 74, nothing added; a missing file: message 11.
  const QString notProject = folder_ + "notes.pst";
  common::WriteFileBytes(FsPath(notProject), Utf16Lines({"Target=x", "Fiches=0"}));
  // The two answers are consumed in order by the two triggers that follow.
  services_.dialogs->answers = {{notProject}, {folder_ + "gone.pst"}};
  form->Pages().mnuTerminoImport->trigger();
  form->Pages().mnuTerminoImport->trigger();
  EXPECT_EQ(BoxTexts(),
            (QStringList{Message(*form, msgNoSourceEquals), Message(*form, msgFileMissing, {folder_ + "gone.pst"})}));
  // Neither failed import added anything: the count is still the five from the two good imports.
  EXPECT_EQ(form->Workspace().project.FTermBase->EntryCount(), 5);
}

TEST_F(ProjectMenuTest, AMalformedProjectShowsWhyAndChangesNothing) {
  // A minimal well-formed project: the two document lines followed by six counts, all zero.
  const QStringList good = {"Source=CoSource=", "Target=CoSource=", "Fiches=0", "MT=0", "DS=0", "DC=0", "PS=0", "PC=0"};
  // Copies the good lines with line i replaced and encodes them, so each case breaks exactly one
  // thing.
  auto with = [&](int i, const QString& line) {
    QStringList lines = good;
    lines[i] = line;
    return Utf16Lines(lines);
  };
  // MT=1 announces one unit, inserted right after it, while the segment counts after it stay 0;
  // the case below names this a unit beyond the segment tables.
  QStringList withUnit = good;
  withUnit[3] = "MT=1";
  withUnit.insert(4, "4,4,0,0,1");
  const std::string unitBeyond = Utf16Lines(withUnit);
  const QString notConverted = folder_ + "notes.txt";  // UTF-8: no converted text, and its document is gone
  common::WriteFileBytes(FsPath(notConverted), "notes\n");
  struct Case {
    const char* name;
    std::string bytes;
    // 0 means the case expects an error box whose text mentions "Project file" rather than a
    // specific message.
    int message;  // 0: an error box naming the fault
    TMsgKind kind = TMsgKind::Plain;
    QStringList args;
  };
  const Case cases[] = {
      {"no byte-order mark", "Source=CoSource=\r\n", msgNoSourceLine},
      {"first line without Source=", with(0, "Target=CoSource="), msgNoSourceLine},
      {"first line in other letter case", with(0, "source=CoSource="), msgNoSourceLine},
      {"a count that is no number", with(4, "DS=many"), 0},
      {"a unit beyond the segment tables", unitBeyond, 0},
      {"cut inside a character", with(7, "PC=0") + "x", 0},
      {"a converted text that cannot be used",
       with(0, "Source=/gone/notes.docCoSource=" + notConverted),
       msgOutsideTextRefused,
       TMsgKind::Error,
       {notConverted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_ = testing::TFakeServices{};
    auto form = Start();
    // Documents already imported, no project open yet.
    form->Workspace().documents.FSourceDocs = {WriteDocument("report.txt", sourceLines_)};
    ShowTexts(*form, Canonical(sourceLines_), Canonical(targetLines_));
    const std::string before = Describe(*form);
    const QString path = folder_ + "bad.pst";
    common::WriteFileBytes(FsPath(path), c.bytes);
    services_.dialogs->answers = {{path}};
    form->Pages().mnuOuvrirProjet->trigger();
    ASSERT_EQ(services_.boxes->shown.size(), 1u);
    if (c.message != 0) {
      EXPECT_EQ(services_.boxes->shown[0].kind, c.kind);
      EXPECT_EQ(services_.boxes->shown[0].text, Message(*form, c.message, c.args));
    } else {
      EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Error);
      EXPECT_TRUE(services_.boxes->shown[0].text.contains("Project file")) << BoxTexts()[0].toStdString();
    }
    // The Describe snapshot is unchanged and no project is open: a bad file is rejected before
    // anything of it is applied.
    EXPECT_EQ(Describe(*form), before);
    EXPECT_FALSE(form->Workspace().project.FProjectOpen);
    EXPECT_TRUE(form->Workspace().project.FProjectPath.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Twinlex 2009");
    EXPECT_FALSE(form->Pages().pcTwinexMain->isTabEnabled(1));
    // The menus stay enabled, because a failed open never reached the opened state.
    for (QMenu* menu : {form->Pages().mnuProjets, form->Pages().mnuFichiers, form->Pages().mnuEdit})
      EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(form->Pages().mnuImportFiles->isEnabled());
    EXPECT_FALSE(form->Workspace().project.busy.IsLoading());
    EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  }
}

TEST_F(ProjectMenuTest, TheCommandLineOpensOnlyAnExistingPstFile) {
  // upper.PST is a well-formed start, so only its capital extension can cause refusal.
  common::WriteFileBytes(FsPath(folder_ + "upper.PST"), Utf16Lines({"Source=CoSource=", "Target=CoSource="}));
  common::WriteFileBytes(FsPath(folder_ + "nomark.pst"), "Source=CoSource=\r\n");
  common::WriteFileBytes(FsPath(folder_ + "target.pst"), Utf16Lines({"Target=CoSource="}));
  struct Case {
    const char* name;
    QString argument;
    int message;  // 0: nothing shown
  };
  const Case cases[] = {
      {"an empty argument", QString(), msgFileMissing},
      {"a missing file", folder_ + "gone.pst", msgFileMissing},
      {".PST in capitals", folder_ + "upper.PST", msgFileMissing},
      {"no byte-order mark: silent", folder_ + "nomark.pst", 0},
      {"no source line", folder_ + "target.pst", msgNoSourceLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_ = testing::TFakeServices{};
    services_.arguments = {c.argument};
    auto form = Start();
    // msgFileMissing carries the argument as its parameter; the other messages take none.
    const QStringList expected = c.message == 0 ? QStringList{}
                                 : c.message == msgFileMissing
                                     ? QStringList{Message(*form, msgFileMissing, {c.argument})}
                                     : QStringList{Message(*form, c.message)};
    EXPECT_EQ(BoxTexts(), expected);
    EXPECT_FALSE(form->Workspace().project.FProjectOpen);
    EXPECT_EQ(form->windowTitle(), "Twinlex 2009");
    EXPECT_EQ(form->Pages().pcTwinexMain->currentWidget(), form->Pages().tsDocuments);
    EXPECT_FALSE(form->Workspace().project.busy.IsLoading());
    EXPECT_EQ(services_.screen->Cursor(), TCursor::Default);
  }
}

// The real converter of the build: a project whose converted texts are gone is opened, its documents are
// converted again into new warehouse texts, and the project shows as it was, with unsaved changes.
TEST_F(ProjectMenuTest, MissingConvertedTextsAreMadeAgainByTheRealConverter) {
  // The test needs the build's binary directory; the ASSERT makes it fail, not pass, when the
  // variable is unset.
  const char* bin = std::getenv("TWINLEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  // An ini in folder_ points the VornexPath option of [PathOption] at that directory, so the real
  // converter is used.
  common::WriteFileBytes(FsPath(folder_ + "Twinex.ini"), "[PathOption]\r\nVornexPath=" + std::string(bin) + "\r\n");
  const QString path = folder_ + "texts gone.pst";
  std::string before;
  QStringList oldTexts;
  {
    auto form = Start();
    form->Workspace().documents.FSourceDocs = {WriteDocument("report.txt", sourceLines_)};
    form->Workspace().documents.FTargetDocs = {WriteDocument("rapport.txt", targetLines_)};
    // Converting the documents here creates the warehouse texts that the saved project records.
    LoadDocuments(form->Workspace(), form->Documents().DocumentsContext());
    ASSERT_EQ(form->Workspace().documents.SourceText, Canonical(sourceLines_)) << BoxTexts().join('\n').toStdString();
    ASSERT_EQ(form->Workspace().documents.TargetText, Canonical(targetLines_));
    AddTables(*form);
    services_.dialogs->answers = {{path}};
    form->Pages().mnuSaveProject->trigger();
    ASSERT_TRUE(form->Workspace().project.FProjectSaved);
    before = Describe(*form);
    oldTexts = form->Workspace().documents.FSourceTexts + form->Workspace().documents.FTargetTexts;
  }
  // One converted text per document, source and target, both deleted before reopening.
  ASSERT_EQ(oldTexts.size(), 2);
  for (const QString& text : oldTexts) ASSERT_TRUE(QFile::remove(text));

  auto form = Start();
  services_.dialogs->answers = {{path}};
  form->Pages().mnuOuvrirProjet->trigger();
  EXPECT_TRUE(services_.boxes->shown.empty()) << BoxTexts().join('\n').toStdString();
  EXPECT_EQ(Describe(*form), before);
  EXPECT_TRUE(form->Workspace().project.FProjectOpen);
  // The texts were made again under new names, so the opened project differs from its file and
  // counts as unsaved.
  EXPECT_FALSE(form->Workspace().project.FProjectSaved);  // texts made again: the project has changed
  for (const QStringList* texts :
       {&form->Workspace().documents.FSourceTexts, &form->Workspace().documents.FTargetTexts}) {
    ASSERT_EQ(texts->size(), 1);
    EXPECT_TRUE(texts->front().startsWith(Warehouse()));
    // FF FE is the UTF-16LE byte-order mark, so each new text is a converted text, not a copy of
    // the UTF-8 source.
    EXPECT_EQ(ReadBytes(texts->front()).substr(0, 2), "\xFF\xFE");
  }
  // Because the project is unsaved, the Project menu offers Save.
  emit form->Pages().mnuProjets->aboutToShow();
  EXPECT_TRUE(form->Pages().mnuSaveProject->isEnabled());
}

}  // namespace
}  // namespace twinlex
