#pragma once
// The Tools page (tsTools): extraction options, display options, the batch function, terminology creation
// options, the default attributes of new entries and the About group. The page copies its controls to and
// from TOptionControls, where the rules of the options live.
#include <QWidget>

#include "workbench/core/settings/options.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace twinlex {

class TToolsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TToolsPage(QWidget* parent = nullptr);

  QLabel* imgLogo = nullptr;
  QPlainTextEdit* mmoAdresse = nullptr;
  QGroupBox *grpCullaOptions = nullptr, *GroupBox4 = nullptr, *GroupBox5 = nullptr, *grpFuncOptions = nullptr,
            *grpAttributes = nullptr, *GroupBox1 = nullptr;
  QLineEdit *txtMinWord = nullptr, *txtMaxWord = nullptr, *txtMinOcc = nullptr, *txtSeuilBatch = nullptr,
            *txtMinOccBatch = nullptr, *txtSeuil = nullptr, *txtMaxMatch = nullptr, *txtMaxContext = nullptr;
  QCheckBox *chkDeltaExtraction = nullptr, *chkGuessLang = nullptr, *chkDeleteAdd = nullptr, *chkGotoFirst = nullptr,
            *chkKeepLower = nullptr, *chkKeepDocName = nullptr, *chkAddContext = nullptr, *chkAskAttrib = nullptr,
            *chkShowForms = nullptr;
  QComboBox *cmbSrceLang = nullptr, *cmbTrgtLang = nullptr;
  QPushButton* btnOkBatch = nullptr;
  QLineEdit *txtAttSubject = nullptr, *txtAttDomain = nullptr, *txtAttDesc = nullptr, *txtAttSource = nullptr,
            *txtAttTranslator = nullptr, *txtAttNote = nullptr, *txtAttClient = nullptr, *txtAttPOS = nullptr,
            *txtAttGender = nullptr, *txtAttProject = nullptr, *txtAttDpt = nullptr;

  QLineEdit* OptionBox(TOptionBox box) const;
  // Copies between the controls and the options logic. Applying fires the boxes' change and the check boxes'
  // click handlers where the state changes; the language boxes' index is set without any event.
  TOptionControls GatherOptionControls() const;
  void ApplyOptionControls(const TOptionControls& controls);

 private:
  // The constructor's steps, in its order: each group box with its controls, the numeric boxes' limits, and the
  // groups laid out on the page's grid.
  void BuildExtractionOptions();
  void BuildAbout();
  void BuildBatchFunction();
  void BuildCreationOptions();
  void BuildRecordAttributes();
  void BuildDisplayOptions();
  void MakeOptionBoxesNumeric();
  void LayOutGroups(QGridLayout* grid);
};

}  // namespace twinlex
