/*
 * Checks how the extraction engines' result databases are read into candidate lists. The filters
 * cover minimum occurrence, delta against the term base, removed terms per language, leading
 * digits, nested terms and terms without forms. The tests also cover the PerTerm and WholeTables
 * readings, merging candidates with equal forms, restoring Merged flags, and the order in which
 * files are closed and the engines cleared. The fixture connects two FakeScanner engines that log
 * into one shared list and points them at databases written by TResultDbBuilder in a temporary
 * directory. OpenHandles reads /proc, so these checks need Linux.
 */
#include "workbench/core/extraction/engine_results.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/tests/open_statements.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/tests/support/extract_fixtures.h"
#include "workbench/tests/support/fake_scanner.h"
#include "workbench/tests/support/result_db_builder.h"

namespace twinlex {
namespace {

using testing::FakeScanner;
using testing::TResultDbBuilder;

// Database connections the process holds open on a file: the links of /proc/self/fd to it whose handle may write
// (SQLite opens a result database read-write). The run lock that keeps the file from other windows' sweeps is a
// read-only handle and no connection.
int OpenHandles(const QString& path) {
  int n = 0;
  std::error_code ec;
  // Link targets are canonical paths, so the file's path is canonicalised too. An error leaves the
  // comparison failing and the count at 0.
  const auto target = std::filesystem::weakly_canonical(path.toStdString(), ec);
  // The directory iterator holds its own descriptor, but that descriptor points at the /proc
  // directory and never matches the file.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code e;
    if (std::filesystem::read_symlink(entry.path(), e) != target) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string key, flags;
    // The fdinfo file holds "key value" pairs. Reading stops at "flags:" or at the end of the
    // file.
    while (info >> key >> flags && key != "flags:") {
    }
    // The flags value is octal. For example, 0100002 masked with O_ACCMODE gives 2, which is
    // O_RDWR and counts as a connection, while 0100000 is O_RDONLY and does not count.
    if (key == "flags:" && (std::stoi(flags, nullptr, 8) & O_ACCMODE) != O_RDONLY) ++n;
  }
  return n;
}

using sqlitetest::OpenStatements;

// Records each view call so tests can check that the views are cleared first and how many source
// rows are shown.
struct TRecordingViews : ICandidateViews {
  std::vector<std::string> log;
  std::vector<int> rows;
  void ClearCandidateViews() override { log.push_back("clear views"); }
  void ShowSourceRows(std::vector<int> r) override {
    log.push_back("rows " + std::to_string(r.size()));
    rows = std::move(r);
  }
};

class LoadEngineResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_shared<std::vector<std::string>>();
    src_ = FakeScanner::Create(log_, "src");
    trg_ = FakeScanner::Create(log_, "trg");
    src_->dbName = ToU16(Path("source.db"));
    trg_->dbName = ToU16(Path("target.db"));
    // Both engines share log_, and their entries are prefixed "src" and "trg", so the order of
    // calls across the two sides is visible in one list.
    ws_.ConnectEngines(comlite::ComPtr<cullaro::IScanner>(src_.Get()), comlite::ComPtr<cullaro::IScanner>(trg_.Get()));
    // The callback does nothing, and the store is opened in the temporary directory; the path is
    // given with its trailing slash.
    ws_.project.FDeletedDb = std::make_unique<TDelTermStore>([](const QString&) {});
    ws_.project.FDeletedDb->BindSqlite();
    ws_.project.FDeletedDb->OpenDelTermStore(dir_.path() + u'/');
  }
  QString Path(const QString& name) const { return dir_.path() + u'/' + name; }
  std::vector<QString> Terms(const TCandidateList& list) const {
    std::vector<QString> terms;
    for (int i = 0; i < list.Count(); ++i) terms.push_back(list.Term(i));
    return terms;
  }
  void Load(const TReadSettings& settings = {}) {
    // The log is cleared first, so each test sees only the calls of this load.
    log_->clear();
    LoadEngineResults(ws_, settings, views_);
  }

  QTemporaryDir dir_;
  std::shared_ptr<std::vector<std::string>> log_;
  comlite::ComPtr<FakeScanner> src_, trg_;
  TWorkspace ws_;
  TRecordingViews views_;
};

