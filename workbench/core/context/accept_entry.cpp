// Accept: the current pair of the Extraction page becomes a term base entry (TEntryAcceptor), with the cleaned
// terms, the history stamp, the document names and the row the source list moves to afterwards.
#include "workbench/core/context/accept_entry.h"

#include <QLocale>

#include "workbench/core/base/entry_fields.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/text_case.h"
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

QString CleanTermText(const QString& text) {
  QString s = TrimCtl(text);
  if (s.contains(u'\r') && s.contains(u'\n')) {
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    qsizetype before = 0;
    do {
      before = s.size();
      s.replace(QStringLiteral("  "), QStringLiteral(" "));
    } while (s.size() != before);
  }
  return s;
}

QChar SystemDateSeparator() {
  const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  bool quoted = false;
  for (const QChar c : format) {
    if (c == u'\'') {
      quoted = !quoted;
    } else if (!quoted && !c.isLetter() && !c.isSpace()) {
      return c;
    }
  }
  return u'/';
}

QString HistoryStamp(const QString& translator, const QDate& date, QChar dateSeparator) {
  return translator + u' ' + QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0')) + dateSeparator +
         QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0')) + dateSeparator +
         QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
}

QString DocumentNames(const QStringList& documents, const QStringList& bitexts, const QStringList& memories) {
  QStringList names = documents;
  names += bitexts;
  for (const QString& memory : memories) {
    // The type never holds a bar, a path may.
    const qsizetype bar = memory.lastIndexOf(u'|');
    names.append(bar >= 0 ? memory.left(bar) : memory);
  }
  return names.join(QStringLiteral(", "));
}

int NextRowAfterAccept(int rowBefore, int countBefore, int countAfter, bool gotoFirst) {
  if (rowBefore < countBefore - 1 && !gotoFirst) return rowBefore;
  return countAfter > 0 ? 0 : -1;
}

TEntryAcceptor::TEntryAcceptor(TClock today, QChar dateSeparator)
    : today_(std::move(today)), dateSeparator_(dateSeparator) {}

void TEntryAcceptor::AttributeDefaultsChanged(const TOptionControls& defaults) {
  if (!dialog_) dialog_.emplace();
  PrepareNewEntryDialog(defaults, dialog_->Attributes);
}

