/*
 * Holds the stop words of one language. They are read from a pipe-separated list file or, when
 * that file cannot be read, from a compiled default list that is generated as lines in the same
 * format and parsed by the same code. Each non-comment line becomes an entry with its word,
 * whether it stops a segment start or end, and its language. Entries of other languages and lines
 * that fail to parse are dropped. The entries are then stably sorted by word so that Lookup can
 * binary-search them.
 */
#include "engine/stop_list.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "common/folders.h"
#include "common/text.h"
#include "common/textfile.h"
#include "engine/convert.h"
#include "engine/messages.h"

namespace cullaro {
namespace {

constexpr const char* kEnglishWords =
    "& a b c d e f g h i j k l m n o p q r s t u v w x y z about after all also an and another any are as at be "
    "been before by can could do done each either every five for four from has have he height her his how if in "
    "into is it its like many may me more must my never nine no not of on one only or other our seven should six "
    "so some such than that the their them then there these they this those to three two very was we were what "
    "when where which who will with within without would you your";

constexpr const char* kFrenchWords =
    "& a b c d e f g h i j k l m n o p q r s t u v w x y z à ç é è ê ù ainsi alors après au aucun aussi autre "
    "autres aux avec ça car ce ceci cela celle celles celui ces cet cette ceux chaque cinq comme dans de déjà des "
    "dès deux donc dont du elle elles en entre est et été eux faire huit il ils je jusqu la là laquelle le lequel "
    "les lesquels lesquelles leur leurs lors lorsqu lorsque lui ma mais me même mêmes mes moins mon ne neuf nos "
    "notre nous on ou où par parce pas peut plus pour qu quand quant quatre que quel quels quelle quelles qui sa "
    "se sept ses si six son sont sous sur surtout tous tout toute toutes trois un une voir votre vos vous";

// French lines written with a blank instead of the TAB after the word.
constexpr const char* kFrenchBlankWords[] = {"me",     "mes",  "mon", "neuf", "parce",   "quand", "quant",
                                             "quatre", "sept", "six", "sous", "surtout", "trois"};

// Splits on any whitespace, so each space-separated word of the constants becomes one entry.
std::vector<std::u16string> Words(const char* text) {
  std::vector<std::u16string> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(common::Utf8ToUtf16(w));
  return out;
}

std::vector<std::u16string> BuildDefaultLines() {
  std::vector<std::u16string> lines = {
      u"# Default stop list of the Twinlex term extraction engine, compiled into the engine.",
      u"#",
      u"# This file contains stop words used by the Cullaro COM object.",
      u"#",
      u"# Each line contains informations about one stop word. Fields are seperated by the pipe (|) symbol.",
      u"#",
      u"# The first field corresponds to the word.",
      u"# The second indicates if the word can (0) or cannot (1) be at the beginning  of a segment.",
      u"# The third indicates if the word can (0) or cannot (1) be at the end of a segment.",
      u"# The fourth and last field is the language of the word. Use the following convention :",
      u"#",
      u"#  0 for english",
      u"#  1 for french",
      u"#  2 for spanish",
      u"#  3 for italian",
      u"#  4 for portuguese",
      u"#  5 for german",
      u"#",
      u"#  You can add stop words for other languages by giving them an other number and",
      u"#  using it when calling the Cullaro functions",
      u"#",
      u"#",
      u"# To insert a comment line, put the # as the first caracter of the line.",
      u"",
      u"# Word\t| Stop start | Stop end | Language",
      u"",
      u"# English stop Words",
      u"",
  };
  // Every default English word gets both stop flags set and language 0.
  for (const auto& w : Words(kEnglishWords)) lines.push_back(w + u"\t| 1 | 1 | 0");
  lines.push_back(u"");
  lines.push_back(u"# French stop Words");
  lines.push_back(u"");
  lines.push_back(u"");
  for (const auto& w : Words(kFrenchWords)) {
    bool blank = std::any_of(std::begin(kFrenchBlankWords), std::end(kFrenchBlankWords),
                             [&](const char* b) { return common::Utf8ToUtf16(b) == w; });
    // The blank variant parses to the same entry, because the word field is trimmed before use.
    lines.push_back(w + (blank ? u" " : u"\t") + u"| 1 | 1 | 1");
  }
  return lines;
}

std::filesystem::path ToPath(const std::u16string& path) { return std::filesystem::path(common::Utf16ToUtf8(path)); }

bool IsCommentLine(std::u16string_view line) {
  std::u16string t = common::Trim(line);
  return t.empty() || t[0] == u'#';
}

}  // namespace

TStopListStorage::TStopListStorage(std::u16string_view line) {
  // Only the raw first character is checked here. A '#' after leading blanks is caught by
  // IsCommentLine in LoadFromLines.
  if (line.empty() || line[0] == u'#')
    throw std::runtime_error("Empty stop list entry: " + common::Utf16ToUtf8(line) + ".");
  size_t sep[3];
  int found = 0;
  // The first three '|' are taken. One in the last character is not counted, so such a line throws
  // as incomplete.
  for (size_t i = 0; i + 1 < line.size() && found < 3; ++i)
    if (line[i] == u'|') sep[found++] = i;
  if (found < 3) throw std::runtime_error("Incomplete stop list entry: " + common::Utf16ToUtf8(line) + ".");
  word = common::Trim(line.substr(0, sep[0]));
  // Any trimmed value other than "0", empty included, sets the flag. For example, "the\t| 1 | 0 |
  // 0" gives the word "the", StopStart true, StopEnd false and language 0.
  StopStart = common::Trim(line.substr(sep[0] + 1, sep[1] - sep[0] - 1)) != u"0";
  StopEnd = common::Trim(line.substr(sep[1] + 1, sep[2] - sep[1] - 1)) != u"0";
  language = StrToInt(common::Trim(line.substr(sep[2] + 1)));
}

const std::vector<std::u16string>& DefaultStopListLines() {
  // Built once on first use and then shared by LoadDefault and ExportDefault.
  static const std::vector<std::u16string> lines = BuildDefaultLines();
  return lines;
}

TStopList::TStopList() : path_(common::Utf8ToUtf16(common::ProgramFolder()) + u"StopList.txt") {}

TStopList::TStopList(std::u16string path) : path_(std::move(path)) {}

void TStopList::Load(int32_t language) {
  // An unreadable file shows a message and falls back to the compiled list for the same language.
  if (!LoadFromFile(path_, language)) LoadDefault(language);
  Sort();
}

bool TStopList::LoadFromFile(const std::u16string& path, int32_t language) {
  // Cleared first, so a failed read leaves no entries from an earlier load.
  entries_.clear();
  std::vector<std::u16string> lines;
  if (!common::ReadTextLines(ToPath(path), lines)) {
    ShowMessage(u"StopList file not found...");
    return false;
  }
  LoadFromLines(lines, language);
  return true;
}

void TStopList::LoadFromLines(const std::vector<std::u16string>& lines, int32_t language) {
  entries_.clear();
  for (const auto& line : lines) {
    // Blank lines and lines whose first non-blank character is '#' are skipped before parsing.
    if (IsCommentLine(line)) continue;
    try {
      TStopListStorage entry(line);
      // Only entries of the requested language are kept. Duplicate words stay, in file order.
      if (entry.language == language) entries_.push_back(std::move(entry));
    } catch (const std::runtime_error&) {
      // a malformed line is skipped without a message
    }
  }
  Sort();
}

bool TStopList::LoadDefault(int32_t language) {
  // The comment and empty lines of the default list are skipped as they would fail to parse.
  LoadFromLines(DefaultStopListLines(), language);
  return true;
}

void TStopList::ExportDefault(const std::u16string& path) {
  // Writes the compiled list, comment lines included, through the UTF-16 little-endian line
  // writer.
  common::WriteUtf16LeLines(ToPath(path), DefaultStopListLines());
}

bool TStopList::CompareStopWords(const TStopListStorage& a, const TStopListStorage& b) {
  // std::u16string compares by code unit, a prefix first.
  return a.word < b.word;
}

// A stable sort keeps duplicate words in their loading order, so the lower_bound in Lookup finds
// the first one loaded.
void TStopList::Sort() { std::stable_sort(entries_.begin(), entries_.end(), &TStopList::CompareStopWords); }

int TStopList::Lookup(std::u16string_view word) const {
  // Binary search over the sorted entries, matching by exact code units, so case and accents must
  // agree.
  auto it = std::lower_bound(
      entries_.begin(), entries_.end(), word,
      [](const TStopListStorage& e, std::u16string_view w) { return std::u16string_view(e.word) < w; });
  if (it == entries_.end() || it->word != word) return kStopAbsent;
  if (it->StopStart && it->StopEnd) return kStopBoth;
  if (it->StopStart) return kStopStartOnly;
  // Reached for StopEnd alone and also for an entry with neither flag set.
  return kStopEnd;
}

}  // namespace cullaro
