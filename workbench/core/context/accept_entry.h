#pragma once
// Accepting the current pair of the Extraction page as a term base entry (btnAccepterClick): the two selection
// boxes cleaned, the new-entry dialog (made once, kept between entries, shown when attributes are asked for),
// a TTermRecord with the dialog's attributes, a history stamp, the flagged contexts of the pane and the
// document names, its insertion, the candidates' states and the next source row.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "workbench/core/context/context_pane.h"
#include "workbench/core/settings/entry_attributes.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// A term typed or selected into a selection box, as an entry stores it: trimmed (code units up to U+0020 at
// both ends); when it holds both a CR and an LF, every CR and every LF a blank and blank pairs collapsed until
// none is left. A text with only one of the two keeps its line breaks.
QString CleanTermText(const QString& text);

// The platform's date separator (from the system locale's short date format; '/' when it has none other than
// blanks, as the C locale's "d MMM yyyy").
QChar SystemDateSeparator();
// "translator yyyy/mm/dd", the slashes being the date separator.
QString HistoryStamp(const QString& translator, const QDate& date, QChar dateSeparator);

// The names an entry keeps of its sources: the document paths, then the bitext paths, then the path part of
// each memory entry ("path|type"), joined by ", ".
QString DocumentNames(const QStringList& documents, const QStringList& bitexts, const QStringList& memories);

// The source row selected after an accept: the row that was selected (rowBefore, -1 for none, which selects
// none) while it was not the last of the countBefore rows and "Goto First After Add" is off; otherwise row 0
// when rows are left (-1 when none is).
int NextRowAfterAccept(int rowBefore, int countBefore, int countAfter, bool gotoFirst);

// The Extraction page as Accept reads and changes it; the main window implements it over its widgets and list
// models.
class IAcceptHost {
 public:
  virtual ~IAcceptHost() = default;
  // The selection boxes txtSrce and txtTrgt.
  virtual QString SourceBoxText() const = 0;
  virtual QString TargetBoxText() const = 0;
  virtual void ClearSelectionBoxes() = 0;
  // The source candidate list lstSrceCulla: rows, the selected row (-1: none), a row's term (its caption).
  virtual int SourceRowCount() const = 0;
  virtual int SelectedSourceRow() const = 0;
  virtual QString SourceRowTerm(int row) const = 0;
  virtual void DeleteSourceRow(int row) = 0;
  // Selects a row (-1: none) and scrolls it into view, without running the row's handler.
  virtual void SelectSourceRow(int row) = 0;
  // lstSrceCullatClick: shows the selected row again (it does nothing while the batch creation runs).
  virtual void SourceRowClicked() = 0;
  // The target candidate list lstTrgtCulla: the pair (index into TWorkspace::FPairs) of each row, in row order.
  virtual std::vector<int> TargetRowPairs() const = 0;
  // Empties the TermBase page's entry list; the page refills it from the term base when it is shown.
  virtual void ClearTermList() = 0;
  // Shows the new-entry dialog modally with data; the dialog writes what its boxes hold back into data,
  // whatever the answer. True when the user accepted.
  virtual bool ExecNewEntryDialog(TNewEntryData& data) = 0;
};

struct TAcceptResult {
  // TooLong: a value of the entry is past its bound (value_limits.h), so that no project could hold it; nothing
  // is stored, the lists, the flags and the dialog's synonyms stay as they were, and the source row is shown again
  // as after a cancelled dialog.
  enum class TOutcome { Cancelled, EmptyTerm, Stored, TooLong };
  TOutcome Outcome = TOutcome::Cancelled;
  int InsertResult = 0;  // SQLite result of the insert when stored (not reported to the user)
  QString Overlong;      // TooLong: which value, as OverlongField says it
};

class TEntryAcceptor {
 public:
  using TClock = std::function<QDate()>;
  explicit TEntryAcceptor(TClock today = &QDate::currentDate, QChar dateSeparator = SystemDateSeparator());

  // txtAttSubjectChange, the handler of every attribute default box: makes the dialog when there is none yet
  // and copies the defaults into it.
  void AttributeDefaultsChanged(const TOptionControls& defaults);
  // The dialog's state; absent until it is first needed.
  const std::optional<TNewEntryData>& Dialog() const { return dialog_; }
  // How many entries were refused as too long so far, and what the last refusal said (the batch creation reports
  // them once it ends).
  int Refused() const { return refused_; }
  const QString& LastRefusal() const { return lastRefusal_; }

  // btnAccepterClick. options holds the Tools page's check boxes and attribute defaults. The source and target
  // synonyms are stored only when the dialog was shown; the dialog's synonym boxes are then emptied.
  TAcceptResult Accept(TWorkspace& ws, TContextPane& pane, const TOptionControls& options, IAcceptHost& host);

 private:
  TClock today_;
  QChar dateSeparator_;
  std::optional<TNewEntryData> dialog_;
  int refused_ = 0;
  QString lastRefusal_;
};

}  // namespace twinlex
