// The Scanner object through the registry, its interface table and its dispatch interface.
#include <memory>
#include <set>
#include <thread>

#include "common/process.h"
#include "common/sqlite_binding.h"
#include "engine/server/tests/server_env.h"

using namespace servertest;
using comlite::Check;
using comlite::HResult;
using comlite::InvokeKind;
using comlite::kUnexpected;
using comlite::Variant;

namespace {

// Reads any int32 IScanner getter through a pointer to member, so one helper serves them all. The
// -12345 seed means a getter that succeeds without writing leaves a visible value instead of an
// uninitialised one. The getter's HResult goes through Check before v is returned.
std::int32_t Int(HResult (IScanner::*getter)(std::int32_t*) noexcept, const ComPtr<IScanner>& s) {
  std::int32_t v = -12345;
  Check(((*s.Get()).*getter)(&v));
  return v;
}

// An object that has not scanned yet reports an empty name here, as the first test expects.
std::u16string DbName(const ComPtr<IScanner>& s) {
  std::u16string name;
  Check(s->get_GetDBName(&name));
  return name;
}

// One row of the terms table. The defaulted == compares all four fields, so whole rows can be
// compared.
struct TermRow {
  std::int32_t id, frequency, iLen;
  std::u16string term;
  bool operator==(const TermRow&) const = default;
};

// Reads a result file the way the workbench does: its own connection, its own queries.
struct ResultFile {
  // Each ResultFile opens the named file on its own binding, independent of the scanner object;
  // the destructor closes it when the scope ends.
  explicit ResultFile(const std::u16string& name) { db.OpenDatabase(name, false); }
  ~ResultFile() { db.CloseDatabase(); }
  // Columns are read in the order of the SELECT list: 0 id, 1 frequency, 2 iLen, 3 term. ORDER BY
  // id makes the row order stable enough to compare whole vectors.
  std::vector<TermRow> Terms() {
    std::vector<TermRow> rows;
    db.Query(u"SELECT id, frequency, iLen, term FROM terms ORDER BY id;", [&](sqlite3_stmt* st) {
      rows.push_back({db.ColumnInt(st, 0), db.ColumnInt(st, 1), db.ColumnInt(st, 2), db.ColumnText(st, 3)});
      return true;
    });
    return rows;
  }
  // Keeps column 0 of every row as an integer. Callers build the WHERE clause by pasting a decimal
  // id into the SQL text.
  std::vector<std::int32_t> Ints(const std::u16string& sql) {
    std::vector<std::int32_t> r;
    db.Query(sql, [&](sqlite3_stmt* st) {
      r.push_back(db.ColumnInt(st, 0));
      return true;
    });
    return r;
  }
  // Same as Ints, but column 0 is read as text.
  std::vector<std::u16string> Texts(const std::u16string& sql) {
    std::vector<std::u16string> r;
    db.Query(sql, [&](sqlite3_stmt* st) {
      r.push_back(db.ColumnText(st, 0));
      return true;
    });
    return r;
  }
  // All three readers share this one open connection, so their queries run one after another on
  // the same file.
  common::TSQLiteBinding db;
};

}  // namespace

// A new object reports size limits 2 and 7, flags 63, all counts zero and no result database name.
TEST_F(ServerTest, NewObjectHasItsCreationValues) {
  ComPtr<IScanner> s = Create();
  EXPECT_EQ(Int(&IScanner::get_ScanMinSize, s), 2);
  EXPECT_EQ(Int(&IScanner::get_ScanMaxSize, s), 7);
  EXPECT_EQ(Int(&IScanner::get_ScanFlags, s), 63);
  EXPECT_EQ(Int(&IScanner::get_WordCount, s), 0);
  EXPECT_EQ(Int(&IScanner::get_ASWCount, s), 0);
  EXPECT_EQ(Int(&IScanner::get_AMWCount, s), 0);
  EXPECT_EQ(Int(&IScanner::get_SegmentCount, s), 0);
  EXPECT_EQ(Int(&IScanner::get_SentenceCount, s), 0);
  EXPECT_EQ(DbName(s), u"");
  std::u16string path;
  Check(s->get_StopListPath(&path));
  // The default stop-list path is StopList.txt inside the host folder the fixture gave to
  // SetEngineHostFolder.
  EXPECT_EQ(path, U(Host() / "StopList.txt"));
  // Two objects are independent.
  ComPtr<IScanner> t = Create();
  EXPECT_NE(s.Get(), t.Get());
  // Changing s after t exists must leave t at its creation value 7, so no property state is shared
  // between instances.
  Check(s->put_ScanMaxSize(9));
  EXPECT_EQ(Int(&IScanner::get_ScanMaxSize, t), 7);
}

