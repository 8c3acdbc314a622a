// The language guess and the single-word list.
#include "engine/server/tests/server_env.h"

#include <functional>

using namespace servertest;
using comlite::Check;
using comlite::HResult;
using comlite::kUnexpected;

namespace {

// Helpers that write the host folder's data files and read results back through the interface.
class LanguageTest : public ServerTest {
 protected:
  // A host folder with an empty stop list and the given detection list.
  void UseList(const std::string& lines) {
    // DetectLanguage loads EmptyStopList.txt from the host folder instead of StopList.txt, so it
    // must exist for a guess to run without the default fallback.
    WriteText(Host() / "EmptyStopList.txt", "# no entries\n");
    WriteText(Host() / "LangDetectList.txt", lines);
  }
  std::int32_t Guess(const ComPtr<IScanner>& s, const std::u16string& text) {
    // -99 lies outside the -1 to 7 range that a guess can give, so a call that left the value
    // untouched would show.
    std::int32_t lang = -99;
    Check(s->DetectLanguage(text, &lang));
    return lang;
  }
  std::vector<std::pair<std::u16string, std::int32_t>> Asw(const ComPtr<IScanner>& s) {
    std::int32_t n = 0;
    Check(s->get_ASWCount(&n));
    std::vector<std::pair<std::u16string, std::int32_t>> r;
    for (std::int32_t i = 0; i < n; ++i) {
      std::u16string w;
      std::int32_t f = 0;
      Check(s->get_ASW(i, &w));
      Check(s->get_ASWFrequency(i, &f));
      r.emplace_back(w, f);
    }
    return r;
  }
  // True when a guess left any file in the object's private temporary folder.
  bool AnyResultFile() const { return fs::exists(PrivateTemp()) && !fs::is_empty(PrivateTemp()); }
};

}  // namespace

TEST_F(LanguageTest, BlankTextGivesMinusOneWithoutAScan) {
  UseList("the|0\n");
  ComPtr<IScanner> s = Create();
  // Text that trims to empty returns -1 before the stop list is swapped or a scan runs. So no
  // result file appears, and StopListPath keeps the value it had when the object was created.
  for (const std::u16string& text : {std::u16string(), std::u16string(u"  \r\n\t  \r\n")}) {
    EXPECT_EQ(Guess(s, text), -1);
  }
  // Blanks in the first 4096 code units only: the rest is never looked at.
  EXPECT_EQ(Guess(s, std::u16string(4096, u' ') + u"the the the"), -1);
  EXPECT_FALSE(AnyResultFile());
  std::u16string path;
  Check(s->get_StopListPath(&path));
  EXPECT_EQ(path, U(Host() / "StopList.txt"));  // no state changed
}

