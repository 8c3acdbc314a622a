/*
 * Drives ScanDocument through the ScanRun fixture and checks what it yields: the words as 1-based,
 * inclusive start and end spans, and the candidate terms with their positions, stemmed forms and
 * nested marks. It also checks the progress events and the result file. The tables of cases cover
 * blanks, punctuation, quotation marks, bullets, NUL and lone surrogates. Further tests cover odd
 * size limits, result-file naming and rule-file failures. ScanFaults loads a SQLite library that
 * can be armed to fail the preparation of chosen statements, and checks which failures throw and
 * which only show a message.
 */
#include "engine/scan.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "scan_fixture.h"

using namespace enginetest;

// Each case lists the words and every stored candidate. Stop words such as "the" neither begin nor
// end a candidate, so "The solar panel." yields one candidate, at 5. A comma, full stop or
// quotation mark ends a run, and a lone word is no candidate. The digits of "2000" stay in the
// term but are no word. Forms are stems, such as window and stat.
TEST(Scan, TableOfCases) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
    std::vector<std::string> candidates;
  };
  // In the apostrophe cases, the straight and the typographic mark give two terms, while two
  // straight ones merge into one term at 1 and 14; "n" is a word of its own. A middle dot stays in
  // its word. Before a letter it joins cell·array into one word; before a blank, "solar" and
  // "cell·" form no candidate. "solar panels" and "solar panel" are distinct terms although their
  // forms agree.
  const Case cases[] = {
      {"The solar panel.", {"the", "solar", "panel"}, {"0 solar panel @5 [solar|panel]"}},
      {"solar, panel", {"solar", "panel"}, {}},
      {"State-of-the-art design",
       {"state", "of", "the", "art", "design"},
       {"0 state-of-the-art @1 [stat|art] nested", "1 state-of-the-art design @1 [stat|art|design]",
        "2 art design @14 [art|design] nested"}},
      {"Windows 2000 server", {"windows", "server"}, {"0 windows 2000 server @1 [window|server]"}},
      {"solar cell\u00B7 array", {"solar", "cell\u00B7", "array"}, {"0 cell\u00B7 array @7 [cell\u00B7|array]"}},
      {"solar cell\u00B7array panel",
       {"solar", "cell\u00B7array", "panel"},
       {"0 solar cell\u00B7array @1 [solar|cell\u00B7array] nested",
        "1 solar cell\u00B7array panel @1 [solar|cell\u00B7array|panel]",
        "2 cell\u00B7array panel @7 [cell\u00B7array|panel] nested"}},
      {"Panels", {"panels"}, {}},
      {"solar panels (solar panel)",
       {"solar", "panels", "solar", "panel"},
       {"0 solar panels @1 [solar|panel]", "1 solar panel @15 [solar|panel]"}},
      {"Rock'n roll. rock’n roll",
       {"rock", "n", "roll", "rock", "n", "roll"},
       {"0 rock'n roll @1 [rock|roll]", "1 rock’n roll @14 [rock|roll]"}},
      {"rock'n roll. rock'n roll", {"rock", "n", "roll", "rock", "n", "roll"}, {"0 rock'n roll @1,14 [rock|roll]"}},
      {"\u201Csolar\u201D panel \u0093wind\u0094 farm", {"solar", "panel", "wind", "farm"}, {}},
      {"big \u201Csolar panel\u201D array", {"big", "solar", "panel", "array"}, {"0 solar panel @6 [solar|panel]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScanRun run;
    run.ScanText(U(c.text));
    EXPECT_EQ(run.Words(), c.words);
    EXPECT_EQ(run.Candidates(), c.candidates);
    // The id count matches the candidate lines, so Candidates lists every stored term.
    EXPECT_EQ(run.result.database->TermCount(), static_cast<int32_t>(c.candidates.size()));
  }
}

// A double quotation mark in any of its forms parts the words beside it and ends the run, as the straight one
// does: no candidate reaches from inside a quotation to outside it.
TEST(Scan, EveryFormOfDoubleQuotationMarkEndsARun) {
  for (const char16_t quote : {u'"', u'\u201C', u'\u201D', u'\u201E', u'\u00AB', u'\u00BB', u'\u0093', u'\u0094'}) {
    SCOPED_TRACE(static_cast<int>(quote));
    for (const std::u16string& mark : {std::u16string(1, quote), u" " + std::u16string(1, quote) + u" "}) {
      ScanRun run;
      run.ScanText(u"solar" + mark + u"panel array");
      EXPECT_EQ(run.Words(), (std::vector<std::string>{"solar", "panel", "array"}));
      // panel starts one unit after solar's five units and the mark: at 7 for the bare mark, at 9
      // when blanks surround it. solar never pairs with panel across the mark.
      EXPECT_EQ(run.Candidates(),
                std::vector<std::string>{"0 panel array @" + std::to_string(6 + mark.size()) + " [panel|array]"});
    }
  }
}

// A list's bullet, in the old code page's form or in Unicode's, is never part of a word: the items of a list read
// as the same text without their bullets. The Unicode one, which a line may hold between items, also ends a run.
TEST(Scan, BulletsStandOutsideTheWords) {
  struct Case {
    std::u16string text;
    std::vector<std::string> words;
    std::vector<std::string> candidates;
  };
  const std::vector<std::string> listWords = {"binary", "package", "source", "package"};
  const std::vector<std::string> listCandidates = {"0 binary package @3 [binary|packag]",
                                                   "1 source package @21 [sourc|packag]"};
  // Two blanks, or a bullet and a blank, take units 1 and 2, so binary starts at 3. "binary
  // package" ends at 16, CR LF take 17 and 18, and two more units bring source to 21. In the
  // inline case the bullet and its blanks take 15 to 17, so source starts at 18 and no "package
  // source" candidate forms. In the last case the attached bullet at 12 leaves gbp-import at 1 and
  // 13.
  const Case cases[] = {
      {u"  binary package\r\n  source package", listWords, listCandidates},
      {u"\u2022 binary package\r\n\u2022 source package", listWords, listCandidates},
      {u"\u0095 binary package\r\n\u0095 source package", listWords, listCandidates},
      {u" \u2022binary package\r\n \u2022source package", listWords, listCandidates},
      {u"binary package \u2022 source package",
       listWords,
       {"0 binary package @1 [binary|packag]", "1 source package @18 [sourc|packag]"}},
      {u"gbp-import \u2022gbp-import", {"gbp", "import", "gbp", "import"}, {"0 gbp-import @1,13 [gbp|import]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.text));
    ScanRun run;
    run.ScanText(c.text);
    EXPECT_EQ(run.Words(), c.words);
    EXPECT_EQ(run.Candidates(), c.candidates);
  }
}

TEST(Scan, FrenchQuotationsStayInsideTheirCandidates) {
  ScanRun run;
  // Language 1 is scanned with that language's default stop list, and LoadDefault must return
  // true.
  ASSERT_TRUE(run.stopList.LoadDefault(1));
  run.ctx.language = 1;
  run.ScanText(
      u"Installez le fichier \u00AB html \u00BB du paquet avec soin. Le \u201Cbinary package\u201D du projet "
      u"est ici. Le \u201Epaquet binaire\u201C du projet.");
  const std::vector<std::string> candidates = run.Candidates();
  // No candidate may contain a quotation mark; html, alone between its marks, yields no candidate.
  for (const std::string& c : candidates)
    for (const char* quote : {"\"", "\u00AB", "\u00BB", "\u201C", "\u201D", "\u201E"})
      EXPECT_EQ(c.find(quote), std::string::npos) << c;
  EXPECT_EQ(candidates,
            (std::vector<std::string>{"0 installez le fichier @1 [installez|fichier]",
                                      "1 paquet avec soin @34 [paquet|soin]", "2 binary package @56 [binary|packag]",
                                      "3 projet est ici @75 [projet|ici]", "4 paquet binaire @95 [paquet|binair]"}));
}

// The text of a language guess is scanned as it is: its last word ends with its last character.
TEST(Scan, TextEndingInsideAWord) {
  // Unlike ScanText, this text is neither lower-cased nor given a trailing blank, so the term
  // keeps "Solar" and the last word ends at the text's final unit.
  ScanRun run;
  run.text = u"Solar panel";
  run.ctx.text = run.text;
  cullaro::ScanDocument(run.ctx, run.result);
  EXPECT_EQ(run.Words(), (std::vector<std::string>{"Solar", "panel"}));
  EXPECT_EQ(run.Candidates(), std::vector<std::string>{"0 Solar panel @1 [Solar|panel]"});
  // n = 11, step 2: the last meter of the walk is 11 = n, and the final call sends n + 1 = 12.
  EXPECT_EQ(run.log.events, (std::vector<std::string>{"phase:Scanning document", "2/11", "4/11", "6/11", "8/11",
                                                      "10/11", "11/11", "12/11"}));
}

TEST(Scan, SolarPanelArrayFixture) {
  ScanRun run;
  run.ScanText(u"Solar panel array. The solar panel array uses a solar panel; solar panels.");
  const auto c = run.Candidates();
  // There are fifteen candidates. Three come from "solar panel array" and one is "solar panels".
  // Eleven new ones come from "solar panel array uses a solar panel": the 15 spans between its six
  // content words, less four terms already met. The second run starts at 24, its second solar is
  // at 49, and after "; " the last run starts at 62.
  ASSERT_EQ(c.size(), 15u);
  EXPECT_EQ(c[0], "0 solar panel @1,24,49 [solar|panel]");
  EXPECT_EQ(c[1], "1 solar panel array @1,24 [solar|panel|array]");
  EXPECT_EQ(c[2], "2 panel array @7,30 [panel|array] nested");
  EXPECT_EQ(c[10], "10 solar panel array uses a solar panel @24 [solar|panel|array|us|solar|panel]");
  EXPECT_EQ(c[14], "14 solar panels @62 [solar|panel]");
  auto& db = *run.result.database;
  // Frequency -1 marks candidates whose occurrences here all lie inside a longer candidate; the
  // others count their occurrences.
  for (int id : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) EXPECT_EQ(db.GetFrequency(id), -1) << c[id];
  EXPECT_EQ(db.GetFrequency(0), 3);
  EXPECT_EQ(db.GetFrequency(1), 2);
  EXPECT_EQ(db.GetFrequency(2), -1);
  EXPECT_EQ(db.GetFrequency(10), 1);
  EXPECT_EQ(db.GetFrequency(14), 1);
  // Asking past the last position returns -1.
  EXPECT_EQ(db.GetPosition(0, 3), -1);
}

TEST(Scan, EventSequence) {
  ScanRun run;
  run.ScanText(u"The solar panel.");  // 17 code units once the blank is added: step 2
  // A meter is sent at each multiple of the step. The meter equal to the maximum is sent even when
  // it is no multiple, and the final n + 1 only when it is one, as 18 is here. Every step in this
  // test equals n / 10 + 1: 17 and 13 give 2, 24 gives 3, 100 gives 11.
  EXPECT_EQ(run.log.events, (std::vector<std::string>{"phase:Scanning document", "2/17", "4/17", "6/17", "8/17",
                                                      "10/17", "12/17", "14/17", "16/17", "17/17", "18/17"}));
  EXPECT_EQ(run.events.ProgressMax(), 17);
  EXPECT_EQ(run.events.ProgressStep(), 2);

  run.log.events.clear();
  run.ScanText(u"solar, panel");
  EXPECT_EQ(run.log.events, (std::vector<std::string>{"phase:Scanning document", "2/13", "4/13", "6/13", "8/13",
                                                      "10/13", "12/13", "13/13", "14/13"}));

  run.log.events.clear();
  run.ScanText(u"State-of-the-art design");  // 24: step 3, and 25 is no multiple of it
  EXPECT_EQ(run.log.events.back(), "24/24");
  // The multiples of 3 up to 24 give eight meters; with the phase that makes nine events.
  EXPECT_EQ(run.log.events.size(), 9u);

  run.log.events.clear();
  run.ScanText(std::u16string(99, u'x'));  // 100 code units: step 11
  std::vector<std::string> expected{"phase:Scanning document"};
  for (int m = 11; m <= 99; m += 11) expected.push_back(std::to_string(m) + "/100");
  // 100 is no multiple of 11 yet is sent as the maximum; 101 is dropped.
  expected.push_back("100/100");
  EXPECT_EQ(run.log.events, expected);

  // Without a sink nothing is sent; a step of 0 or less sends every meter.
  cullaro::TScanEvents events;
  EventLog log;
  events.FirePhase(u"x", 5, 2);
  events.FireProgress(2);
  // FirePhase without a sink leaves the step at 0, and FireProgress(2) before the sink is lost.
  EXPECT_EQ(events.ProgressStep(), 0);
  events.SetSink(&log);
  events.FireProgress(3);  // step still 0: no division, sent
  // A step of -1 sends every meter, as 1/4 shows.
  events.FirePhase(u"y", 4, -1);
  events.FireProgress(1);
  events.FireProgress(4);
  EXPECT_EQ(log.events, (std::vector<std::string>{"3/0", "phase:y", "1/4", "4/4"}));
}

TEST(Scan, SizesOutsideTheUsualRange) {
  const std::u16string text = u"the big solar panel array of the old power plant works";
  ScanRun reference;
  reference.ctx.scanMinSize = 1;
  reference.ctx.scanMaxSize = 50;
  reference.ScanText(text);
  ScanRun wide;
  // Extreme limits must give exactly the candidates of 1 and 50.
  wide.ctx.scanMinSize = INT32_MIN;
  wide.ctx.scanMaxSize = INT32_MAX;
  wide.ScanText(text);
  EXPECT_EQ(wide.Candidates(), reference.Candidates());
  // With a minimum of 1, single words are candidates too. All eight content words stand in one
  // run, so 28 pairs and 8 singles make 36.
  EXPECT_EQ(wide.Candidates().size(), 36u);  // 8 content words in one run: 8*9/2

  ScanRun crossed;
  crossed.ctx.scanMinSize = 3;
  crossed.ctx.scanMaxSize = 2;
  // A minimum above the maximum allows no size: the 11 words are still read, but no term is
  // stored.
  crossed.ScanText(text);
  EXPECT_EQ(crossed.Words().size(), 11u);
  EXPECT_TRUE(crossed.Candidates().empty());
  EXPECT_EQ(crossed.result.database->TermCount(), 0);
}

TEST(Scan, NulIsReadAsABlank) {
  MessageCapture messages;
  ScanRun run;
  // The length is given so that the NUL stays in the string; read as a blank, it parts solar from
  // panel without any message.
  run.ScanText(std::u16string(u"solar\0panel array", 17));
  EXPECT_EQ(run.Words(), (std::vector<std::string>{"solar", "panel", "array"}));
  EXPECT_EQ(run.Candidates(), (std::vector<std::string>{"0 solar panel @1 [solar|panel] nested",
                                                        "1 solar panel array @1 [solar|panel|array]",
                                                        "2 panel array @7 [panel|array] nested"}));
  EXPECT_TRUE(messages.texts.empty());
}

TEST(Scan, LoneSurrogatesAreReadAsReplacementCharacters) {
  // A lone high, a lone low, a low before a high (no pair) and a true pair, which stays.
  MessageCapture messages;
  ScanRun run;
  // Each lone unit becomes one U+FFFD, so positions are unchanged. The lone high is at 7 and lone
  // at 9; back is at 15, with replacements at 19 and 20. The pair at 33 and 34 stays as one
  // two-unit word.
  run.ScanText(u"words \xD800 lone. back\xDC00\xD800 side. pair \xD83D\xDE00 kept.");
  EXPECT_EQ(run.Words(), (std::vector<std::string>{"words", "\uFFFD", "lone", "back\uFFFD\uFFFD", "side", "pair",
                                                   "\U0001F600", "kept"}));
  EXPECT_EQ(run.Candidates(),
            (std::vector<std::string>{
                "0 words \uFFFD @1 [word|\uFFFD] nested", "1 words \uFFFD lone @1 [word|\uFFFD|lon]",
                "2 \uFFFD lone @7 [\uFFFD|lon] nested", "3 back\uFFFD\uFFFD side @15 [back\uFFFD\uFFFD|sid]",
                "4 pair \U0001F600 @28 [pair|\U0001F600] nested", "5 pair \U0001F600 kept @28 [pair|\U0001F600|kept]",
                "6 \U0001F600 kept @33 [\U0001F600|kept] nested"}));
  EXPECT_TRUE(messages.texts.empty());
  // The file holds the same: every term is the text at its position, its length in UTF-16 code units.
  common::TSQLiteBinding& db = run.result.database->Binding();
  db.Query(u"SELECT terms.term, terms.iLen, positions.pos FROM terms, positions WHERE positions.id = terms.id;",
           [&](sqlite3_stmt* st) {
             const std::u16string term = db.ColumnText(st, 0);
             EXPECT_EQ(static_cast<size_t>(db.ColumnInt(st, 1)), term.size());
             std::u16string expected = run.text.substr(static_cast<size_t>(db.ColumnInt(st, 2) - 1), term.size());
             // The text holds only one real pair, so every other surrogate unit is replaced to
             // rebuild what the file should hold.
             for (char16_t& c : expected)
               if (c >= 0xD800 && c <= 0xDFFF && c != 0xD83D && c != 0xDE00) c = 0xFFFD;
             EXPECT_EQ(term, expected);
             return true;
           });
}

TEST(Scan, ResultFilesAndStemmerFailures) {
  ScanRun run;
  run.ScanText(u"solar panel");
  run.ScanText(u"solar panel");
  // makeDBName counts up, so the second scan writes FAMW1.DB.
  EXPECT_EQ(run.result.dbName, run.dir.U("FAMW1.DB"));
  EXPECT_TRUE(fs::exists(run.dir.path / "FAMW0.DB"));  // the earlier file stays

  // A missing rule file fails the scan and leaves an empty result file.
  run.ctx.ruleFolder = run.dir.Folder();
  try {
    run.ScanText(u"solar panel");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + run.dir.path.string() + "/en_stemrules.txt");
  }
  EXPECT_TRUE(fs::exists(run.dir.path / "FAMW2.DB"));
  EXPECT_EQ(run.result.dbName, run.dir.U("FAMW2.DB"));
  // The scan fails after creating FAMW2.DB, so the result names that file but holds no words.
  EXPECT_TRUE(run.result.words.empty());
  // Other languages need no rule file.
  run.ctx.language = 5;
  run.ScanText(u"solar panels");
  // Language 5 scans without a rule file and keeps its forms unstemmed: panels stays panels.
  EXPECT_EQ(run.Candidates(), std::vector<std::string>{"0 solar panels @1 [solar|panels]"});

  // A result file that cannot be created fails before any word is read.
  run.ctx.makeDBName = [&] { return run.dir.U("missing/FAMW0.DB"); };
  try {
    run.ScanText(u"solar panel");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create " + (run.dir.path / "missing/FAMW0.DB").string());
  }
  // The folder "missing" does not exist, and the throw leaves no database in the result.
  EXPECT_EQ(run.result.database, nullptr);
}

// The statement-per-occurrence form and the gathered form write the same rows in the same order.
TEST(Scan, GatheredRowsEqualStatementPerOccurrence) {
  const char* vocabulary[] = {"solar", "panel",  "array", "the",    "of",     "power", "cell",  "module",
                              "grid",  "a",      "and",   "wind",   "farm's", "2000",  "state", "-",
                              "in",    "energy", "to",    "panels", "cells",  "is",    "which", "storage"};
  // Six of the twelve separators are blanks, so runs are long and terms repeat; the fixed seed 7
  // makes the text the same on every run.
  const char* punctuation[] = {" ", " ", " ", " ", " ", " ", ", ", ". ", "; ", "\r\n", " (", ") "};
  std::mt19937 rng(7);
  std::string text;
  for (int k = 0; k < 3000; ++k) {
    text += vocabulary[rng() % std::size(vocabulary)];
    text += punctuation[rng() % std::size(punctuation)];
  }
  ScanRun gathered, direct;
  direct.ctx.statementPerOccurrence = true;
  gathered.ScanText(U(text));
  direct.ScanText(U(text));
  auto a = DumpTables(gathered.result.database->Binding());
  auto b = DumpTables(direct.result.database->Binding());
  EXPECT_GT(a.size(), 3000u);
  // At least 101 deletedterms rows are required, so the marking path is exercised.
  EXPECT_GT(std::count_if(a.begin(), a.end(), [](const std::string& r) { return r.rfind("D|", 0) == 0; }), 100);
  EXPECT_GT(std::count_if(a.begin(), a.end(),
                          [](const std::string& r) {  // candidates met more than once
                            // The search starts from the bar that ends the term, and iLen of a
                            // multi-word term exceeds 1, so "|1|" can only match the frequency
                            // column. Rows without it have a frequency other than 1.
                            return r.rfind("T|", 0) == 0 &&
                                   r.find("|1|", r.find('|', r.find('|', 2) + 1)) == std::string::npos;
                          }),
            50);
  // The dumps match row for row, schema included, because DumpTables orders sqlite_master by name.
  EXPECT_EQ(a, b);
  EXPECT_EQ(gathered.result.database->TermCount(), direct.result.database->TermCount());
}

// Failures injected through a stand-in SQLite library.
class ScanFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scan is given this same library path through sqliteLibrary. dlopen of an already loaded
    // path returns that same copy, so the failure armed through failOn_ applies to the scan's
    // statements.
    handle_ = ::dlopen(FAKE_SQLITE_FAILING, RTLD_NOW);
    ASSERT_NE(handle_, nullptr);
    failOn_ = reinterpret_cast<void (*)(const char*, int, int)>(::dlsym(handle_, "fake_sqlite_fail_on"));
    ASSERT_NE(failOn_, nullptr);
    run_.ctx.sqliteLibrary = FAKE_SQLITE_FAILING;
  }
  // An empty text disarms the library, since it checks the first character, so later tests run
  // unhindered.
  void TearDown() override { failOn_("", 0, 0); }
  std::string ScanError(const std::u16string& text) {
    try {
      run_.ScanText(text);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    // A scan that ends normally yields "no error", which the tests compare against.
    return "no error";
  }
  void* handle_ = nullptr;
  void (*failOn_)(const char*, int, int) = nullptr;
  ScanRun run_;
  MessageCapture messages_;
};

TEST_F(ScanFaults, TablesThatCannotBeCreatedFailTheScan) {
  // Code 13 is SQLite's full-database code. The error names the file and the code's text, and
  // nothing goes to the message handler.
  failOn_("CREATE TABLE", 13, 0);
  EXPECT_EQ(ScanError(u"solar panel"),
            "Cannot create tables in " + run_.dir.path.string() + "/FAMW0.DB: database or disk is full (13)");
  EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(ScanFaults, FailedCommitFailsTheScan) {
  // A COMMIT failing with 10, SQLite's I/O error code, also throws.
  failOn_("COMMIT", 10, 0);
  EXPECT_EQ(ScanError(u"solar panel"), "Cannot commit " + run_.dir.path.string() + "/FAMW0.DB: disk I/O error (10)");
}

TEST_F(ScanFaults, CandidateThatCannotBeStored) {
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "statement per occurrence" : "gathered");
    messages_.texts.clear();
    run_.ctx.statementPerOccurrence = direct;
    // Since after is 0, every statement whose SQL holds this text fails, starting with the first.
    failOn_("solar panel array", 13, 0);  // the statements that carry its terms row
    EXPECT_EQ(ScanError(u"solar panel array"), "no error");
    EXPECT_EQ(messages_.texts, std::vector<std::u16string>{u"Error adding solar panel array"});
    // The id stays used: the next candidate has id 2.
    EXPECT_EQ(run_.result.database->GetTerm(2), u"panel array");
    // The ids run 0 solar panel, 1 solar panel array, 2 panel array. The failed id 1 keeps no
    // term, and the scan goes on.
    EXPECT_EQ(run_.result.database->GetTerm(1), u"");
  }
}