// Each row puts up to three values and then checks all three getters. A field of -1000 means that
// put is skipped. The rows show the rules: a min put is always stored, even above max (8 > 7). A
// max put below the current min is ignored (1 < 8, then -6 < -5). Flags 0 become 63, 64 and 128
// keep the previous value, and 65 and 32 are stored.
TEST_F(ServerTest, PropertyPutsFollowTheirRules) {
  struct Step {
    const char* what;
    std::int32_t min, max, flags;  // puts, -1000 = no put
    std::int32_t expectMin, expectMax, expectFlags;
  } steps[] = {
      {"min 8 above max 7 is stored", 8, -1000, -1000, 8, 7, 63},
      {"max 9 then is stored", -1000, 9, -1000, 8, 9, 63},
      {"max 1 below min is ignored", -1000, 1, -1000, 8, 9, 63},
      {"min 0 (<= max) is stored", 0, -1000, -1000, 0, 9, 63},
      {"min -5 (<= max) is stored", -5, -1000, -1000, -5, 9, 63},
      {"max -6 below min is ignored", -1000, -6, -1000, -5, 9, 63},
      {"flags 64 keep the old value", -1000, -1000, 64, -5, 9, 63},
      {"flags 65 are stored", -1000, -1000, 65, -5, 9, 65},
      {"flags 0 give 63", -1000, -1000, 0, -5, 9, 63},
      {"flags 32 are stored", -1000, -1000, 32, -5, 9, 32},
      {"flags 128 keep 32", -1000, -1000, 128, -5, 9, 32},
  };
  ComPtr<IScanner> s = Create();
  // Every row acts on the same object in order, so each expectation depends on the state left by
  // the rows before it.
  for (const Step& st : steps) {
    if (st.min != -1000) {
      // The put answers kOk whether or not the value was kept; only the getters below show which
      // rule applied.
      EXPECT_EQ(s->put_ScanMinSize(st.min), comlite::kOk) << st.what;
    }
    if (st.max != -1000) {
      EXPECT_EQ(s->put_ScanMaxSize(st.max), comlite::kOk) << st.what;
    }
    if (st.flags != -1000) {
      EXPECT_EQ(s->put_ScanFlags(st.flags), comlite::kOk) << st.what;
    }
    EXPECT_EQ(Int(&IScanner::get_ScanMinSize, s), st.expectMin) << st.what;
    EXPECT_EQ(Int(&IScanner::get_ScanMaxSize, s), st.expectMax) << st.what;
    EXPECT_EQ(Int(&IScanner::get_ScanFlags, s), st.expectFlags) << st.what;
  }
  // The same rules through the dispatch interface, with a text argument coerced to an integer.
  comlite::InvokeByName(s, u"scanmaxsize", InvokeKind::PropertyPut, {std::u16string(u"12")});
  EXPECT_EQ(comlite::InvokeByName(s, u"ScanMaxSize", InvokeKind::PropertyGet), Variant(std::int32_t(12)));
}

// The rows show what FormatContext returns: the part of context that matches png letter for letter
// but in the context's own case, with png's trailing blank trimmed. No match, or an empty png,
// gives an empty string. In the accented row, uppercase É in the context matches lowercase é, so
// the case matching is not limited to ASCII.
TEST_F(ServerTest, FormatContextFindsTheCandidateWithTheContextsLetters) {
  struct Case {
    std::u16string context, png, expected;
  } cases[] = {
      {u"The Solar Panel, installed", u"solar panel", u"Solar Panel"},
      {u"The Solar Panel, installed", u"wind turbine", u""},
      {u"The Solar Panel, installed", u"", u""},
      {u"big\tSOLAR ", u"solar ", u"SOLAR"},  // trimmed
      {u"\u00C9T\u00C9 chaud", u"\u00E9t\u00E9", u"\u00C9T\u00C9"},
  };
  ComPtr<IScanner> s = Create();
  for (const Case& c : cases) {
    // The "junk" seed shows that the output is overwritten even when nothing is found.
    std::u16string out = u"junk";
    ASSERT_EQ(s->FormatContext(c.context, c.png, &out), comlite::kOk);
    EXPECT_EQ(out, c.expected) << common::Utf16ToUtf8(c.context);
  }
}

