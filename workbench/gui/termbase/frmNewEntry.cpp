// TfrmNewEntry: building the new-entry dialog, filling it from the entry's data and reading the user's choices
// back; TNewEntryDialog makes it once and shows it for each entry.
#include "workbench/gui/termbase/frmNewEntry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <initializer_list>

#include "workbench/core/settings/main_layout.h"
#include "workbench/core/termbase/card_fields.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/vcl_widgets.h"

namespace twinlex {

namespace {
QFont PixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
void SetTextColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, colour);
  p.setColor(QPalette::WindowText, colour);
  w->setPalette(p);
}
template <typename W>
W* Named(W* w, const char* name, int tag) {
  w->setObjectName(QString::fromLatin1(name));
  SetTag(w, tag);
  return w;
}
}  // namespace

TfrmNewEntry::TfrmNewEntry(TFolders folders) : QDialog(nullptr), folders_(std::move(folders)) {
  setObjectName(QStringLiteral("frmNewEntry"));
  setWindowTitle(QStringLiteral("New Terminolgy Entry Attributes"));
  resize(755, 394);
  auto* top = new QVBoxLayout(this);

  txtChSource = Named(new QLineEdit(this), "txtChSource", 32);
  txtChSource->setFont(PixelFont(16, true));
  SetTextColour(txtChSource, QColor(0x80, 0, 0));
  top->addWidget(txtChSource);

  fraFiche = Named(new QGroupBox(this), "fraFiche", 0);
  fraFiche->setFont(PixelFont(16, true));
  SetTextColour(fraFiche, QColor(0x80, 0, 0));
  top->addWidget(fraFiche, 1);
  auto* frame = new QVBoxLayout(fraFiche);
  lblSource = Named(new QLabel(fraFiche), "lblSource", 1);
  SetVclCaption(lblSource, QStringLiteral("Source Item"));
  frame->addWidget(lblSource);

  ScrollBox1 = Named(new QScrollArea(fraFiche), "ScrollBox1", 2);
  ScrollBox1->setWidgetResizable(true);
  frame->addWidget(ScrollBox1, 1);
  auto* inner = new QWidget;
  inner->setFont(PixelFont(15, false));
  SetTextColour(inner, Qt::black);
  auto* grid = new QGridLayout(inner);

  txtChTarget = Named(new QComboBox(inner), "txtChTarget", 28);
  txtChTarget->setEditable(true);
  txtChTarget->setInsertPolicy(QComboBox::NoInsert);
  txtChTarget->setFont(PixelFont(16, true));
  SetTextColour(txtChTarget, QColor(0, 0, 0x80));
  grid->addWidget(txtChTarget, 0, 0, 1, 4);

  auto label = [&](TCardField field, int tag) {
    auto* l = Named(new QLabel(inner), CardFieldInfo(field).CaptionLabel, tag);
    SetVclCaption(l, CardCaption(field));
    return l;
  };
  // Each attribute's caption and its box; the part of speech and the gender are chosen from lists. Made in this
  // order, which is the order of the tab key. Names and captions are the record card's; the tags the dialog's.
  struct TField {
    TCardField field;
    QLabel*& caption;
    int captionTag;
    QLineEdit*& box;
    int boxTag;
  };
  auto make = [&](std::initializer_list<TField> fields) {
    for (const TField& f : fields) {
      const TCardFieldInfo& info = CardFieldInfo(f.field);
      f.caption = label(f.field, f.captionTag);
      f.box = Named(new QLineEdit(inner), info.Editor, f.boxTag);
      boxes_[static_cast<size_t>(info.Entry)] = f.box;
    }
  };
  using F = TCardField;
  make({{F::Subject, lblSUB, 12, txtChASubject, 23},
        {F::Domain, lblDOM, 10, txtChADomain, 21},
        {F::Desc, lblDES, 8, txtChADescription, 18},
        {F::Source, lblSOU, 7, txtChASource, 19},
        {F::User, lblTRA, 15, txtChATranslator, 29},
        {F::Note, lblNOT, 6, txtChANote, 20},
        {F::Client, lblCLI, 11, txtChAClient, 22}});
  lblPOS = label(F::POS, 9);
  cmbPOS = Named(new QComboBox(inner), "cmbPOS", 26);
  cmbPOS->addItems(PosItems());
  lblGEN = label(F::Gender, 5);
  cmbGender = Named(new QComboBox(inner), "cmbGender", 27);
  cmbGender->addItems(GenderItems());
  make({{F::Project, lblPRO, 4, txtChAProject, 16},
        {F::Dpt, lblDEP, 3, txtChADepartment, 17},
        {F::SrceSyn, lblSSY, 13, txtChASourceSynonym, 24},
        {F::TrgtSyn, lblTSY, 14, txtChATargetSynonym, 25}});

  // Each box holds what an entry keeps of it; the translator's name leaves room for the history stamp made of it.
  txtChSource->setMaxLength(static_cast<int>(kMaxTermLength));
  txtChTarget->lineEdit()->setMaxLength(static_cast<int>(kMaxTermLength));
  for (QLineEdit* box : boxes_)
    if (box != nullptr && box != txtChATranslator) box->setMaxLength(static_cast<int>(kMaxValueLength));
  txtChATranslator->setMaxLength(static_cast<int>(kMaxTranslatorLength));

  // Two columns of attributes, then the synonyms over the full width.
  const std::pair<QLabel*, QWidget*> leftColumn[] = {{lblSUB, txtChASubject},     {lblDOM, txtChADomain},
                                                     {lblDES, txtChADescription}, {lblSOU, txtChASource},
                                                     {lblTRA, txtChATranslator},  {lblNOT, txtChANote}};
  const std::pair<QLabel*, QWidget*> rightColumn[] = {{lblCLI, txtChAClient},
                                                      {lblPOS, cmbPOS},
                                                      {lblGEN, cmbGender},
                                                      {lblPRO, txtChAProject},
                                                      {lblDEP, txtChADepartment}};
  int row = 1;
  for (const auto& [l, w] : leftColumn) {
    grid->addWidget(l, row, 0);
    grid->addWidget(w, row++, 1);
  }
  row = 1;
  for (const auto& [l, w] : rightColumn) {
    grid->addWidget(l, row, 2);
    grid->addWidget(w, row++, 3);
  }
  grid->addWidget(lblSSY, 7, 0);
  grid->addWidget(txtChASourceSynonym, 7, 1, 1, 3);
  grid->addWidget(lblTSY, 8, 0);
  grid->addWidget(txtChATargetSynonym, 8, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  ScrollBox1->setWidget(inner);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnCancel =
      Named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancel"), this),
            "btnCancel", 30);
  SetHint(btnCancel, QStringLiteral("Do not add showed entry and close"));
  btnAccept = Named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this),
                    "btnAccept", 31);
  SetHint(btnAccept, QStringLiteral("Add showed entry to TermBase and close"));
  btnAccept->setDefault(true);
  btnAccept->setAutoDefault(true);
  btnCancel->setAutoDefault(false);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnAccept);
  top->addLayout(buttons);
  connect(btnAccept, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmNewEntry::~TfrmNewEntry() = default;

void TfrmNewEntry::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TfrmNewEntry::FormShow() {
  iniFile_ = std::make_unique<TIniFile>(folders_.OptionsFile());
  localizer_.reset();
  localizer_ = LocalizeDialog(*iniFile_, folders_.program, this);
}

void TfrmNewEntry::Fill(const TNewEntryData& data) {
  const TEntryAttributes& a = data.Attributes;
  txtChSource->setText(data.SrceTerm);
  txtChTarget->clear();
  txtChTarget->addItems(data.TargetItems);
  txtChTarget->setEditText(data.TrgtTerm);
  for (const TEntryFieldInfo& f : kEntryFields)
    if (const QString* value = AttributeText(a, f.Field)) boxes_[static_cast<size_t>(f.Field)]->setText(*value);
  cmbPOS->setCurrentIndex(a.PosIndex);
  cmbGender->setCurrentIndex(a.GenderIndex);
}

void TfrmNewEntry::ReadInto(TNewEntryData& data) const {
  TEntryAttributes& a = data.Attributes;
  data.SrceTerm = txtChSource->text();
  data.TrgtTerm = txtChTarget->currentText();
  for (const TEntryFieldInfo& f : kEntryFields)
    if (QString* value = AttributeText(a, f.Field)) *value = boxes_[static_cast<size_t>(f.Field)]->text();
  a.PosIndex = cmbPOS->currentIndex();
  a.GenderIndex = cmbGender->currentIndex();
}

void TNewEntryDialog::Create() {
  if (!dialog_) dialog_ = std::make_unique<TfrmNewEntry>(folders_);
}

bool TNewEntryDialog::Exec(TNewEntryData& data) {
  Create();
  dialog_->Fill(data);
  const bool accepted = dialog_->exec() == QDialog::Accepted;
  dialog_->ReadInto(data);
  return accepted;
}

}  // namespace twinlex