TEST_F(LanguageTest, WorkedExampleEventsAndSingleWordList) {
  UseList("the|0\ncat|1\n");
  ComPtr<IScanner> s = Create();
  auto sink = ComPtr<RecordingSink>::Attach(new RecordingSink);
  comlite::EventConnection events(s.Get(), cullaro::DIID_IScannerEvents, sink.Get());
  // The list's first line gives language 0 a sum of 2; cat then brings language 1 only to 1, which
  // is not greater.
  EXPECT_EQ(Guess(s, u"the cat the dog"), 0);  // the: 2, cat: 1

  using E = RecordingSink::Event;
  std::vector<E> expected = {{u"Scanning document", 0, 0}};
  for (std::int32_t m : {2, 4, 6, 8, 10, 12, 14, 15, 16}) expected.push_back({u"", m, 15});
  expected.push_back({u"Building ASW", 0, 0});
  // Four words give a maximum of 2 × 4 = 8. Counting gives 0 to 3. The removal pass over the three
  // entries, from last to first, gives 4 + 1×4/3 = 5, 4 + 2×4/3 = 6 and 4 + 3×4/3 = 8. The end of
  // the sort gives 8 again.
  for (std::int32_t m : {0, 1, 2, 3, 5, 6, 8, 8}) expected.push_back({u"", m, 8});
  EXPECT_EQ(sink->events, expected);

  // stable_sort keeps the map's alphabetical order among entries that CompareASW finds equal, so
  // cat comes before dog.
  EXPECT_EQ(Asw(s), (std::vector<std::pair<std::u16string, std::int32_t>>{{u"the", 2}, {u"cat", 1}, {u"dog", 1}}));
  std::int32_t v = 0;
  Check(s->get_ASWSlop(0, &v));
  // The slop of 8 equals the distance between the two starts of the, 9 − 1; a word seen once gets
  // 0.
  EXPECT_EQ(v, 8);
  Check(s->get_ASWSlop(1, &v));
  EXPECT_EQ(v, 0);
  Check(s->get_ASWPosition(0, 1, &v));
  EXPECT_EQ(v, 9);
  struct PositionCase {
    std::int32_t index, occ, expected;
  } cases[] = {{0, 0, 1}, {0, 2, -1}, {0, -1, -1}, {3, 0, -1}, {99, 0, -1}, {2, 0, 13}};
  for (const PositionCase& c : cases) {
    Check(s->get_ASWPosition(c.index, c.occ, &v));
    EXPECT_EQ(v, c.expected) << c.index << "," << c.occ;
  }
  // A negative entry index fails instead, and get_ASW, unlike get_ASWPosition, fails for index 3.
  EXPECT_EQ(s->get_ASWPosition(-1, 0, &v), kUnexpected);
  EXPECT_EQ(ErrorText(), u"List index out of bounds (-1)");
  std::u16string w;
  EXPECT_EQ(s->get_ASW(3, &w), kUnexpected);
  EXPECT_EQ(ErrorText(), u"List index out of bounds (3)");
  EXPECT_EQ(s->get_ASWFrequency(-1, &v), kUnexpected);
  EXPECT_EQ(s->get_ASWSlop(3, &v), kUnexpected);

  // The guess leaves its scan behind: the text as given (not lower-cased), its result file, the empty stop list.
  std::u16string path, db;
  // The guess swaps in the empty stop list and leaves it set.
  Check(s->get_StopListPath(&path));
  EXPECT_EQ(path, U(Host() / "EmptyStopList.txt"));
  Check(s->get_GetDBName(&db));
  EXPECT_EQ(db, U(PrivateTemp() / "FAMW0.DB"));
  Check(s->get_Words(1, &w));
  EXPECT_EQ(w, u"cat");
  // A scan frees the single-word list again.
  Check(s->ScanText(u"x"));
  // After a later scan the single-word list is gone: reads give an empty text or -1, and even a
  // negative index no longer fails.
  Check(s->get_ASW(0, &w));
  EXPECT_EQ(w, u"");
  Check(s->get_ASWFrequency(0, &v));
  EXPECT_EQ(v, -1);
  Check(s->get_ASWSlop(0, &v));
  EXPECT_EQ(v, -1);
  Check(s->get_ASWPosition(-1, 0, &v));
  EXPECT_EQ(v, -1);
}

// In the first two cases the and le each occur 3 times, so whichever line comes first reaches 3
// first and the other never exceeds it. Trimming makes " the | 0 " count for 0, while "the 1" has
// no bar and "# the|1" is a comment.
TEST_F(LanguageTest, SumsTiesCapitalsAndCodes) {
  struct Case {
    const char* what;
    std::string list;
    std::u16string text;
    std::int32_t expected;
  } cases[] = {
      {"a tie goes to the first line", "the|0\nle|1\n", u"the le the le le the", 0},
      {"the same tie, lines swapped", "le|1\nthe|0\n", u"the le the le le the", 1},
      {"a strictly greater sum wins", "the|0\nle|1\n", u"the le le", 1},
      {"capitals count", "the|0\nle|1\n", u"THE The the LE", 0},
      {"a list word in capitals", "THE|0\nle|1\n", u"the le the", 0},
      {"no word of the list", "the|0\n", u"der die das", -1},
      {"comments, blanks, no bar", "# the|1\n\n   \nthe 1\n the | 0 \n", u"the", 0},
      {"only the last character names the language", "the|xx|3\n", u"the", 3},
      {"Swedish and Russian count", "och|6\n\u0438|7\n", u"och och \u0438", 6},
      {"Russian", "och|6\n\u0438|7\n", u"och \u0438 \u0438", 7},
      {"codes 8 and 9 are ignored", "the|9\nthe|8\n", u"the the", -1},
      {"sums add over several words", "the|0\nof|0\nle|1\nla|1\nde|1\n", u"the of le la de de", 1},
  };
  for (const Case& c : cases) {
    UseList(c.list);
    ComPtr<IScanner> s = Create();
    EXPECT_EQ(Guess(s, c.text), c.expected) << c.what;
  }
}