// The same candidates in both files, one per filter.
void WriteFilterFixture(const QString& path) {
  // Both sides get the same ten terms. The comments beside each term name the filter each one
  // exercises.
  TResultDbBuilder db(path);
  db.AddTerm(0, "solar panel", {1, 40, 90}, {"solar", "panel"});
  db.AddTerm(1, "rare term", {5}, {"rare", "term"});                // below Minimum Occurrence 2
  db.AddTerm(2, "3d printer", {10, 70}, {"3d", "printer"});         // starts with a digit
  db.AddTerm(3, "removed term", {12, 72}, {"remov", "term"});       // removed for language 0
  db.AddTerm(4, "other language", {14, 74}, {"other", "languag"});  // removed for language 1 only
  db.AddTerm(5, "known term", {16, 76}, {"known", "term"});         // a current term-base entry
  db.AddTerm(6, "imported term", {18, 78}, {"import", "term"});     // an imported entry
  db.AddTerm(7, "nested term", {20, 80}, {"nest", "term"});         // marked nested
  db.AddTerm(8, "of the", {22, 82, 95}, {});                        // no forms
  db.AddTerm(9, "inverter", {24, 84}, {"invert"});
  // Only id 7 is marked nested.
  db.MarkNested(7);
  db.Finish();
}

void FillTermBase(TWorkspace& ws) {
  TSQLTerm& base = ws.project.EnsureTermBase();
  TTermRecord known(0, 1);
  known.SrceTerm = known.TrgtTerm = "known term";
  base.InsertTerm(known);
  TTermRecord imported(0, 1);
  imported.SrceTerm = imported.TrgtTerm = "imported term";
  imported.His = "[I] imported";
  base.InsertTerm(imported);
  // The second insert carries no history, and the checks below still expect state 2, so the first
  // entry decides the term's state.
  imported.His = "";  // a later current entry of the same term: the first one answers
  base.InsertTerm(imported);
  // The source column ignores the letter case of A-Z, the target column does not.
  TTermRecord capital(0, 1);
  // On the source side, "inverter" matches this capitalised entry; the target column keeps case,
  // so the target "inverter" stays unmatched.
  capital.SrceTerm = capital.TrgtTerm = "Inverter";
  base.InsertTerm(capital);
  TTermRecord replaced(0, 1);
  replaced.SrceTerm = replaced.TrgtTerm = "solar panel";
  // With status 2, the entry does not make "solar panel" a known term, and its state stays 0.
  replaced.Status = 2;  // an old version
  base.InsertTerm(replaced);
}