// Each ScanText creates a new numbered file FAMW<n>.DB in the private temp folder. In this fresh
// folder n starts at 0 and advances by one per scan.
TEST_F(ServerTest, EachScanWritesANewResultFileAndTheEarlierOneStaysReadable) {
  ComPtr<IScanner> s = Create();
  PutStopListPathByName(s, U(Host() / "StopList.txt"));
  Check(s->LoadStopList(0));
  Check(s->ScanText(u"The solar panel. The solar panel array."));
  const std::u16string first = DbName(s);
  EXPECT_EQ(first, U(PrivateTemp() / "FAMW0.DB"));
  Check(s->ScanText(u"A wind turbine."));
  const std::u16string second = DbName(s);
  EXPECT_EQ(second, U(PrivateTemp() / "FAMW1.DB"));

  // Both files are opened after the object has moved on to a second scan, so the object neither
  // holds nor removes the earlier file.
  ResultFile one(first);
  std::vector<std::u16string> terms;
  for (const TermRow& r : one.Terms()) terms.push_back(r.term);
  EXPECT_NE(std::find(terms.begin(), terms.end(), u"solar panel array"), terms.end());
  ResultFile two(second);
  // The second text yields exactly one term, so no terms carry over from the first scan's file.
  ASSERT_EQ(two.Terms().size(), 1u);
  EXPECT_EQ(two.Terms()[0].term, u"wind turbine");

  // A third name skips any entry already there, a dangling link included.
  fs::create_symlink(root_ / "nowhere", PrivateTemp() / "FAMW2.DB");
  Check(s->ScanText(u"A wind turbine."));
  EXPECT_EQ(DbName(s), U(PrivateTemp() / "FAMW3.DB"));
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));
}

// Clear succeeds even before any scan. After a scan it empties the word list and drops the
// database link, but keeps the reported name and leaves the file on disk. A second Clear still
// succeeds.
TEST_F(ServerTest, ClearFreesTheListsAndKeepsTheName) {
  ComPtr<IScanner> s = Create();
  EXPECT_EQ(s->Clear(), comlite::kOk);  // before any scan: nothing to do
  EXPECT_EQ(DbName(s), u"");
  Check(s->ScanText(u"The solar panel."));
  EXPECT_EQ(Int(&IScanner::get_WordCount, s), 3);
  EXPECT_EQ(Int(&IScanner::get_PNGCount, s), 3);  // no stop list loaded: "the solar", "the solar panel" too
  const std::u16string name = DbName(s);
  Check(s->Clear());
  EXPECT_EQ(DbName(s), name);
  EXPECT_TRUE(fs::exists(common::Utf16ToUtf8(name)));
  EXPECT_EQ(Int(&IScanner::get_WordCount, s), 0);
  std::int32_t count = -1;
  // The PNG members fail after Clear even though GetDBName still answers, so Clear released the
  // database itself, not only the lists.
  EXPECT_EQ(s->get_PNGCount(&count), kUnexpected);
  EXPECT_EQ(ErrorText(), u"No result database.");
  EXPECT_EQ(s->Clear(), comlite::kOk);
}