// Rows of the other tables that cannot be stored (in the gathered form they are written while the scan goes on):
// each candidate concerned is reported once, in id order, and its terms row is kept.
TEST_F(ScanFaults, PositionsOrFormsThatCannotBeStored) {
  for (const char* table : {"INSERT INTO positions", "INSERT INTO lstforms"}) {
    for (bool direct : {false, true}) {
      SCOPED_TRACE(std::string(table) + (direct ? ", statement per occurrence" : ", gathered"));
      messages_.texts.clear();
      run_.ctx.statementPerOccurrence = direct;
      // Every insert into the chosen table fails, so each of the three candidates is reported once
      // while its terms row survives.
      failOn_(table, 13, 0);
      EXPECT_EQ(ScanError(u"solar panel array"), "no error");
      EXPECT_EQ(messages_.texts,
                (std::vector<std::u16string>{u"Error adding solar panel", u"Error adding solar panel array",
                                             u"Error adding panel array"}));
      EXPECT_EQ(run_.result.database->GetTerm(1), u"solar panel array");
    }
  }
}

TEST_F(ScanFaults, MarkThatCannotBeStoredShowsPasBon) {
  failOn_("INSERT INTO deletedterms", 1, 0);
  EXPECT_EQ(ScanError(u"solar panel array"), "no error");
  // Both failed marks show "pas bon" without ending the scan, and all three terms stay.
  EXPECT_EQ(messages_.texts, (std::vector<std::u16string>{u"pas bon", u"pas bon"}));
  EXPECT_EQ(run_.result.database->TermCount(), 3);
}