namespace {

// The two selection boxes, cleaned, with the candidates they name (-1: none); the boxes are emptied.
struct TSelection {
  QString Source;
  QString Target;
  int SourceIndex = -1;
  int TargetIndex = -1;
};

TSelection TakeSelection(const TWorkspace& ws, IAcceptHost& host) {
  TSelection selection;
  selection.Source = CleanTermText(host.SourceBoxText());
  selection.Target = CleanTermText(host.TargetBoxText());
  selection.SourceIndex = ws.candidates.FSourceCandidates.IndexOf(LowerSimple(selection.Source));
  selection.TargetIndex = ws.candidates.FTargetCandidates.IndexOf(LowerSimple(selection.Target));
  host.ClearSelectionBoxes();
  return selection;
}

// The dialog's terms and the target terms of the target list's rows.
void FillDialog(TNewEntryData& dialog, const TSelection& selection, const TWorkspace& ws, const IAcceptHost& host) {
  dialog.SrceTerm = selection.Source;
  dialog.TrgtTerm = selection.Target;
  dialog.TargetItems.clear();
  for (const int pair : host.TargetRowPairs())
    if (pair >= 0 && pair < ws.candidates.FPairs.Count())
      dialog.TargetItems.append(ws.candidates.FPairs.TargetTerm(pair));
}

// The batch drops a pair the user turned down (Deleted.db is not written).
void DropTurnedDownPair(TWorkspace& ws, IAcceptHost& host) {
  ws.project.MarkChanged();
  const int row = host.SelectedSourceRow();
  if (row < 0) return;
  const int k = ws.candidates.FSourceCandidates.IndexOf(host.SourceRowTerm(row));
  if (k >= 0) {
    ws.candidates.FSourceCandidates.Unit(k).Occurrences = 0;
    host.DeleteSourceRow(row);
  }
}

// The dialog's attributes and the history stamp; the synonyms only from a dialog the user saw (unseen synonyms
// of an earlier entry are never stored).
void CopyAttributes(TTermRecord& record, const TEntryAttributes& attributes, const QString& history, bool shown) {
  for (const TEntryFieldInfo& field : kEntryFields) {
    const QString* value = AttributeText(attributes, field.Field);
    if (value == nullptr) continue;
    const bool synonym = field.Field == TEntryField::SrceSyn || field.Field == TEntryField::TrgtSyn;
    if (!synonym || shown) *EntryText(record, field.Field) = *value;
  }
  record.POS = attributes.PosValue();
  record.Gender = attributes.GenderValue();
  record.His = history;
}

// The flagged contexts of the pane; with "Add Context" the top block is flagged first.
void AttachContexts(TTermRecord& record, const TWorkspace& ws, TContextPane& pane, const TOptionControls& options) {
  const QString sourceTag = LanguageTag(ws.documents.FSourceLang);
  const QString targetTag = LanguageTag(ws.documents.FTargetLang);
  if (!pane.IsEmpty() && options.chkAddContext) {
    // The top block: the caret on its "[~]" line flags both its lines.
    pane.SetSelection(1);
    pane.Flag(sourceTag, targetTag);
  }
  const TPaneContexts contexts = pane.FlaggedContexts(sourceTag, targetTag);
  record.SrceCtx = contexts.SrceCtx;
  record.TrgtCtx = contexts.TrgtCtx;
}

void AttachDocumentNames(TTermRecord& record, const TWorkspace& ws, const TOptionControls& options) {
  if (!options.chkKeepDocName) return;
  record.SrcePath = DocumentNames(ws.documents.FSourceDocs, ws.documents.FBitexts, ws.documents.FMemories);
  record.TrgtPath = DocumentNames(ws.documents.FTargetDocs, ws.documents.FBitexts, ws.documents.FMemories);
}

// Inserts the record into the project's term base (made when there is none); the dialog's synonym boxes are
// emptied when it was shown. Returns the insert's SQLite result.
int StoreRecord(TWorkspace& ws, TNewEntryData& dialog, const TTermRecord& record, bool shown) {
  if (shown) {
    dialog.Attributes.Text(TEntryField::SrceSyn).clear();
    dialog.Attributes.Text(TEntryField::TrgtSyn).clear();
  }
  ws.project.MarkChanged();
  TSQLTerm& termBase = ws.project.EnsureTermBase();
  ws.project.FTermListStale = true;
  return termBase.InsertTerm(record);
}

// The lists draw accepted candidates as present, whether or not the insert succeeded; with "Delete After Add"
// the selected source row goes. Then the next source row is selected and shown, the entry list emptied.
void MarkAccepted(TWorkspace& ws, IAcceptHost& host, const TOptionControls& options, const TSelection& selection,
                  const QString& source, const QString& target) {
  const int selected = host.SelectedSourceRow();
  const int countBefore = host.SourceRowCount();
  if (selected >= 0) {
    const QString lowerSource = LowerSimple(source);
    const QString lowerTarget = LowerSimple(target);
    if (selection.SourceIndex >= 0) ws.candidates.FSourceCandidates.Unit(selection.SourceIndex).TermState = 1;
    if (selection.TargetIndex >= 0) ws.candidates.FTargetCandidates.Unit(selection.TargetIndex).TermState = 1;
    const int pair = ws.candidates.FPairs.IndexOfTarget(lowerTarget);
    if (pair >= 0) ws.candidates.FPairs.Unit(pair).TargetState = 1;
    if (options.chkDeleteAdd && selection.SourceIndex >= 0 && host.SourceRowTerm(selected) == lowerSource) {
      ws.candidates.FSourceCandidates.Unit(selection.SourceIndex).Occurrences = 0;
      host.DeleteSourceRow(selected);
      if (selection.TargetIndex >= 0) ws.candidates.FTargetCandidates.Unit(selection.TargetIndex).Occurrences = 0;
    }
  }
  host.SelectSourceRow(NextRowAfterAccept(selected, countBefore, host.SourceRowCount(), options.chkGotoFirst));
  host.ClearTermList();
  host.SourceRowClicked();
}

}  // namespace

TAcceptResult TEntryAcceptor::Accept(TWorkspace& ws, TContextPane& pane, const TOptionControls& options,
                                     IAcceptHost& host) {
  TAcceptResult result;
  const TSelection selection = TakeSelection(ws, host);

  if (!dialog_) AttributeDefaultsChanged(options);
  TNewEntryData& dialog = *dialog_;
  FillDialog(dialog, selection, ws, host);

  const bool shown = options.chkAskAttrib;
  if (shown && !host.ExecNewEntryDialog(dialog)) {
    if (ws.project.busy.IsBatchRunning()) DropTurnedDownPair(ws, host);
    host.SourceRowClicked();
    return result;
  }

  const QString source = TrimCtl(dialog.SrceTerm);
  const QString target = TrimCtl(dialog.TrgtTerm);
  if (source.isEmpty() || target.isEmpty()) {
    result.Outcome = TAcceptResult::TOutcome::EmptyTerm;
    return result;
  }

  TTermRecord record(ws.documents.FSourceLang, ws.documents.FTargetLang);
  record.SrceTerm = source;
  record.TrgtTerm = target;
  CopyAttributes(record, dialog.Attributes,
                 HistoryStamp(dialog.Attributes.Text(TEntryField::User), today_(), dateSeparator_), shown);
  AttachContexts(record, ws, pane, options);
  AttachDocumentNames(record, ws, options);

  // An entry no project could hold is not stored: cutting a value would lose what the user chose.
  if (QString what = OverlongField(record); !what.isEmpty()) {
    result.Outcome = TAcceptResult::TOutcome::TooLong;
    result.Overlong = what;
    ++refused_;
    lastRefusal_ = std::move(what);
    host.SourceRowClicked();
    return result;
  }

  result.Outcome = TAcceptResult::TOutcome::Stored;
  result.InsertResult = StoreRecord(ws, dialog, record, shown);
  MarkAccepted(ws, host, options, selection, source, target);
  return result;
}

}  // namespace twinlex
