// Makes the screenshots of the user guide from the real window: starts the workbench in a program folder of its
// own on a real document pair, goes through a first session (options, import, Extract, a candidate and its
// contexts, Accept with the attribute dialog, the batch, the term base, the export definition, Save) and grabs
// each page or dialog into a PNG file. docs/make-screenshots.sh builds and runs it.
//
//   twinlex_guide_screenshots <source document> <target document> <output folder>
//
// It drives the window as a user does: actions, buttons, clicks into lists. The engine is the built one,
// registered in a class registry of this run; message boxes are answered Yes or OK and file dialogs are answered
// with the run's own paths. Exits with 1 and names the pictures it could not make when a step fails; the pictures
// made before stay.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>

#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"

namespace {

using twinlex::TfrmTwinex;

class TStepFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void Say(const QString& text) { std::fprintf(stderr, "twinlex_guide_screenshots: %s\n", qPrintable(text)); }

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

template <typename T>
T* Child(QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QLatin1String(name));
  if (child == nullptr) throw TStepFailed(QStringLiteral("no %1 in the window").arg(QLatin1String(name)).toStdString());
  return child;
}

// Runs act, which shows a modal dialog, and work on that dialog while it is up; work must close it.
void WithDialog(const std::function<void()>& act, const std::function<void(QWidget*)>& work) {
  bool seen = false;
  QString failure;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (seen || dialog == nullptr) return;
    seen = true;
    timer.stop();
    Settle();
    try {
      work(dialog);
    } catch (const std::exception& e) {
      failure = QString::fromLocal8Bit(e.what());
      dialog->close();
    }
  });
  timer.start();
  act();
  timer.stop();
  if (!seen) throw TStepFailed("the dialog did not appear");
  if (!failure.isEmpty()) throw TStepFailed(failure.toStdString());
}

void ClickRow(QAbstractItemView* view, int row) {
  const QModelIndex index = view->model()->index(row, 0);
  view->scrollTo(index);
  Settle();
  const QRect rect = view->visualRect(index);
  view->setCurrentIndex(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
  Settle();
}

int Rows(QAbstractItemView* view) { return view->model() != nullptr ? view->model()->rowCount() : 0; }

class TGuideSession {
 public:
  TGuideSession(QString source, QString target, QString output)
      : source_(std::move(source)), target_(std::move(target)), output_(std::move(output)) {}

  int Run();

 private:
  void MakeProgramFolder();
  void Save(QWidget* widget, const char* name);
  // Runs one step; a failure is reported with the pictures it leaves unmade, and the later steps that need it
  // are skipped.
  bool Step(const char* what, const QStringList& pictures, const std::function<void()>& step);

  void ToolsPage();
  void ImportFiles();
  void Extract();
  void ChooseCandidate();
  void DocumentsPage();
  void AcceptWithAttributes();
  void Batch();
  void TermBasePage();
  void ExportDefinition();
  void SaveProject();

  QString source_, target_, output_;
  QTemporaryDir folder_;
  QString appDir_;
  twinlex::testing::TFakeServices services_;
  std::unique_ptr<TfrmTwinex> form_;
  QStringList missing_;
  QString acceptedTerm_;
};

void TGuideSession::MakeProgramFolder() {
  if (!folder_.isValid()) throw TStepFailed("no temporary folder");
  appDir_ = folder_.path() + u'/';
  const QString bin = QString::fromLocal8Bit(qgetenv("TWINLEX_BIN_DIR"));
  for (const char* name : {"Localize.ini", "StopList.txt", "EmptyStopList.txt", "LangDetectList.txt",
                           "en_stemrules.txt", "fr_stemrules.txt"})
    QFile::copy(bin + u'/' + QLatin1String(name), appDir_ + QLatin1String(name));
  // The converter and the aligner are the built ones; the attributes give the new entries a translator and a
  // subject, as a user would set them on the Tools page.
  QFile ini(appDir_ + QStringLiteral("Twinex.ini"));
  if (!ini.open(QIODevice::WriteOnly)) throw TStepFailed("cannot write Twinex.ini");
  ini.write(QStringLiteral("[PathOption]\r\nVornexPath=%1\r\n[Attributes]\r\nTranslator=A. Translator\r\n"
                           "Subject=Computing\r\nDomain=Localisation\r\nSave Document Names=1\r\n"
                           "Maximum Number of Context=5\r\n")
                .arg(bin)
                .toUtf8());
}

void TGuideSession::Save(QWidget* widget, const char* name) {
  Settle();
  const QString path = output_ + u'/' + QLatin1String(name);
  if (!widget->grab().save(path)) throw TStepFailed(QStringLiteral("cannot write %1").arg(path).toStdString());
  Say(QStringLiteral("wrote %1").arg(path));
}

bool TGuideSession::Step(const char* what, const QStringList& pictures, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    Say(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromLocal8Bit(e.what())));
    missing_ += pictures;
    return false;
  }
}

