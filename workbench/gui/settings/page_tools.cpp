// TToolsPage: building the Tools page's groups of options, and copying its controls to and from TOptionControls.
#include "workbench/gui/settings/page_tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "workbench/core/workspace/value_limits.h"
#include "workbench/gui/base/pictures.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/gui/base/widget_factory.h"

namespace twinlex {

// Builds the extraction group. Its grid has seven rows: the three number boxes, the delta and
// guess check boxes, then the two language boxes. The number boxes start at 2, 8 and 2.
void TToolsPage::BuildExtractionOptions() {
  // Extraction options.
  grpCullaOptions = Named(new QGroupBox(QStringLiteral("Extraction Options"), this), "grpCullaOptions", 108);
  auto* g = new QGridLayout(grpCullaOptions);
  QWidget* p = grpCullaOptions;
  txtMinWord = MakeEdit(p, "txtMinWord", 114, QStringLiteral("2"));
  txtMaxWord = MakeEdit(p, "txtMaxWord", 115, QStringLiteral("8"));
  txtMinOcc = MakeEdit(p, "txtMinOcc", 116, QStringLiteral("2"));
  cmbSrceLang = Named(new QComboBox(p), "cmbSrceLang", 119);
  cmbTrgtLang = Named(new QComboBox(p), "cmbTrgtLang", 120);
  // Both language boxes get the same designed list, so an index means the same language in each.
  // tsToolsShow later replaces these items with the localized names.
  QStringList designed = DesignedLanguageNames();
  cmbSrceLang->addItems(designed);
  cmbTrgtLang->addItems(designed);
  g->addWidget(MakeLabel(p, "Label29", 109, QStringLiteral("Minimum Number of Words")), 0, 0);
  g->addWidget(txtMinWord, 0, 1);
  g->addWidget(MakeLabel(p, "Label30", 110, QStringLiteral("Maximum Number of Words")), 1, 0);
  g->addWidget(txtMaxWord, 1, 1);
  g->addWidget(MakeLabel(p, "Label31", 111, QStringLiteral("Minimum Occurrence")), 2, 0);
  g->addWidget(txtMinOcc, 2, 1);
  chkDeltaExtraction = MakeCheck(p, "chkDeltaExtraction", 117, QStringLiteral("Use Delta Extraction"), false);
  chkGuessLang = MakeCheck(p, "chkGuessLang", 118, QStringLiteral("Guess Languages"), false);
  // The check boxes span both columns (row span 1, column span 2), so their captions are not
  // squeezed into the label column.
  g->addWidget(chkDeltaExtraction, 3, 0, 1, 2);
  g->addWidget(chkGuessLang, 4, 0, 1, 2);
  g->addWidget(MakeLabel(p, "Label27", 112, QStringLiteral("Source Language")), 5, 0);
  g->addWidget(cmbSrceLang, 5, 1);
  g->addWidget(MakeLabel(p, "Label28", 113, QStringLiteral("Target Language")), 6, 0);
  g->addWidget(cmbTrgtLang, 6, 1);
}

// Builds the About group: two caption labels above a framed panel that holds the logo picture and
// a read-only text beside it.
void TToolsPage::BuildAbout() {
  // About.
  GroupBox4 = Named(new QGroupBox(QStringLiteral("About Twinlex 2009"), this), "GroupBox4", 121);
  auto* v = new QVBoxLayout(GroupBox4);
  v->addWidget(MakeLabel(GroupBox4, "lbl1", 122, QStringLiteral("Twinlex - Version 2009, Build 3")));
  v->addWidget(MakeLabel(GroupBox4, "Label34", 123, QStringLiteral("Bilingual terminology extraction")));
  auto* logoPanel = Named(new QFrame(GroupBox4), "Panel2", 124);
  logoPanel->setProperty(kTagProperty, QVariant());
  logoPanel->setFrameShape(QFrame::StyledPanel);
  auto* lp = new QHBoxLayout(logoPanel);
  lp->setContentsMargins(2, 2, 2, 2);
  imgLogo = new QLabel(logoPanel);
  imgLogo->setObjectName(QStringLiteral("Image1"));
  imgLogo->setPixmap(LogoPicture(48, 48));
  lp->addWidget(imgLogo);
  auto* memo = new QPlainTextEdit(logoPanel);
  mmoAdresse = memo;
  memo->setObjectName(QStringLiteral("mmoAdresse"));
  SetTag(memo, 126);
  memo->setReadOnly(true);
  memo->setPlainText(
      QStringLiteral("The Twinlex project\nSource and target terms side by side,\n"
                     "in context, into one term base."));
  // The text's height of 56 plus the panel's 2-pixel margins above and below (60) fits within the
  // panel's maximum height of 64.
  memo->setMaximumHeight(56);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));  // part of the panel
  logoPanel->setMaximumHeight(64);
  // Stretch factor 1 gives the text all the panel's width left over beside the 48 by 48 logo.
  lp->addWidget(memo, 1);
  v->addWidget(logoPanel);
}