TEST_F(ServerTest, FailuresCarryErrorInformation) {
  ComPtr<IScanner> s = Create();
  std::u16string text;
  std::int32_t value = 0;
  // The PNG members need a result database.
  EXPECT_EQ(s->get_PNG(0, &text), kUnexpected);
  EXPECT_EQ(ErrorText(), u"No result database.");
  EXPECT_EQ(s->get_PNGPosition(0, 0, &value), kUnexpected);
  EXPECT_EQ(ErrorText(), u"No result database.");

  Check(s->ScanText(u"one two three"));
  // "one two three" gives words 0 to 2, so index 5 fails while index 2 returns "three". The error
  // record carries the interface id, the source and the rejected index in its text.
  EXPECT_EQ(s->get_Words(5, &text), kUnexpected);
  std::optional<comlite::ErrorInfo> info = comlite::GetErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->iid, cullaro::IID_IScanner);
  EXPECT_EQ(info->source, u"Cullaro.Scanner");
  EXPECT_EQ(info->description, u"List index out of bounds (5)");
  Check(s->get_Words(2, &text));
  EXPECT_EQ(text, u"three");
  EXPECT_FALSE(comlite::GetErrorInfo().has_value());  // a success clears it

  // Members that always fail, and those that always answer a constant.
  EXPECT_EQ(s->get_Segments(0, &text), kUnexpected);
  // The index is written into the message in decimal, and a negative one such as -2 is reported
  // the same way.
  EXPECT_EQ(ErrorText(), u"List index out of bounds (0)");
  EXPECT_EQ(s->get_Sentences(3, true, &text), kUnexpected);
  EXPECT_EQ(ErrorText(), u"List index out of bounds (3)");
  EXPECT_EQ(s->get_SentencePosition(-2, &value), kUnexpected);
  EXPECT_EQ(ErrorText(), u"List index out of bounds (-2)");
  // These calls succeed for index 7 even though the AMW count is 0, answering an empty text and
  // -1.
  Check(s->get_AMW(7, &text));
  EXPECT_EQ(text, u"");
  Check(s->get_AMWFrequency(7, &value));
  EXPECT_EQ(value, -1);
  Check(s->get_PNGFormsCount(0, &value));
  EXPECT_EQ(value, 0);
  // Index 0 is valid here, so kPointer comes from the null out pointer alone.
  EXPECT_EQ(s->get_Words(0, nullptr), comlite::kPointer);

  // Through the dispatch interface the failure is an exception record.
  comlite::ExcepInfo excep;
  std::uint32_t argErr = 0;
  const std::u16string names[] = {u"Words"};
  comlite::DispId id = 0;
  // GetIDsOfNames maps "Words" to dispatch id 6, and Invoke is then called with that id. A failing
  // member comes back as kException, with its scode, source and description copied into the
  // ExcepInfo.
  ASSERT_EQ(s->GetIDsOfNames(names, std::span<comlite::DispId>(&id, 1)), comlite::kOk);
  EXPECT_EQ(id, 6);
  const Variant args[] = {std::int32_t(5)};
  Variant result;
  EXPECT_EQ(s->Invoke(id, InvokeKind::PropertyGet, args, &result, &excep, &argErr), comlite::kException);
  EXPECT_EQ(excep.scode, kUnexpected);
  EXPECT_EQ(excep.source, u"Cullaro.Scanner");
  EXPECT_EQ(excep.description, u"List index out of bounds (5)");

  // ISupportErrorInfo answers for IScanner.
  ComPtr<comlite::ISupportErrorInfo> support = s.As<comlite::ISupportErrorInfo>();
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(cullaro::IID_IScanner), comlite::kOk);
}

// The connection point takes a single sink. While the first is connected, a second Advise is
// refused with a fixed HResult, and only the first sink receives events. Unadvise with a cookie
// that was never issued returns another fixed HResult.
TEST_F(ServerTest, OneSinkAtATime) {
  ComPtr<IScanner> s = Create();
  auto first = ComPtr<RecordingSink>::Attach(new RecordingSink);
  auto second = ComPtr<RecordingSink>::Attach(new RecordingSink);
  // The EventConnection advises first while it exists; destroying or disconnecting it unadvises.
  comlite::EventConnection conn(s.Get(), cullaro::DIID_IScannerEvents, first.Get());
  ComPtr<comlite::IConnectionPoint> point;
  Check(s.As<comlite::IConnectionPointContainer>()->FindConnectionPoint(cullaro::DIID_IScannerEvents, point.Put()));
  std::uint32_t cookie = 0;
  EXPECT_EQ(point->Advise(second.Get(), &cookie), HResult(0x80040201u));
  Check(s->ScanText(u"solar panel"));
  EXPECT_FALSE(first->events.empty());
  EXPECT_TRUE(second->events.empty());
  EXPECT_EQ(point->Unadvise(12345), HResult(0x80040200u));
}