TEST_F(LoadEngineResultsTest, FiltersOfBothSides) {
  struct Case {
    const char* what;
    int minOcc;
    bool delta;
    TResultReading reading;
    std::vector<QString> source, target;
  };
  // The target list keeps both removed terms in every case and is unaffected by the delta setting.
  // "3d printer", "nested term" and "of the" never appear on either side.
  const std::vector<QString> allTarget{"solar panel", "removed term",  "other language",
                                       "known term",  "imported term", "inverter"};
  const Case cases[] = {
      {"delta off",
       2,
       false,
       TResultReading::WholeTables,
       {"solar panel", "other language", "known term", "imported term", "inverter"},
       allTarget},
      {"delta on", 2, true, TResultReading::WholeTables, {"solar panel", "other language"}, allTarget},
      {"per term", 2, true, TResultReading::PerTerm, {"solar panel", "other language"}, allTarget},
      {"per term, delta off",
       2,
       false,
       TResultReading::PerTerm,
       {"solar panel", "other language", "known term", "imported term", "inverter"},
       allTarget},
      {"minimum 1",
       1,
       false,
       TResultReading::PerTerm,
       {"solar panel", "other language", "known term", "imported term", "inverter", "rare term"},
       {"solar panel", "removed term", "other language", "known term", "imported term", "inverter", "rare term"}},
      {"minimum 3", 3, false, TResultReading::WholeTables, {"solar panel"}, {"solar panel"}},
  };
  WriteFilterFixture(Path("source.db"));
  WriteFilterFixture(Path("target.db"));
  ws_.documents.FSourceLang = 0;
  // The source language is 0, so only "removed term" is filtered from the source list.
  ws_.project.FDeletedDb->AddDelTerm("removed term", 0);
  ws_.project.FDeletedDb->AddDelTerm("other language", 1);
  FillTermBase(ws_);
  // One workspace is loaded again for each case, which shows that every load replaces both lists
  // rather than adding to them.
  for (const Case& c : cases) {
    Load({c.minOcc, c.delta, c.reading});
    EXPECT_EQ(Terms(ws_.candidates.FSourceCandidates), c.source) << c.what;
    EXPECT_EQ(Terms(ws_.candidates.FTargetCandidates), c.target) << c.what;
  }
  // Without Delta Extraction the term base's terms stay, marked by their state, on both sides; both ways of
  // reading give the same states.
  struct State {
    const char* term;
    int source, target;
  };
  // State 1 marks a current term-base entry and state 2 an imported one; the target side differs
  // only for "inverter", because of letter case.
  for (TResultReading reading : {TResultReading::PerTerm, TResultReading::WholeTables}) {
    Load({2, false, reading});
    for (const State& st : {State{"known term", 1, 1}, State{"imported term", 2, 2}, State{"inverter", 1, 0},
                            State{"solar panel", 0, 0}, State{"other language", 0, 0}}) {
      EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(ws_.candidates.FSourceCandidates.IndexOf(st.term)).TermState,
                st.source)
          << st.term;
      EXPECT_EQ(ws_.candidates.FTargetCandidates.Unit(ws_.candidates.FTargetCandidates.IndexOf(st.term)).TermState,
                st.target)
          << st.term;
    }
  }
  const SemeUnit& panel = ws_.candidates.FSourceCandidates.Unit(0);
  EXPECT_EQ(panel.Occurrences, 3);
  EXPECT_EQ(panel.Positions, (std::vector<int>{1, 40, 90}));
  EXPECT_EQ(panel.Forms, (QStringList{"solar", "panel"}));
  EXPECT_FALSE(panel.Merged);
  // Loading leaves Score at 0 and Units empty. Units are found only when pairing first scores the
  // candidate.
  EXPECT_EQ(panel.Score, 0.0);
  EXPECT_TRUE(panel.Units.empty());
  // The five source candidates are shown once each, in list order.
  EXPECT_EQ(views_.rows, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(LoadEngineResultsTest, RemovedTermsMatchExactlyInBothReadings) {
  for (const char* name : {"source.db", "target.db"}) {
    TResultDbBuilder db(Path(name));
    db.AddTerm(0, "l'article", {1, 20}, {"l'articl"});
    db.AddTerm(1, "L'article", {5, 25}, {"l'articl"});
    db.AddTerm(2, "article", {3, 23}, {"articl"});
    db.AddTerm(3, "l''article", {7, 27}, {"l''articl"});
    db.Finish();
  }
  // With source language 1, only the exact "l'article" is dropped. "L'article" differs in case,
  // "l''article" has a doubled apostrophe, and "article" is removed only for language 0.
  ws_.documents.FSourceLang = 1;
  ws_.project.FDeletedDb->AddDelTerm("l'article", 1);
  ws_.project.FDeletedDb->AddDelTerm("article", 0);
  for (TResultReading reading : {TResultReading::PerTerm, TResultReading::WholeTables}) {
    Load({2, false, reading});
    // The target list keeps all four terms.
    EXPECT_EQ(Terms(ws_.candidates.FSourceCandidates), (std::vector<QString>{"L'article", "article", "l''article"}));
    EXPECT_EQ(ws_.candidates.FTargetCandidates.Count(), 4);
  }
}

TEST_F(LoadEngineResultsTest, TheMergeExample) {
  for (const char* name : {"source.db", "target.db"}) {
    TResultDbBuilder db(Path(name));
    db.AddTerm(0, "data bases", {30, 60}, {"data", "base"});
    db.AddTerm(1, "data base", {1, 10, 20}, {"data", "base"});
    db.AddTerm(2, "inverter", {3, 33}, {"invert"});
    // "inverter" and "invert" share their one form, yet the checks below expect neither to merge,
    // so a single form is never enough.
    db.AddTerm(3, "invert", {4, 34}, {"invert"});  // one form: never merged
    db.Finish();
  }
  Load();
  for (const TCandidateList* list : {&ws_.candidates.FSourceCandidates, &ws_.candidates.FTargetCandidates}) {
    // Read by descending frequency: data base (3), then data bases (2).
    ASSERT_EQ(Terms(*list), (std::vector<QString>{"data base", "data bases", "inverter", "invert"}));
    // The shorter "data base" keeps and "data bases" gives. Both end up with the sum of 3 + 2 = 5
    // occurrences.
    const SemeUnit& keeper = list->Unit(0);
    const SemeUnit& giver = list->Unit(1);
    EXPECT_EQ(keeper.Occurrences, 5);
    EXPECT_EQ(giver.Occurrences, 5);
    // The keeper's positions come first, followed by the giver's.
    EXPECT_EQ(keeper.Positions, (std::vector<int>{1, 10, 20, 30, 60}));
    EXPECT_EQ(giver.Positions, keeper.Positions);
    EXPECT_FALSE(keeper.Merged);
    EXPECT_TRUE(giver.Merged);
    EXPECT_EQ(list->Unit(2).Occurrences, 2);
    EXPECT_FALSE(list->Unit(2).Merged || list->Unit(3).Merged);
  }
  EXPECT_EQ(views_.rows, (std::vector<int>{0, 1, 2, 3}));  // both merged candidates are shown, with the sum
}

// Five variants of one term on the source side and two on the target side, each place in its own aligned unit:
// every variant shows the places of its group once each, and the pairing finds the translation of every one.
TEST_F(LoadEngineResultsTest, AGroupOfVariantsSharesItsPlacesAndFindsItsTranslation) {
  const QStringList en{"instal", "packag"}, fr{"paquet", "install"};
  // Returns one position in each of count consecutive aligned units, starting at first.
  auto places = [](int first, int count) {
    std::vector<int> p;
    for (int u = first; u < first + count; ++u) p.push_back(testing::InUnit(u));
    return p;
  };
  {
    TResultDbBuilder db(Path("source.db"));
    db.AddTerm(0, "installed packages", places(0, 6), en);
    db.AddTerm(1, "installed package", places(6, 5), en);
    db.AddTerm(2, "install a package", places(11, 4), en);
    db.AddTerm(3, "installing packages", places(15, 3), en);
    db.AddTerm(4, "install packages", places(18, 2), en);
    db.AddTerm(5, "package manager", places(0, 3), {"packag", "manag"});
    db.Finish();
  }
  {
    TResultDbBuilder db(Path("target.db"));
    db.AddTerm(0, QString::fromUtf8("paquets installés"), places(0, 11), fr);
    db.AddTerm(1, QString::fromUtf8("paquet installé"), places(11, 6), fr);
    db.AddTerm(2, "gestionnaire", places(30, 2), {"gestionnair"});
    db.Finish();
  }
  // On the source side the five variants hold 6 + 5 + 4 + 3 + 2 = 20 places in units 0..19. On the
  // target side the two hold 11 + 6 = 17 places in units 0..16.
  Load();
  const TCandidateList& source = ws_.candidates.FSourceCandidates;
  const TCandidateList& target = ws_.candidates.FTargetCandidates;
  ASSERT_EQ(source.Count(), 6);
  const std::vector<int> group = places(0, 20);
  std::vector<int> variants;
  for (const char* term :
       {"installed packages", "installed package", "install a package", "installing packages", "install packages"})
    variants.push_back(source.IndexOf(term));
  for (int i : variants) {
    ASSERT_GE(i, 0);
    const SemeUnit& u = source.Unit(i);
    EXPECT_EQ(u.Occurrences, 20) << source.Term(i).toStdString();
    std::vector<int> sorted = u.Positions;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, group) << source.Term(i).toStdString();
    // The shortest variant keeps, the others gave.
    EXPECT_EQ(u.Merged, source.Term(i) != "install packages") << source.Term(i).toStdString();
  }
  // "package manager" shares one form but not the whole list, so it keeps its own three
  // occurrences.
  EXPECT_EQ(source.Unit(source.IndexOf("package manager")).Occurrences, 3);
  // The two target variants merge into one group of 17 places.
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(target.Unit(j).Occurrences, 17) << j;
    EXPECT_EQ(target.Unit(j).Positions.size(), 17u) << j;
  }
  EXPECT_TRUE(target.Unit(0).Merged);  // paquets installés gave to the shorter paquet installé
  EXPECT_FALSE(target.Unit(1).Merged);

  // 17 shared units of 20 and 17 occurrences, as many forms: 0.95 · 17/20 + 0.05 = 0.8575, one point less where
  // exactly one side gave. The default Minimum Match Value lists both targets for every variant.
  testing::GridAlignment(ws_, 40);
  // The grid is applied after loading, so every InUnit position falls in the unit it was built
  // from.
  ASSERT_EQ(ws_.candidates.FMinMatch, 25);
  for (int i : variants) {
    const auto rows = RankTargets(ws_, i, {2, 5});
    ASSERT_TRUE(rows.has_value());
    QStringList shown;
    for (int row : *rows)
      shown << ws_.candidates.FPairs.TargetTerm(row) + " " +
                   QString::number(ScorePercent(ws_.candidates.FPairs.Unit(row).Score)) + " " +
                   QString::number(ws_.candidates.FPairs.Unit(row).TargetOccurrences);
    // A variant that gave pairs at 86 with the target that also gave, because both sides are
    // merged and no point comes off. A variant that kept pairs at 86 with the target that kept.
    const bool gave = source.Unit(i).Merged;
    const QString installe = QString::fromUtf8("paquet installé"), installes = QString::fromUtf8("paquets installés");
    const QStringList want = gave ? QStringList{installes + " 86 17", installe + " 85 17"}
                                  : QStringList{installe + " 86 17", installes + " 85 17"};
    EXPECT_EQ(shown.join(" | ").toStdString(), want.join(" | ").toStdString()) << source.Term(i).toStdString();
  }
}

