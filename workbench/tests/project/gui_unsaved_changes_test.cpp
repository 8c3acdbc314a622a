// Changes of the term base that only a save keeps (offscreen window): every command that writes the term base
// of a saved project leaves it with unsaved changes, so that Save is offered and closing the window asks; without
// a project, closing the window or opening a project asks for a term base that holds changed entries and saves it
// as a project.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/formats.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/termbase/card_fields.h"
#include "workbench/gui/context/context_controller.h"
#include "workbench/gui/exchange/exchange_controller.h"
#include "workbench/gui/exchange/frmExportProject.h"
#include "workbench/gui/extraction/extraction_controller.h"
#include "workbench/gui/extraction/page_extraction.h"
#include "workbench/gui/settings/page_tools.h"
#include "workbench/gui/termbase/page_termbase.h"
#include "workbench/gui/termbase/record_card_view.h"
#include "workbench/gui/termbase/termbase_controller.h"
#include "workbench/tests/project/gui_project_fixture.h"
#include "workbench/tests/support/definition_driver.h"

namespace twinlex {
namespace {

using testing::Entry;
using testing::ProjectWindowTest;
using testing::TProjectForm;

// The definition of the three foreign-format imports: the two terms under "English" and "French".
const std::vector<testing::TDefinitionRow> kTermsDefinition = {{"Source Entry", "English"}, {"Target Entry", "French"}};

class UnsavedChangesTest : public ProjectWindowTest {
 protected:
  void SetUp() override {
    ProjectWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The converter of the build reads the word-processor document; the office writer's and the converter's
    // scratch files go to a temporary folder of the test's own.
    const char* bin = std::getenv("TWINLEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    common::WriteFileBytes(FsPath(folder_ + "Twinex.ini"), std::string("[PathOption]\r\nVornexPath=") + bin + "\r\n");
    const char* tmp = std::getenv("TMPDIR");
    oldTmp_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
    ASSERT_TRUE(QDir().mkpath(folder_ + "tmp"));
    ::setenv("TMPDIR", (folder_ + "tmp").toLocal8Bit().constData(), 1);
  }
  void TearDown() override {
    if (oldTmp_)
      ::setenv("TMPDIR", oldTmp_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

  // A project saved at Saved(): documents, units, candidates and one entry, "file transfer"; the pair "data
  // link" / "liaison de données" is not in the term base, so Accept and the batch can store it.
  std::unique_ptr<TProjectForm> StartSavedProject() {
    auto form = Start();
    FillProject(*form);
    form->Pages().tsTools->txtMinOcc->setText("1");  // the candidates occur once
    TWorkspace& ws = form->Workspace();
    for (const TTermLine& line : ws.project.FTermBase->ListTerms())
      if (line.Term == "data link") ws.project.FTermBase->DeleteTerm(line.Id.Id);
    ws.candidates.FSourceCandidates.Unit(ws.candidates.FSourceCandidates.IndexOf("data link")).TermState = 0;
    ws.candidates.FTargetCandidates.Unit(ws.candidates.FTargetCandidates.IndexOf("liaison de données")).TermState = 0;
    services_.dialogs->answers = {{Saved()}};
    form->Pages().mnuSaveProject->trigger();
    EXPECT_TRUE(ws.project.FProjectSaved && ws.project.FProjectOpen);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    services_.boxes->shown.clear();
    return form;
  }
  QString Saved() const { return folder_ + "saved.pst"; }

  // The next showing of the definition dialog picks format with the two terms' definition and says OK.
  static void DefineImport(TfrmTwinex& form, int format) {
    form.Exchange().ExportDefinitionDialog().Driver = [format](TfrmExportProject& d) {
      testing::FillDefinition(d, format, kTermsDefinition, false);
      QTest::mouseClick(d.btnOk, Qt::LeftButton);
    };
  }
  // Terminology > Import of the file at path, read in format.
  void ImportForeign(TfrmTwinex& form, int format, const QString& path) {
    DefineImport(form, format);
    services_.dialogs->answers = {{path}};
    emit form.Pages().mnuTerminology->aboutToShow();
    form.Pages().mnuTerminoImportAll->trigger();
  }
  // A file of the test's own holding bytes.
  QString WriteFile(const QString& name, const std::string& bytes) const {
    common::WriteFileBytes(FsPath(folder_ + name), bytes);
    return folder_ + name;
  }
  // A word-processor document of one entry, as the export writes it.
  QString WriteWordDocument() const {
    TSQLTerm store(QStringLiteral(":memory:"), true);
    store.CreateTables();
    store.InsertTerm(Entry("owl", "hibou"));
    const QString path = folder_ + "owl.docx";
    MakeTermBaseWriter(xfVornex)->Write(
        path, TExportContext{
                  &store, folder_ + "tmp/", nullptr, {{"Source Entry", "English", 0}, {"Target Entry", "French", 1}}});
    return path;
  }
  // Another project whose term base holds one entry.
  QString WriteOtherProject() const {
    TWorkspace other;
    other.folders.FAppDir = folder_;
    other.project.EnsureTermBase().InsertTerm(Entry("owl", "hibou"));
    const QString path = folder_ + "other.pst";
    SaveProject(other, path);
    return path;
  }
  // What the term base holds, every version counted (none: -1).
  static int StoreState(TProjectForm& form) {
    const TWorkspace& ws = form.Workspace();
    return ws.project.FTermBase ? testing::StoredRows(form) * 1000 + ws.project.FTermBase->EntryCount() : -1;
  }
  // The TermBase page with the entry "file transfer" on the card.
  static void ShowFileTransfer(TProjectForm& form) {
    form.ShowPage(form.Pages().tsScanFiche);
    form.Pages().tsScanFiche->txtGoTo->setText("file");
  }
  // The source row of "data link" selected as a click selects it.
  static void SelectDataLink(TProjectForm& form) {
    TExtractionPage& page = *form.Pages().tsAligner;
    form.ShowPage(&page);
    for (int r = 0; r < page.SourceRowCount(); ++r)
      if (page.lstSrceCullaModel->Caption(r) == "data link")
        page.lstSrceCulla->setCurrentIndex(page.lstSrceCullaModel->index(r, 0));
    form.Extraction().lstSrceCullaClick();
    ASSERT_EQ(page.txtTrgt->text(), "liaison de données");
  }

  std::optional<std::string> oldTmp_;
};

// Each command that writes the term base, run on a saved project: Save is offered afterwards, the project counts
// as changed, and closing the window asks to save with the project's path (Cancel keeps it open).
TEST_F(UnsavedChangesTest, EveryTermBaseCommandLeavesTheProjectToSave) {
  struct Command {
    const char* name;
    std::function<void(TProjectForm&)> run;
  };
  const Command commands[] = {
      {"Import of a MultiTerm text",
       [this](TProjectForm& form) {
         ImportForeign(form, xfMultiTermText, WriteFile("owl.txt", "**\r\n<English>owl\r\n<French>hibou\r\n"));
       }},
      {"Import of a word-processor document through the converter",
       [this](TProjectForm& form) { ImportForeign(form, xfVornex, WriteWordDocument()); }},
      {"Import of a comma-delimited file",
       [this](TProjectForm& form) { ImportForeign(form, xfCsv, WriteFile("owl.csv", "\"owl\";\"hibou\"\r\n")); }},
      {"Import Twinlex of another project's entries",
       [this](TProjectForm& form) {
         services_.dialogs->answers = {{WriteOtherProject()}};
         form.Pages().mnuTerminoImport->trigger();
       }},
      {"Empty TermBase",
       [this](TProjectForm& form) {
         services_.boxes->answers = {TModalResult::Yes};
         emit form.Pages().mnuTerminology->aboutToShow();
         form.Pages().mnuClearTermino->trigger();
       }},
      {"Delete on the card",
       [this](TProjectForm& form) {
         ShowFileTransfer(form);
         services_.boxes->answers = {TModalResult::Yes};
         QTest::mouseClick(form.Pages().tsScanFiche->btnSuppriFiche, Qt::LeftButton);
       }},
      {"An edit on the card",
       [](TProjectForm& form) {
         ShowFileTransfer(form);
         QTest::mouseClick(form.TermBase().CardView().ValueLabel(TCardField::Subject), Qt::LeftButton);
         auto* editor = qobject_cast<QLineEdit*>(form.TermBase().CardView().Editor(TCardField::Subject));
         ASSERT_NE(editor, nullptr);
         editor->setText("Networks");
         QTest::keyClick(editor, Qt::Key_Return);
       }},
      {"Accept",
       [](TProjectForm& form) {
         SelectDataLink(form);
         form.Context().btnAccepterClick();
       }},
      {"Accept through the new-entry dialog",
       [this](TProjectForm& form) {
         form.Pages().tsTools->chkAskAttrib->setChecked(true);
         SelectDataLink(form);
         services_.newEntry->answers = {true};
         form.Context().btnAccepterClick();
       }},
      {"The batch",
       [](TProjectForm& form) {
         form.ShowPage(form.Pages().tsTools);
         form.Pages().tsTools->txtMinOccBatch->setText("1");
         form.Pages().tsTools->btnOkBatch->setEnabled(true);
         QTest::mouseClick(form.Pages().tsTools->btnOkBatch, Qt::LeftButton);
       }},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    services_ = testing::TFakeServices{};
    services_.today = [] { return QDate(2009, 5, 1); };
    QFile::remove(Saved());
    auto form = StartSavedProject();
    const int before = StoreState(*form);
    c.run(*form);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(StoreState(*form), before) << "the command did not change the term base";

    emit form->Pages().mnuProjets->aboutToShow();
    EXPECT_TRUE(form->Pages().mnuSaveProject->isEnabled());
    EXPECT_FALSE(form->Workspace().project.FProjectSaved);
    services_.boxes->shown.clear();
    services_.boxes->answers = {TModalResult::Cancel};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(services_.boxes->shown.size(), 1u);
    ExpectSaveQuestion(*form, Saved());
    EXPECT_TRUE(form->Workspace().project.FProjectOpen);
  }
}

// After Project > Open the TermBase list is not filled until its page is shown: an import then still says how many
// entries it added, not how many the list gained; and so after an Accept that the list has not shown yet.
TEST_F(UnsavedChangesTest, AnImportSaysTheEntriesItAddedAfterOpenAndAfterAccept) {
  StartSavedProject()->close();
  services_ = testing::TFakeServices{};
  auto form = Start();
  services_.dialogs->answers = {{Saved()}};
  form->Pages().mnuOuvrirProjet->trigger();
  ASSERT_TRUE(form->Workspace().project.FProjectOpen);
  const int held = form->Workspace().project.FTermBase->EntryCount();
  ASSERT_GT(held, 0);
  services_.boxes->shown.clear();
  ImportForeign(*form, xfCsv, WriteFile("two.csv", "\"owl\";\"hibou\"\r\n\"cat\";\"chat\"\r\n"));
  EXPECT_EQ(BoxTexts(), QStringList({"Import finished: 2 new entries."}));

  SelectDataLink(*form);
  form->Context().btnAccepterClick();
  ASSERT_EQ(form->Workspace().project.FTermBase->EntryCount(), held + 3);
  services_.boxes->shown.clear();
  ImportForeign(*form, xfCsv, WriteFile("one.csv", "\"dog\";\"chien\"\r\n"));
  EXPECT_EQ(BoxTexts(), QStringList({"Import finished: 1 new entries."}));
}

// Without a project the entries of an import live nowhere else: closing the window asks; Cancel keeps the window,
// a cancelled save dialog too (and opens no project), No lets it close, and Yes saves them as a project that
// opens again with them. Once the term base is emptied nothing is asked.
TEST_F(UnsavedChangesTest, WithoutAProjectClosingAsksForChangedEntries) {
  struct Case {
    const char* name;
    TModalResult answer;
    bool saveDialogCancelled;
    bool closes;
  };
  const Case cases[] = {
      {"Cancel", TModalResult::Cancel, false, false},
      {"Yes, save dialog cancelled", TModalResult::Yes, true, false},
      {"No", TModalResult::No, false, true},
      {"Yes", TModalResult::Yes, false, true},
  };
  const QString other = WriteOtherProject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_ = testing::TFakeServices{};
    QFile::remove(Saved());
    auto form = Start();
    ImportForeign(*form, xfMultiTermText, WriteFile("owl.txt", "<English>owl\r\n<French>hibou\r\n"));
    ASSERT_EQ(form->Workspace().project.FTermBase->EntryCount(), 1);
    emit form->Pages().mnuProjets->aboutToShow();
    EXPECT_FALSE(form->Pages().mnuSaveProject->isEnabled());  // Save stays a command of an open project

    services_.boxes->shown.clear();
    services_.boxes->answers = {c.answer};
    services_.dialogs->answers = {c.saveDialogCancelled ? QStringList{} : QStringList{Saved()}};
    EXPECT_EQ(form->close(), c.closes);
    EXPECT_EQ(services_.boxes->shown.size(), 1u);
    ExpectSaveQuestion(*form, QString());
    EXPECT_EQ(QFile::exists(Saved()), c.answer == TModalResult::Yes && !c.saveDialogCancelled);
    if (!c.closes) {
      EXPECT_FALSE(form->Workspace().project.FProjectOpen);
      EXPECT_EQ(form->windowTitle(), "Twinlex 2009");
    }
  }
  // The saved entries come back with the project.
  services_ = testing::TFakeServices{};
  auto reopened = Start();
  services_.dialogs->answers = {{Saved()}};
  reopened->Pages().mnuOuvrirProjet->trigger();
  ASSERT_TRUE(reopened->Workspace().project.FTermBase);
  EXPECT_EQ(reopened->Workspace().project.FTermBase->ListTerms().size(), 1u);
  EXPECT_EQ(reopened->Workspace().project.FTermBase->ListTerms()[0].Term, "owl");

  // Emptied again: nothing is left to lose.
  services_ = testing::TFakeServices{};
  auto emptied = Start();
  services_.dialogs->answers = {{other}};
  emptied->Pages().mnuTerminoImport->trigger();
  emit emptied->Pages().mnuTerminology->aboutToShow();
  emptied->Pages().mnuClearTermino->trigger();
  services_.boxes->shown.clear();
  EXPECT_TRUE(emptied->close());
  EXPECT_TRUE(services_.boxes->shown.empty());
}

// Project > Open without a project puts the opened project's term base in the place of one whose entries live
// nowhere else: it asks first, as closing the window asks. Cancel, and a cancelled save dialog, open nothing and
// keep the entries; No opens the project chosen; Yes saves the entries as a project, then opens the one chosen.
TEST_F(UnsavedChangesTest, WithoutAProjectOpenAsksForChangedEntriesFirst) {
  struct Case {
    const char* name;
    TModalResult answer;
    bool saveDialogCancelled;
    bool opens;
  };
  const Case cases[] = {
      {"Cancel", TModalResult::Cancel, false, false},
      {"Yes, save dialog cancelled", TModalResult::Yes, true, false},
      {"No", TModalResult::No, false, true},
      {"Yes", TModalResult::Yes, false, true},
  };
  const QString other = WriteOtherProject();  // its one entry: owl
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_ = testing::TFakeServices{};
    QFile::remove(Saved());
    auto form = Start();
    ImportForeign(*form, xfMultiTermText, WriteFile("cat.txt", "<English>cat\r\n<French>chat\r\n"));
    const TWorkspace& ws = form->Workspace();
    ASSERT_EQ(ws.project.FTermBase->EntryCount(), 1);
    services_.boxes->shown.clear();
    services_.boxes->answers = {c.answer};
    services_.dialogs->requests.clear();
    services_.dialogs->answers = {{other}};
    if (c.answer == TModalResult::Yes)
      services_.dialogs->answers.push_front(c.saveDialogCancelled ? QStringList{} : QStringList{Saved()});
    form->Pages().mnuOuvrirProjet->trigger();
    EXPECT_EQ(services_.boxes->shown.size(), 1u) << BoxTexts().join('\n').toStdString();
    ExpectSaveQuestion(*form, QString());
    EXPECT_EQ(QFile::exists(Saved()), c.answer == TModalResult::Yes && !c.saveDialogCancelled);
    if (QFile::exists(Saved())) {
      std::string bytes;
      common::ReadFileBytes(FsPath(Saved()), bytes);
      EXPECT_TRUE(FromU16(common::DecodeTextBytes(bytes)).contains("[SOU] cat\r\n"));
    }
    EXPECT_EQ(ws.project.FProjectOpen, c.opens);
    ASSERT_TRUE(ws.project.FTermBase);
    ASSERT_EQ(ws.project.FTermBase->ListTerms().size(), 1u);
    EXPECT_EQ(ws.project.FTermBase->ListTerms()[0].Term, c.opens ? "owl" : "cat");
    if (c.opens) {
      EXPECT_EQ(ws.project.FProjectPath, other);
      EXPECT_TRUE(ws.project.FProjectSaved);
    } else {
      // The open dialog was never shown; the entries are still to save.
      EXPECT_EQ(services_.dialogs->requests.size(), c.saveDialogCancelled ? 1u : 0u);
      EXPECT_FALSE(ws.project.FProjectSaved);
      EXPECT_EQ(form->windowTitle(), "Twinlex 2009");
    }
  }
}

}  // namespace
}  // namespace twinlex