TEST_F(LanguageTest, OnlyTheFirst4096CodeUnitsAreScanned) {
  UseList("abcdef|2\nabcdefgh|3\nzz|4\n");
  ComPtr<IScanner> s = Create();
  // Filler words up to code unit 4090, then a word that runs past the limit: it keeps its 6 first letters.
  std::u16string text;
  while (text.size() < 4089) text += u"q ";
  // The filler stops at 4090, so the 6 units left before the 4096 limit hold "abcdef". The longer
  // list word never occurs.
  text.resize(4090, u' ');
  text += u"abcdefgh and more words after the limit";
  ASSERT_EQ(text.substr(4090, 6), u"abcdef");
  EXPECT_EQ(Guess(s, text), 2);
  std::vector<std::pair<std::u16string, std::int32_t>> asw = Asw(s);
  EXPECT_NE(std::find(asw.begin(), asw.end(), std::make_pair(std::u16string(u"abcdef"), 1)), asw.end());
  std::int32_t words = 0;
  Check(s->get_WordCount(&words));
  std::u16string last;
  Check(s->get_Words(words - 1, &last));
  EXPECT_EQ(last, u"abcdef");
}

TEST_F(LanguageTest, StopWordsOfTheGuessListAreLeftOut) {
  // Only cat is a stop word here, so both Cat and cat drop out and the takes language 0 with 2.
  // Dog is absent from the detection list and stays in the single-word list with 3.
  WriteText(Host() / "EmptyStopList.txt", "cat|1|1|0\nthe|1|1|1\n");  // only language 0 entries count
  WriteText(Host() / "LangDetectList.txt", "cat|1\nthe|0\n");
  ComPtr<IScanner> s = Create();
  EXPECT_EQ(Guess(s, u"Cat the dog the cat dog dog"), 0);
  EXPECT_EQ(Asw(s), (std::vector<std::pair<std::u16string, std::int32_t>>{{u"dog", 3}, {u"the", 2}}));
}

TEST_F(LanguageTest, DetectionListFailures) {
  ComPtr<IScanner> s = Create();
  WriteText(Host() / "EmptyStopList.txt", "# none\n");
  // Without the detection list the guess fails after scanning, with the path in the error text.
  fs::remove(Host() / "LangDetectList.txt");
  std::int32_t lang = 0;
  EXPECT_EQ(s->DetectLanguage(u"the cat", &lang), kUnexpected);
  EXPECT_EQ(ErrorText(), u"Cannot open file " + U(Host() / "LangDetectList.txt"));

  // A counted line must end in a digit; a line whose word is absent is not read further.
  WriteText(Host() / "LangDetectList.txt", "dog|x\ncat|x\n");
  EXPECT_EQ(s->DetectLanguage(u"the cat", &lang), kUnexpected);
  EXPECT_EQ(ErrorText(), u"'x' is not a valid integer value");
  // With cat naming 1, the unread dog line no longer matters.
  WriteText(Host() / "LangDetectList.txt", "dog|x\ncat|1\n");
  EXPECT_EQ(Guess(s, u"the cat"), 1);
}

TEST_F(LanguageTest, MissingEmptyStopListFallsBackToTheEnglishDefault) {
  // Removing the empty stop list makes the engine report a message and fall back to its default
  // English list.
  fs::remove(Host() / "EmptyStopList.txt");
  WriteText(Host() / "LangDetectList.txt", "the|0\nsolar|5\n");
  ComPtr<IScanner> s = Create();
  // "the" is an English stop word of the default list, so it is left out and cannot count.
  EXPECT_EQ(Guess(s, u"the the the solar"), 5);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().front(), u"StopList file not found...");
}

