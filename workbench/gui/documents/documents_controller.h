#pragma once
// The Documents area's controller: the import-files dialog, conversion and loading of the documents, their
// alignment, the bitext export, and the Extract button's visibility as the panes change.
#include <memory>

#include "workbench/core/documents/documents.h"
#include "workbench/gui/base/area_links.h"
#include "workbench/gui/base/room.h"

namespace twinlex {

class TDocumentsPage;
class TfrmImportFiles;

// The controller lends the other areas the Documents page's panes, labels and buttons (IDocumentPanes).
class TDocumentsController : public TRoomController, public IDocumentPanes {
 public:
  TDocumentsController(TRoom& room, TDocumentsPage& page);
  ~TDocumentsController() override;

  void Connect();
  // What the documents operations need from the window: its UI part, the localiser and the program runner.
  TDocumentsContext DocumentsContext() override;
  // Aligns the converted documents (Extract's first step when they are not aligned yet); false when no pair
  // survived.
  bool AlignDocuments() override;
  // Files > Import Files to Extract (Ctrl+I): the import-files dialog, then the documents, the bitexts and the
  // memories it lists, in this order.
  void mnuImportFilesClick();
  // Shows the Documents page and the import-files dialog filled from the four file lists; true when it was
  // confirmed (the lists then hold its rows).
  bool EditImportFiles();
  // The import-files dialog: created on first use, kept (hidden) for the rest of the run; null before.
  TfrmImportFiles* ImportFilesDialog() const { return frmImportFiles_; }
  // The panes' change handlers: unless a load runs or a project is open, the Extract button is visible exactly
  // when both panes hold text.
  void strSrceTextbkChange();
  void strTrgtTextChange();
  // Terminology > Export Bitext: the aligned units as a two-column page.
  void mnuCreateBitextClick();

  // IDocumentPanes
  void ShowPanesPage() override;
  std::pair<int, int> Selection(TSide side) const override;
  void SelectRange(TSide side, int canonicalStart, int length) override;
  void FocusPane(TSide side) override;
  void ShowPaneText(TSide side, const QString& canonical, const std::vector<TTextRun>& boldRuns,
                    bool memoryColours) override;
  void ClearPane(TSide side) override;
  void SetPanesReadOnly(bool readOnly) override;
  void SetDocumentLabelText(TSide side, const QString& text) override;
  void AppendToDocumentLabel(TSide side, const QString& suffix) override;
  QLabel* DocumentLabel(TSide side) const override;
  void ShowWait(const QString& text) override;
  void HideWait() override;
  void ShowScanWait(TSide side, bool visible, const QString& sourceCaption) override;
  void ScanProgress(TSide side, int meter, int max) override;
  void HideScanWaits() override;
  void SetExtractButtonVisible(bool visible) override;
  void SetProjectToolsVisible(bool visible) override;
  void PanesChanged() override { strSrceTextbkChange(); }

 private:
  TDocumentsPage& page_;
  TfrmImportFiles* frmImportFiles_ = nullptr;  // a child of the window
  std::unique_ptr<IDocumentsUi> documentsUi_;
};

}  // namespace twinlex
