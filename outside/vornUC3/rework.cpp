/*
 * Turns the text that a PDF converter lays out line by line back into paragraphs, and reads and
 * writes the bytes of that text. DetectEncoding picks an encoding and DecodeText turns the bytes
 * into UTF-16. ReworkText then runs SplitPages, DropPageFurniture and JoinParagraphs in that
 * order, and EncodeText writes the result with the same encoding. Page furniture is looked for
 * only among the first and last two lines of each page. Paragraph breaks come from line ends, line
 * starts and each page's median line length.
 */
#include "outside/vornUC3/rework.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <set>

#include "common/text.h"

namespace vornuc3 {

TextEncoding DetectEncoding(std::string_view b) {
  // Only an even number of bytes is scanned, at most 64 KiB, so b[i + 1] stays in range: 5 bytes
  // give n = 4.
  std::size_t n = std::min<std::size_t>(b.size() & ~std::size_t(1), 1 << 16);
  std::size_t oddNul = 0, evenNul = 0;
  for (std::size_t i = 0; i < n; i += 2) {
    if (b[i] == 0) ++evenNul;
    if (b[i + 1] == 0) ++oddNul;
  }
  // Mostly Latin text in UTF-16LE has a zero high byte at each odd offset: "ab" is 61 00 62 00,
  // two odd NULs and no even one.
  if (oddNul > 0 && oddNul > evenNul) return TextEncoding::Utf16Le;
  if (common::IsValidUtf8(b)) return TextEncoding::Utf8;
  return TextEncoding::SingleByte;
}

std::u16string DecodeText(std::string_view b, TextEncoding e) {
  std::u16string out;
  switch (e) {
    case TextEncoding::Utf8: return common::Utf8ToUtf16(b);
    case TextEncoding::Utf16Le:
      out.reserve(b.size() / 2);
      // Pairs are read low byte first, and a trailing odd byte is dropped.
      for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        out.push_back(
            static_cast<char16_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8)));
      return out;
    case TextEncoding::SingleByte:
      out.reserve(b.size());
      // Each byte becomes the code unit of the same value, so EncodeText gives the same bytes
      // back.
      for (char c : b) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
      return out;
  }
  return out;
}

std::string EncodeText(std::u16string_view t, TextEncoding e) {
  std::string out;
  switch (e) {
    case TextEncoding::Utf8: return common::Utf16ToUtf8(t);
    case TextEncoding::Utf16Le:
      out.reserve(t.size() * 2);
      for (char16_t u : t) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
      }
      return out;
    case TextEncoding::SingleByte:
      out.reserve(t.size());
      // Units above 0xFF have no single byte and become '?'; every other unit comes back as the
      // byte it was decoded from.
      for (char16_t u : t) out.push_back(static_cast<char>(u <= 0xFF ? u : '?'));
      return out;
  }
  return out;
}

namespace {

// The no-break space counts as a blank, like space and tab.
bool IsBlank(char16_t u) { return u == u' ' || u == u'\t' || u == 0x00A0; }

std::u16string TrimBlanks(std::u16string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::u16string(s.substr(b, e - b));
}

// Digits as '#', runs of blanks as one blank, trimmed.
std::u16string FurnitureKey(std::u16string_view line) {
  // "ACME Report  –  page 12" gives "ACME Report – page ##", so running headers that differ only
  // in their page number share one key; u_isdigit also takes digits of other scripts.
  std::u16string key;
  bool blank = false;
  for (char16_t u : TrimBlanks(line)) {
    if (IsBlank(u)) {
      blank = true;
      continue;
    }
    // The pending blank is written only before a following character, so the key never ends with a
    // blank.
    if (blank) key.push_back(u' ');
    blank = false;
    key.push_back(u_isdigit(u) ? u'#' : u);
  }
  return key;
}

bool AllDigits(std::u16string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t u) { return u >= u'0' && u <= u'9'; });
}

// Greedy from the largest part, with values of 100 and more repeating "c": 200 gives "cc" and 14
// gives "xiv".
std::u16string Roman(int n) {
  static const struct {
    int value;
    const char16_t* text;
  } kParts[] = {{100, u"c"}, {90, u"xc"}, {50, u"l"}, {40, u"xl"}, {10, u"x"},
                {9, u"ix"},  {5, u"v"},   {4, u"iv"}, {1, u"i"}};
  std::u16string r;
  for (const auto& p : kParts) {
    while (n >= p.value) {
      r += p.text;
      n -= p.value;
    }
  }
  return r;
}

// A page number in roman numerals (i to cc), all lower or all upper case.
bool IsRoman(std::u16string_view s) {
  if (s.empty() || s.size() > 8) return false;
  bool upper = s[0] >= u'A' && s[0] <= u'Z';
  std::u16string lower;
  for (char16_t u : s) {
    // Mixed case such as "Xii" is refused.
    if ((u >= u'A' && u <= u'Z') != upper) return false;
    lower.push_back(upper ? static_cast<char16_t>(u + 32) : u);
  }
  // The candidate is compared with each numeral from 1 to 200: "xii" matches Roman(12), while
  // "vivid" matches none.
  for (int n = 1; n <= 200; ++n)
    if (Roman(n) == lower) return true;
  return false;
}