// The workbench's order of calls (start-up, then Extract), on two objects.
TEST_F(ServerTest, WorkbenchOrderOfCalls) {
  // Both objects get the same limits and flags. Their LoadStopList calls differ only in the
  // argument, 0 for source and 1 for target.
  ComPtr<IScanner> source = Create(), target = Create();
  auto sourceSink = ComPtr<RecordingSink>::Attach(new RecordingSink);
  auto targetSink = ComPtr<RecordingSink>::Attach(new RecordingSink);
  comlite::EventConnection sourceEvents(source.Get(), cullaro::DIID_IScannerEvents, sourceSink.Get());
  comlite::EventConnection targetEvents(target.Get(), cullaro::DIID_IScannerEvents, targetSink.Get());

  const std::u16string sourceText = u"The solar panel is installed.\r\nEach solar panel array holds a solar panel.\r\n";
  const std::u16string targetText = u"Le panneau solaire est install\u00e9.\r\n";
  Check(source->put_ScanMinSize(2));
  Check(target->put_ScanMinSize(2));
  Check(source->put_ScanMaxSize(7));
  Check(target->put_ScanMaxSize(7));
  // Only BUILD_PNG_LIST is set, yet the word count checked below shows the word list is built
  // anyway.
  Check(source->put_ScanFlags(cullaro::BUILD_PNG_LIST));
  Check(target->put_ScanFlags(cullaro::BUILD_PNG_LIST));
  PutStopListPathByName(source, U(Host() / "StopList.txt"));
  Check(source->LoadStopList(0));
  Check(source->ScanText(sourceText));
  PutStopListPathByName(target, U(Host() / "StopList.txt"));
  Check(target->LoadStopList(1));
  Check(target->ScanText(targetText));

  // Progress reached the sink during the scan: the phase, then meters up to the length of the scanned text
  // (the text plus one blank).
  const std::int32_t n = std::int32_t(sourceText.size()) + 1;
  ASSERT_FALSE(sourceSink->events.empty());
  EXPECT_EQ(sourceSink->events.front().phase, u"Scanning document");
  std::vector<RecordingSink::Event> progress = sourceSink->Progress(u"Scanning document");
  // Progress keeps only the progress events that follow the "Scanning document" phase event and
  // come before any later phase event.
  ASSERT_GE(progress.size(), 10u);
  // The first meter is n / 10 + 1 in integer division. The source text has 76 characters, CRLFs
  // included, so n is 77 and the first event is meter 8 of max 77.
  EXPECT_EQ(progress.front(), (RecordingSink::Event{u"", n / 10 + 1, n}));
  EXPECT_EQ(progress.back().max, n);
  // The final meter may end one past the maximum, so both n and n + 1 are accepted.
  EXPECT_TRUE(progress.back().meter == n || progress.back().meter == n + 1);
  EXPECT_FALSE(targetSink->Progress(u"Scanning document").empty());

  // The flags change nothing in the scan: the word list is built all the same.
  EXPECT_EQ(Int(&IScanner::get_WordCount, source), 13);

  const std::u16string sourceDb = DbName(source), targetDb = DbName(target);
  EXPECT_NE(sourceDb, targetDb);
  // The source object is cleared before its file is read, so the file's content does not depend on
  // the object's in-memory lists.
  Check(source->Clear());
  {
    ResultFile file(sourceDb);
    std::vector<TermRow> terms = file.Terms();
    auto it = std::find_if(terms.begin(), terms.end(), [](const TermRow& r) { return r.term == u"solar panel"; });
    ASSERT_NE(it, terms.end());
    // "solar panel" occurs three times in sourceText, and iLen 11 is the number of characters in
    // the term.
    EXPECT_EQ(it->frequency, 3);
    EXPECT_EQ(it->iLen, 11);
    const std::u16string id = common::Utf8ToUtf16(std::to_string(it->id));
    // Positions are 1-based: the text starts with "The ", so find returns 4 and the first stored
    // position is 5. The three positions must also be stored in increasing order.
    const std::vector<std::int32_t> positions = file.Ints(u"SELECT pos FROM positions WHERE id = '" + id + u"';");
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(std::int32_t(sourceText.find(u"solar panel")) + 1, positions[0]);
    EXPECT_LT(positions[0], positions[1]);
    EXPECT_LT(positions[1], positions[2]);
    // The test expects exactly two lstforms rows for this two-word term.
    EXPECT_EQ(file.Texts(u"SELECT form FROM lstforms WHERE id = '" + id + u"';").size(), 2u);
    // "solar panel" lies inside "solar panel array" only once; its frequency differs, so it is not nested.
    EXPECT_TRUE(file.Ints(u"SELECT id FROM deletedterms WHERE id = '" + id + u"';").empty());
  }
  {
    ResultFile file(targetDb);
    std::vector<TermRow> terms = file.Terms();
    ASSERT_FALSE(terms.empty());
    // The first term by id in the target's file is "panneau solaire", taken from the single French
    // sentence.
    EXPECT_EQ(terms[0].term, u"panneau solaire");
  }
  Check(target->Clear());
  sourceEvents.Disconnect();
  targetEvents.Disconnect();
}