void TGuideSession::ToolsPage() {
  form_->ShowPage(form_->Pages().tsTools);
  Save(form_.get(), "tools.png");
}

void TGuideSession::ImportFiles() {
  services_.dialogs->answers = {{source_}, {target_}};
  WithDialog([&] { form_->Pages().mnuImportFiles->trigger(); },
             [&](QWidget* dialog) {
               Child<QPushButton>(dialog, "btnAddSrceDoc")->click();
               Child<QPushButton>(dialog, "btnAddTrgtDoc")->click();
               Save(dialog, "import-files.png");
               Child<QPushButton>(dialog, "btnAccept")->click();
             });
  Settle();
  auto* pane = Child<QPlainTextEdit>(form_->Pages().tsDocuments, "strSrceText");
  if (pane->document()->isEmpty()) throw TStepFailed("the source document was not loaded");
}

void TGuideSession::Extract() {
  auto* extract = Child<QPushButton>(form_->Pages().tsDocuments, "btnTwinlex");
  if (!extract->isVisible()) throw TStepFailed("the Extract button is not shown");
  extract->click();
  Settle();
  if (Rows(Child<QAbstractItemView>(form_->Pages().tsAligner, "lstSrceCulla")) == 0)
    throw TStepFailed("the extraction gave no source candidate");
}

void TGuideSession::ChooseCandidate() {
  // A candidate of two words or more whose best translation scores well and shows contexts: what a reader of
  // the guide should see first.
  auto* sources = Child<QAbstractItemView>(form_->Pages().tsAligner, "lstSrceCulla");
  auto* targets = Child<QAbstractItemView>(form_->Pages().tsAligner, "lstTrgtCulla");
  auto* context = Child<QTextEdit>(form_->Pages().tsAligner, "stContext");
  int chosen = -1;
  const int rows = std::min(Rows(sources), 80);
  for (int row = 0; row < rows && chosen < 0; ++row) {
    ClickRow(sources, row);
    const QAbstractItemModel* model = sources->model();
    const int words = model->index(row, 2).data().toInt();
    if (words < 2 || Rows(targets) < 2) continue;
    if (targets->model()->index(0, 1).data().toInt() < 40) continue;
    ClickRow(targets, 0);
    if (context->toPlainText().count(QStringLiteral("[~]")) >= 2) chosen = row;
  }
  if (chosen < 0) chosen = 0;
  ClickRow(sources, chosen);
  if (Rows(targets) > 0) ClickRow(targets, 0);
  acceptedTerm_ = sources->model()->index(chosen, 0).data().toString();
  form_->ShowPage(form_->Pages().tsAligner);
  Save(form_.get(), "extraction.png");
}

void TGuideSession::DocumentsPage() {
  // The two selections shown in the documents (the command behind the pilcrow button and Ctrl+R).
  form_->Pages().actFullText->trigger();
  Settle();
  form_->ShowPage(form_->Pages().tsDocuments);
  Save(form_.get(), "documents.png");
  form_->ShowPage(form_->Pages().tsAligner);
}

void TGuideSession::AcceptWithAttributes() {
  Child<QCheckBox>(form_->Pages().tsTools, "chkAskAttrib")->setChecked(true);
  auto* accept = Child<QPushButton>(form_->Pages().tsAligner, "btnAccepter");
  if (!accept->isEnabled()) throw TStepFailed("Accept is not enabled");
  WithDialog([&] { accept->click(); },
             [&](QWidget* dialog) {
               Save(dialog, "new-entry.png");
               Child<QPushButton>(dialog, "btnAccept")->click();
             });
  Child<QCheckBox>(form_->Pages().tsTools, "chkAskAttrib")->setChecked(false);
}

void TGuideSession::Batch() {
  form_->ShowPage(form_->Pages().tsTools);
  auto* go = Child<QPushButton>(form_->Pages().tsTools, "btnOkBatch");
  if (!go->isEnabled()) throw TStepFailed("the batch button is not enabled");
  go->click();
  Settle();
}

