#pragma once
// The Documents page (tsDocuments): the two document views side by side with their labels, wait labels and
// progress bars, the documents toolbar above the target view and the Extract button below both.
#include <QWidget>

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
  QPushButton *btnAddContext = nullptr, *btnNextContext = nullptr, *btnSlopeSync = nullptr,
              *cmdAddContext = nullptr, *btnTwinlex = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The splitter fills Panel1 above the Extract button, which stands where the panel's size puts it.
  void PlacePanel();
};

}  // namespace twinlex
