// TRecordCardView: the record card's widgets found by field, their display, resting and hover colours, opening
// and closing the in-place editors, and the card's event filter reporting through signals.
#include "workbench/gui/termbase/record_card_view.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolTip>

#include "workbench/core/workspace/value_limits.h"
#include "workbench/gui/termbase/context_memo.h"
#include "workbench/gui/termbase/page_termbase.h"

namespace twinlex {

namespace {
const QColor kBlack(0, 0, 0), kGreen(0, 0x80, 0), kBlue(0, 0, 0xFF), kRed(0xFF, 0, 0), kNavy(0, 0, 0x80),
    kMaroon(0x80, 0, 0);

// Changes the palette only when the colour differs: RestingColours and Light run on every mouse
// move, and this skips a palette change when nothing changes. A null widget, such as a term's
// missing caption, is ignored.
void SetTextColour(QWidget* w, const QColor& colour, QPalette::ColorRole role = QPalette::WindowText) {
  if (w == nullptr || w->palette().color(role) == colour) return;
  QPalette p = w->palette();
  p.setColor(role, colour);
  w->setPalette(p);
}

// A hint shows data: as plain text, never taken for rich text.
QString PlainHint(const QString& text) { return text.isEmpty() ? QString() : Qt::convertFromPlainText(text); }

// The same colours the page builds the term labels with (maroon inherited from the card's frame,
// navy set on the target label), so resting restores the built look.
QColor RestingColour(TCardField field) {
  if (field == TCardField::SrceTerm) return kMaroon;
  if (field == TCardField::TrgtTerm) return kNavy;
  return kBlack;
}
}  // namespace

TRecordCardView::TRecordCardView(TTermBasePage* page, QObject* parent) : QObject(parent), page_(page) {
  for (const TCardField field : kCardFields) {
    const TCardFieldInfo& info = CardFieldInfo(field);
    // Rows are stored by the field's Place, the index Row reads; the widgets are found by the
    // object names the page gave them, and the assert checks that each value label and each
    // declared editor was found.
    TRow& row = rows_[static_cast<size_t>(info.Place)];
    row.value = page->findChild<QLabel*>(QLatin1String(info.ValueLabel));
    if (info.CaptionLabel != nullptr) row.caption = page->findChild<QLabel*>(QLatin1String(info.CaptionLabel));
    if (info.Editor != nullptr) row.editor = page->findChild<QWidget*>(QLatin1String(info.Editor));
    Q_ASSERT(row.value != nullptr && (info.Editor == nullptr || row.editor != nullptr));
    // Plain text, so a value containing markup is shown as typed.
    row.value->setTextFormat(Qt::PlainText);
    Watch(row.value);
    if (row.caption != nullptr) Watch(row.caption);
    if (row.editor != nullptr) {
      row.editor->installEventFilter(this);
      row.editor->hide();
      // The editors write bold: red for the source term, blue for the target term, green for the others, on
      // white.
      QFont bold = row.editor->font();
      bold.setBold(true);
      row.editor->setFont(bold);
      SetTextColour(row.editor,
                    field == TCardField::SrceTerm   ? kRed
                    : field == TCardField::TrgtTerm ? kBlue
                                                    : kGreen,
                    QPalette::Text);
      SetTextColour(row.editor, Qt::white, QPalette::Base);
      if (auto* memo = qobject_cast<QPlainTextEdit*>(row.editor)) {
        // A memo of a few lines with its vertical bar, instead of the editor's default height.
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Four lines plus the frame and 8 pixels: with a line spacing of 16 and a frame of 1 that
        // is 64 + 2 + 8 = 74 pixels.
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 2 * memo->frameWidth() + 8);
      } else {
        // The line editor refuses text beyond the field's Bound from EntryFieldInfo.
        if (auto* edit = qobject_cast<QLineEdit*>(row.editor))
          edit->setMaxLength(static_cast<int>(EntryFieldInfo(field).Bound));
        // A single-line row keeps its height while its editor stands in place of the value label.
        row.value->setMinimumHeight(row.editor->sizeHint().height());
      }
    }
  }
  // The background of the card and the list: a mouse move there puts the labels back to rest.
  for (QWidget* w : {static_cast<QWidget*>(page), static_cast<QWidget*>(page->txtGoTo),
                     static_cast<QWidget*>(page->fraFiche), static_cast<QWidget*>(page->ScrollBox1),
                     page->ScrollBox1->viewport(), page->ScrollBox1->widget(), page->lstAllFiche->viewport()})
    Watch(w);
  RestingColours();
}

void TRecordCardView::Watch(QWidget* widget) {
  if (widget == nullptr) return;
  // Mouse tracking makes the widget receive moves with no button pressed, which hovering depends
  // on.
  widget->setMouseTracking(true);
  widget->installEventFilter(this);
}

// Linear search over the fields: with editors true only editors match, otherwise a value or
// caption label; the result is the matching TCardField cast to int.
int TRecordCardView::FieldOf(const QObject* object, bool editors) const {
  for (const TCardField field : kCardFields) {
    const TRow& row = Row(field);
    if (editors ? object == row.editor : (object == row.value || object == row.caption)) return static_cast<int>(field);
  }
  return -1;
}

void TRecordCardView::ShowDisplay(const TCardDisplay& display) {
  for (const TCardField field : kCardFields) {
    QLabel* label = Row(field).value;
    const QString text = ShownText(display.Text(field));
    if (label->text() != text) label->setText(text);
  }
}

void TRecordCardView::RestingColours() {
  for (const TCardField field : kCardFields) {
    const TRow& row = Row(field);
    const QColor colour = RestingColour(field);
    SetTextColour(row.value, colour);
    SetTextColour(row.caption, kBlack);
  }
}

