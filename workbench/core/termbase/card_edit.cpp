// In-place editing on the record card: opening an editor over a label, deciding what Enter does with its text,
// and storing a change as a new version of the entry with the translator's history stamp.
#include "workbench/core/termbase/card_edit.h"

#include <algorithm>

#include "common/text.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

TEditorKeyAction EditorKeyAction(int qtKey) {
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return TEditorKeyAction::Commit;
  if (qtKey == Qt::Key_Escape) return TEditorKeyAction::Cancel;
  return TEditorKeyAction::PassOn;
}

TEditorOpening OpenEditor(TCardField field, const QString& labelText, const QString& sourceTerm,
                          const QString& targetTerm) {
  TEditorOpening o;
  o.Text = (field != TCardField::SrceTerm && labelText == kEmptyAttributeText) ? QString() : labelText;
  if (!IsContextField(field) || o.Text.isEmpty()) return o;
  const QString& term = field == TCardField::SrceCtx ? sourceTerm : targetTerm;
  const std::u16string text = common::ToUpperSimple(ToU16(o.Text));
  const size_t at = text.find(common::ToUpperSimple(ToU16(term)));
  if (at == std::u16string::npos) return o;
  o.SelectionStart = static_cast<int>(at);
  o.SelectionLength = static_cast<int>(std::min<qsizetype>(term.size(), o.Text.size() - o.SelectionStart));
  return o;
}

QString CardHistoryStamp(const QString& translator, const QDate& date, QChar dateSeparator) {
  return HistoryStamp(TrimCtl(translator), date, dateSeparator);
}

TEditDecision DecideEdit(TCardField field, const QString& editorText, const QString& labelText) {
  TEditDecision d;
  const QString text = SingleLineValue(editorText);
  const QString trimmed = TrimCtl(text);
  if (IsTermField(field)) {
    d.Store = !trimmed.isEmpty() && trimmed != labelText;
  } else if (!trimmed.isEmpty()) {
    d.Store = trimmed != labelText;
  } else if (labelText != kEmptyAttributeText) {
    d.Store = true;
    d.LabelText = kEmptyAttributeText;
    return d;  // stored empty
  }
  if (d.Store) {
    d.StoredText = text;
    d.LabelText = text;
  }
  return d;
}

TCardEditModel::TCardEditModel(TWorkspace& ws, TRecordCardModel& card, std::function<QDate()> today,
                               QChar dateSeparator)
    : ws_(ws), card_(card), today_(std::move(today)), dateSeparator_(dateSeparator) {}

bool TCardEditModel::Store(TCardField field, const QString& value, const QString& separator, const QString& translator,
                           bool& stampAdded, QString& refused) {
  const int row = card_.Selected();
  if (row < 0 || !ws_.project.FTermBase) return false;
  std::unique_ptr<TTermRecord> record = ws_.project.FTermBase->SelectTerm(card_.TermId(row));
  if (!record) return false;
  *EntryText(*record, field) = value;
  // A value no project could hold is not stored; the editor keeps it for the user to shorten.
  if (refused = OverlongField(*record); !refused.isEmpty()) return false;
  ws_.project.MarkChanged();
  if (!ws_.project.FHistoryStamped) {
    ws_.project.FHistoryStamped = true;
    const QString stamp = CardHistoryStamp(translator, today_(), dateSeparator_);
    // A history that has no room left keeps its stamps; the change is stored all the same.
    if (!record->His.contains(stamp) && record->His.size() + separator.size() + stamp.size() <= kMaxOwnHistoryLength) {
      record->His += separator + stamp;
      stampAdded = true;
    }
  }
  if (ws_.project.FTermBase->UpdateTerm(*record) == 0) card_.SetRowId(row, record->Id);
  return true;
}

TCardEditModel::TResult TCardEditModel::Enter(TCardField field, const QString& editorText, const QString& translator) {
  TResult result;
  result.LabelText = card_.Display().Text(field);
  const TEditDecision decision = DecideEdit(field, editorText, result.LabelText);
  if (decision.Store) {
    const bool firstCommit = !ws_.project.FHistoryStamped;
    const QString separator = field == TCardField::TrgtTerm ? QStringLiteral("; ") : QStringLiteral(" ");
    const auto committing = ws_.project.busy.Committing(field == TCardField::SrceTerm);
    result.Stored = Store(field, decision.StoredText, separator, translator, result.StampAdded, result.Refused);
    if (result.Stored) {
      result.LabelText = decision.LabelText;
      card_.SetDisplayText(field, decision.LabelText);
    }
    if (result.Stored && field == TCardField::SrceTerm) {
      // The entry moves in the list: read it again and find the entry by its new term.
      ws_.project.FTermListStale = true;
      card_.ClearList();
      card_.Rebuild();
      card_.Search(decision.StoredText);
      result.Reselected = true;
      result.LabelText = card_.Display().Text(field);
    } else if (result.Stored && firstCommit && field != TCardField::TrgtTerm) {
      // Show the stored version, its new history included.
      const auto showing = ws_.project.busy.Committing();
      card_.Select(card_.Selected());
    }
  }
  return result;
}

}  // namespace twinlex
