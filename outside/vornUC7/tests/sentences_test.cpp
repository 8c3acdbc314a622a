/*
 * Checks the sentence splitter, the keys taken from a sentence, the gap text and the alignment of
 * whole texts, each on small inputs written out in the tests. The split table pins down each rule
 * of SplitSentences: abbreviations, initials, numbered items, ellipses and quotes set off by
 * blanks. The alignment tests drive AlignSentences, CoupleRows and AlignTexts and compare the rows
 * one by one, so a change in the costs or the search that moves a single sentence makes them fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "aligner/cost.h"
#include "aligner/sequence.h"
#include "common/text.h"
#include "outside/vornUC7/align_texts.h"
#include "outside/vornUC7/sentences.h"

using common::U16;
using vornuc7::SplitSentences;

namespace {

// Runs the splitter on UTF-8 input and gives the sentences back as UTF-8, so comparisons and
// failure messages are readable.
std::vector<std::string> Split(const std::string& paragraph) {
  std::vector<std::string> out;
  for (const std::u16string& s : SplitSentences(U16(paragraph))) out.push_back(common::Utf16ToUtf8(s));
  return out;
}

}  // namespace

// Each case lists the exact trimmed sentences expected; a failure message shows the paragraph.
TEST(SplitSentences, Table) {
  struct Case {
    std::string paragraph;
    std::vector<std::string> sentences;
  } cases[] = {
      {"One. Two! Three? Four", {"One.", "Two!", "Three?", "Four"}},
      {"No sentence end here", {"No sentence end here"}},
      {"  Trimmed.   ", {"Trimmed."}},
      {"", {}},
      {"   ", {}},
      {"It ends. then goes on.", {"It ends. then goes on."}},  // no capital after the stop
      {"Mr. Smith and Dr. Jones met. They left.", {"Mr. Smith and Dr. Jones met.", "They left."}},
      {"J. R. Smith wrote it. Then he left.", {"J. R. Smith wrote it.", "Then he left."}},  // initials
      {"Use e.g. Latin. Or U.S. English.", {"Use e.g. Latin.", "Or U.S. English."}},
      {"It is in the U.S. Army. Fine.", {"It is in the U.S. Army.", "Fine."}},
      {"Write to <bug@example.org>. Then wait.", {"Write to <bug@example.org>.", "Then wait."}},
      {"Made by Example, Inc. Read it.", {"Made by Example, Inc.", "Read it."}},
      {"1. Introduction to the topic. 2. Methods", {"1. Introduction to the topic.", "2. Methods"}},
      {"Prices rose in 1990. Then they fell.", {"Prices rose in 1990.", "Then they fell."}},
      {"Version 3.5 is out. Get it.", {"Version 3.5 is out.", "Get it."}},
      {"He said \"Stop.\" Then he left.", {"He said \"Stop.\"", "Then he left."}},
      {"Wait... What happened? (Nothing.) Fine.", {"Wait...", "What happened?", "(Nothing.)", "Fine."}},
      {"Il a dit « Non. » Puis il est parti.", {"Il a dit « Non. »", "Puis il est parti."}},
      {"M. Dupont est venu. Mme Durand aussi.", {"M. Dupont est venu.", "Mme Durand aussi."}},
      {"Élan. Être ou ne pas être.", {"Élan.", "Être ou ne pas être."}},  // accented capitals
      {"See p. 5. Next page.", {"See p. 5.", "Next page."}},
      {"It costs 5 euros. 3 people paid.", {"It costs 5 euros.", "3 people paid."}},
      {"Dans la Sect. 2 et la fig. 3 on voit.", {"Dans la Sect. 2 et la fig. 3 on voit."}},
  };
  // "Inc" is not a known abbreviation and a capital follows it, so it ends its sentence; "Sect"
  // and "fig" are known and keep the digits after them in the sentence; in "See p. 5. Next" the
  // number is not at the sentence start, so the second stop cuts.
  for (const Case& c : cases) EXPECT_EQ(Split(c.paragraph), c.sentences) << c.paragraph;
}

// With a minimum of four, "Montréal" and "MONTANT" give the same key despite case and accent, "le"
// gives none, and of "abc abcd" only the second word counts.
TEST(SentenceKeys, WordsStrippedOfPunctuationAndLatin1Only) {
  using vornuc7::SentenceKeys;
  const uint32_t mont = 0x746E6F6Du;
  EXPECT_EQ(SentenceKeys(U16("Montréal, le MONTANT"), 4), (std::vector<uint32_t>{mont, mont}));
  EXPECT_EQ(SentenceKeys(U16("abc abcd"), 4).size(), 1u);
  EXPECT_EQ(SentenceKeys(U16("Москва 2009"), 4).size(), 1u);  // Cyrillic gives no key, the number does
  // Dots, dashes, commas and semicolons give no key even with a minimum of zero.
  EXPECT_TRUE(SentenceKeys(U16("... -- ,;"), 0).empty());
  // Numbers, acronyms and placeholders count however short they are; short lower-case words do not.
  EXPECT_EQ(SentenceKeys(U16("le 42 SSL %s de"), 4).size(), 3u);
}

// Marks that a translation keeps give shared keys, so they help pair sentences whose words differ.
TEST(SentenceKeys, MarksThatATranslationKeepsShareKeysAcrossLanguages) {
  using vornuc7::SentenceKeys;
  // A question, a colon, a bracket and quotes of two kinds: the same keys on both sides; the apostrophe inside
  // "l'option" is no quote.
  const std::vector<uint32_t> english = SentenceKeys(U16("Remove \"%s\" (the option): yes?"), 4);
  const std::vector<uint32_t> french = SentenceKeys(U16("Supprimer « %s » (l'option) : oui ?"), 4);
  EXPECT_EQ(tandal::CountCommonKeys(english, french), 5);  // ( : ? and two quotes (the quoted "%s" is one word)
  EXPECT_EQ(french.size(), 8u);                            // and "supp", "l'op"
  // No mark's key is the key of a word.
  for (uint32_t key : SentenceKeys(U16("? ! : ( = / # @ + [ < | * &"), 4))
    for (const char* word : {"?", "!", "a", "ab", "abc", "abcd", "%s", "42"}) EXPECT_NE(key, tandal::CognateKey(word));
}

// With nothing on one side, each sentence becomes a couple without partner: the second couple
// starts at source sentence 1 and holds no target sentence. With the sides swapped, the gap text
// fills the source cell.
TEST(AlignSentences, OneSideEmptyKeepsEverySentence) {
  tandal::Settings settings;
  std::vector<std::u16string> two = {u"A.", u"B."}, none;
  auto couples = vornuc7::AlignSentences(two, none, settings);
  ASSERT_EQ(couples.size(), 2u);
  EXPECT_EQ(couples[1].first_source, 1);
  EXPECT_EQ(couples[1].target_count, 0);
  auto rows = vornuc7::CoupleRows(none, two, vornuc7::AlignSentences(none, two, settings));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(vornuc7::IsGapText(rows[0].source));
  EXPECT_EQ(rows[1].target, u"B.");
}

// For each length the gap holds one to length+1 characters, all accepted by IsGapText; length 0
// still gives one character.
TEST(GapText, HoldsNoWordAndIsAtLeastAsLongAsTheSentence) {
  for (size_t length : {0, 1, 2, 3, 57, 300}) {
    const std::u16string gap = vornuc7::GapText(length);
    EXPECT_GE(gap.size(), std::max<size_t>(length, 1)) << length;
    EXPECT_LE(gap.size(), length + 1) << length;
    EXPECT_TRUE(vornuc7::IsGapText(gap));
    EXPECT_EQ(gap.front(), u'\u2014');  // no blank at either end: nothing for a trim to take
    EXPECT_EQ(gap.back(), u'\u2014');
    EXPECT_EQ(gap.find(u"  "), std::u16string::npos);  // no run of blanks for an HTML reader to fold
  }
  // A dash followed by a letter is no gap, so text holding a word is not taken for one.
  EXPECT_FALSE(vornuc7::IsGapText(u"\u2014 a"));
}

// One sentence a line, the translation of one line missing: that sentence has a row of its own facing a gap (it
// is not merged into a neighbour's row), and every other row is one of the known pairs.
TEST(AlignTexts, ADroppedLineStaysUnpaired) {
  // Ten message pairs, one sentence a line.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"Cannot open the configuration file %s", "Impossible d'ouvrir le fichier de configuration %s"},
      {"The package list could not be downloaded", "La liste des paquets n'a pas pu être téléchargée"},
      {"Do you want to continue?", "Voulez-vous continuer ?"},
      {"Removing obsolete packages from the cache", "Suppression des paquets obsolètes du cache"},
      {"Authentication is required to change the network settings",
       "Une authentification est nécessaire pour modifier les paramètres du réseau"},
      {"Unknown option: %s", "Option inconnue : %s"},
      {"The disk is full", "Le disque est plein"},
      {"Waiting for the package manager lock", "Attente du verrou du gestionnaire de paquets"},
      {"No updates are available at this time", "Aucune mise à jour n'est disponible pour le moment"},
      {"Error while reading the archive (%d bytes read)", "Erreur lors de la lecture de l'archive (%d octets lus)"},
  };
  // no_source equals the number of pairs, so no source line is left out; only the target of pair 3
  // is missing.
  const size_t no_target = 3, no_source = pairs.size();  // the line left out (none on the source side)
  std::vector<std::u16string> source, target;
  for (size_t k = 0; k < pairs.size(); ++k) {
    if (k != no_source) source.push_back(U16(pairs[k].first));
    if (k != no_target) target.push_back(U16(pairs[k].second));
  }
  tandal::Settings settings;
  // Nine target lines face ten source lines, so one row must be a source sentence without partner.
  const std::vector<common::BitextRow> rows = vornuc7::AlignTexts(source, target, settings);
  std::string all;
  for (const auto& row : rows) all += common::Utf16ToUtf8(row.source + u" | " + row.target) + "\n";
  // Ten rows: the missing translation gives a row of its own rather than a merge with a neighbour.
  ASSERT_EQ(rows.size(), pairs.size()) << all;
  for (size_t k = 0; k < pairs.size(); ++k) {
    const std::string s = common::Utf16ToUtf8(rows[k].source), t = common::Utf16ToUtf8(rows[k].target);
    if (k == no_source) {
      EXPECT_TRUE(vornuc7::IsGapText(rows[k].source)) << s;
      EXPECT_EQ(t, pairs[k].second);
    } else if (k == no_target) {
      EXPECT_EQ(s, pairs[k].first);
      EXPECT_TRUE(vornuc7::IsGapText(rows[k].target)) << t;
    } else {
      EXPECT_EQ(s, pairs[k].first);
      EXPECT_EQ(t, pairs[k].second);
    }
  }
}

TEST(AlignTexts, DifferentParagraphStructuresStillPairEverySentence) {
  // One paragraph per sentence on one side, all sentences in one paragraph on the other.
  const std::vector<std::string> english = {
      "The committee met in Brussels on 3 March 2009.", "It adopted the report on energy prices.",
      "The vote was 42 in favour and 7 against.",       "Mrs Lindqvist thanked the rapporteur.",
      "The next meeting is planned for April.",         "The session closed at 18:30."};
  const std::vector<std::string> french = {"La commission s'est réunie à Bruxelles le 3 mars 2009.",
                                           "Elle a adopté le rapport sur les prix de l'énergie.",
                                           "Le vote a donné 42 voix pour et 7 contre.",
                                           "Mme Lindqvist a remercié le rapporteur.",
                                           "La prochaine réunion est prévue en avril.",
                                           "La séance a été levée à 18h30."};
  // target starts as one empty string, so all French sentences are joined into a single paragraph
  // with one blank between them.
  std::vector<std::u16string> source, target(1);
  for (const std::string& s : english) source.push_back(U16(s));
  for (const std::string& s : french) target[0] += (target[0].empty() ? u"" : u" ") + U16(s);
  tandal::Settings settings;
  const auto rows = vornuc7::AlignTexts(source, target, settings);
  // The paragraph structures differ, but the sentences still pair one to one, so there are six
  // rows.
  ASSERT_EQ(rows.size(), english.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(common::Utf16ToUtf8(rows[k].source), english[k]);
    EXPECT_EQ(common::Utf16ToUtf8(rows[k].target), french[k]);
  }
}
