// Reading the engines' result databases into the candidate lists: the filtered terms with their forms and
// positions, each table read once, then candidates with identical forms merged.
#include "workbench/core/extraction/engine_results.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include <sys/stat.h>

#include <cerrno>

#include "common/result_db.h"
#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {
namespace {

namespace rdb = common::resultdb;
using common::kSqliteOk;
using common::kSqliteRow;

QStringList FormLines(const QString& text) {
  QStringList lines;
  for (const std::u16string& line : common::SplitLines(ToU16(text))) lines.append(FromU16(line));
  return lines;
}

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n' || c == QChar(0x2028); }

bool StartsWithDigit(const QString& term) { return !term.isEmpty() && term[0] >= u'0' && term[0] <= u'9'; }

// One row of the terms query that passed the filters that need no other table.
struct TTermRow {
  int id = 0;
  int frequency = 0;
  QString term;
};

// Where the kept rows of an id are: the first row, and for each row the next one of the same id (ids are
// unique in an engine's file, but nothing here depends on it).
class TIdRows {
 public:
  explicit TIdRows(const std::vector<TTermRow>& rows) : next_(rows.size(), -1) {
    int lowest = 0, highest = -1;
    for (const TTermRow& r : rows) lowest = std::min(lowest, r.id), highest = std::max(highest, r.id);
    dense_ = lowest >= 0 && highest < static_cast<int>(4 * rows.size() + 4096);
    if (dense_) first_.assign(static_cast<size_t>(highest + 1), -1);
    for (size_t k = rows.size(); k-- > 0;) {
      int& head = Head(rows[k].id);
      next_[k] = head;
      head = static_cast<int>(k);
    }
  }
  // The first row of id, -1 when none.
  int First(int id) const {
    if (dense_) return id >= 0 && static_cast<size_t>(id) < first_.size() ? first_[static_cast<size_t>(id)] : -1;
    auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : it->second;
  }
  int Next(int row) const { return next_[static_cast<size_t>(row)]; }

