// Accept: the current pair of the Extraction page becomes a term base entry (TEntryAcceptor), with the cleaned
// terms, the history stamp, the document names and the row the source list moves to afterwards.
#include "workbench/core/context/accept_entry.h"

#include <QLocale>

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

TAcceptResult TEntryAcceptor::Accept(TWorkspace& ws, TContextPane& pane, const TOptionControls& options,
                                     IAcceptHost& host) {
  TAcceptResult result;
  QString source = CleanTermText(host.SourceBoxText());
  QString target = CleanTermText(host.TargetBoxText());
  const int sourceIndex = ws.candidates.FSourceCandidates.IndexOf(LowerSimple(source));
  const int targetIndex = ws.candidates.FTargetCandidates.IndexOf(LowerSimple(target));
  host.ClearSelectionBoxes();

  if (!dialog_) AttributeDefaultsChanged(options);
  TNewEntryData& dialog = *dialog_;
  dialog.SrceTerm = source;
  dialog.TrgtTerm = target;
  dialog.TargetItems.clear();
  for (const int pair : host.TargetRowPairs())
    if (pair >= 0 && pair < ws.candidates.FPairs.Count())
      dialog.TargetItems.append(ws.candidates.FPairs.TargetTerm(pair));

  const bool shown = options.chkAskAttrib;
  if (shown && !host.ExecNewEntryDialog(dialog)) {
    if (ws.project.FBatchRunning) {
      // The batch drops a pair the user turned down (Deleted.db is not written).
      ws.project.FProjectSaved = false;
      const int row = host.SelectedSourceRow();
      if (row >= 0) {
        const int k = ws.candidates.FSourceCandidates.IndexOf(host.SourceRowTerm(row));
        if (k >= 0) {
          ws.candidates.FSourceCandidates.Unit(k).Occurrences = 0;
          host.DeleteSourceRow(row);
        }
      }
    }
    host.SourceRowClicked();
    return result;
  }

  source = TrimCtl(dialog.SrceTerm);
  target = TrimCtl(dialog.TrgtTerm);
  if (source.isEmpty() || target.isEmpty()) {
    result.Outcome = TAcceptResult::TOutcome::EmptyTerm;
    return result;
  }

  TTermRecord record(ws.documents.FSourceLang, ws.documents.FTargetLang);
  record.SrceTerm = source;
  record.TrgtTerm = target;

  const TEntryAttributes& attributes = dialog.Attributes;
  record.Subject = attributes.Subject;
  record.Domain = attributes.Domain;
  record.Desc = attributes.Desc;
  record.Source = attributes.Source;
  record.User = attributes.User;
  record.Note = attributes.Note;
  record.Client = attributes.Client;
  record.Project = attributes.Project;
  record.Dpt = attributes.Dpt;
  record.POS = attributes.PosValue();
  record.Gender = attributes.GenderValue();
  record.His = HistoryStamp(attributes.User, today_(), dateSeparator_);
  if (shown) {
    // Unseen synonyms of an earlier entry are never stored: they are taken only from a dialog the user saw.
    record.SrceSyn = attributes.SrceSyn;
    record.TrgtSyn = attributes.TrgtSyn;
  }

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

  if (options.chkKeepDocName) {
    record.SrcePath = DocumentNames(ws.documents.FSourceDocs, ws.documents.FBitexts, ws.documents.FMemories);
    record.TrgtPath = DocumentNames(ws.documents.FTargetDocs, ws.documents.FBitexts, ws.documents.FMemories);
  }

  // An entry no project could hold is not stored: cutting a value would lose what the user chose.
  if (QString what = OverlongField(record); !what.isEmpty()) {
    result.Outcome = TAcceptResult::TOutcome::TooLong;
    result.Overlong = what;
    ++refused_;
    lastRefusal_ = std::move(what);
    host.SourceRowClicked();
    return result;
  }

  if (shown) {
    dialog.Attributes.SrceSyn.clear();
    dialog.Attributes.TrgtSyn.clear();
  }
  ws.project.FProjectSaved = false;
  TSQLTerm& termBase = ws.project.EnsureTermBase();
  ws.project.FTermListStale = true;

  result.Outcome = TAcceptResult::TOutcome::Stored;
  result.InsertResult = termBase.InsertTerm(record);

  // The lists draw accepted candidates as present, whether or not the insert succeeded.
  const int selected = host.SelectedSourceRow();
  const int countBefore = host.SourceRowCount();
  if (selected >= 0) {
    const QString lowerSource = LowerSimple(source);
    const QString lowerTarget = LowerSimple(target);
    if (sourceIndex >= 0) ws.candidates.FSourceCandidates.Unit(sourceIndex).TermState = 1;
    if (targetIndex >= 0) ws.candidates.FTargetCandidates.Unit(targetIndex).TermState = 1;
    const int pair = ws.candidates.FPairs.IndexOfTarget(lowerTarget);
    if (pair >= 0) ws.candidates.FPairs.Unit(pair).TargetState = 1;
    if (options.chkDeleteAdd && sourceIndex >= 0 && host.SourceRowTerm(selected) == lowerSource) {
      ws.candidates.FSourceCandidates.Unit(sourceIndex).Occurrences = 0;
      host.DeleteSourceRow(selected);
      if (targetIndex >= 0) ws.candidates.FTargetCandidates.Unit(targetIndex).Occurrences = 0;
    }
  }
  host.SelectSourceRow(NextRowAfterAccept(selected, countBefore, host.SourceRowCount(), options.chkGotoFirst));
  host.ClearTermList();
  host.SourceRowClicked();
  return result;
}

}  // namespace twinlex
