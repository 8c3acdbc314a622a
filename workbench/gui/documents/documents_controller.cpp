// The Documents area: the import-files dialog, document conversion and loading, alignment, bitexts and
// translation memories.
#include "workbench/gui/documents/documents_controller.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/bitext_export.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/gui/base/child_run.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/documents/frmImportFiles.h"
#include "workbench/gui/documents/page_documents.h"
namespace twinlex {

namespace {
// The window's part in the documents operations: the Documents page's panes and labels, the wait label, the
// cursor and the message boxes.
class TDocumentsUi : public IDocumentsUi {
 public:
  TDocumentsUi(TRoom& room, TDocumentsPage& page)
      : form_(room.window), page_(page), room_(room), options_(room.options) {}
  void ShowDocumentsPage() override { room_.showPage(&page_); }
  void BeginWait(const QString& text) override {
    options_.screen->SetCursor(TCursor::HourGlass);
    if (!text.isEmpty()) {
      page_.Label10->setText(text);
      page_.Label10->show();
    }
    form_.repaint();
  }
  void EndWait() override {
    page_.Label10->hide();
    options_.screen->SetCursor(TCursor::Default);
  }
  void ShowPane(TSide side, const TPaneText& pane) override {
    page_.ShowPane(side, pane.text, pane.boldRuns, pane.memoryColours);
  }
  void SetDocumentLabel(TSide side, const QString& caption) override {
    QLabel* label = side == TSide::Source ? page_.lblSrceDoc : page_.lblTrgtDoc;
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    // A long list of names is cut at the pane's edge; the hint shows all of it, as plain text.
    label->setToolTip(QStringLiteral("<qt>") + caption.toHtmlEscaped() + QStringLiteral("</qt>"));
  }
  void ShowWaitText(const QString& text) override {
    QLabel* label = page_.Label10;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setVisible(!text.isEmpty());
  }
  void ProcessMessages() override { options_.screen->ProcessMessages(); }
  void ShowMessage(const QString& text) override { options_.boxes->Plain(text); }