// Builds the batch group. Its boxes and GO button start disabled; tsToolsShow enables them only
// while sourceRowCount_ reports at least one row.
void TToolsPage::BuildBatchFunction() {
  // Batch function.
  GroupBox5 = Named(new QGroupBox(QStringLiteral("Batch Function"), this), "GroupBox5", 129);
  auto* g = new QGridLayout(GroupBox5);
  QWidget* p = GroupBox5;
  txtSeuilBatch = MakeEdit(p, "txtSeuilBatch", 133, QStringLiteral("90"));
  txtMinOccBatch = MakeEdit(p, "txtMinOccBatch", 135, QStringLiteral("2"));
  btnOkBatch = MakeButton(p, "btnOkBatch", 134, QStringLiteral("GO"), QStringLiteral("Start the batch process"));
  // Each pointer is cast to QWidget* because a braced list needs a single element type and the
  // three widgets have different types.
  for (QWidget* w :
       {static_cast<QWidget*>(txtSeuilBatch), static_cast<QWidget*>(txtMinOccBatch), static_cast<QWidget*>(btnOkBatch)})
    w->setEnabled(false);
  g->addWidget(MakeLabel(p, "Label9", 130, QStringLiteral("Minimum Match Value")), 0, 0);
  g->addWidget(txtSeuilBatch, 0, 1);
  g->addWidget(MakeLabel(p, "Label36", 131, QStringLiteral("%")), 0, 2);
  g->addWidget(MakeLabel(p, "Label37", 132, QStringLiteral("Minimum Occurrence")), 1, 0);
  g->addWidget(txtMinOccBatch, 1, 1);
  g->addWidget(btnOkBatch, 2, 1);
}

// Builds the creation options as a vertical stack of six check boxes. Four start checked: Delete
// After Add, Goto First, Save Document Names and Add Contexts.
void TToolsPage::BuildCreationOptions() {
  // Terminology creation options.
  grpFuncOptions = Named(new QGroupBox(QStringLiteral("Terminology Creation Options"), this), "grpFuncOptions", 136);
  auto* v = new QVBoxLayout(grpFuncOptions);
  QWidget* p = grpFuncOptions;
  chkDeleteAdd = MakeCheck(p, "chkDeleteAdd", 137, QStringLiteral("Delete After Add"), true);
  chkGotoFirst = MakeCheck(p, "chkGotoFirst", 138, QStringLiteral("Goto First After Add"), true);
  chkKeepLower = MakeCheck(p, "chkKeepLower", 139, QStringLiteral("Convert Entries to Lower Case"), false);
  chkKeepDocName = MakeCheck(p, "chkKeepDocName", 140, QStringLiteral("Save Document Names"), true);
  chkAddContext = MakeCheck(p, "chkAddContext", 141, QStringLiteral("Automatically Add Contexts"), true);
  chkAskAttrib = MakeCheck(p, "chkAskAttrib", 142, QStringLiteral("Ask for Attributes on Add"), false);
  for (QCheckBox* c : {chkDeleteAdd, chkGotoFirst, chkKeepLower, chkKeepDocName, chkAddContext, chkAskAttrib})
    v->addWidget(c);
}

