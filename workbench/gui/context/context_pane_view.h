#pragma once
// The context pane's widget (stContext, a read-only QTextEdit) over the pane model TContextPane. The model is
// the only truth: Render rebuilds the widget's document from the model's runs in one go when the model changed,
// and carries positions both ways (a CR LF of the model is one block break in the widget). A selection the
// user makes in the widget becomes the model's selection at once, cut at a line's end; a mouse or key release
// in the widget reports that the user has finished selecting.
#include <QObject>
#include <QTextCharFormat>
#include <cstdint>
#include <functional>

#include "workbench/core/context/context_pane.h"

class QTextEdit;

namespace twinlex {

// The character format of a pane attribute: its colour, and bold, italic and underlined for a highlight.
QTextCharFormat PaneCharFormat(const TPaneAttr& attr);

class TContextPaneView : public QObject {
  Q_OBJECT
 public:
  TContextPaneView(QTextEdit* edit, TContextPane& pane);

  // Shows the model: the document is rebuilt when the model's text or attributes changed since the last
  // rendering; then the model's selection is put into the widget, at once when the widget has the focus,
  // otherwise when it gets it (a widget without the focus shows no caret, and placing one lays the whole
  // document out: the list walks and the batch would pay for it at every row).
  void Render();
  // Puts the model's selection (start and length) into the widget and scrolls it into view.
  void ShowSelection();
  uint64_t RenderedRevision() const { return rendered_; }
  bool Rendered() const { return hasRendered_; }

  // The user finished a selection in the widget (mouse button or key released).
  std::function<void()> SelectionDone;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The widget's selection became the model's (cut at a control character, which is put back into the widget).
  void TakeWidgetSelection();
  void ApplySelection(bool backwards);
  QTextEdit* edit_;
  QObject* viewport_ = nullptr;
  TContextPane& pane_;
  uint64_t rendered_ = 0;
  bool hasRendered_ = false;
  bool applying_ = false;          // the program is changing the widget: its selection signals are not the user's
  bool selectionPending_ = false;  // the model's selection waits for the widget's focus
};

}  // namespace twinlex
