// The Documents area: the import-files dialog, document conversion and loading, alignment, bitexts and
// translation memories.
#include <QLabel>
#include <QTabWidget>

#include "workbench/gui/frmTwinex.h"

namespace twinlex {

namespace {
// The window's part in the documents operations: the Documents page's panes and labels, the wait label, the
// cursor and the message boxes.
class TDocumentsUi : public IDocumentsUi {
 public:
  TDocumentsUi(TfrmTwinex& form, const TStartupOptions& options) : form_(form), options_(options) {}
  void ShowDocumentsPage() override { form_.ShowPage(form_.ui.tsDocuments); }
  void BeginWait(const QString& text) override {
    options_.screen->SetCursor(TCursor::HourGlass);
    if (!text.isEmpty()) {
      form_.ui.tsDocuments->Label10->setText(text);
      form_.ui.tsDocuments->Label10->show();
    }
    form_.repaint();
  }
  void EndWait() override {
    form_.ui.tsDocuments->Label10->hide();
    options_.screen->SetCursor(TCursor::Default);
  }
  void ShowPane(TSide side, const TPaneText& pane) override {
    std::vector<std::pair<int, int>> bold;
    bold.reserve(pane.boldRuns.size());
    for (const TTextRun& run : pane.boldRuns) bold.emplace_back(run.start, run.length);
    form_.ui.tsDocuments->ShowPane(side, pane.text, bold, pane.memoryColours);
  }
  void SetDocumentLabel(TSide side, const QString& caption) override {
    QLabel* label = side == TSide::Source ? form_.ui.tsDocuments->lblSrceDoc : form_.ui.tsDocuments->lblTrgtDoc;
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
  }
  void ProcessMessages() override { options_.screen->ProcessMessages(); }
  void ShowMessage(const QString& text) override { options_.boxes->Plain(text); }

 private:
  TfrmTwinex& form_;
  const TStartupOptions& options_;
};
}  // namespace

void TfrmTwinex::ConnectDocuments() {}

TDocumentsContext TfrmTwinex::DocumentsContext() {
  if (!documentsUi_) documentsUi_ = std::make_unique<TDocumentsUi>(*this, options_);
  return TDocumentsContext{*documentsUi_, *FLocalizer};
}

void TfrmTwinex::AlignDocuments() { twinlex::AlignDocuments(ws, DocumentsContext()); }

}  // namespace twinlex
