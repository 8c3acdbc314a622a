// TContextPaneView: renders the pane model into its read-only QTextEdit, maps positions both ways and takes the
// user's selection in the widget back into the model.
#include "workbench/gui/context/context_pane_view.h"

#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "workbench/gui/base/guard.h"

namespace twinlex {

QTextCharFormat PaneCharFormat(const TPaneAttr& attr) {
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(PaneColourRgb(attr.Colour)));
  format.setFontWeight(attr.Bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(attr.Italic);
  format.setFontUnderline(attr.Underline);
  return format;
}

TContextPaneView::TContextPaneView(QTextEdit* edit, TContextPane& pane) : QObject(edit), edit_(edit), pane_(pane) {
  edit_->setUndoRedoEnabled(false);
  edit_->setAcceptRichText(false);
  edit_->document()->setUndoRedoEnabled(false);
  connect(edit_, &QTextEdit::selectionChanged, this, [this] {
    if (!applying_) TakeWidgetSelection();
  });
  connect(edit_, &QTextEdit::cursorPositionChanged, this, [this] {
    if (!applying_) TakeWidgetSelection();
  });
  edit_->installEventFilter(this);
  viewport_ = edit_->viewport();
  viewport_->installEventFilter(this);
}

void TContextPaneView::Render() {
  if (!hasRendered_ || pane_.Revision() != rendered_) {
    TFlagGuard applying(applying_);
    QTextDocument* document = edit_->document();
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // One insertion per run; a CR LF of the model is one block break, wherever the runs divide it.
    const QString& text = pane_.Text();
    const int n = pane_.Length();
    int i = 0;
    for (const TPaneRun& run : pane_.Runs()) {
      const int end = run.Start + run.Length;
      if (i >= end) continue;
      QString part;
      part.reserve(end - i);
      for (; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
          part += u'\n';
          ++i;  // the LF, even when the next run starts with it
        } else {
          part += c;
        }
      }
      cursor.insertText(part, PaneCharFormat(run.Attr));
    }
    cursor.endEditBlock();
    rendered_ = pane_.Revision();
    hasRendered_ = true;
    if (!edit_->hasFocus()) edit_->verticalScrollBar()->setValue(0);  // the newest block, on top
  }
  if (edit_->hasFocus())
    ShowSelection();
  else
    selectionPending_ = true;
}

void TContextPaneView::ShowSelection() { ApplySelection(false); }

void TContextPaneView::ApplySelection(bool backwards) {
  TFlagGuard applying(applying_);
  selectionPending_ = false;
  const int last = edit_->document()->characterCount() - 1;  // the document's final block end is no position
  const int start = qBound(0, pane_.WidgetPosition(pane_.SelStart()), last);
  const int end = qBound(0, pane_.WidgetPosition(pane_.SelStart() + pane_.SelLength()), last);
  QTextCursor cursor(edit_->document());
  // The anchor stays where the user started, so that a drag goes on from there.
  cursor.setPosition(backwards ? end : start);
  if (end != start) cursor.setPosition(backwards ? start : end, QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
  edit_->ensureCursorVisible();
}

void TContextPaneView::TakeWidgetSelection() {
  const QTextCursor cursor = edit_->textCursor();
  const int start = pane_.ModelPosition(cursor.selectionStart());
  const int end = pane_.ModelPosition(cursor.selectionEnd());
  pane_.SetSelection(start, end - start);
  if (pane_.CutSelectionAtControl()) ApplySelection(cursor.anchor() > cursor.position());
}

bool TContextPaneView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::FocusIn && selectionPending_) {
    // A click places its own caret where the user clicked: the view must not scroll away before it lands.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
      selectionPending_ = false;
    else
      ShowSelection();
  }
  // Only pointers are compared here: the filter also sees the events of the widget's own destruction.
  const bool released = (watched == viewport_ && event->type() == QEvent::MouseButtonRelease) ||
                        (watched == edit_ && event->type() == QEvent::KeyRelease);
  if (released && SelectionDone) SelectionDone();
  return QObject::eventFilter(watched, event);
}

}  // namespace twinlex