std::vector<std::u16string> Words(std::u16string_view s) {
  std::vector<std::u16string> w;
  std::u16string cur;
  for (char16_t u : s) {
    if (IsBlank(u)) {
      if (!cur.empty()) w.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(u);
    }
  }
  if (!cur.empty()) w.push_back(cur);
  return w;
}

// Only ASCII letters are lowered, which is enough for the page words compared below.
std::u16string Lower(std::u16string s) {
  for (auto& u : s)
    if (u >= u'A' && u <= u'Z') u = static_cast<char16_t>(u + 32);
  return s;
}

bool IsLetter(char16_t u) { return u_isalpha(u) != 0; }
bool IsLowerStart(char16_t u) { return u_islower(u) != 0; }

bool EndsSentence(char16_t u) {
  return std::u16string_view(u".!?:;\u2026\u00BB\"\u201D").find(u) != std::u16string_view::npos;
}

bool StartsBulletOrQuote(char16_t u) {
  return std::u16string_view(u"\u2022\u25E6\u25AA\u2013\u2014-*\"\u201C\u00AB'\u2018").find(u) !=
         std::u16string_view::npos;
}

// Takes a bullet or dash; digits ended by '.' or ')' and then a blank or the end ("12. Costs",
// "3)"); or one letter and ')' ("a) item"). "2.5 kg" is no mark, because a digit follows the
// point.
bool StartsWithListMark(std::u16string_view s) {
  if (s.empty()) return false;
  if (s[0] == 0x2022 || s[0] == 0x2013 || s[0] == u'-' || s[0] == 0x25E6 || s[0] == 0x25AA) return true;
  std::size_t i = 0;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
  if (i > 0 && i < s.size() && (s[i] == u'.' || s[i] == u')') && (i + 1 == s.size() || IsBlank(s[i + 1]))) return true;
  if (s.size() >= 2 && IsLetter(s[0]) && s[1] == u')' && (s.size() == 2 || IsBlank(s[2]))) return true;
  return false;
}

}  // namespace

bool IsPageNumberLine(std::u16string_view line) {
  std::u16string s = TrimBlanks(line);
  // Strip surrounding dashes: "- 12 -", "– 3 –".
  auto isDash = [](char16_t u) { return u == u'-' || u == 0x2013 || u == 0x2014; };
  // Dashes and blanks are peeled from both ends, so "- 12 -" and "– 3 –" leave "12" and "3". A
  // line of dashes alone leaves an empty core, which no test below accepts.
  std::size_t b = 0, e = s.size();
  while (b < e && (isDash(s[b]) || IsBlank(s[b]))) ++b;
  while (e > b && (isDash(s[e - 1]) || IsBlank(s[e - 1]))) --e;
  std::u16string core = s.substr(b, e - b);
  if (AllDigits(core) || IsRoman(core)) return true;
  // Words are compared in lower case, so "Page 3 of 9" matches "page" and "of"; "Chapter 3" and
  // "2006 results" fit no form.
  auto w = Words(Lower(core));
  // "3 / 9", "3 of 9"
  if (w.size() == 3 && AllDigits(w[0]) && AllDigits(w[2]) && (w[1] == u"/" || w[1] == u"of" || w[1] == u"sur"))
    return true;
  if (w.size() == 1) {
    // A single word such as "3/9" needs digits on both sides of its slash.
    std::size_t slash = w[0].find(u'/');
    if (slash != std::u16string::npos && AllDigits(w[0].substr(0, slash)) && AllDigits(w[0].substr(slash + 1)))
      return true;
  }
  // "Page 3", "Page 3 of 9", "p. 3"
  if (!w.empty() && (w[0] == u"page" || w[0] == u"p." || w[0] == u"seite" || w[0] == u"pagina")) {
    if (w.size() == 2 && (AllDigits(w[1]) || IsRoman(w[1]))) return true;
    if (w.size() == 4 && AllDigits(w[1]) && AllDigits(w[3]) && (w[2] == u"of" || w[2] == u"/" || w[2] == u"sur"))
      return true;
  }
  return false;
}

