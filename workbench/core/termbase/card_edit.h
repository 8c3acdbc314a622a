#pragma once
// In-place editing of the record card: a click on a field's label opens an editor over it; Enter stores a
// change as a new version of the entry (TSQLTerm::UpdateTerm), Esc or leaving the editor drops it. The first
// stored change of an entry shown on the card appends a history stamp "translator yyyy/mm/dd" to its history,
// unless the history already holds that stamp or has no room left for it (kMaxOwnHistoryLength). A value past
// its bound (value_limits.h) is not stored.
#include <QDate>
#include <QString>
#include <functional>

#include "workbench/core/context/accept_entry.h"
#include "workbench/core/termbase/card_fields.h"

namespace twinlex {

class TRecordCardModel;
class TWorkspace;

// What a key typed into an editor does. Enter (Return or the keypad's Enter) stores, Esc drops; both are
// consumed, so that no editor (the context memos included) receives a line break. Losing the focus drops too.
enum class TEditorKeyAction { Commit, Cancel, PassOn };
TEditorKeyAction EditorKeyAction(int qtKey);

// The editor's content when it opens over a label: the label's text, but empty for a label showing "*****"
// (except the source-term editor). A context editor selects the entry's term in it (letter case ignored by
// simple per-code-point upper-casing, so the position is right in the original text); otherwise the caret
// stands at the start (SelectionLength 0).
struct TEditorOpening {
  QString Text;
  int SelectionStart = 0;
  int SelectionLength = 0;
};
TEditorOpening OpenEditor(TCardField field, const QString& labelText, const QString& sourceTerm,
                          const QString& targetTerm);

// The stamp an edit on the card adds: Accept's stamp (HistoryStamp) of the translator without blanks around it
// (an empty translator gives " yyyy/mm/dd"), so that an entry accepted today is not stamped twice.
QString CardHistoryStamp(const QString& translator, const QDate& date, QChar dateSeparator);

// Whether Enter stores the editor text, what is stored and what the label shows then. Line breaks in the
// editor text become one blank each. Terms: stored when the trimmed text is not empty and differs from the
// label (terms cannot be cleared, not even to blanks). Attributes and contexts: stored when the trimmed text is not
// empty and differs from the label; an empty trimmed text clears the field and shows "*****" unless the label already
// shows it. The text is stored as typed, blanks included.
struct TEditDecision {
  bool Store = false;
  QString StoredText;
  QString LabelText;
};
TEditDecision DecideEdit(TCardField field, const QString& editorText, const QString& labelText);

class TCardEditModel {
 public:
  // today: the date of the history stamp (the window passes the local date; tests a fixed one); dateSeparator:
  // the stamp's date separator, the platform's as Accept uses it.
  TCardEditModel(TWorkspace& ws, TRecordCardModel& card, std::function<QDate()> today,
                 QChar dateSeparator = SystemDateSeparator());

  struct TResult {
    bool Stored = false;      // a new version was written
    bool StampAdded = false;  // the history stamp was appended to it
    bool Reselected = false;  // source term: the list was rebuilt and the entry selected at its new place;
                              // the page empties the search box without searching
    QString LabelText;        // the label's text after the edit (Display() holds it too)
    QString Refused;          // not stored because the value is past its bound: which value, as OverlongField
                              // says it; the editor stays open with the text
  };
  // Enter in the editor of field with its text; translator is the Translator default of the Tools page.
  TResult Enter(TCardField field, const QString& editorText, const QString& translator);

 private:
  // Stores value in the selected entry's field; false when no entry could be read or the value is past its
  // bound (refused then says which). The history stamp is left out when the history has no room for it.
  bool Store(TCardField field, const QString& value, const QString& separator, const QString& translator,
             bool& stampAdded, QString& refused);

  TWorkspace& ws_;
  TRecordCardModel& card_;
  std::function<QDate()> today_;
  QChar dateSeparator_;
};

}  // namespace twinlex