// Builds a list in which occurrences equal the number of positions and every Merged flag starts
// false.
TCandidateList MergeList(const std::vector<std::tuple<QString, std::vector<int>, QStringList>>& entries) {
  TCandidateList list;
  for (const auto& [term, positions, forms] : entries) {
    SemeUnit u;
    u.Occurrences = static_cast<int>(positions.size());
    u.Positions = positions;
    u.Forms = forms;
    list.Add(term, u);
  }
  return list;
}

TEST(MergeSameFormsTest, AGiverThatMergesAgainCountsEachPositionOnce) {
  const QStringList forms{"data", "base"};
  TCandidateList list = MergeList({{"data bases", {1, 2}, forms},
                                   {"data base", {10, 11, 12}, forms},
                                   {"the data base", {20, 21}, forms},
                                   {"database", {30}, {"databas"}}});
  // MergeSameForms is called once for each index, in list order.
  for (int i = 0; i < list.Count(); ++i) MergeSameForms(i, list);
  // data bases gives to data base, then keeps against the longer the data base (no longer Merged); data base
  // then keeps against the data base. The three hold the seven places of the group once each, the keeper's of
  // each merge first.
  const std::vector<int> places{10, 11, 12, 1, 2, 20, 21};
  // After the three merges, the first three candidates each hold all seven places.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.Unit(i).Occurrences, 7) << i;
    EXPECT_EQ(list.Unit(i).Positions, places) << i;
  }
  EXPECT_FALSE(list.Unit(0).Merged);
  EXPECT_FALSE(list.Unit(1).Merged);
  EXPECT_TRUE(list.Unit(2).Merged);
  EXPECT_EQ(list.Unit(3).Occurrences, 1);
}