// The probe runs inside the first progress event only; the asked flag stops it from running again
// on later events. During the scan, the plain getter and GetDBName still answer. Puts, a nested
// scan, Clear, DetectLanguage and the list counts get kUnexpected, and a dispatch call to id 20
// gets kException.
TEST_F(ServerTest, TheObjectRefusesCallsWhileItScans) {
  ComPtr<IScanner> s = Create();
  auto sink = ComPtr<RecordingSink>::Attach(new RecordingSink);
  comlite::EventConnection events(s.Get(), cullaro::DIID_IScannerEvents, sink.Get());
  std::vector<HResult> results;
  std::vector<std::u16string> texts;
  bool asked = false;
  sink->onProgress = [&](std::int32_t, std::int32_t) {
    if (asked) return;
    asked = true;
    std::int32_t v = 0;
    std::u16string t;
    results.push_back(s->get_ScanMinSize(&v));  // a plain field getter answers
    results.push_back(s->get_GetDBName(&t));
    results.push_back(s->put_ScanMinSize(3));
    // Only the error text left by the refused put is kept, and it must read "Scanner is busy.".
    texts.push_back(ErrorText());
    results.push_back(s->ScanText(u"again"));
    results.push_back(s->Clear());
    results.push_back(s->DetectLanguage(u"the", &v));
    results.push_back(s->get_WordCount(&v));
    results.push_back(
        s->Invoke(20, InvokeKind::Method, std::vector<Variant>{std::u16string(u"x")}, nullptr, nullptr, nullptr));
  };
  Check(s->ScanText(u"The solar panel is installed on the roof of the house."));
  ASSERT_TRUE(asked);
  EXPECT_EQ(results, (std::vector<HResult>{comlite::kOk, comlite::kOk, kUnexpected, kUnexpected, kUnexpected,
                                           kUnexpected, kUnexpected, comlite::kException}));
  EXPECT_EQ(texts, std::vector<std::u16string>{u"Scanner is busy."});
  // Afterwards everything answers again.
  EXPECT_EQ(Int(&IScanner::get_ScanMinSize, s), 2);
  Check(s->put_ScanMinSize(3));
  EXPECT_EQ(Int(&IScanner::get_WordCount, s), 11);
}

// The sink drops both its connection and the test's last reference while the first progress event
// is being delivered. raw is taken beforehand so the scan can still be called without s, and
// ScanText is expected to finish with kOk after the release.
TEST_F(ServerTest, ReleasingTheObjectInsideAnEventIsSafe) {
  ComPtr<IScanner> s = Create();
  auto sink = ComPtr<RecordingSink>::Attach(new RecordingSink);
  IScanner* raw = s.Get();
  auto events = std::make_unique<comlite::EventConnection>(s.Get(), cullaro::DIID_IScannerEvents, sink.Get());
  sink->onProgress = [&](std::int32_t, std::int32_t) {
    if (events) {
      events.reset();  // unadvises from inside the event
      s.Reset();       // and lets go of the last reference
    }
  };
  EXPECT_EQ(raw->ScanText(u"The solar panel is installed."), comlite::kOk);
  // s is null here, which shows the reset really happened inside the event.
  EXPECT_FALSE(s);
}

// Both calls come from a thread other than the one that created the object, and the join makes
// their results visible before the checks. Neither call changes anything: min stays 2 and no
// result file name appears.
TEST_F(ServerTest, CallsFromAnotherThreadAreRefused) {
  ComPtr<IScanner> s = Create();
  HResult put = 0, scan = 0;
  std::thread([&] {
    put = s->put_ScanMinSize(5);
    scan = s->ScanText(u"solar panel");
  }).join();
  EXPECT_EQ(put, comlite::kWrongThread);
  EXPECT_EQ(scan, comlite::kWrongThread);
  EXPECT_EQ(Int(&IScanner::get_ScanMinSize, s), 2);
  EXPECT_EQ(DbName(s), u"");
}