// Builds the attributes group from kEntryFields. The rows fill column pairs top to bottom, six
// rows per pair; for example i = 7 goes to row 7 % 6 = 1, label column (7 / 6) * 2 = 2, edit
// column 3. Label tags count up from 144 and edit tags from 155.
void TToolsPage::BuildRecordAttributes() {
  // Term record attributes.
  grpAttributes = Named(new QGroupBox(QStringLiteral("Terminology Record Attributes"), this), "grpAttributes", 143);
  auto* g = new QGridLayout(grpAttributes);
  QWidget* p = grpAttributes;
  // One row per field with a default, in the order of the field table: "lblAtt"/"txtAtt" + its ToolsName,
  // captioned with its exchange name.
  int i = 0;
  for (const TEntryFieldInfo& f : kEntryFields) {
    // A field without a ToolsName gets no row and does not advance i, so the rows stay contiguous.
    if (f.ToolsName == nullptr) continue;
    const QString name = QString::fromLatin1(f.ToolsName);
    // The Latin-1 names are kept in locals so that the pointers returned by constData stay valid
    // during the MakeLabel and MakeEdit calls.
    const QByteArray label = (QStringLiteral("lblAtt") + name).toLatin1();
    const QByteArray edit = (QStringLiteral("txtAtt") + name).toLatin1();
    g->addWidget(MakeLabel(p, label.constData(), 144 + i, QString::fromLatin1(f.ExchangeName)), i % 6, (i / 6) * 2);
    // AttributeDefaultMember returns a reference to the page's own pointer member for this field,
    // so assigning box also sets that member (for example txtAttTranslator).
    QLineEdit*& box = AttributeDefaultMember(*this, f.Field);
    box = MakeEdit(p, edit.constData(), 155 + i);
    g->addWidget(box, i % 6, (i / 6) * 2 + 1);
    ++i;
  }
  // The history stamp of an entry is the translator's name, a blank and the date: a one-line value too.
  txtAttTranslator->setMaxLength(static_cast<int>(kMaxTranslatorLength));
}

// Builds the display group with the match threshold and its "%" label, then the match and context
// limits. chkShowForms spans all three columns.
void TToolsPage::BuildDisplayOptions() {
  // Information display options.
  GroupBox1 = Named(new QGroupBox(QStringLiteral("Information Display Options"), this), "GroupBox1", 166);
  auto* g = new QGridLayout(GroupBox1);
  QWidget* p = GroupBox1;
  txtSeuil = MakeEdit(p, "txtSeuil", 171, QStringLiteral("25"));
  txtMaxMatch = MakeEdit(p, "txtMaxMatch", 172, QStringLiteral("5"));
  txtMaxContext = MakeEdit(p, "txtMaxContext", 173, QStringLiteral("5"));
  chkShowForms = MakeCheck(p, "chkShowForms", 174, QStringLiteral("Automatically Show Multiple Forms"), false);
  g->addWidget(MakeLabel(p, "Label12", 167, QStringLiteral("Minimum Match Value")), 0, 0);
  g->addWidget(txtSeuil, 0, 1);
  g->addWidget(MakeLabel(p, "Label26", 168, QStringLiteral("%")), 0, 2);
  g->addWidget(MakeLabel(p, "Label38", 169, QStringLiteral("Maximum Number of Matches")), 1, 0);
  g->addWidget(txtMaxMatch, 1, 1);
  g->addWidget(MakeLabel(p, "lblContextExport", 170, QStringLiteral("Maximum Number of Contexts")), 2, 0);
  g->addWidget(txtMaxContext, 2, 1);
  g->addWidget(chkShowForms, 3, 0, 1, 3);
}

// Must run after every Build step, because OptionBox resolves page members that must already point
// at their edits. Each box is limited to its entry's maxDigits and to a width of 60.
void TToolsPage::MakeOptionBoxesNumeric() {
  for (const auto& info : OptionBoxes()) {
    QLineEdit* box = OptionBox(info.box);
    MakeNumericBox(box, info.maxDigits);
    box->setMaximumWidth(60);
  }
}

