#pragma once
// The main window with a project in it, for the tests of the Project menu and of the record card: a program
// folder of the test's own (Localize.ini, Twinex.ini), scripted services with a fixed date, and a project built
// in the window's working state as the documents, Extract and Accept leave it.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <memory>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"
#include "workbench/tests/support/term_records.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex::testing {

// The window, with the selection of a source row recorded (the Extraction area owns what a selection does).
class TProjectForm : public TfrmTwinex {
 public:
  explicit TProjectForm(TStartupOptions options) : TfrmTwinex(std::move(options)) {
    connect(&Extraction(), &TExtractionController::sourceRowClicked, this,
            [this] { rowClicks << Pages().tsAligner->SelectedSourceRow(); });
  }
  QList<int> rowClicks;
};

inline SemeUnit Candidate(int occurrences, std::vector<int> positions, QStringList forms) {
  SemeUnit u;
  u.Occurrences = occurrences;
  u.Positions = std::move(positions);
  u.Forms = std::move(forms);
  return u;
}

// The rows of the term base's table, every version of every entry counted.
inline int StoredRows(TfrmTwinex& form) {
  int n = 0;
  form.Workspace().project.FTermBase->Binding().Query(u"SELECT COUNT(*) FROM terms;", [&](sqlite3_stmt* s) {
    n = form.Workspace().project.FTermBase->Binding().ColumnInt(s, 0);
    return false;
  });
  return n;
}

class ProjectWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    QDir().mkpath(Docs());
    services_.today = [] { return QDate(2009, 5, 1); };
  }

  std::unique_ptr<TProjectForm> Start() {
    auto form = NewForm<TProjectForm>();
    EXPECT_TRUE(form->FormCreate());
    return form;
  }

  QString Docs() const { return folder_ + QStringLiteral("docs/"); }
  QString Warehouse() const { return folder_ + QStringLiteral("Documents_Warehouse/"); }
  QString Message(const TfrmTwinex& form, int number, const QStringList& args = {}) const {
    return form.Localizer()->LocalizedMessage(number, args);
  }
  // The first box shown is Close's question about unsaved changes (message 21 naming path; Yes, No, Cancel).
  void ExpectSaveQuestion(const TfrmTwinex& form, const QString& path) const {
    ASSERT_FALSE(services_.boxes->shown.empty());
    const TShownBox& box = services_.boxes->shown[0];
    EXPECT_EQ(box.kind, TMsgKind::Confirmation);
    EXPECT_EQ(box.buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(box.text, Message(form, msgSaveChanges, {path}));
  }
  QStringList BoxTexts() const {
    QStringList texts;
    for (const TShownBox& b : services_.boxes->shown) texts << b.text;
    return texts;
  }

  // A document of the test's own (UTF-8 lines) and the warehouse text it was converted to.
  static QString Canonical(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  }
  QString WriteDocument(const QString& name, const QStringList& lines) const {
    const QString path = Docs() + name;
    common::WriteFileBytes(FsPath(path), Canonical(lines).toStdString());
    return path;
  }
  QString WriteWarehouseText(const QString& name, const QString& canonical) const {
    const QString path = Warehouse() + name;
    common::WriteFileBytes(FsPath(path), CanonicalTextFileBytes(canonical));
    return path;
  }

  // The source and target lines of the project's documents.
  const QStringList sourceLines_{QStringLiteral("Start the file transfer."), QStringLiteral("Stop the data link.")};
  const QStringList targetLines_{QStringLiteral("Lancez le transfert de fichier."),
                                 QStringLiteral("Arrêtez la liaison de données.")};

  // The working state of a project after its documents were converted and aligned, Extract ran and two entries
  // were accepted: panes, one-to-one units, candidates (one of them removed) and two records. The project is
  // open with unsaved changes, as Extract leaves it.
  void FillProject(TProjectForm& form) {
    TWorkspace& ws = form.Workspace();
    ws.documents.FSourceDocs = {WriteDocument(QStringLiteral("report.txt"), sourceLines_)};
    ws.documents.FTargetDocs = {WriteDocument(QStringLiteral("rapport.txt"), targetLines_)};
    ShowTexts(form, Canonical(sourceLines_), Canonical(targetLines_));
    ws.documents.FSourceTexts = {WriteWarehouseText(QStringLiteral("report.txt"), ws.documents.SourceText)};
    ws.documents.FTargetTexts = {WriteWarehouseText(QStringLiteral("rapport.txt"), ws.documents.TargetText)};
    AddTables(form);
  }

  // The panes and the canonical texts, as the documents operations show them.
  static void ShowTexts(TfrmTwinex& form, const QString& source, const QString& target) {
    form.Workspace().documents.SourceText = source;
    form.Workspace().documents.TargetText = target;
    form.Workspace().documents.FSourceLength = static_cast<int>(source.size()) + 1;
    form.Workspace().documents.FTargetLength = static_cast<int>(target.size()) + 1;
    form.Pages().tsDocuments->ShowText(TSide::Source, source);
    form.Pages().tsDocuments->ShowText(TSide::Target, target);
  }

  // Units, candidates and records over the texts shown, as Extract and Accept leave them.
  static void AddTables(TfrmTwinex& form) {
    TWorkspace& ws = form.Workspace();
    ws.documents.FSourceLength = static_cast<int>(ws.documents.SourceText.size()) + 1;
    ws.documents.FTargetLength = static_cast<int>(ws.documents.TargetText.size()) + 1;
    TOneToOne units = BuildOneToOneUnits(ws.documents.SourceText, ws.documents.TargetText);
    ws.alignment.SetAlignment(std::move(units.source), std::move(units.target), std::move(units.units));
    auto at = [](const QString& text, const char* term) { return static_cast<int>(text.indexOf(term)) + 1; };
    ws.candidates.FSourceCandidates.Add("data link",
                                        Candidate(1, {at(ws.documents.SourceText, "data link")}, {"data", "link"}));
    ws.candidates.FSourceCandidates.Add(
        "file transfer", Candidate(1, {at(ws.documents.SourceText, "file transfer")}, {"file", "transfer"}));
    ws.candidates.FSourceCandidates.Add("removed term", Candidate(0, {}, {"remov", "term"}));  // removed from the list
    ws.candidates.FTargetCandidates.Add(
        "liaison de données", Candidate(1, {at(ws.documents.TargetText, "liaison de données")}, {"liaison", "donné"}));
    ws.candidates.FTargetCandidates.Add(
        "transfert de fichier",
        Candidate(1, {at(ws.documents.TargetText, "transfert de fichier")}, {"transfert", "fichier"}));
    TTermRecord first = Entry("file transfer", "transfert de fichier");
    first.Subject = "IT";
    first.SrceCtx = " * Start the file transfer.";
    first.TrgtCtx = " * Lancez le transfert de fichier.";
    first.SrcePath = "report.txt";
    first.TrgtPath = "rapport.txt";
    first.His = "Ann 2009/04/30";
    ws.project.EnsureTermBase().InsertTerm(first);
    ws.project.FTermBase->InsertTerm(Entry("data link", "liaison de données"));
    // Accepting the pairs marked their candidates as entries of the term base.
    for (TCandidateList* l : {&ws.candidates.FSourceCandidates, &ws.candidates.FTargetCandidates})
      for (int i = 0; i < l->Count(); ++i) l->Unit(i).TermState = l->Unit(i).Occurrences > 0 ? 1 : 0;
    ws.project.FTermListStale = true;
    form.Extraction().ShowSourceCandidates({0, 1});
    ws.project.FProjectOpen = true;
    ws.project.FProjectSaved = false;
  }

  // Everything a project shows or holds, one line each, to compare a window before saving and after reopening.
  static std::string Describe(const TfrmTwinex& form) {
    const TWorkspace& ws = form.Workspace();
    QStringList d;
    d << "source pane: " + form.Pages().tsDocuments->strSrceText->toPlainText()
      << "target pane: " + form.Pages().tsDocuments->strTrgtText->toPlainText()
      << "source text: " + ws.documents.SourceText << "target text: " + ws.documents.TargetText
      << "docs: " + ws.documents.FSourceDocs.join('|') + " / " + ws.documents.FTargetDocs.join('|')
      << QStringLiteral("lengths: %1 %2").arg(ws.documents.FSourceLength).arg(ws.documents.FTargetLength);
    const QAbstractItemModel* list = form.Pages().tsAligner->lstSrceCulla->model();
    for (int r = 0; r < list->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c) cells << list->index(r, c).data().toString();
      d << "row: " + cells.join('|');
    }
    for (const TCandidateList* l : {&ws.candidates.FSourceCandidates, &ws.candidates.FTargetCandidates})
      for (int i = 0; i < l->Count(); ++i) {
        const SemeUnit& u = l->Unit(i);
        QStringList positions;
        for (int p : u.Positions) positions << QString::number(p);
        d << QStringLiteral("candidate: %1 %2 [%3] %4 state %5")
                 .arg(l->Term(i))
                 .arg(u.Occurrences)
                 .arg(positions.join(','), u.Forms.join(','))
                 .arg(u.TermState);
      }
    for (const TAlignedUnit& u : ws.alignment.FUnits())
      d << QStringLiteral("unit: %1 %2 %3 %4")
               .arg(u.FirstSource)
               .arg(u.FirstTarget)
               .arg(u.ExtraSource)
               .arg(u.ExtraTarget);
    for (const TSegmentTable* t : {&ws.alignment.FSourceSegments(), &ws.alignment.FTargetSegments()})
      for (const TSegment& s : *t) d << QStringLiteral("segment: %1 %2 %3").arg(s.StartPos).arg(s.EndPos).arg(s.Length);
    if (ws.project.FTermBase) {
      QStringList block;
      DumpTaggedLines(*ws.project.FTermBase, block);
      d << "records: " + block.join(u'\n');
    }
    return d.join(u'\n').toStdString();
  }
};

}  // namespace twinlex::testing