TEST(MergeSameFormsTest, EqualLengthsKeepTheLaterAndRemovedCandidatesGiveNothing) {
  const QStringList forms{"solar", "cell"};
  // Both terms are ten characters long, so the later one keeps and the earlier one gives.
  TCandidateList list = MergeList({{"solar cell", {1}, forms}, {"cell solar", {9}, forms}});
  MergeSameForms(0, list);
  EXPECT_TRUE(list.Unit(0).Merged);
  EXPECT_FALSE(list.Unit(1).Merged);
  // The keeper's own position comes first, followed by the giver's.
  EXPECT_EQ(list.Unit(1).Positions, (std::vector<int>{9, 1}));

  // The first candidate has forms but no positions.
  TCandidateList removed = MergeList({{"solar cell", {}, forms}, {"solar cells", {9}, forms}});
  MergeSameForms(0, removed);  // no occurrence: nothing to give
  EXPECT_EQ(removed.Unit(1).Occurrences, 1);
  EXPECT_FALSE(removed.Unit(0).Merged);
}

// The grouped merge of a whole list must give exactly what the pairwise loop gives, index by index.
TEST(MergeSameFormsTest, GroupedMergeEqualsThePairwiseLoop) {
  std::mt19937 rng(11);
  // The form lists include an empty list, a single form, the same forms in another order, and one
  // form containing the CR LF that TermForms puts between forms. Both ways of merging must group
  // such lists identically.
  const QStringList texts[] = {{"a", "b"}, {"a", "b", "c"}, {"a"}, {}, {"a\r\nb"}, {"b", "a"}};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::tuple<QString, std::vector<int>, QStringList>> entries;
    // Term names are a random run of x followed by the index. The names are unique, while the
    // lengths vary and often tie.
    const int n = 2 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
      // Zero to three positions, possibly repeated, so candidates with no occurrences and
      // duplicated places are both covered.
      std::vector<int> positions(rng() % 4);
      for (int& p : positions) p = static_cast<int>(rng() % 500);
      entries.emplace_back(QString(1 + static_cast<int>(rng() % 6), u'x') + QString::number(i), positions,
                           texts[rng() % std::size(texts)]);
    }
    // Both lists start from the same entries, so any difference below comes from the merging
    // alone.
    TCandidateList pairwise = MergeList(entries), grouped = MergeList(entries);
    for (int i = 0; i < pairwise.Count(); ++i) MergeSameForms(i, pairwise);
    MergeAllSameForms(grouped);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(grouped.Unit(i).Occurrences, pairwise.Unit(i).Occurrences) << round << ":" << i;
      EXPECT_EQ(grouped.Unit(i).Positions, pairwise.Unit(i).Positions) << round << ":" << i;
      EXPECT_EQ(grouped.Unit(i).Merged, pairwise.Unit(i).Merged) << round << ":" << i;
    }
  }
}

