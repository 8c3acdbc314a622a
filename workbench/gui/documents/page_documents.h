#pragma once
// The Documents page (tsDocuments): the two document views side by side with their labels, wait labels and
// progress bars, the documents toolbar above the target view and the Extract button below both.
#include <QColor>
#include <QWidget>
#include <utility>
#include <vector>

#include "workbench/core/base/text_positions.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/workspace/alignment.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;

namespace twinlex {

class TDocumentsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TDocumentsPage(QWidget* parent = nullptr);

  QLabel *Label10 = nullptr, *lblSrceDoc = nullptr, *lblTrgtDoc = nullptr, *Label11 = nullptr;
  QPlainTextEdit *strSrceText = nullptr, *strTrgtText = nullptr;
  QProgressBar *prSrce = nullptr, *prTrgt = nullptr;
  QWidget* ToolBar1 = nullptr;
  QWidget* Panel1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QPushButton *btnAddContext = nullptr, *btnNextContext = nullptr, *btnSlopeSync = nullptr, *cmdAddContext = nullptr,
              *btnTwinlex = nullptr;

  QPlainTextEdit* View(TSide side) const { return side == TSide::Source ? strSrceText : strTrgtText; }
  // Shows a canonical text (CR LF line breaks) in one view, in one colour, in one go, caret at the start.
  void ShowText(TSide side, const QString& canonical, const QColor& colour = QColor());
  // Shows a pane as the documents operations give it: the whole text in one go, bold runs, and the memory
  // colours (source maroon, target navy) when asked.
  void ShowPane(TSide side, const QString& canonical, const std::vector<TTextRun>& boldRuns, bool memoryColours);
  // Selects a range given in canonical positions (from 0) and scrolls it into view.
  void SelectRange(TSide side, int canonicalStart, int length);
  // The view's selection as a canonical start (from 0) and length.
  std::pair<int, int> Selection(TSide side) const;
  const TCrLfMap& Map(TSide side) const { return side == TSide::Source ? sourceMap_ : targetMap_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The splitter fills Panel1 above the Extract button, which stands where the panel's size puts it.
  void PlacePanel();
  TCrLfMap sourceMap_, targetMap_;
};

}  // namespace twinlex
