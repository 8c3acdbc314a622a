#pragma once
// The record card's widgets on the TermBase page, bound to the card's fields: each field's value label,
// caption label and in-place editor (found by their names), the labels' resting and hover colours, and one
// event filter for the whole card: mouse moves over the card and the entry list (hover), clicks on the labels
// (open an editor), Enter and Esc in an editor (consumed, so no editor receives a line break), an editor losing
// the focus, the entry list's hints and the hints of the Documents page's two document labels.
//
// The filter only reports what happened, through its signals; the window decides what to do, since it holds
// the state. The window blocks its children's signals while it is destroyed, so no report reaches a window
// that is half gone.
#include <QObject>
#include <QString>
#include <array>

#include "workbench/core/termbase/card_edit.h"
#include "workbench/core/termbase/card_fields.h"

class QLabel;
class QWidget;

namespace twinlex {

class TTermBasePage;

class TRecordCardView : public QObject {
  Q_OBJECT
 public:
  TRecordCardView(TTermBasePage* page, QObject* parent);

  QLabel* ValueLabel(TCardField field) const { return Row(field).value; }
  QLabel* CaptionLabel(TCardField field) const { return Row(field).caption; }  // nullptr for the two terms
  QWidget* Editor(TCardField field) const { return Row(field).editor; }        // nullptr: not editable

  // Every value label from the display texts (plain text).
  void ShowDisplay(const TCardDisplay& display);
  // Caption and value labels black, the target term navy, the source term maroon.
  void RestingColours();
  // A row lights up: its labels take the row's colour and their hints (the value label's text; the target term
  // its own text; the source term none).
  void Light(TCardField field);
  // Opens the field's editor over its value label: the label hidden, the editor filled, shown, focused, with
  // the caret at the start or the opening's selection.
  void OpenEditor(TCardField field, const TEditorOpening& opening);
  // Hides the editor and shows the value label again (the source term's only while the card is shown).
  void CloseEditor(TCardField field);
  bool EditorOpen(TCardField field) const;
  QString EditorText(TCardField field) const;
  // A label of the Documents page whose hint is its own text (a long document name cut by the label's width
  // can be read whole).
  void WatchDocumentLabel(QLabel* label);

 signals:
  // The mouse moved over the card: field is the row under it (a TCardField's number), -1 the background or the
  // entry list.
  void hovered(int field);
  void labelClicked(int field);
  // Enter (action Commit) or Esc (Cancel) in the field's editor.
  void editorKey(int field, int action);
  // The editor lost the focus to another control.
  void editorLeft(int field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TRow {
    QLabel* value = nullptr;
    QLabel* caption = nullptr;
    QWidget* editor = nullptr;
  };
  const TRow& Row(TCardField field) const { return rows_[static_cast<size_t>(CardFieldInfo(field).Place)]; }
  // The field whose label or editor this is (its TEntryField's number), or -1.
  int FieldOf(const QObject* object, bool editors) const;
  void Watch(QWidget* widget);

  TTermBasePage* page_;
  std::array<TRow, kCardFieldCount> rows_;  // by the place of their field
  std::array<QLabel*, 2> documentLabels_{};
};

}  // namespace twinlex