// A list read back from a project file holds the merged occurrences and positions but no Merged flags; the flags
// restored are those of the merge, also after the user removed candidates (occurrences 0, no positions).
TEST(MergeSameFormsTest, RestoredFlagsAreTheMergesFlags) {
  std::mt19937 rng(17);
  const QStringList texts[] = {{"a", "b"}, {"a", "b", "c"}, {"a"}, {"b", "a"}};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::tuple<QString, std::vector<int>, QStringList>> entries;
    const int n = 2 + static_cast<int>(rng() % 10);
    for (int i = 0; i < n; ++i) {
      // Every entry gets at least one position, from 1 to 500, before some are removed below.
      std::vector<int> positions(1 + rng() % 3);
      for (int& p : positions) p = 1 + static_cast<int>(rng() % 500);
      // The index is taken modulo 3, so term names can repeat within a list.
      entries.emplace_back(QString(1 + static_cast<int>(rng() % 4), u'x') + QString::number(i % 3), positions,
                           texts[rng() % std::size(texts)]);
    }
    TCandidateList merged = MergeList(entries);
    MergeAllSameForms(merged);
    TCandidateList saved;
    for (int i = 0; i < n; ++i) {
      SemeUnit u = merged.Unit(i);
      // The flag read back is random, so any restore that keeps it instead of recomputing it
      // fails.
      u.Merged = rng() % 2 == 0;  // whatever the reader left
      if (rng() % 4 == 0) u.Occurrences = 0, u.Positions.clear();
      saved.Add(merged.Term(i), u);
    }
    // A copy taken before the restore, used to check that the occurrences and positions are left
    // untouched.
    const TCandidateList before = saved;
    // RestoreMergedFlags must produce the flags the merge set, even when some entries have been
    // emptied.
    RestoreMergedFlags(saved);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(saved.Unit(i).Merged, merged.Unit(i).Merged) << round << ":" << i;
      EXPECT_EQ(saved.Unit(i).Occurrences, before.Unit(i).Occurrences);  // nothing is moved
      EXPECT_EQ(saved.Unit(i).Positions, before.Unit(i).Positions);
    }
  }
}

