// The stop lists shipped in data/.
#include <gtest/gtest.h>

#include <set>

#include "common/textfile.h"
#include "engine/scan.h"
#include "engine/stop_list.h"
#include "test_util.h"

using cullaro::TStopList;
using namespace enginetest;

// The shipped file's first 301 lines must equal the compiled-in default lines, and at least one
// more line must follow them.
TEST(DataFiles, StopListStartsWithTheDefaultList) {
  std::vector<std::u16string> lines;
  ASSERT_TRUE(common::ReadTextLines(DataFolder() + "StopList.txt", lines));
  ASSERT_GT(lines.size(), 301u);
  const auto& def = cullaro::DefaultStopListLines();
  EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.begin() + 301), def);
}

TEST(DataFiles, StopListSectionsPerLanguage) {
  // Four words for each language index 0 to 7, each required to look up as kStopBoth (2).
  const char* expectedWords[][4] = {
      {"the", "which", "z", "&"},        {"le", "lorsqu", "ù", "&"},      {"el", "del", "según", "diez"},
      {"il", "dell", "perché", "dieci"}, {"o", "às", "três", "dez"},      {"der", "über", "zum", "zehn"},
      {"och", "på", "två", "tio"},       {"и", "в", "который", "десять"},
  };
  for (int language = 0; language <= 7; ++language) {
    SCOPED_TRACE(language);
    MessageCapture messages;
    TStopList list(U(DataFolder() + "StopList.txt"));
    list.Load(language);
    EXPECT_TRUE(messages.texts.empty());
    // The size bounds, the lower-case check and the separator check apply only from language 2 on.
    if (language >= 2) {
      EXPECT_GE(list.Count(), 100u);
      EXPECT_LE(list.Count(), 250u);
    }
    std::set<std::u16string> seen;
    for (size_t i = 0; i < list.Count(); ++i) {
      const auto& e = list.Entry(i);
      // Every shipped entry stops both start and end, and seen rejects a word listed twice within
      // one language.
      EXPECT_TRUE(e.StopStart && e.StopEnd) << N(e.word);
      EXPECT_TRUE(seen.insert(e.word).second) << "duplicate " << N(e.word);
      if (language >= 2) {
        EXPECT_EQ(common::ToLowerSimple(e.word), e.word);
        for (char16_t c : e.word) EXPECT_FALSE(cullaro::IsWordSeparator(c)) << N(e.word);
      }
    }
    // Every single letter a to z must be a stop word for each language.
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_EQ(list.Lookup(std::u16string(1, c)), 2) << c;
    for (const char* w : expectedWords[language]) EXPECT_EQ(list.Lookup(U(w)), 2) << w;
  }
}

TEST(DataFiles, GermanContentWordsStayCandidates) {
  TStopList list(U(DataFolder() + "StopList.txt"));
  // Lookup 3 is kStopAbsent, so these German content words (language 5) must not be stop words.
  list.Load(5);
  for (const char* w : {"anlage", "solarmodul", "strom", "leistung", "netz", "energie", "speicher", "betrieb"})
    EXPECT_EQ(list.Lookup(U(w)), 3) << w;
}

TEST(DataFiles, EmptyStopListHasNoEntries) {
  MessageCapture messages;
  TStopList list(U(DataFolder() + "EmptyStopList.txt"));
  for (int language = 0; language <= 7; ++language) {
    // An empty but existing file loads with no message and no fallback to the default list, so
    // every language gets zero entries.
    list.Load(language);
    EXPECT_EQ(list.Count(), 0u);
  }
  EXPECT_TRUE(messages.texts.empty());
}