// The extraction group spans rows 0 and 1 of column 0, beside the display and batch groups in
// column 1. The attributes group spans both columns in row 3, and the stretch on the empty row 4
// keeps the groups at the top.
void TToolsPage::LayOutGroups(QGridLayout* grid) {
  grid->addWidget(grpCullaOptions, 0, 0, 2, 1);
  grid->addWidget(GroupBox1, 0, 1);
  grid->addWidget(GroupBox5, 1, 1);
  grid->addWidget(grpFuncOptions, 2, 0);
  grid->addWidget(GroupBox4, 2, 1);
  grid->addWidget(grpAttributes, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
}

// The grid is created first with the page as its parent. The groups are built before the numeric
// limits are applied, and the layout comes last, once every group box exists.
TToolsPage::TToolsPage(QWidget* parent) : QWidget(parent) {
  Named(this, "tsTools", 107);
  auto* grid = new QGridLayout(this);
  BuildExtractionOptions();
  BuildAbout();
  BuildBatchFunction();
  BuildCreationOptions();
  BuildRecordAttributes();
  BuildDisplayOptions();
  MakeOptionBoxesNumeric();
  LayOutGroups(grid);
}

// Maps the enumerator to the matching edit member. It is valid only after the constructor has
// built the boxes.
QLineEdit* TToolsPage::OptionBox(TOptionBox box) const { return OptionBoxMember(*this, box); }

// Copies every option box's text, the nine check states, the language indexes (-1 when nothing is
// selected) and the text of each attribute default that has a ToolsName.
TOptionControls TToolsPage::GatherOptionControls() const {
  TOptionControls c;
  for (const auto& info : OptionBoxes()) c.Box(info.box) = OptionBox(info.box)->text();
  c.chkDeleteAdd = chkDeleteAdd->isChecked();
  c.chkKeepLower = chkKeepLower->isChecked();
  c.chkGotoFirst = chkGotoFirst->isChecked();
  c.chkAddContext = chkAddContext->isChecked();
  c.chkAskAttrib = chkAskAttrib->isChecked();
  c.chkShowForms = chkShowForms->isChecked();
  c.chkDeltaExtraction = chkDeltaExtraction->isChecked();
  c.chkGuessLang = chkGuessLang->isChecked();
  c.chkKeepDocName = chkKeepDocName->isChecked();
  c.cmbSrceLang = cmbSrceLang->currentIndex();
  c.cmbTrgtLang = cmbTrgtLang->currentIndex();
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.ToolsName != nullptr) AttributeDefaultMember(c, f.Field) = AttributeDefaultMember(*this, f.Field)->text();
  return c;
}

void TToolsPage::ApplyOptionControls(const TOptionControls& c) {
  // Setting a box's text fires its change handler and setting a check box fires its click handler when the
  // state changes; setting a drop-down list's index fires nothing.
  TOptionControls copy = c;
  // Setting these texts fires textChanged; for txtSeuil, for example, the settings controller then
  // updates FMinMatch from the new text.
  for (const auto& info : OptionBoxes()) OptionBox(info.box)->setText(copy.Box(info.box));
  chkDeleteAdd->setChecked(c.chkDeleteAdd);
  chkKeepLower->setChecked(c.chkKeepLower);
  chkGotoFirst->setChecked(c.chkGotoFirst);
  chkAddContext->setChecked(c.chkAddContext);
  chkAskAttrib->setChecked(c.chkAskAttrib);
  chkShowForms->setChecked(c.chkShowForms);
  chkDeltaExtraction->setChecked(c.chkDeltaExtraction);
  chkGuessLang->setChecked(c.chkGuessLang);
  chkKeepDocName->setChecked(c.chkKeepDocName);
  {
    // blockSignals returns the previous blocked state, which is restored below so that any
    // blocking already in place is kept.
    const bool s = cmbSrceLang->blockSignals(true);
    const bool t = cmbTrgtLang->blockSignals(true);
    // An index at or past the item count selects nothing. For example, a stored index of 12 with
    // 10 items gives -1, an empty selection.
    cmbSrceLang->setCurrentIndex(c.cmbSrceLang < cmbSrceLang->count() ? c.cmbSrceLang : -1);
    cmbTrgtLang->setCurrentIndex(c.cmbTrgtLang < cmbTrgtLang->count() ? c.cmbTrgtLang : -1);
    cmbSrceLang->blockSignals(s);
    cmbTrgtLang->blockSignals(t);
  }
  // The attribute defaults are written last, only for the fields that have a row on the page.
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.ToolsName != nullptr) AttributeDefaultMember(*this, f.Field)->setText(AttributeDefaultMember(c, f.Field));
}

}  // namespace twinlex
