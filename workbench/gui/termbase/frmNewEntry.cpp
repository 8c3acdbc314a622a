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
#include <algorithm>
#include <utility>
#include <vector>

#include "workbench/core/settings/main_layout.h"
#include "workbench/core/termbase/card_fields.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/vcl_widgets.h"

namespace twinlex {

namespace {
// The size is set in pixels rather than points, so the text keeps the same pixel height whatever
// the screen's resolution setting.
QFont PixelFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}
// Both roles are set: Text colours what edits and combo boxes show, WindowText colours labels and
// group box titles, so one call serves any of the dialog's widgets.
void SetTextColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, colour);
  p.setColor(QPalette::WindowText, colour);
  w->setPalette(p);
}
// Returns the widget it was given, so making, naming and tagging a widget fit in one expression.
template <typename W>
W* Named(W* w, const char* name, int tag) {
  w->setObjectName(QString::fromLatin1(name));
  SetTag(w, tag);
  return w;
}
}  // namespace

// Captions are built in English here; FormShow localises them again at each showing.
TfrmNewEntry::TfrmNewEntry(TFolders folders) : QDialog(nullptr), folders_(std::move(folders)) {
  setObjectName(QStringLiteral("frmNewEntry"));
  setWindowTitle(QStringLiteral("New Terminolgy Entry Attributes"));
  resize(755, 394);
  // From top to bottom: the source term, the frame (stretch 1, so it takes any extra height), then
  // the button row.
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
  // It has no parent until ScrollBox1->setWidget takes it at the end; setWidgetResizable(true)
  // lets it widen with the area, so the column stretches apply.
  auto* inner = new QWidget;
  inner->setFont(PixelFont(15, false));
  SetTextColour(inner, Qt::black);
  auto* grid = new QGridLayout(inner);

  // NoInsert keeps typed text out of the list. The box spans all four grid columns of row 0, which
  // is why the field rows start at 1.
  txtChTarget = Named(new QComboBox(inner), "txtChTarget", 28);
  txtChTarget->setEditable(true);
  txtChTarget->setInsertPolicy(QComboBox::NoInsert);
  txtChTarget->setFont(PixelFont(16, true));
  SetTextColour(txtChTarget, QColor(0, 0, 0x80));
  grid->addWidget(txtChTarget, 0, 0, 1, 4);

  // Each field's caption and its box, made in the order of their places in the dialog, which is the order of the
  // tab key; the part of speech and the gender are chosen from lists. Names and captions are the record card's,
  // the tags the dialog's. The left and the right column run top down, the full-width rows follow under both.
  int columnRows[2] = {1, 1};
  std::vector<std::pair<QLabel*, QWidget*>> fullWidth;
  for (const TCardField field : kNewEntryFields) {
    const TCardFieldInfo& info = CardFieldInfo(field);
    const TNewEntryPlace& place = info.NewEntry;
    QLabel* caption = Named(new QLabel(inner), info.CaptionLabel, place.CaptionTag);
    SetVclCaption(caption, CardCaption(field));
    captions_[static_cast<size_t>(field)] = caption;
    QWidget* box = nullptr;
    // A field with a list gets a combo box and nothing in boxes_, so Box() returns nullptr for it.
    if (place.List != nullptr) {
      QComboBox* list = Named(new QComboBox(inner), place.List, place.BoxTag);
      list->addItems(field == TEntryField::POS ? PosItems() : GenderItems());
      (field == TEntryField::POS ? cmbPOS : cmbGender) = list;
      box = list;
    } else {
      QLineEdit* edit = Named(new QLineEdit(inner), info.Editor, place.BoxTag);
      // Each box holds what an entry keeps of it; the translator's name leaves room for the history stamp made of
      // it.
      edit->setMaxLength(
          static_cast<int>(field == TEntryField::User ? kMaxTranslatorLength : EntryFieldInfo(field).Bound));
      boxes_[static_cast<size_t>(field)] = edit;
      box = edit;
    }
    // Left puts the caption in column 0 and the box in 1, Right puts them in 2 and 3, and each
    // column counts its own rows. With three left fields and two right ones, left uses rows 1 to 3
    // and right rows 1 to 2.
    if (place.Column == TNewEntryColumn::Full) {
      fullWidth.emplace_back(caption, box);
    } else {
      const int column = place.Column == TNewEntryColumn::Left ? 0 : 2;
      int& row = columnRows[column / 2];
      grid->addWidget(caption, row, column);
      grid->addWidget(box, row++, column + 1);
    }
  }
  // Full-width rows start under the longer column (row 4 in the example above), with the box
  // spanning columns 1 to 3.
  int row = std::max(columnRows[0], columnRows[1]);
  for (const auto& [caption, box] : fullWidth) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row++, 1, 1, 3);
  }
  txtChSource->setMaxLength(static_cast<int>(kMaxTermLength));
  txtChTarget->lineEdit()->setMaxLength(static_cast<int>(kMaxTermLength));
  // Only the box columns take extra width; the captions keep their natural width.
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
  // Enter in any box accepts. Cancel is not auto-default, so Enter still means OK even while
  // Cancel has the focus.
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

// Localising runs before the base class shows the dialog, so it never appears with stale texts.
void TfrmNewEntry::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// The options file is read again at each showing, so a language chosen since the last one applies.
// The old localizer is released before the new one is made.
void TfrmNewEntry::FormShow() {
  iniFile_ = std::make_unique<TIniFile>(folders_.OptionsFile());
  localizer_.reset();
  localizer_ = LocalizeDialog(*iniFile_, folders_.program, this);
}

// The target list is cleared first so candidates do not pile up across entries. setEditText comes
// after addItems, because adding to an empty editable combo selects the first item and replaces
// its text.
void TfrmNewEntry::Fill(const TNewEntryData& data) {
  const TEntryAttributes& a = data.Attributes;
  txtChSource->setText(data.SrceTerm);
  txtChTarget->clear();
  txtChTarget->addItems(data.TargetItems);
  txtChTarget->setEditText(data.TrgtTerm);
  // Fields with no text attribute (AttributeText gives nullptr) are skipped.
  for (const TEntryFieldInfo& f : kEntryFields)
    if (const QString* value = AttributeText(a, f.Field)) Box(f.Field)->setText(*value);
  cmbPOS->setCurrentIndex(a.PosIndex);
  cmbGender->setCurrentIndex(a.GenderIndex);
}

void TfrmNewEntry::ReadInto(TNewEntryData& data) const {
  TEntryAttributes& a = data.Attributes;
  data.SrceTerm = txtChSource->text();
  data.TrgtTerm = txtChTarget->currentText();
  for (const TEntryFieldInfo& f : kEntryFields)
    if (QString* value = AttributeText(a, f.Field)) *value = Box(f.Field)->text();
  a.PosIndex = cmbPOS->currentIndex();
  a.GenderIndex = cmbGender->currentIndex();
}

// Later calls keep the first dialog, so the boxes keep their contents between entries.
void TNewEntryDialog::Create() {
  if (!dialog_) dialog_ = std::make_unique<TfrmNewEntry>(folders_);
}

bool TNewEntryDialog::Exec(TNewEntryData& data) {
  Create();
  dialog_->Fill(data);
  const bool accepted = dialog_->exec() == QDialog::Accepted;
  // The boxes are read back even after Cancel; only the return value tells the caller whether the
  // user accepted.
  dialog_->ReadInto(data);
  return accepted;
}

}  // namespace twinlex