// The field's Light kind decides: None leaves the row at rest, Red colours the value label only,
// Blue colours it and gives it its own text as hint, Green colours value and caption and gives
// both the value's text as hint; a missing caption is skipped.
void TRecordCardView::Light(TCardField field) {
  const TRow& row = Row(field);
  switch (CardFieldInfo(field).Light) {
    case TCardLight::None: return;
    case TCardLight::Red: SetTextColour(row.value, kRed); return;
    case TCardLight::Blue:
      SetTextColour(row.value, kBlue);
      row.value->setToolTip(PlainHint(row.value->text()));
      return;
    case TCardLight::Green:
      for (QLabel* label : {row.value, row.caption}) {
        if (label == nullptr) continue;
        SetTextColour(label, kGreen);
        label->setToolTip(PlainHint(row.value->text()));
      }
      return;
  }
}

void TRecordCardView::OpenEditor(TCardField field, const TEditorOpening& opening) {
  const TRow& row = Row(field);
  if (row.editor == nullptr) return;
  // The label is hidden first, so the editor sharing its cell or slot takes its place.
  row.value->hide();
  if (auto* edit = qobject_cast<QLineEdit*>(row.editor)) {
    edit->setText(opening.Text);
    row.editor->show();
    edit->setFocus(Qt::MouseFocusReason);
    // With no selection the caret goes to the start, so a long value shows from its first
    // character.
    if (opening.SelectionLength > 0)
      edit->setSelection(opening.SelectionStart, opening.SelectionLength);
    else
      edit->setCursorPosition(0);
  } else if (auto* memo = qobject_cast<TContextMemo*>(row.editor)) {
    memo->SetText(opening.Text, opening.SelectionStart, opening.SelectionLength);
    row.editor->show();
    memo->setFocus(Qt::MouseFocusReason);
    memo->ensureCursorVisible();
  }
}

void TRecordCardView::CloseEditor(TCardField field) {
  const TRow& row = Row(field);
  // A close of a field with no editor, or of an editor already hidden, does nothing, so closing
  // twice is harmless.
  if (row.editor == nullptr || row.editor->isHidden()) return;
  row.editor->hide();
  // The source term stands above the scroll box and is hidden with the card.
  row.value->setVisible(field != TCardField::SrceTerm || !page_->ScrollBox1->isHidden());
}

bool TRecordCardView::EditorOpen(TCardField field) const {
  const QWidget* editor = Row(field).editor;
  return editor != nullptr && !editor->isHidden();
}

QString TRecordCardView::EditorText(TCardField field) const {
  const QWidget* editor = Row(field).editor;
  if (const auto* edit = qobject_cast<const QLineEdit*>(editor)) return edit->text();
  if (const auto* memo = qobject_cast<const TContextMemo*>(editor)) return memo->Text();
  return {};
}

// Fills the first empty one of the two slots; once both hold a label, further calls do nothing.
void TRecordCardView::WatchDocumentLabel(QLabel* label) {
  for (QLabel*& slot : documentLabels_) {
    if (slot != nullptr) continue;
    slot = label;
    Watch(label);
    return;
  }
}

bool TRecordCardView::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      // A document label only refreshes its hint to its current text and lets the move go on; it
      // never reports hovered.
      for (QLabel* label : documentLabels_)
        if (watched == label) {
          label->setToolTip(PlainHint(label->text()));
          return false;
        }
      // Any other watched widget reports: a card label its field, a watched background widget -1,
      // which resets the colours without lighting a row.
      const int field = FieldOf(watched, false);
      emit hovered(field);
      return field >= 0;  // a label's move does not reach the background behind it
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int field = FieldOf(watched, false);
      // Only a left-button release over an editable field's label, still inside the label's
      // rectangle, counts as a click, so releasing after dragging off the label opens nothing; the
      // event is not consumed.
      if (field >= 0 && mouse->button() == Qt::LeftButton && Row(static_cast<TCardField>(field)).editor != nullptr &&
          static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
        emit labelClicked(field);
      break;
    }
    case QEvent::KeyPress: {
      const int field = FieldOf(watched, true);
      if (field < 0) break;
      // EditorKeyAction maps the key; PassOn keys go on to the editor as typing.
      const TEditorKeyAction action = EditorKeyAction(static_cast<QKeyEvent*>(event)->key());
      if (action == TEditorKeyAction::PassOn) break;
      emit editorKey(field, static_cast<int>(action));
      return true;  // Enter and Esc never reach the editor
    }
    case QEvent::FocusOut: {
      const int field = FieldOf(watched, true);
      if (field < 0) break;
      // Any other reason, such as Tab or a click on another control, reports editorLeft; the event
      // still reaches the editor.
      switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::MenuBarFocusReason: break;  // the editor keeps the focus within the window
        default: emit editorLeft(field);
      }
      break;
    }
    case QEvent::ToolTip:
      // Only the entry list's viewport is handled: the hint shows the hovered row's display text,
      // tied to that row's rectangle, and over no row any shown hint is hidden; the event is
      // consumed either way.
      if (watched == page_->lstAllFiche->viewport()) {
        // The list's hint is the row under the mouse, shown as plain text.
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = page_->lstAllFiche->indexAt(help->pos());
        if (index.isValid())
          QToolTip::showText(help->globalPos(), PlainHint(index.data(Qt::DisplayRole).toString()),
                             page_->lstAllFiche->viewport(), page_->lstAllFiche->visualRect(index));
        else
          QToolTip::hideText();
        return true;
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace twinlex