void TGuideSession::TermBasePage() {
  form_->ShowPage(form_->Pages().tsScanFiche);
  auto* list = Child<QAbstractItemView>(form_->Pages().tsScanFiche, "lstAllFiche");
  if (Rows(list) == 0) throw TStepFailed("the term base list is empty");
  // The entry accepted with its attributes, found through the search box.
  Child<QLineEdit>(form_->Pages().tsScanFiche, "txtGoTo")->setText(acceptedTerm_);
  Settle();
  Save(form_.get(), "termbase.png");
}

void TGuideSession::ExportDefinition() {
  services_.dialogs->answers = {{appDir_ + QStringLiteral("TermBase1.csv")}};
  WithDialog([&] { form_->Pages().mnuTerminoExportAll->trigger(); },
             [&](QWidget* dialog) {
               auto* format = Child<QComboBox>(dialog, "cboExportFormat");
               format->setCurrentIndex(3);  // Comma Delimited
               emit format->activated(3);
               auto* available = Child<QListWidget>(dialog, "lstAvailableFields");
               auto* add = Child<QAbstractButton>(dialog, "btnAdd");
               for (const char* field :
                    {"Source Entry", "Target Entry", "Subject", "Source Context", "Target Context", "History"}) {
                 const QList<QListWidgetItem*> found = available->findItems(QLatin1String(field), Qt::MatchExactly);
                 if (found.isEmpty())
                   throw TStepFailed(QStringLiteral("no field %1").arg(QLatin1String(field)).toStdString());
                 available->setCurrentItem(found.front());
                 add->click();
               }
               Save(dialog, "export-definition.png");
               Child<QPushButton>(dialog, "btnOk")->click();
             });
}

void TGuideSession::SaveProject() {
  services_.dialogs->answers = {{appDir_ + QStringLiteral("Manual.pst")}};
  form_->Pages().mnuSaveProject->trigger();
  Settle();
  if (!QFileInfo::exists(appDir_ + QStringLiteral("Manual.pst"))) throw TStepFailed("the project was not saved");
}

int TGuideSession::Run() {
  twinlex::testing::EnsureApplication();
  MakeProgramFolder();
  QDir().mkpath(output_);
  twinlex::TStartupOptions options = services_.Options(appDir_);
  options.newEntryDialog = nullptr;  // the real attribute dialog, shown modally
  options.screen = std::make_shared<twinlex::TQtScreen>();
  options.splashPauseMs = 0;
  form_ = std::make_unique<TfrmTwinex>(options);
  if (!form_->FormCreate()) throw TStepFailed("the window did not start");
  form_->resize(1024, 768);
  form_->show();
  Settle();

  Step("Tools & Settings", {"tools.png"}, [&] { ToolsPage(); });
  const bool loaded = Step("Import Files to Extract", {"import-files.png"}, [&] { ImportFiles(); });
  const bool extracted = loaded && Step("Extract", {"extraction.png", "documents.png", "new-entry.png", "termbase.png"},
                                        [&] { Extract(); });
  if (extracted) {
    Step("Extraction page", {"extraction.png"}, [&] { ChooseCandidate(); });
    Step("Documents page", {"documents.png"}, [&] { DocumentsPage(); });
    const bool accepted = Step("Accept", {"new-entry.png", "termbase.png"}, [&] { AcceptWithAttributes(); });
    Step("Batch", {}, [&] { Batch(); });
    if (accepted) Step("TermBase page", {"termbase.png"}, [&] { TermBasePage(); });
  }
  Step("Export definition", {"export-definition.png"}, [&] { ExportDefinition(); });
  if (extracted) Step("Save project", {}, [&] { SaveProject(); });

  form_->close();
  form_.reset();
  if (missing_.isEmpty()) return 0;
  missing_.removeDuplicates();
  Say(QStringLiteral("not made: %1").arg(missing_.join(QStringLiteral(", "))));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: twinlex_guide_screenshots <source document> <target document> <output folder>\n");
    return 2;
  }
  // The program folder of this build: the converter, the aligner and the data files come from there.
  ::setenv("TWINLEX_BIN_DIR", TWINLEX_GUIDE_BIN_DIR, 0);
  try {
    TGuideSession session(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath(),
                          QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath(),
                          QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath());
    return session.Run();
  } catch (const std::exception& e) {
    Say(QString::fromLocal8Bit(e.what()));
    return 1;
  }
}
