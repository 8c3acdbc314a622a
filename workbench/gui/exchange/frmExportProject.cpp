// TfrmExportProject: the definition dialog's widgets, its texts for the export or import mode, and its buttons
// forwarded to TDefinitionEditorModel, whose state each action shows again.
#include "workbench/gui/exchange/frmExportProject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "workbench/core/exchange/fields.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/services.h"
#include "workbench/gui/base/vcl_widgets.h"

namespace twinlex {

namespace {
template <typename W>
W* Named(W* w, const char* name, int tag) {
  w->setObjectName(QString::fromLatin1(name));
  SetTag(w, tag);
  return w;
}

// An icon-only tool button whose icon comes from the parent's style.
QToolButton* ToolButton(QWidget* parent, const char* name, int tag, QStyle::StandardPixmap icon) {
  auto* b = Named(new QToolButton(parent), name, tag);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  b->setAutoRaise(false);
  return b;
}
}  // namespace

TfrmExportProject::TfrmExportProject(TFolders folders, std::shared_ptr<IMessageBoxes> boxes, QWidget* parent)
    : QDialog(parent), folders_(std::move(folders)), boxes_(std::move(boxes)) {
  setObjectName(QStringLiteral("frmExportProject"));
  setWindowTitle(QStringLiteral("Terminology Import/Export Configuration"));
  // A dialog frame with the system menu only: the title-bar close is the cancel.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(469, 410);

  lblListeGauche = Named(new QLabel(this), "lblListeGauche", 0);
  SetVclCaption(lblListeGauche, QStringLiteral("Available Twinlex Fields:"));
  lblListeDroite = Named(new QLabel(this), "lblListeDroite", 1);
  lblTag = Named(new QLabel(this), "lblTag", 2);
  lblDropDownFormat = Named(new QLabel(this), "lblDropDownFormat", 3);

  lstAvailableFields = Named(new QListWidget(this), "lstAvailableFields", 4);
  // The list is filled once, here. btnAddClick sends the model the row number from this list, not
  // the item text, so the rows must stay in this order.
  lstAvailableFields->addItems(DialogFieldOrder());
  lstAvailableFields->setSelectionMode(QAbstractItemView::SingleSelection);
  cboExportFormat = Named(new QComboBox(this), "cboExportFormat", 5);
  cboExportFormat->setEditable(false);
  lstExportedFields = Named(new QListWidget(this), "lstExportedFields", 6);
  lstExportedFields->setSelectionMode(QAbstractItemView::SingleSelection);
  btnAdd = ToolButton(this, "btnAdd", 7, QStyle::SP_ArrowRight);
  edtFieldName = Named(new QLineEdit(this), "edtFieldName", 8);
  btnMoveUp = ToolButton(this, "btnMoveUp", 9, QStyle::SP_ArrowUp);
  btnMoveDown = ToolButton(this, "btnMoveDown", 10, QStyle::SP_ArrowDown);
  btnOk = Named(new QPushButton(QStringLiteral("&OK"), this), "btnOk", 11);
  btnOk->setDefault(true);
  btnDelete = ToolButton(this, "btnDelete", 12, QStyle::SP_TrashIcon);
  chkHeader = Named(new QCheckBox(this), "chkHeader", 13);
  // The box stays hidden until Refresh shows it when the model's HeaderVisible says so.
  chkHeader->setVisible(false);
  // FExportMode still holds its default of 1 at this point, so these are the export texts. Execute
  // sets the real mode afterwards, and FormShow sets the texts again.
  SetModeTexts();

  // Available fields | Add | chosen fields | Up, Down, Delete; then the tag, the format and OK.
  auto* grid = new QGridLayout(this);
  grid->addWidget(lblListeGauche, 0, 0);
  grid->addWidget(lblListeDroite, 0, 2);
  grid->addWidget(lstAvailableFields, 1, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(btnAdd);
  middle->addStretch();
  grid->addLayout(middle, 1, 1);
  grid->addWidget(lstExportedFields, 1, 2);
  auto* right = new QVBoxLayout;
  right->addWidget(btnMoveUp);
  right->addWidget(btnMoveDown);
  right->addStretch();
  right->addWidget(btnDelete);
  grid->addLayout(right, 1, 3);
  grid->addWidget(lblTag, 2, 2);
  grid->addWidget(edtFieldName, 3, 2);
  grid->addWidget(lblDropDownFormat, 4, 0);
  grid->addWidget(cboExportFormat, 5, 0);
  grid->addWidget(chkHeader, 5, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(btnOk);
  grid->addLayout(bottom, 6, 0, 1, 4);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  connect(btnAdd, &QToolButton::clicked, this, [this] { btnAddClick(); });
  connect(lstExportedFields, &QListWidget::itemSelectionChanged, this, [this] { lstExportedFieldsClick(); });
  // Every edit of the tag box goes into the selected row at once, so no later action can miss it.
  connect(edtFieldName, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (model_) model_->SetEditText(text);
  });
  connect(btnMoveUp, &QToolButton::clicked, this, [this] { btnMoveUpClick(); });
  connect(btnMoveDown, &QToolButton::clicked, this, [this] { btnMoveDownClick(); });
  connect(btnDelete, &QToolButton::clicked, this, [this] { btnDeleteClick(); });
  // activated fires only on the user's choice. Refresh's setCurrentIndex is also blocked, so it
  // never reaches cboExportFormatClick.
  connect(cboExportFormat, &QComboBox::activated, this, [this](int index) { cboExportFormatClick(index); });
  connect(chkHeader, &QCheckBox::toggled, this, [this](bool on) {
    if (model_) model_->SetHeader(on);
  });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

TfrmExportProject::~TfrmExportProject() = default;

void TfrmExportProject::showEvent(QShowEvent* event) {
  // FormShow runs before the base showEvent, so the widgets hold the loaded definition before the
  // dialog appears.
  FormShow();
  QDialog::showEvent(event);
}

void TfrmExportProject::SetModeTexts() {
  // Only 1 means export; any other value of FExportMode gets the import texts.
  const bool exporting = FExportMode == 1;
  SetVclCaption(lblListeDroite, exporting ? QStringLiteral("Fields to Export:") : QStringLiteral("Fields to Import:"));
  SetVclCaption(lblTag, exporting ? QStringLiteral("Corresponding Field to Export Tag")
                                  : QStringLiteral("Corresponding Field to Import Tag"));
  SetVclCaption(lblDropDownFormat, exporting ? QStringLiteral("Export Format") : QStringLiteral("Import Format"));
  chkHeader->setText(exporting ? QStringLiteral("Export Field Names") : QStringLiteral("First Line Holds Field Names"));
  const QString list = exporting ? QStringLiteral("Export") : QStringLiteral("Import");
  SetHint(btnAdd, QStringLiteral("Add selected Available Twinlex Field to the Fields to %1 list.").arg(list));
  SetHint(btnMoveUp, QStringLiteral("Moves selected Field to %1 one row up.").arg(list));
  SetHint(btnMoveDown, QStringLiteral("Moves selected Field to %1 one row down.").arg(list));
  SetHint(btnDelete, QStringLiteral("Deletes selected Field to %1 from the list.").arg(list));
}

void TfrmExportProject::FormShow() {
  // The options file is reopened and the model rebuilt on every showing, so edits not confirmed
  // with OK are lost. The old localizer is dropped, the designed texts are restored, and only then
  // does localizing put the language's texts over them.
  FOptionsFile = std::make_unique<TIniFile>(folders_.OptionsFile());
  FDialogLocalizer.reset();
  SetModeTexts();
  FDialogLocalizer = LocalizeDialog(*FOptionsFile, folders_.program, this);
  if (FExportMode == 0) {
    // Import mode: the texts that name the direction are the import ones, from the sections
    // "<Language> frmExportProject Import Interface" and "... Import Hints" (designed texts where they lack one).
    SetModeTexts();
    importLocalizer_ = LocalizeDialog(*FOptionsFile, folders_.program, this, objectName() + QStringLiteral(" Import"));
  }
  model_ = std::make_unique<TDefinitionEditorModel>(FExportMode == 1);
  {
    // Blocked so refilling the formats runs no handler. The current format is chosen later by
    // Refresh, after Load.
    const QSignalBlocker block(cboExportFormat);
    cboExportFormat->clear();
    cboExportFormat->addItems(model_->FormatNames());
  }
  model_->Load(*FOptionsFile);
  Refresh();
}

void TfrmExportProject::Refresh() {
  const TDefinitionEditorModel& m = *model_;
  {
    // Without the blocker, clearing and reselecting rows would emit itemSelectionChanged, which
    // calls SelectRow and Refresh again. A row is selected only when the model has one (Selected()
    // is at least 0).
    const QSignalBlocker block(lstExportedFields);
    lstExportedFields->clear();
    for (const ExportDefPair& row : m.Rows()) lstExportedFields->addItem(row.FieldName);
    if (m.Selected() >= 0) lstExportedFields->setCurrentRow(m.Selected());
  }
  // Compared first because setText moves the caret to the end; resetting an unchanged text would
  // do that to the user while typing.
  if (edtFieldName->text() != m.EditText()) edtFieldName->setText(m.EditText());
  {
    const QSignalBlocker block(cboExportFormat);
    cboExportFormat->setCurrentIndex(m.FormatRow());
  }
  {
    const QSignalBlocker block(chkHeader);
    chkHeader->setChecked(m.Header());
  }
  chkHeader->setVisible(m.HeaderVisible());
  btnOk->setEnabled(m.OkEnabled());
  // The seven field widgets share one flag from the model and are enabled or disabled together.
  for (QWidget* w : std::initializer_list<QWidget*>{lstAvailableFields, lstExportedFields, edtFieldName, btnAdd,
                                                    btnMoveUp, btnMoveDown, btnDelete})
    w->setEnabled(m.FieldControlsEnabled());
}

void TfrmExportProject::Plain(const QString& text) {
  // An empty text means the model has nothing to report, and no box is shown when there is no
  // boxes service.
  if (!text.isEmpty() && boxes_) boxes_->Plain(text);
}

void TfrmExportProject::btnAddClick() {
  const QList<QListWidgetItem*> selected = lstAvailableFields->selectedItems();
  // -1 tells the model that no available field is selected; what to report then is the model's
  // choice.
  Plain(model_->Add(selected.isEmpty() ? -1 : lstAvailableFields->row(selected.first())));
  Refresh();
}

void TfrmExportProject::lstExportedFieldsClick() {
  const QList<QListWidgetItem*> selected = lstExportedFields->selectedItems();
  // itemSelectionChanged also fires when the selection is cleared; that case is ignored, so the
  // model keeps its selected row.
  if (selected.isEmpty()) return;
  model_->SelectRow(lstExportedFields->row(selected.first()));
  Refresh();
}

void TfrmExportProject::btnMoveUpClick() {
  model_->MoveUp();
  Refresh();
}

void TfrmExportProject::btnMoveDownClick() {
  Plain(model_->MoveDown());
  Refresh();
}

void TfrmExportProject::btnDeleteClick() {
  model_->Delete();
  Refresh();
}

void TfrmExportProject::cboExportFormatClick(int index) {
  // The combo's index is turned into the model's format through FormatAt before it is picked.
  model_->PickFormat(model_->FormatAt(index));
  Refresh();
}

void TfrmExportProject::btnOkClick() {
  // Before the first showing there is no model, and OK does nothing.
  if (!model_) return;
  try {
    // Confirm writes the definition's section. If it throws, the message is shown in an error box
    // and the dialog stays open, so the user can correct and press OK again.
    choice_ = model_->Confirm(*FOptionsFile);
  } catch (const std::exception& e) {
    if (boxes_) boxes_->Error(QString::fromStdString(e.what()));
    return;
  }
  accept();
}

std::optional<TDefinitionChoice> TExportDefinitionDialog::Execute(bool exportMode) {
  // Each call builds a new dialog. The mode is set before exec, so the first showEvent already
  // loads the right definition.
  TfrmExportProject dialog(folders_, boxes_, parent_);
  dialog.FExportMode = exportMode ? 1 : 0;
  // A zero timer runs only once exec's modal loop is running, so Driver acts on a visible dialog.
  // With the dialog as context, the call is dropped if the dialog is gone first.
  if (Driver) QTimer::singleShot(0, &dialog, [this, &dialog] { Driver(dialog); });
  // Any ending other than Accepted, such as the title-bar close, gives no choice.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace twinlex