 private:
  int& Head(int id) { return dense_ ? first_[static_cast<size_t>(id)] : sparse_.try_emplace(id, -1).first->second; }
  bool dense_ = false;
  std::vector<int> first_;
  std::unordered_map<int, int> sparse_;
  std::vector<int> next_;
};

// Forms and positions of the rows, each table read once.
void ReadWholeTables(TEngineResultDb& db, const std::vector<TTermRow>& rows, std::vector<QStringList>& forms,
                     std::vector<std::vector<int>>& positions) {
  common::TSQLiteBinding& b = db.Binding();
  auto query = [&](std::u16string_view sql, const std::function<void(sqlite3_stmt*)>& onRow) {
    common::TSQLiteStatement stmt(b);
    if (db.Prepare(std::u16string(sql), stmt.Out()) != kSqliteOk || !stmt) {
      return false;  // as a lookup that cannot be prepared: no row
    }
    while (b.Step(stmt.Get()) == kSqliteRow) onRow(stmt.Get());
    return true;
  };
  TIdRows byId(rows);
  std::vector<char> nested(rows.size(), 0);
  query(rdb::kSelectAllIntegerNested, [&](sqlite3_stmt* s) {
    for (int k = byId.First(b.ColumnInt(s, 0)); k >= 0; k = byId.Next(k)) nested[static_cast<size_t>(k)] = 1;
  });
  forms.assign(rows.size(), QStringList());
  std::vector<char> broken(rows.size(), 0);  // a form holds a line break
  query(rdb::kSelectAllIntegerForms, [&](sqlite3_stmt* s) {
    int k = byId.First(b.ColumnInt(s, 0));
    if (k < 0) return;
    const auto* text = static_cast<const char16_t*>(b.Api().column_text16(s, 1));
    const QString form = text != nullptr ? QString::fromUtf16(text) : QString();
    const bool breaks = std::any_of(form.begin(), form.end(), IsLineBreak);
    for (; k >= 0; k = byId.Next(k)) {
      if (nested[static_cast<size_t>(k)]) continue;
      forms[static_cast<size_t>(k)].append(form);
      if (breaks) broken[static_cast<size_t>(k)] = 1;
    }
  });
  // The forms are the lines of their text (each form followed by CR LF); only a form holding a break makes more.
  for (size_t k = 0; k < rows.size(); ++k)
    if (broken[k]) forms[k] = FormLines(forms[k].join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  positions.assign(rows.size(), {});
  query(rdb::kSelectAllIntegerPositions, [&](sqlite3_stmt* s) {
    for (int k = byId.First(b.ColumnInt(s, 0)); k >= 0; k = byId.Next(k)) {
      // Only as many as the term has occurrences, and only for a term that is kept.
      std::vector<int>& p = positions[static_cast<size_t>(k)];
      if (!forms[static_cast<size_t>(k)].isEmpty() &&
          p.size() < static_cast<size_t>(rows[static_cast<size_t>(k)].frequency))
        p.push_back(b.ColumnInt(s, 1));
    }
  });
}

// Whether a merge moves the occurrences and positions or, replayed over a list read back, only marks the giver.
enum class TMergeMode { Carry, FlagsOnly };

// The positions of first, then those of second that first lacks; each position once, in that order.
std::vector<int> UnionOf(const std::vector<int>& first, const std::vector<int>& second) {
  std::vector<int> all;
  all.reserve(first.size() + second.size());
  std::unordered_set<int> seen;
  seen.reserve(first.size() + second.size());
  for (const std::vector<int>* part : {&first, &second})
    for (int p : *part)
      if (seen.insert(p).second) all.push_back(p);
  return all;
}

// The merges of candidate members[0] (A) with each later member B of its group, in order: the shorter term keeps
// (B on equal lengths) and the other is marked Merged. Carried, the members share the union of the positions
// they hold, each position once (the keeper's of each merge first), and show its size: merging again with what
// the candidates hold then changes no count.
void MergeRound(TCandidateList& list, const std::vector<int>& members, TMergeMode mode) {
  const int a = members.front();
  std::vector<int> shared;
  if (mode == TMergeMode::Carry) shared = UnionOf(list.Unit(a).Positions, {});
  for (size_t k = 1; k < members.size(); ++k) {
    const int b = members[k];
    const bool aKeeps = list.Term(a).size() < list.Term(b).size();
    list.Unit(aKeeps ? a : b).Merged = false;
    list.Unit(aKeeps ? b : a).Merged = true;
    if (mode == TMergeMode::Carry)
      shared = aKeeps ? UnionOf(shared, list.Unit(b).Positions) : UnionOf(list.Unit(b).Positions, shared);
  }
  if (mode == TMergeMode::FlagsOnly || members.size() < 2) return;
  for (int m : members) {
    SemeUnit& unit = list.Unit(m);
    unit.Positions = shared;
    unit.Occurrences = static_cast<int>(shared.size());
    unit.Units.clear();  // found again from the positions at the next pairing
  }
}

// Whether candidate i starts a round of merges: not Merged yet, two or more forms, and (carried) an occurrence.
bool Merges(const TCandidateList& list, int i, TMergeMode mode) {
  const SemeUnit& u = list.Unit(i);
  return !u.Merged && u.Forms.size() >= 2 && (mode == TMergeMode::FlagsOnly || u.Occurrences >= 1);
}

QString DbNameOf(cullaro::IScanner& engine) {
  std::u16string name;
  TScanner::Check(engine.get_GetDBName(&name));
  return FromU16(name);
}

}  // namespace

cullaro::IScanner& EngineOf(TScanner& wrapper, const comlite::ComPtr<cullaro::IScanner>& object) {
  cullaro::IScanner* engine = wrapper.Connected() ? wrapper.Get() : object.Get();
  if (engine == nullptr) throw EOleException("No engine object");
  return *engine;
}

TEngineResultDb::TEngineResultDb(std::string sqliteLibrary) : FResultDb(std::move(sqliteLibrary)) {}

void TEngineResultDb::Open(const QString& fileName) {
  Close();
  FResultDb.BindEntryPoints();  // its own errors
  try {
    // Never created here: a missing file would come back as an empty database, read as no candidate at all.
    FResultDb.OpenExistingDatabase(ToU16(fileName));
  } catch (const std::runtime_error&) {
    struct stat st {};
    if (::lstat(fileName.toStdString().c_str(), &st) != 0 && errno == ENOENT) throw EResultGone(fileName);
    throw std::runtime_error("Cannot create ");
  }
  statements_ = 0;
  hasCachedId_ = false;
  FPositionCache.clear();
}

void TEngineResultDb::Close() { FResultDb.CloseDatabase(); }

int TEngineResultDb::Prepare(const std::u16string& sql, sqlite3_stmt** stmt) {
  ++statements_;
  return FResultDb.Prepare(sql, stmt);
}

int TEngineResultDb::TermPosition(int id, int k) {
  if (!hasCachedId_ || id != FPositionCacheId) {
    hasCachedId_ = true;
    FPositionCacheId = id;
    FPositionCache.clear();
    common::TSQLiteStatement stmt(FResultDb);
    if (Prepare(rdb::SelectPositionsOf(id), stmt.Out()) != kSqliteOk || !stmt) return -1;
    while (FResultDb.Step(stmt.Get()) == kSqliteRow) FPositionCache.push_back(FResultDb.ColumnInt(stmt.Get(), 0));
  }
  // A positions table shorter than the term's frequency has no position for the later occurrences.
  return k >= 0 && static_cast<size_t>(k) < FPositionCache.size() ? FPositionCache[static_cast<size_t>(k)] : -1;
}

QString TEngineResultDb::TermForms(int id) {
  common::TSQLiteStatement stmt(FResultDb);
  if (Prepare(rdb::SelectNestedOf(id), stmt.Out()) != kSqliteOk || !stmt) return {};
  const bool nested = FResultDb.Step(stmt.Get()) == kSqliteRow;
  stmt.Finalize();
  if (nested) return {};
  if (Prepare(rdb::SelectFormsOf(id), stmt.Out()) != kSqliteOk || !stmt) return {};
  QString text;
  while (FResultDb.Step(stmt.Get()) == kSqliteRow) {
    text += FromU16(FResultDb.ColumnText(stmt.Get(), 0));
    text += QStringLiteral("\r\n");
  }
  return text;
}

bool ReadCandidates(TEngineResultDb& db, const TSideFilters& filters, TResultReading reading, TCandidateList& list) {
  common::TSQLiteBinding& b = db.Binding();
  common::TSQLiteStatement terms(b);
  if (db.Prepare(std::u16string(rdb::kSelectTermsByFrequency), terms.Out()) != kSqliteOk || !terms) return false;
  sqlite3_stmt* const stmt = terms.Get();
  std::vector<TTermRow> rows;
  std::vector<int> states;
  auto make = [&](const TTermRow& row, int state, QStringList forms, std::vector<int> positions) {
    SemeUnit unit;
    unit.Occurrences = row.frequency;
    unit.Positions = std::move(positions);
    unit.Forms = std::move(forms);
    unit.TermState = state;
    list.Add(row.term, std::move(unit));
  };
  int step = b.Step(stmt);
  if (step != kSqliteRow) return false;
  for (; step == kSqliteRow; step = b.Step(stmt)) {
    TTermRow row{b.ColumnInt(stmt, 0), b.ColumnInt(stmt, 1), FromU16(b.ColumnText(stmt, 2))};
    if (row.frequency < filters.MinOcc || StartsWithDigit(row.term)) continue;
    if (filters.Drop && filters.Drop(row.term)) continue;
    if (reading == TResultReading::PerTerm) {
      const QString forms = db.TermForms(row.id);
      if (forms.isEmpty()) continue;
      std::vector<int> positions(static_cast<size_t>(std::max(row.frequency, 0)));
      for (size_t k = 0; k < positions.size(); ++k) positions[k] = db.TermPosition(row.id, static_cast<int>(k));
      make(row, filters.State ? filters.State(row.term) : 0, FormLines(forms), std::move(positions));
    } else {
      rows.push_back(std::move(row));
    }
  }
  terms.Finalize();
  if (reading == TResultReading::WholeTables) {
    std::vector<QStringList> forms;
    std::vector<std::vector<int>> positions;
    ReadWholeTables(db, rows, forms, positions);
    list.Reserve(static_cast<int>(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k) {
      if (forms[k].isEmpty()) continue;
      std::vector<int>& p = positions[k];
      p.resize(static_cast<size_t>(std::max(rows[k].frequency, 0)), -1);
      make(rows[k], filters.State ? filters.State(rows[k].term) : 0, std::move(forms[k]), std::move(p));
    }
  }
  return true;
}

void MergeSameForms(int i, TCandidateList& list) {
  if (!Merges(list, i, TMergeMode::Carry)) return;
  const QString text = list.Unit(i).FormsText();
  std::vector<int> members{i};
  for (int j = i + 1; j < list.Count(); ++j)
    if (list.Unit(j).FormsText() == text) members.push_back(j);
  MergeRound(list, members, TMergeMode::Carry);
}

namespace {
void MergeGroups(TCandidateList& list, TMergeMode mode) {
  // Merges only join candidates of one forms text, and each index is processed before the later ones of its
  // text: the groups can be merged one by one, each in list order.
  std::unordered_map<QString, int> groupOf;
  std::vector<std::vector<int>> groups;
  std::vector<char> acts;  // the group has a member with two or more forms
  for (int i = 0; i < list.Count(); ++i) {
    // Only a text of two or more lines merges: a candidate of fewer forms has such a text only when a form holds
    // CR LF.
    const QStringList& forms = list.Unit(i).Forms;
    if (forms.size() < 2 && !(forms.size() == 1 && forms[0].contains(QStringLiteral("\r\n")))) continue;
    auto [it, added] = groupOf.try_emplace(list.Unit(i).FormsText(), static_cast<int>(groups.size()));
    if (added) groups.emplace_back(), acts.push_back(0);
    groups[static_cast<size_t>(it->second)].push_back(i);
    if (list.Unit(i).Forms.size() >= 2) acts[static_cast<size_t>(it->second)] = 1;
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    if (!acts[g] || groups[g].size() < 2) continue;
    // The first round that merges gives every member from it on the union of their positions; a later round
    // joins only members that hold that union already, so it changes no more than the flags.
    bool carried = false;
    for (size_t a = 0; a + 1 < groups[g].size(); ++a) {
      if (!Merges(list, groups[g][a], mode)) continue;
      MergeRound(list, std::vector<int>(groups[g].begin() + static_cast<std::ptrdiff_t>(a), groups[g].end()),
                 carried ? TMergeMode::FlagsOnly : mode);
      carried = true;
    }
  }
}
}  // namespace

void MergeAllSameForms(TCandidateList& list) { MergeGroups(list, TMergeMode::Carry); }

void RestoreMergedFlags(TCandidateList& list) {
  for (int i = 0; i < list.Count(); ++i) list.Unit(i).Merged = false;
  MergeGroups(list, TMergeMode::FlagsOnly);
}

void LoadEngineResults(TWorkspace& ws, const TReadSettings& settings, ICandidateViews& views) {
  // No row or pair may outlive the candidates it shows.
  views.ClearCandidateViews();
  ws.candidates.FPairs.Clear();
  ws.candidates.FPairCount = 0;
  ws.candidates.FSourceCandidates.Clear();
  ws.candidates.FTargetCandidates.Clear();
  TSQLTerm& termBase = ws.project.EnsureTermBase();
  cullaro::IScanner& source = EngineOf(ws.scSrce, ws.FSourceEngine);
  cullaro::IScanner& target = EngineOf(ws.scTrgt, ws.FTargetEngine);

  // Source: the engine commits and closes its file before it is opened here. Held before the engine lets it go
  // (both hold it shared), so that no start of another window takes it for a dead run's in between; removed
  // when the extraction ends.
  ws.FSourceDbName = DbNameOf(source);
  ws.FResultFiles.Hold(ws.FSourceDbName.toStdString());
  TScanner::Check(source.Clear());
  // Per term: the removed-terms store and the term base asked for each term. Whole tables: each read once, with
  // the same answers.
  const bool perTerm = settings.Reading == TResultReading::PerTerm;
  QSet<QString> removed;
  std::optional<TTermStates> sourceStates, targetStates;
  if (!perTerm) {
    if (ws.project.FDeletedDb) removed = ws.project.FDeletedDb->DelTermsOf(ws.documents.FSourceLang);
    sourceStates = termBase.SourceTermStates();
    targetStates = termBase.TargetTermStates();
  }
  auto isRemoved = [&](const QString& term) {
    if (perTerm)
      return ws.project.FDeletedDb && ws.project.FDeletedDb->FindDelTerm(term, ws.documents.FSourceLang) == 1;
    return removed.contains(StoreSafe(term));  // as the lookup's literal has it
  };
  auto sourceState = [&](const QString& term) {
    return perTerm ? termBase.SourceTermState(term) : sourceStates->Of(term);
  };
  TSideFilters sourceFilters;
  sourceFilters.MinOcc = settings.MinOcc;
  sourceFilters.Drop = [&](const QString& term) {
    return isRemoved(term) || (settings.DeltaExtraction && sourceState(term) != 0);
  };
  sourceFilters.State = sourceState;
  bool read = false;
  {
    TEngineResultDb db;
    db.Open(ws.FSourceDbName);
    read = ReadCandidates(db, sourceFilters, settings.Reading, ws.candidates.FSourceCandidates);
  }
  ws.FResultFiles.Release(ws.FSourceDbName.toStdString());
  if (!read) {
    // No term in the source file: nothing of either side is read, but the target object is cleared as well, and
    // its file goes with the source's.
    ws.FResultFiles.Hold(DbNameOf(target).toStdString());
    TScanner::Check(target.Clear());
    return;
  }
  MergeAllSameForms(ws.candidates.FSourceCandidates);
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(ws.candidates.FSourceCandidates.Count()));
  for (int i = 0; i < ws.candidates.FSourceCandidates.Count(); ++i)
    if (ws.candidates.FSourceCandidates.Unit(i).Occurrences >= 1) rows.push_back(i);
  views.ShowSourceRows(std::move(rows));

  // Target: opened and read while the engine still holds its file, cleared afterwards; no removed terms and no
  // Delta Extraction on this side.
  ws.FTargetDbName = DbNameOf(target);
  ws.FResultFiles.Hold(ws.FTargetDbName.toStdString());
  TSideFilters targetFilters;
  targetFilters.MinOcc = settings.MinOcc;
  targetFilters.State = [&](const QString& term) {
    return perTerm ? termBase.TargetTermState(term) : targetStates->Of(term);
  };
  {
    TEngineResultDb db;
    db.Open(ws.FTargetDbName);
    ReadCandidates(db, targetFilters, settings.Reading, ws.candidates.FTargetCandidates);
  }
  ws.FResultFiles.Release(ws.FTargetDbName.toStdString());
  TScanner::Check(target.Clear());
  MergeAllSameForms(ws.candidates.FTargetCandidates);
}

}  // namespace twinlex