std::vector<std::vector<std::u16string>> SplitPages(std::u16string_view text) {
  std::vector<std::vector<std::u16string>> pages(1);
  std::size_t i = 0;
  // The loop runs up to the end inclusive, so the last line is read even without a final break;
  // the empty line after a final break is dropped below.
  while (i <= text.size()) {
    std::size_t j = i;
    while (j < text.size() && text[j] != u'\r' && text[j] != u'\n') ++j;
    std::u16string line(text.substr(i, j - i));
    // CR LF counts as one break; a lone CR or a lone LF counts as one break each.
    if (j < text.size() && text[j] == u'\r' && j + 1 < text.size() && text[j + 1] == u'\n') ++j;
    i = j + 1;
    std::u16string trimmed = TrimBlanks(line);
    // A line holding only form feeds and blanks starts a new page, unless the current page is
    // still empty, so leading or repeated form feeds make no empty pages. A form feed beside text
    // is removed, and the text stays on the current page.
    if (trimmed.find(u'\f') != std::u16string::npos) {
      std::erase(trimmed, u'\f');
      trimmed = TrimBlanks(trimmed);
      if (trimmed.empty()) {
        if (!pages.back().empty()) pages.emplace_back();
        continue;
      }
    }
    if (!trimmed.empty()) pages.back().push_back(trimmed);
  }
  // A form feed at the end leaves an empty last page, which is removed here; the first page is
  // always kept, so empty text gives one empty page.
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

void DropPageFurniture(std::vector<std::vector<std::u16string>>& pages) {
  // The first two and last two indexes go into a set, so a short page counts each line once: three
  // lines give {0, 1, 2}, and one line gives {0}.
  auto edgeIndexes = [](const std::vector<std::u16string>& page) {
    std::set<std::size_t> idx;
    for (std::size_t k = 0; k < page.size() && k < 2; ++k) idx.insert(k);
    for (std::size_t k = 0; k < 2 && k < page.size(); ++k) idx.insert(page.size() - 1 - k);
    return idx;
  };
  std::map<std::u16string, std::size_t> counts;
  for (const auto& page : pages) {
    // Each key counts at most once per page.
    std::set<std::u16string> seen;
    for (std::size_t k : edgeIndexes(page)) seen.insert(FurnitureKey(page[k]));
    for (const auto& key : seen) ++counts[key];
  }
  // With 3 pages a key must be on all 3, and with 10 pages on 5. With 2 pages the threshold of 3
  // is out of reach, so only page-number lines go.
  const double threshold = std::max(3.0, static_cast<double>(pages.size()) / 2.0);
  for (auto& page : pages) {
    std::vector<bool> drop(page.size(), false);
    for (std::size_t k : edgeIndexes(page)) {
      // Only edge lines can be dropped. The counts lookup always finds its key, because the first
      // loop inserted every edge key.
      if (IsPageNumberLine(page[k]) || static_cast<double>(counts[FurnitureKey(page[k])]) >= threshold) drop[k] = true;
    }
    std::vector<std::u16string> kept;
    for (std::size_t k = 0; k < page.size(); ++k)
      if (!drop[k]) kept.push_back(std::move(page[k]));
    page = std::move(kept);
  }
}

std::vector<std::u16string> JoinParagraphs(const std::vector<std::vector<std::u16string>>& pages) {
  std::vector<std::u16string> paragraphs;
  std::u16string cur;
  std::u16string prev;
  double prevMedian = 0;
  bool have = false;
  for (const auto& page : pages) {
    std::vector<std::size_t> lengths;
    for (const auto& l : page) lengths.push_back(l.size());
    std::sort(lengths.begin(), lengths.end());
    double median = 0;
    // The median of the page's line lengths in code units: {10, 60, 70} gives 60, and {10, 60, 70,
    // 80} gives 65.
    if (!lengths.empty()) {
      std::size_t m = lengths.size() / 2;
      median = lengths.size() % 2 ? static_cast<double>(lengths[m])
                                  : (static_cast<double>(lengths[m - 1]) + static_cast<double>(lengths[m])) / 2.0;
    }
    for (const auto& line : page) {
      if (!have) {
        cur = line;
        prev = line;
        prevMedian = median;
        have = true;
        continue;
      }
      // back() and front() need non-empty lines, which SplitPages provides by keeping only
      // non-empty trimmed lines.
      const char16_t last = prev.back();
      const char16_t first = line.front();
      bool hyphenated = (last == u'-' || last == 0x2010) && prev.size() >= 2 && IsLetter(prev[prev.size() - 2]) &&
                        IsLowerStart(first);
      if (hyphenated) {
        // cur ends with prev, so popping its last unit removes the hyphen: "distribu-" and "tion
        // network" give "distribution network".
        cur.pop_back();
        cur += line;
      } else {
        // prevMedian belongs to the previous line's page, so across a page break the short-line
        // test uses the earlier page. With a median of 60, a previous line under 42 units ends the
        // paragraph.
        bool breakHere = (EndsSentence(last) && (u_isupper(first) || u_isdigit(first) || StartsBulletOrQuote(first))) ||
                         static_cast<double>(prev.size()) < 0.7 * prevMedian || StartsWithListMark(line);
        if (breakHere) {
          paragraphs.push_back(cur);
          cur = line;
        } else {
          cur += u' ';
          cur += line;
        }
      }
      prev = line;
      prevMedian = median;
    }
  }
  // The last open paragraph is emitted here; with no lines at all, none is.
  if (have) paragraphs.push_back(cur);
  return paragraphs;
}

std::u16string ReworkText(std::u16string_view text) {
  auto pages = SplitPages(text);
  DropPageFurniture(pages);
  std::u16string out;
  // Each paragraph ends with CR LF, so no paragraphs give an empty string.
  for (const auto& p : JoinParagraphs(pages)) {
    out += p;
    out += u"\r\n";
  }
  return out;
}

}  // namespace vornuc3
