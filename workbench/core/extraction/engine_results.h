#pragma once
// Reading the two engines' result databases (common/result_db.h) into the candidate lists of the workspace.
// Each side keeps the terms that pass its filters as SemeUnits with their positions and forms, in the order of
// the terms query (descending frequency), then merges candidates whose forms are identical. The source side
// also gives the rows of the source list.
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/sqlite_binding.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// How the terms' positions, forms and nesting marks, their removal and their term-base state are looked up.
// Both give the same candidates.
enum class TResultReading {
  // Per term: a nesting-mark query and a forms query, one positions query per id (cached), a removed-terms
  // lookup and term-base lookups.
  PerTerm,
  // Each table read once: four statements for a side's result database, one for the removed terms of the
  // language, one per side for the term base's states.
  WholeTables,
};

struct TReadSettings {
  int MinOcc = 2;                // txtMinOcc
  bool DeltaExtraction = false;  // chkDeltaExtraction
  TResultReading Reading = TResultReading::WholeTables;
};

// The two list views of the Extraction page, as the reading drives them.
class ICandidateViews {
 public:
  virtual ~ICandidateViews() = default;
  // Both list views drop every row: called before the candidate and pair lists they show are replaced.
  virtual void ClearCandidateViews() = 0;
  // The rows of the source list: indexes into FSourceCandidates, in list order.
  virtual void ShowSourceRows(std::vector<int> rows) = 0;
};

// A side's result database was gone when it was to be read: someone else removed it after the scan.
class EResultGone : public std::runtime_error {
 public:
  explicit EResultGone(const QString& fileName)
      : std::runtime_error(
            ("The result of the extraction, " + fileName + ", was removed before it was read.").toStdString()),
        FileName(fileName) {}
  QString FileName;
};

// One result database, open for reading (FResultDb), with the per-term lookups and the position cache.
class TEngineResultDb {
 public:
  explicit TEngineResultDb(std::string sqliteLibrary = common::kSqliteLibrary);
  ~TEngineResultDb() { Close(); }
  TEngineResultDb(const TEngineResultDb&) = delete;
  TEngineResultDb& operator=(const TEngineResultDb&) = delete;

  // Binds SQLite and opens the file, which is never created. Throws the binding's errors, EResultGone when no
  // file has that name, or "Cannot create " (without the name) when the file cannot be opened.
  void Open(const QString& fileName);
  void Close();
  bool IsOpen() const { return FResultDb.IsOpen(); }

  // The position of occurrence k (from 0) of term id; -1 when the database holds no such occurrence. One query
  // per id: the positions of the last id asked are kept for its other occurrences.
  int TermPosition(int id, int k);
  // The forms of term id, each followed by CR LF; empty when the id is marked nested or has no forms.
  QString TermForms(int id);

  // Statements prepared on this database since it was opened.
  int Statements() const { return statements_; }
  common::TSQLiteBinding& Binding() { return FResultDb; }
  // Prepare, counted.
  int Prepare(const std::u16string& sql, sqlite3_stmt** stmt);

 private:
  common::TSQLiteBinding FResultDb;
  std::vector<int> FPositionCache;
  int FPositionCacheId = -1;
  bool hasCachedId_ = false;
  int statements_ = 0;
};

// The filters of one side.
struct TSideFilters {
  int MinOcc = 2;
  std::function<bool(const QString&)> Drop;  // the side's own filters (removed terms, Delta Extraction)
  std::function<int(const QString&)> State;  // TermState of a kept term
};
// Appends the candidates of one side, read from an open result database, to list: the terms by descending
// frequency, dropping those below MinOcc, those starting with a digit "0" to "9", those Drop names and those
// without forms (nested ones included); each kept term with its positions (-1 for an occurrence the file holds
// no position for), its forms and State(term). false when the terms query could not be prepared or gave no row.
bool ReadCandidates(TEngineResultDb& db, const TSideFilters& filters, TResultReading reading, TCandidateList& list);

// Merges candidate i with the later candidates whose forms text is identical, one after the other: of each two,
// the shorter term keeps (the later one on equal lengths) and the other gives (Merged). All of them then hold
// the union of their positions, each position once (the keeper's of each merge first), and as many occurrences;
// their Units are emptied. Nothing for a candidate that is Merged, has fewer than two forms or no occurrence.
// A candidate merged again with what it holds keeps its count, so a group of variants shows the number of
// places where any of them occurs, however many variants it has.
void MergeSameForms(int i, TCandidateList& list);
// MergeSameForms for every index in list order, computed per group of identical forms (same result).
void MergeAllSameForms(TCandidateList& list);
// Sets Merged as MergeAllSameForms left it when the list was read, for a list kept without the flags (a project
// file): which candidate gives depends only on the order, the terms' lengths and the forms, so the merges are
// replayed without moving occurrences or positions. Every candidate counts as found (a removed one was when the
// merge ran).
void RestoreMergedFlags(TCandidateList& list);

// The engine object of a side: the one its wrapper holds, else the field's; throws EOleException when neither.
cullaro::IScanner& EngineOf(TScanner& wrapper, const comlite::ComPtr<cullaro::IScanner>& object);

// Reads both engines' result databases into FSourceCandidates and FTargetCandidates and shows the source rows.
// The views and pairs are emptied first; the term base is created when missing. A source database without terms
// ends the reading with both lists empty. Both databases are closed and both engine objects cleared on every
// normal path; an exception leaves clearing the engines to the caller. Each file is held (ws.FResultFiles) before
// its engine lets it go, and removed when the extraction ends. Throws EOleException from the engines, and
// EResultGone when a file was removed before it could be read.
void LoadEngineResults(TWorkspace& ws, const TReadSettings& settings, ICandidateViews& views);

}  // namespace twinlex