 private:
  QMainWindow& form_;
  TDocumentsPage& page_;
  TRoom& room_;
  const TStartupOptions& options_;
};
}  // namespace

TDocumentsController::TDocumentsController(TRoom& room, TDocumentsPage& page) : TRoomController(room), page_(page) {}
TDocumentsController::~TDocumentsController() = default;

void TDocumentsController::Connect() {
  // A document label never widens its pane, whatever the length of the names it lists.
  for (QLabel* label : {page_.lblSrceDoc, page_.lblTrgtDoc})
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
  connect(ui.mnuImportFiles, &QAction::triggered, this, Slot([this] { mnuImportFilesClick(); }));
  connect(ui.mnuExportBitext, &QAction::triggered, this, Slot([this] { mnuCreateBitextClick(); }));
  // Every change of a pane's text, the documents operations' included, decides the Extract button.
  connect(page_.strSrceText, &QPlainTextEdit::textChanged, this, Slot([this] { strSrceTextbkChange(); }));
  connect(page_.strTrgtText, &QPlainTextEdit::textChanged, this, Slot([this] { strTrgtTextChange(); }));
}

TDocumentsContext TDocumentsController::DocumentsContext() {
  if (!documentsUi_) documentsUi_ = std::make_unique<TDocumentsUi>(room_, page_);
  // The converter and the aligner run while the window paints its wait text; the user starts nothing meanwhile.
  std::shared_ptr<IScreen> screen = options_.screen;
  return TDocumentsContext{
      *documentsUi_, *FLocalizer,
      [screen](const std::string& path, const std::vector<std::string>& args, const std::string& workingFolder) {
        return RunChildWhilePainting(*screen, path, args, workingFolder);
      }};
}

bool TDocumentsController::AlignDocuments() { return twinlex::AlignDocuments(ws, DocumentsContext()); }

bool TDocumentsController::EditImportFiles() {
  ShowPage(&page_);
  if (frmImportFiles_ == nullptr) {
    // A child of the window, so that it is centred on it and released with it.
    frmImportFiles_ = new TfrmImportFiles(options_.folders, options_.boxes, options_.dialogs, &Window());
  }
  return twinlex::EditImportFiles(*frmImportFiles_, ws);
}

void TDocumentsController::mnuImportFilesClick() {
  if (!EditImportFiles()) return;
  ImportChosenFiles(ws, DocumentsContext());
}

namespace {
bool PaneHoldsText(const QPlainTextEdit* pane) { return !pane->document()->isEmpty(); }
}  // namespace

void TDocumentsController::strSrceTextbkChange() {
  if (ws.project.busy.IsLoading() || ws.project.FProjectOpen) return;
  page_.btnTwinlex->setVisible(PaneHoldsText(page_.strSrceText) && PaneHoldsText(page_.strTrgtText));
}

void TDocumentsController::strTrgtTextChange() { strSrceTextbkChange(); }

void TDocumentsController::mnuCreateBitextClick() {
  sdExport.filter = QStringLiteral("HTML (*.htm)|*.htm");
  sdExport.defaultExt = QStringLiteral("htm");
  sdExport.title = FLocalizer->LocalizedMessage(msgExportBitextTitle);
  sdExport.initialDir = ws.folders.StartDir(ws.folders.FLastBitextPath);
  const QString path = options_.dialogs->SaveFile(sdExport);
  if (path.isEmpty()) return;
  // The shared dialog offers the name last used.
  sdExport.fileName = FileNameOf(path);
  // The folder goes into the options file, one value per line: a path that file cannot hold is refused here.
  if (!ValidateStorablePath(path)) {
    options_.boxes->Plain(FLocalizer->LocalizedMessage(msgRefusedPath, {path}));
    return;
  }
  TCursorGuard cursor(*options_.screen, TCursor::HourGlass);
  repaint();
  options_.screen->ProcessMessages();
  ws.folders.FLastBitextPath = FolderOf(path);
  if (ws.alignment.FUnitCount() == 0) {
    options_.screen->SetCursor(TCursor::Default);
    options_.boxes->Info(FLocalizer->LocalizedMessage(msgNotAligned), TMsgButtons::OK);
    return;
  }
  // The page replaces the file atomically; a page that cannot be written shows its error, and then neither
  // message 70 nor the options' format is written.
  ExportBitext(path, BitextTitle(*FLocalizer, page_.lblSrceDoc->text()), ws, *FIniFile);
  options_.screen->SetCursor(TCursor::Default);
  options_.boxes->Info(FLocalizer->LocalizedMessage(msgBitextDone), TMsgButtons::OK);
}

void TDocumentsController::ShowPanesPage() { ShowPage(&page_); }
std::pair<int, int> TDocumentsController::Selection(TSide side) const { return page_.Selection(side); }
void TDocumentsController::SelectRange(TSide side, int canonicalStart, int length) {
  page_.SelectRange(side, canonicalStart, length);
}
void TDocumentsController::FocusPane(TSide side) { page_.View(side)->setFocus(); }
void TDocumentsController::ShowPaneText(TSide side, const QString& canonical, const std::vector<TTextRun>& boldRuns,
                                        bool memoryColours) {
  page_.ShowPane(side, canonical, boldRuns, memoryColours);
}
void TDocumentsController::ClearPane(TSide side) { page_.ShowText(side, QString()); }
void TDocumentsController::SetPanesReadOnly(bool readOnly) {
  page_.strSrceText->setReadOnly(readOnly);
  page_.strTrgtText->setReadOnly(readOnly);
}
void TDocumentsController::SetDocumentLabelText(TSide side, const QString& text) { DocumentLabel(side)->setText(text); }
void TDocumentsController::AppendToDocumentLabel(TSide side, const QString& suffix) {
  QLabel* label = DocumentLabel(side);
  label->setTextFormat(Qt::PlainText);
  label->setText(label->text() + suffix);
}
QLabel* TDocumentsController::DocumentLabel(TSide side) const {
  return side == TSide::Source ? page_.lblSrceDoc : page_.lblTrgtDoc;
}
void TDocumentsController::ShowWait(const QString& text) {
  page_.Label10->setText(text);
  page_.Label10->show();
}
void TDocumentsController::HideWait() { page_.Label10->hide(); }

void TDocumentsController::ShowScanWait(TSide side, bool visible, const QString& sourceCaption) {
  QLabel* label = side == TSide::Source ? page_.Label10 : page_.Label11;
  QProgressBar* bar = side == TSide::Source ? page_.prSrce : page_.prTrgt;
  if (visible && side == TSide::Source) {
    label->setTextFormat(Qt::PlainText);
    label->setText(sourceCaption);
  }
  if (visible) SetClampedProgress(bar, 0, 0);
  bar->setVisible(visible);
  label->setVisible(visible);
  label->repaint();
}
void TDocumentsController::ScanProgress(TSide side, int meter, int max) {
  SetClampedProgress(side == TSide::Source ? page_.prSrce : page_.prTrgt, meter, max);
}
void TDocumentsController::HideScanWaits() {
  for (QWidget* w : std::initializer_list<QWidget*>{page_.Label10, page_.Label11, page_.prSrce, page_.prTrgt})
    w->hide();
}
void TDocumentsController::SetExtractButtonVisible(bool visible) { page_.btnTwinlex->setVisible(visible); }
void TDocumentsController::SetProjectToolsVisible(bool visible) {
  for (QWidget* w :
       {static_cast<QWidget*>(page_.btnNextContext), static_cast<QWidget*>(page_.btnAddContext),
        static_cast<QWidget*>(page_.btnSlopeSync), static_cast<QWidget*>(page_.cmdAddContext), page_.ToolBar1})
    w->setVisible(visible);
}

}  // namespace twinlex