TEST_F(LoadEngineResultsTest, AnEmptySourceFileEndsTheReadingWithBothClosedAndCleared) {
  { TResultDbBuilder(Path("source.db")).Finish(); }
  // The target file is complete, but the reading stops at the empty source file.
  WriteFilterFixture(Path("target.db"));
  // Stale candidates and a stale pair must be gone after the load.
  ws_.candidates.FSourceCandidates.Add("stale", SemeUnit{});
  ws_.candidates.FPairs.Add("stale", "périmé", TransUnit{});
  ws_.candidates.FPairCount = 1;
  Load();
  EXPECT_EQ(ws_.candidates.FSourceCandidates.Count(), 0);
  EXPECT_EQ(ws_.candidates.FTargetCandidates.Count(), 0);  // although the target file has terms
  EXPECT_EQ(ws_.candidates.FPairs.Count(), 0);
  EXPECT_EQ(ws_.candidates.FPairCount, 0);
  // No database connection to the source file may remain open.
  EXPECT_EQ(OpenHandles(Path("source.db")), 0);
  // The target's file is named only to be removed with the source's when the extraction ends.
  EXPECT_EQ(*log_, (std::vector<std::string>{"src get_GetDBName", "src Clear", "trg get_GetDBName", "trg Clear"}));
  EXPECT_EQ(views_.log, std::vector<std::string>{"clear views"});
}

TEST_F(LoadEngineResultsTest, SourceClearedBeforeItsOpenTargetAfterItsClose) {
  WriteFilterFixture(Path("source.db"));
  WriteFilterFixture(Path("target.db"));
  std::vector<std::string> seen;
  // Records how many connections are open on the source file at the moment its engine is cleared.
  src_->onCall = [&](const std::string& member) {
    if (member == "Clear") seen.push_back("src Clear, source open " + std::to_string(OpenHandles(Path("source.db"))));
  };
  trg_->onCall = [&](const std::string& member) {
    if (member == "Clear") seen.push_back("trg Clear, target open " + std::to_string(OpenHandles(Path("target.db"))));
    if (member == "get_GetDBName") seen.push_back("trg name, rows shown " + std::to_string(views_.rows.size()));
  };
  // The expected order is: the source file is closed before the source engine is cleared; the
  // target's name is asked for only after the six source rows are shown; and the target file is
  // closed before the target engine is cleared.
  Load();
  // The target's name is requested only after the rows are shown, so six rows must already be
  // visible at that point.
  EXPECT_EQ(seen, (std::vector<std::string>{"src Clear, source open 0", "trg name, rows shown 6",
                                            "trg Clear, target open 0"}));
  EXPECT_EQ(*log_, (std::vector<std::string>{"src get_GetDBName", "src Clear", "trg get_GetDBName", "trg Clear"}));
  EXPECT_EQ(views_.log, (std::vector<std::string>{"clear views", "rows 6"}));
  EXPECT_EQ(ws_.FSourceDbName, Path("source.db"));
  EXPECT_EQ(ws_.FTargetDbName, Path("target.db"));
  EXPECT_TRUE(ws_.project.FTermBase);
}

TEST_F(LoadEngineResultsTest, AFileThatCannotBeOpenedIsCannotCreateWithoutAName) {
  // A name that SQLite cannot open (a missing file is another case: EResultGone).
  ASSERT_TRUE(QDir().mkpath(Path("folder.db")));
  // A directory exists at this path, so the name is present but the database cannot be opened.
  src_->dbName = ToU16(Path("folder.db"));
  try {
    Load();
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // The message ends where a name would follow and carries no name.
    EXPECT_STREQ(e.what(), "Cannot create ");
  }
}

TEST_F(LoadEngineResultsTest, AnEngineFailureCarriesItsText) {
  WriteFilterFixture(Path("source.db"));
  // The fake engine fails on this call, and the load must throw its text unchanged.
  src_->failures["get_GetDBName"] = "Scanner is busy.";
  try {
    Load();
    FAIL() << "no error";
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "Scanner is busy.");
  }
}

TEST_F(LoadEngineResultsTest, PositionsMissingFromTheFileAreMinusOneInBothReadings) {
  for (const char* name : {"source.db", "target.db"}) {
    TResultDbBuilder db(Path(name));
    // These calls pass the occurrence count explicitly, separate from the position rows.
    db.AddTerm(0, "solar panel", 4, {7, 19}, {"solar", "panel"});  // four occurrences, two positions rows
    db.AddTerm(1, "wind turbine", 2, {}, {"wind", "turbin"});      // none at all
    db.AddTerm(2, "heat pump", 2, {3, 8, 50}, {"heat", "pump"});   // more rows than occurrences
    db.Finish();
  }
  for (TResultReading reading : {TResultReading::PerTerm, TResultReading::WholeTables}) {
    Load({2, false, reading});
    ASSERT_EQ(ws_.candidates.FSourceCandidates.Count(), 3);
    // Missing positions are padded with -1 up to the occurrence count.
    EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(0).Positions, (std::vector<int>{7, 19, -1, -1}));
    EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(1).Positions, (std::vector<int>{-1, -1}));
    // Position rows beyond the occurrence count are dropped.
    EXPECT_EQ(ws_.candidates.FSourceCandidates.Unit(2).Positions, (std::vector<int>{3, 8}));
  }
}

