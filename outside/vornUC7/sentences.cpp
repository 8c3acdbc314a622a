/*
 * Cuts a paragraph into sentences by scanning for end marks and judging each by what follows and
 * what precedes it. SplitSentences walks the text once; at each run of '.', '!', '?' or ellipsis
 * it moves the end past closing quotes and brackets, then looks past the blanks for a capital or a
 * digit. A lone full stop is further tested by FullStopEnds against known abbreviations, initials,
 * dotted abbreviations and opening numbers. The helpers classify single UTF-16 code units, so a
 * character outside the basic plane is never a blank, a quote or a capital here.
 */
#include "outside/vornUC7/sentences.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "common/text.h"

namespace vornuc7 {

namespace {

// Blank means any code unit up to 0x20 (controls and space) plus the no-break, figure, narrow
// no-break and ideographic spaces.
bool IsBlank(char16_t c) { return c <= 0x20 || c == 0xA0 || c == 0x2007 || c == 0x202F || c == 0x3000; }

// Marks that may follow an end mark and still belong to the sentence; the straight quotes are in
// this set and in IsOpening.
bool IsClosing(char16_t c) {
  return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\u00BB' || c == u'\u201D' || c == u'\u2019';
}

// Marks that may come before the first letter of the next sentence, among them the inverted
// question and exclamation marks and three kinds of dash.
bool IsOpening(char16_t c) {
  return c == u'"' || c == u'\'' || c == u'(' || c == u'[' || c == u'\u00AB' || c == u'\u201C' || c == u'\u2018' ||
         c == u'\u00BF' || c == u'\u00A1' || c == u'-' || c == u'\u2013' || c == u'\u2014';
}

// Title-case letters count as capitals, so a sentence may begin with one.
bool IsCapital(char16_t c) { return u_isupper(c) || u_istitle(c); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Abbreviations (lower case, without their full stop) after which a full stop does not end a sentence.
constexpr std::array<std::u16string_view, 55> kAbbreviations = {
    u"mr",  u"mrs",    u"ms",   u"dr",  u"prof", u"sr",      u"jr",  u"st",   u"mt",   u"vs",   u"no",
    u"nr",  u"fig",    u"figs", u"vol", u"vols", u"art",     u"ch",  u"chap", u"sec",  u"p",    u"pp",
    u"cf",  u"approx", u"dept", u"gen", u"col",  u"lt",      u"sgt", u"capt", u"rev",  u"hon",  u"gov",
    u"sen", u"rep",    u"ca",   u"ed",  u"eds",  u"m",       u"mm",  u"mme",  u"mmes", u"mlle", u"mlles",
    u"me",  u"pr",     u"ste",  u"ex",  u"env",  u"n\u00BA", u"av",  u"bd",   u"resp", u"tel",  u"sect",
};

// The word is compared in its simple lower-case form, so "Mr", "MR" and "mr" all match.
bool IsAbbreviation(std::u16string_view word) {
  std::u16string lower = common::ToLowerSimple(word);
  return std::find(kAbbreviations.begin(), kAbbreviations.end(), lower) != kAbbreviations.end();
}

// Letters in groups of one or two separated by full stops: "e.g", "U.S", "a.m".
bool IsDottedAbbreviation(std::u16string_view word) {
  // A word without a full stop is left to the other tests.
  if (word.find(u'.') == std::u16string_view::npos) return false;
  size_t group = 0;
  for (char16_t c : word) {
    if (c == u'.') {
      if (group == 0) return false;
      group = 0;
    } else if (u_isalpha(c) && ++group <= 2) {
      continue;
    } else {
      return false;
    }
  }
  // Words arrive without their final stop, so "U.S" ends on a letter and passes, while a word
  // ending in a stop leaves group at 0 and fails.
  return group > 0;
}

bool AllDigits(std::u16string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Whether the full stop at position dot ends a sentence, judged by the word before it.
bool FullStopEnds(std::u16string_view text, size_t dot, size_t sentence_start) {
  // The word runs back from the stop to the nearest blank, but never before the sentence's start.
  size_t start = dot;
  while (start > sentence_start && !IsBlank(text[start - 1])) --start;
  std::u16string_view word = text.substr(start, dot - start);
  while (!word.empty() && IsOpening(word.front())) word.remove_prefix(1);
  // A stop with nothing before it but opening marks ends the sentence.
  if (word.empty()) return true;
  if (IsDottedAbbreviation(word)) return false;              // e.g., i.e., U.S.
  // A single letter before the stop is taken as an initial, so "J. R. Smith" stays in one
  // sentence.
  if (word.size() == 1 && u_isalpha(word[0])) return false;  // an initial
  if (IsAbbreviation(word)) return false;
  // A number ends the sentence unless only blanks lie between it and the sentence start: "1.
  // Introduction" stays whole, while "in 1990. Then" is cut.
  if (AllDigits(word)) {
    size_t before = start;
    while (before > sentence_start && IsBlank(text[before - 1])) --before;
    if (before == sentence_start) return false;  // the number of a numbered item
  }
  return true;
}

}  // namespace

std::vector<std::u16string> SplitSentences(std::u16string_view text) {
  std::vector<std::u16string> sentences;
  // Each piece is trimmed and dropped when empty, which is why a paragraph of blanks yields no
  // sentence.
  auto add = [&](size_t from, size_t to) {
    std::u16string s = common::Trim(text.substr(from, to - from));
    if (!s.empty()) sentences.push_back(std::move(s));
  };
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  size_t k = begin;
  while (k < text.size()) {
    const char16_t c = text[k];
    if (c != u'.' && c != u'!' && c != u'?' && c != u'\u2026') {
      ++k;
      continue;
    }
    // A run of end marks is one end; a run of more than one mark, or any ellipsis, skips the
    // full-stop tests: "Wait..." ends before "What".
    size_t end = k + 1;
    bool ellipsis = c == u'\u2026';
    while (end < text.size() &&
           (text[end] == u'.' || text[end] == u'!' || text[end] == u'?' || text[end] == u'\u2026')) {
      ellipsis = true;
      ++end;
    }
    // Closing marks join the sentence, and so does a guillemet or right double quote after blanks,
    // so "« Non. »" keeps its closing mark; the loop repeats while more closing marks follow.
    for (;;) {
      while (end < text.size() && IsClosing(text[end])) ++end;
      // A closing guillemet or quote set off by a blank (French spacing) still belongs to the sentence.
      size_t after = end;
      while (after < text.size() && IsBlank(text[after])) ++after;
      if (after > end && after < text.size() && (text[after] == u'\u00BB' || text[after] == u'\u201D')) {
        end = after + 1;
        continue;
      }
      break;
    }
    size_t next = end;
    while (next < text.size() && IsBlank(text[next])) ++next;
    size_t first = next;
    while (first < text.size() && IsOpening(text[first])) ++first;
    // A cut needs at least one blank after the end and then a capital or digit after any opening
    // marks: "ends. then" is not cut, nor is "3.5", since no blank follows its stop.
    const bool boundary = next > end && first < text.size() && (IsCapital(text[first]) || IsDigit(text[first]));
    // At a cut the next sentence starts after the blanks; in every case k goes on from end, so the
    // marks just handled are not scanned again.
    if (boundary && (c != u'.' || ellipsis || FullStopEnds(text, k, begin))) {
      add(begin, end);
      begin = next;
    }
    k = end;
  }
  // What is left after the last cut, or the whole paragraph when there was none, is the final
  // sentence.
  add(begin, text.size());
  return sentences;
}

}  // namespace vornuc7