// The engine's messages reach Messages() through the handler installed in the fixture.
TEST_F(ServerTest, StopListAndScanFailures) {
  ComPtr<IScanner> s = Create();
  // A missing stop-list file: the message, then the default list; the member succeeds.
  PutStopListPathByName(s, U(Host() / "missing" / "StopList.txt"));
  EXPECT_EQ(s->LoadStopList(0), comlite::kOk);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().front(), u"StopList file not found...");
  // The stemming rules are read from the stop list's folder: missing there, the scan fails and names the file;
  // the new (empty) result file is still reported.
  EXPECT_EQ(s->ScanText(u"solar panel"), kUnexpected);
  // The scan looks for en_stemrules.txt in the same missing folder as the stop list and fails,
  // naming that path. The new file name is still reported.
  EXPECT_EQ(ErrorText(), u"Cannot open file " + U(Host() / "missing" / "en_stemrules.txt"));
  EXPECT_EQ(DbName(s), U(PrivateTemp() / "FAMW0.DB"));
  // The default list cannot be written into a missing folder.
  const std::u16string bad = U(Host() / "missing" / "out.txt");
  EXPECT_EQ(s->ExportDefaultStopList(bad), kUnexpected);
  EXPECT_EQ(ErrorText(), u"Cannot create file " + bad);
  const std::u16string good = U(Host() / "Default.txt");
  Check(s->ExportDefaultStopList(good));
  // More than 1000 bytes shows a non-trivial default list was written into the existing host
  // folder.
  EXPECT_GT(fs::file_size(Host() / "Default.txt"), 1000u);
}

TEST_F(ServerTest, ABackslashInTheStopListNameIsNoFolder) {
  // "Stop\List.txt" is one file of the host folder; the rules are read beside it, not from a folder "Stop\".
  fs::copy_file(Host() / "StopList.txt", Host() / "Stop\\List.txt");
  ComPtr<IScanner> s = Create();
  PutStopListPathByName(s, U(Host() / "Stop\\List.txt"));
  Check(s->LoadStopList(0));
  // No message here means the stop list was found under the name containing the backslash.
  EXPECT_TRUE(Messages().empty());
  Check(s->ScanText(u"The solar panels."));
  std::u16string forms;
  Check(s->get_PNGForms(0, &forms));
  // The forms of PNG 0 are its words, each followed by CRLF. The plural "panels" comes back as
  // "panel".
  EXPECT_EQ(forms, u"solar\r\npanel\r\n");
}

// The client takes members as arguments and prints one line per answering member, in order:
// PNGCount, GetDBName, then PNG 0. "ScanText @path" scans the contents of the named file.
TEST_F(ServerTest, CommandLineClientScansAFile) {
  WriteText(root_ / "doc.txt", "The solar panel works. A solar panel array.\nThe solar panel array is new.\n");
  const fs::path out = root_ / "out.txt";
  const std::string host = Host().string();
  ASSERT_EQ(RunCommand(std::string("\"") + CULLARO_CALL + "\" --host \"" + host + "\" LoadStopList 0 ScanText @\"" +
                       (root_ / "doc.txt").string() + "\" PNGCount GetDBName PNG 0 > \"" + out.string() + "\""),
            0);
  std::ifstream in(out);
  std::string count, name, first;
  std::getline(in, count);
  std::getline(in, name);
  std::getline(in, first);
  EXPECT_GT(std::stoi(count), 0);
  // The child process inherits TMPDIR from the fixture, so it uses the same empty private folder
  // and gets FAMW0.
  EXPECT_EQ(name, (PrivateTemp() / "FAMW0.DB").string());
  EXPECT_EQ(first, "solar panel");
  // A failing member: its message and a non-zero exit code.
  const fs::path err = root_ / "err.txt";
  // This run gets no --host. A failing member makes the client exit with 1 and print the member
  // name, the message and the code in hexadecimal on standard error.
  EXPECT_EQ(RunCommand(std::string("\"") + CULLARO_CALL + "\" Words 5 2> \"" + err.string() + "\""), 1);
  std::ifstream errIn(err);
  std::string line;
  std::getline(errIn, line);
  EXPECT_EQ(line, "cullaro-call: Words: List index out of bounds (5) (0x8000FFFF)");
}