TEST_F(LoadEngineResultsTest, PerTermReadingAsksOncePerIdWholeTablesOncePerTable) {
  {
    TResultDbBuilder db(Path("r.db"));
    db.AddTerm(0, "solar panel", {1, 5, 9}, {"solar", "panel"});
    db.AddTerm(1, "wind turbine", {2, 6}, {"wind", "turbin"});
    db.AddTerm(2, "heat pump", {3, 7}, {"heat", "pump"});
    db.AddTerm(3, "rare", {4}, {"rare"});  // dropped before any lookup
    db.AddTerm(4, "nested one", {8, 10}, {"nest"});
    db.MarkNested(4);
    db.Finish();
  }
  struct Case {
    TResultReading reading;
    int statements;
  };
  // Per term: the terms query, then for each of the four terms read a nesting lookup, and for the three that
  // are not nested a forms query and one positions query.
  for (const Case& c : {Case{TResultReading::PerTerm, 1 + 4 + 3 + 3}, Case{TResultReading::WholeTables, 4}}) {
    // Each case opens a fresh connection, so Statements() counts only that reading.
    TEngineResultDb db;
    db.Open(Path("r.db"));
    TCandidateList list;
    TSideFilters filters;
    // Default filters are used. They drop "rare" before any lookup and drop the nested term after
    // its nesting lookup, which leaves three candidates.
    ASSERT_TRUE(ReadCandidates(db, filters, c.reading, list));
    EXPECT_EQ(list.Count(), 3);
    // Per term gives 1 + 4 + 3 + 3 = 11 statements, while whole tables gives 4 for the whole file.
    EXPECT_EQ(db.Statements(), c.statements);
  }
}

TEST_F(LoadEngineResultsTest, AFilterThatThrowsLeavesNoStatementOpen) {
  WriteFilterFixture(Path("r.db"));
  for (TResultReading reading : {TResultReading::PerTerm, TResultReading::WholeTables}) {
    TEngineResultDb db;
    db.Open(Path("r.db"));
    TCandidateList list;
    TSideFilters filters;
    // Throws partway through the list, so the reading is left while statements may still be
    // active.
    filters.Drop = [](const QString& term) -> bool {
      if (term == "inverter") throw std::runtime_error("filter");
      return false;
    };
    EXPECT_THROW(ReadCandidates(db, filters, reading, list), std::runtime_error);
    // Unwinding must have finalised every statement on the binding.
    EXPECT_EQ(OpenStatements(db.Binding()), 0);
  }
}

TEST(EngineResultDbTest, TermPositionAndTermForms) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/r.db";
  {
    TResultDbBuilder db(path);
    db.AddTerm(0, "solar panel", {4, 9, 30}, {"solar", "panel"});
    db.AddTerm(1, "panel", {9, 30}, {"panel"});
    db.MarkNested(1);
    db.Finish();
  }
  TEngineResultDb db;
  db.Open(path);
  // TermPosition(id, k) returns the k-th stored position of term id.
  EXPECT_EQ(db.TermPosition(0, 0), 4);
  EXPECT_EQ(db.TermPosition(0, 2), 30);
  // An index past the stored rows, or a negative one, gives -1.
  EXPECT_EQ(db.TermPosition(0, 3), -1);  // beyond what the file holds
  EXPECT_EQ(db.TermPosition(0, -1), -1);
  // Four lookups prepared only one statement, so the statement is reused across calls.
  EXPECT_EQ(db.Statements(), 1);
  EXPECT_EQ(db.TermPosition(7, 0), -1);
  // Each form is followed by CR LF, the last one included. A nested term and an unknown id both
  // give an empty string.
  EXPECT_EQ(db.TermForms(0), "solar\r\npanel\r\n");
  EXPECT_EQ(db.TermForms(1), "");  // nested
  EXPECT_EQ(db.TermForms(5), "");
}

}  // namespace
}  // namespace twinlex