TEST_F(LanguageTest, ShippedListTellsTheEightLanguagesApart) {
  struct Case {
    std::int32_t code;
    std::u16string text;
  } cases[] = {
      {0, u"The committee has decided that the report will be published at the end of the year."},
      {1,
       u"Le comit\u00e9 a d\u00e9cid\u00e9 que le rapport sera publi\u00e9 \u00e0 la fin de l'ann\u00e9e, et ses "
       u"conclusions sont tr\u00e8s claires pour nous."},
      {2,
       u"El comit\u00e9 ha decidido que el informe se publicar\u00e1 al final del a\u00f1o, y sus conclusiones "
       u"fueron muy claras."},
      {3,
       u"Il comitato ha deciso che la relazione sar\u00e0 pubblicata alla fine dell'anno, e le sue conclusioni "
       u"sono state molto chiare."},
      {4,
       u"O comit\u00ea decidiu que o relat\u00f3rio ser\u00e1 publicado no final do ano, e suas conclus\u00f5es "
       u"foram muito claras para eles."},
      {5,
       u"Der Ausschuss hat beschlossen, dass der Bericht am Ende des Jahres ver\u00f6ffentlicht wird, und die "
       u"Ergebnisse sind klar."},
      {6,
       u"Kommitt\u00e9n har beslutat att rapporten ska publiceras i slutet av \u00e5ret, och dess slutsatser "
       u"var mycket tydliga."},
      {7,
       u"\u041a\u043e\u043c\u0438\u0442\u0435\u0442 \u0440\u0435\u0448\u0438\u043b, \u0447\u0442\u043e "
       u"\u0434\u043e\u043a\u043b\u0430\u0434 \u0431\u0443\u0434\u0435\u0442 \u043e\u043f\u0443\u0431\u043b"
       u"\u0438\u043a\u043e\u0432\u0430\u043d \u0432 \u043a\u043e\u043d\u0446\u0435 \u0433\u043e\u0434\u0430, "
       u"\u0438 \u0435\u0433\u043e \u0432\u044b\u0432\u043e\u0434\u044b \u0431\u044b\u043b\u0438 \u044f\u0441"
       u"\u043d\u044b\u043c\u0438."},
  };
  // The shipped list must already be in the host folder. One object serves all eight cases because
  // every guess reloads the empty stop list and frees the earlier lists.
  ASSERT_TRUE(fs::exists(Host() / "LangDetectList.txt"));
  ComPtr<IScanner> s = Create();
  for (const Case& c : cases) EXPECT_EQ(Guess(s, c.text), c.code) << common::Utf16ToUtf8(c.text);
}

// Nobody can read a guess's result file whose name no client asked for: it goes when the object lets it go
// (the next scan, Clear, the object's end). A file whose name was given out stays, as every scan's does.
TEST_F(LanguageTest, AGuesssUnnamedResultFileGoesWithTheObjectsHold) {
  UseList("the|0\n");
  // Objects read StopList.txt when they are created, so it is written before any of them.
  WriteText(Host() / "StopList.txt", "# no entries\n");
  struct Case {
    const char* name;
    bool askName;
    std::function<void(ComPtr<IScanner>&)> letGo;
    std::size_t filesLeft;  // result files in the private folder afterwards
  } cases[] = {
      {"next scan", false, [](ComPtr<IScanner>& s) { Check(s->ScanText(u"a b")); }, 1},  // the scan's own
      {"Clear", false, [](ComPtr<IScanner>& s) { Check(s->Clear()); }, 0},
      {"release", false, [](ComPtr<IScanner>& s) { s.Reset(); }, 0},
      {"named, then Clear", true, [](ComPtr<IScanner>& s) { Check(s->Clear()); }, 1},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the count below sees only that case's files.
    fs::remove_all(PrivateTemp());
    ComPtr<IScanner> s = Create();
    EXPECT_EQ(Guess(s, u"the the"), 0);
    ASSERT_TRUE(fs::exists(PrivateTemp() / "FAMW0.DB")) << c.name;
    // Asking for the name makes the guess's file a kept one, as every scan's file is.
    if (c.askName) {
      std::u16string db;
      Check(s->get_GetDBName(&db));
    }
    c.letGo(s);
    std::size_t files = 0;
    // Only files with a .DB extension count as result files.
    for (const auto& e : fs::directory_iterator(PrivateTemp())) files += e.path().extension() == ".DB" ? 1 : 0;
    EXPECT_EQ(files, c.filesLeft) << c.name;
  }
}