TEST_F(ServerTest, CommandLineClientRefusesARegistryOthersMayChange) {
  // Adding write permission for group and others makes the client refuse the registry file and
  // exit with 1, naming the file and its mode.
  fs::permissions(root_ / "classes.ini", fs::perms::group_write | fs::perms::others_write, fs::perm_options::add);
  const fs::path err = root_ / "err.txt";
  EXPECT_EQ(RunCommand(std::string("\"") + CULLARO_CALL + "\" PNGCount 2> \"" + err.string() + "\""), 1);
  std::ifstream in(err);
  std::string line;
  std::getline(in, line);
  EXPECT_NE(line.find("The class registry " + (root_ / "classes.ini").string() +
                      " is not used: group or others may change it (mode 0666)"),
            std::string::npos)
      << line;
}

TEST_F(ServerTest, ScansStartedTogetherInSeveralProcessesGetFilesOfTheirOwn) {
  // Ten command-line clients started at once in a fresh temporary folder, each scanning a text of its own word.
  const char* const words[] = {"alpha",   "bravo", "charlie", "delta", "echo",
                               "foxtrot", "golf",  "hotel",   "india", "juliet"};
  std::vector<std::unique_ptr<common::Program>> started;
  for (const char* word : words) {
    // Each text "The <word> turbine blade." should give three terms in id order: "<word> turbine",
    // "<word> turbine blade" and "turbine blade"; "The" does not appear among them.
    WriteText(root_ / (std::string(word) + ".txt"), std::string("The ") + word + " turbine blade.\n");
    const std::string command = std::string("\"") + CULLARO_CALL + "\" --host \"" + Host().string() +
                                "\" LoadStopList 0 ScanText @\"" + (root_ / (std::string(word) + ".txt")).string() +
                                "\" GetDBName > \"" + (root_ / (std::string(word) + ".out")).string() + "\"";
    started.push_back(std::make_unique<common::Program>());
    // The command goes through /bin/sh -c so that its redirection to the .out file works. Every
    // process is started before any is waited on, so the scans run at the same time.
    ASSERT_TRUE(started.back()->Start("/bin/sh", {"sh", "-c", command}));
  }
  for (auto& program : started) EXPECT_EQ(program->Wait(), 0);

  std::set<std::string> names;
  for (const char* word : words) {
    std::ifstream in(root_ / (std::string(word) + ".out"));
    std::string name;
    std::getline(in, name);
    ASSERT_FALSE(name.empty()) << word;
    names.insert(name);
    ResultFile file(U(name));
    std::vector<std::u16string> terms;
    for (const TermRow& r : file.Terms()) terms.push_back(r.term);
    EXPECT_EQ(terms, (std::vector<std::u16string>{U(std::string(word) + " turbine"),
                                                  U(std::string(word) + " turbine blade"), u"turbine blade"}))
        << word << " in " << name;
  }
  // Ten distinct names show that no two concurrent processes were given the same result file.
  EXPECT_EQ(names.size(), std::size(words));
}

TEST_F(ServerTest, FactoryRefusesAggregationAndCountsObjects) {
  ComPtr<comlite::IClassFactory> factory;
  ASSERT_EQ(comlite::GetClassObject(cullaro::CLSID_Scanner, comlite::InprocServer, comlite::IID_IClassFactory,
                                    factory.PutVoid()),
            comlite::kOk);
  ComPtr<IScanner> s = Create();
  // The non-null seed shows that CreateInstance writes null to out when it refuses.
  void* out = reinterpret_cast<void*>(1);
  // Passing an existing object as the outer unknown asks for aggregation, which the factory
  // refuses with a fixed HResult.
  EXPECT_EQ(factory->CreateInstance(s.Get(), comlite::IID_IUnknown, &out), HResult(0x80040110u));
  EXPECT_EQ(out, nullptr);
  auto canUnload = reinterpret_cast<HResult (*)()>(comlite::ServerSymbol(cullaro::CLSID_Scanner, "DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  // The unload query answers kFalse while the scanner lives and kOk once it is released, even
  // though factory is still held at that point.
  EXPECT_EQ(canUnload(), comlite::kFalse);
  s.Reset();
  EXPECT_EQ(canUnload(), comlite::kOk);
  ComPtr<comlite::IClassFactory> none;
  // IID_IDispatch used as a class identifier finds no registered class.
  EXPECT_EQ(comlite::GetClassObject(comlite::IID_IDispatch, comlite::InprocServer, comlite::IID_IClassFactory,
                                    none.PutVoid()),
            comlite::kClassNotRegistered);
}
