#include "engine/stemmer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "test_util.h"

using cullaro::TStemmer;
using namespace enginetest;

namespace {

TStemmer WithRules(const std::vector<std::u16string>& lines) {
  TStemmer s;
  s.LoadRules(lines);
  return s;
}

std::string Error(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(Stemmer, WorkedExample) {
  TStemmer s = WithRules({u"sei3y>"});
  EXPECT_EQ(s.Stem(u"ponies"), u"pony");
}

TEST(Stemmer, RuleGrammar) {
  char16_t key = 0;
  cullaro::TRule r;
  ASSERT_TRUE(TStemmer::ParseRule(u"  sei*3y.  { comment > 2 }", key, r));
  EXPECT_EQ(key, u's');
  EXPECT_EQ(r.ending, u"sei");
  EXPECT_TRUE(r.intact);
  EXPECT_EQ(r.remove, 3);
  EXPECT_EQ(r.append, u"y");
  EXPECT_TRUE(r.terminate);
  ASSERT_TRUE(TStemmer::ParseRule(u"s1>", key, r));
  EXPECT_FALSE(r.terminate);
  EXPECT_FALSE(r.intact);
  EXPECT_EQ(r.append, u"");
  ASSERT_TRUE(TStemmer::ParseRule(u"ab12cd!", key, r));  // first digit only; any other terminator goes on
  EXPECT_EQ(r.remove, 1);
  EXPECT_EQ(r.append, u"2cd");
  EXPECT_FALSE(r.terminate);
  ASSERT_TRUE(TStemmer::ParseRule(u"3y>", key, r));  // empty ending, key is the digit: accepted, never matches
  EXPECT_EQ(key, u'3');
  EXPECT_FALSE(TStemmer::ParseRule(u"   { only a comment }", key, r));
  EXPECT_FALSE(TStemmer::ParseRule(u"", key, r));
  EXPECT_EQ(Error([&] { TStemmer::ParseRule(u"sies>", key, r); }), "'s' is not a valid integer value");
  EXPECT_EQ(Error([&] { TStemmer::ParseRule(u"s", key, r); }), "'' is not a valid integer value");
}

TEST(Stemmer, EdgeCases) {
  // No rule has the word's last letter as key.
  EXPECT_EQ(WithRules({u"s1>"}).Stem(u"panel"), u"panel");
  // Intact-only: the second step of "viruses" meets "su*0." after a rule changed the word, and the search stops
  // there, so the later "s1." (which would give "viru") is not tried.
  TStemmer intact = WithRules({u"se2>", u"su*0.", u"s1."});
  EXPECT_EQ(intact.Stem(u"viruses"), u"virus");
  EXPECT_EQ(intact.Stem(u"virus"), u"virus");  // intact word: "su*0." applies and ends
  EXPECT_EQ(intact.Stem(u"cats"), u"cat");
  // A rule whose stem would be too short is skipped, and the next matching rule is tried.
  TStemmer shortStem = WithRules({u"sei3>", u"s1."});
  EXPECT_EQ(shortStem.Stem(u"dies"), u"die");             // "d" rejected, then "die"
  EXPECT_EQ(shortStem.Stem(u"aries"), u"ar");             // vowel first, two letters: accepted
  EXPECT_EQ(WithRules({u"s1."}).Stem(u"is"), u"is");      // "i": vowel but one letter
  EXPECT_EQ(WithRules({u"s1."}).Stem(u"bys"), u"bys");    // "by": consonant, two letters
  EXPECT_EQ(WithRules({u"s1."}).Stem(u"bcds"), u"bcds");  // no vowel
  // A capital or a letter of neither class as first letter never gives an acceptable stem.
  EXPECT_EQ(WithRules({u"s1."}).Stem(u"Panels"), u"Panels");
  EXPECT_EQ(WithRules({u"s1."}).Stem(u"çaves"), u"çaves");
  // A terminating rule ends at once.
  EXPECT_EQ(WithRules({u"s1.", u"e1."}).Stem(u"bases"), u"base");
  EXPECT_EQ(WithRules({u"s1>", u"e1."}).Stem(u"bases"), u"bas");
}

TEST(Stemmer, LanguagesAndFiles) {
  TempDir dir;
  // Other languages read nothing and keep their words.
  TStemmer german(5, dir.Folder());
  EXPECT_EQ(german.RuleCount(), 0u);
  EXPECT_EQ(german.Stem(u"häuser"), u"häuser");
  EXPECT_EQ(Error([&] { TStemmer(0, dir.Folder()); }), "Cannot open file " + dir.path.string() + "/en_stemrules.txt");
  EXPECT_EQ(Error([&] { TStemmer(1, dir.Folder()); }), "Cannot open file " + dir.path.string() + "/fr_stemrules.txt");
  std::ofstream(dir.path / "en_stemrules.txt") << "s1>\nxyz>\n";
  EXPECT_EQ(Error([&] { TStemmer(0, dir.Folder()); }), "'x' is not a valid integer value");
  const struct {
    std::u16string_view path, folder;
  } folders[] = {{u"/a/b/StopList.txt", u"/a/b/"},
                 {u"StopList.txt", u""},
                 {u"/a/Stop\\List.txt", u"/a/"},
                 {u"Stop\\List.txt", u""},
                 {u"/a\\b/c\\", u"/a\\b/"}};
  for (const auto& c : folders) EXPECT_EQ(cullaro::ExtractFileFolder(c.path), c.folder) << N(std::u16string(c.path));
}

TEST(Stemmer, NeverHangsAndClampsTheRemoveCount) {
  // A rule that changes nothing and goes on; a pair that undo each other; a remove count above the length.
  EXPECT_EQ(WithRules({u"s0>"}).Stem(u"panels"), u"panels");
  EXPECT_EQ(WithRules({u"s1a>", u"a1s>"}).Stem(u"bases"), u"bases");  // stops after 64 rules
  EXPECT_EQ(WithRules({u"s9abc."}).Stem(u"ts"), u"cba");
}

// The outputs of the shipped rule files.
TEST(Stemmer, ShippedRuleFiles) {
  const std::u16string folder = U(DataFolder());
  struct Case {
    int language;
    const char* word;
    const char* stem;
  };
  const Case cases[] = {
      {0, "panels", "panel"},
      {0, "panel", "panel"},
      {0, "companies", "company"},
      {0, "glasses", "glass"},
      {0, "processes", "process"},
      {0, "processing", "process"},
      {0, "processed", "process"},
      {0, "process", "process"},
      {0, "settings", "set"},
      {0, "setting", "set"},
      {0, "running", "run"},
      {0, "planned", "plan"},
      {0, "boxes", "box"},
      {0, "applied", "apply"},
      {0, "applies", "apply"},
      {0, "bases", "bas"},
      {0, "based", "bas"},
      {0, "base", "bas"},
      {0, "status", "status"},
      {0, "analysis", "analysis"},
      {0, "need", "need"},
      {0, "needs", "need"},
      {0, "string", "string"},
      {0, "thing", "thing"},
      {0, "data", "data"},
      {0, "cells", "cell"},
      {0, "arrays", "array"},
      {1, "journaux", "journal"},
      {1, "bureaux", "bureau"},
      {1, "données", "donné"},
      {1, "donnée", "donné"},
      {1, "grandes", "grand"},
      {1, "naturelles", "naturel"},
      {1, "européennes", "européen"},
      {1, "actives", "actif"},
      {1, "premières", "premier"},
      {1, "chercheuses", "chercheur"},
      {1, "panneaux", "panneau"},
      {1, "réseaux", "réseau"},
      {1, "solaires", "solair"},
      {1, "solaire", "solair"},
      {1, "cailloux", "caillou"},
  };
  TStemmer en(0, folder), fr(1, folder);
  for (const Case& c : cases) {
    TStemmer& s = c.language == 0 ? en : fr;
    EXPECT_EQ(N(s.Stem(U(c.word))), c.stem) << c.word;
  }
}
