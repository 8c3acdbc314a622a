/*
 * Strips word endings by rules applied to the reversed word, so that an ending becomes a prefix
 * keyed by its first character. Stem asks FindRule for the first rule, in file order, whose key
 * and ending match and whose result still passes IsAcceptable, then applies it. It stops on a
 * terminating rule, when nothing matches, when nothing changes, or at the application limit. The
 * flag saying whether any rule has changed the word is reset by Stem and read by FindRule, so
 * FindRule only gives meaningful results inside a Stem call.
 */
#include "engine/stemmer.h"

#include <filesystem>
#include <stdexcept>

#include "common/text.h"
#include "common/textfile.h"
#include "engine/convert.h"

namespace cullaro {
namespace {

constexpr std::u16string_view kVowels = u"aàâäeéêëiìîïoòôöuùûüyÿ";
constexpr std::u16string_view kConsonants = u"bcdfghjklmnpqrstvwxz";

bool IsVowel(char16_t c) { return kVowels.find(c) != std::u16string_view::npos; }
bool IsConsonant(char16_t c) { return kConsonants.find(c) != std::u16string_view::npos; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The rule's result on r: its append text followed by r without its first `remove` characters.
std::u16string Apply(const TRule& rule, std::u16string_view r) {
  // A remove count larger than the word takes all of it. For example, "gniklaw" with remove 3 and
  // an empty append gives "klaw", that is walking to walk.
  size_t cut = std::min<size_t>(static_cast<size_t>(rule.remove), r.size());
  std::u16string out = rule.append;
  out.append(r.substr(cut));
  return out;
}

}  // namespace

std::u16string ExtractFileFolder(std::u16string_view path) {
  size_t slash = path.rfind(u'/');
  return slash == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, slash + 1));
}

TStemmer::TStemmer(int32_t language, const std::u16string& folder) {
  std::u16string name;
  if (language == 0)
    name = u"en_stemrules.txt";
  else if (language == 1)
    name = u"fr_stemrules.txt";
  else
    return;
  const std::u16string path = folder + name;
  std::vector<std::u16string> lines;
  if (!common::ReadTextLines(std::filesystem::path(common::Utf16ToUtf8(path)), lines))
    throw std::runtime_error("Cannot open file " + common::Utf16ToUtf8(path));
  LoadRules(lines);
}

bool TStemmer::ParseRule(std::u16string_view line, char16_t& key, TRule& rule) {
  size_t brace = line.find(u'{');
  if (brace != std::u16string_view::npos) line = line.substr(0, brace);
  std::u16string t = common::Trim(line);
  if (t.empty()) return false;
  rule = TRule{};
  key = t[0];
  rule.terminate = t.back() == u'.';
  // The last character is dropped whether or not it was the '.'.
  t.pop_back();
  size_t digit = 0;
  while (digit < t.size() && !IsDigit(t[digit])) ++digit;
  if (digit == t.size()) {
    // No remove count: the conversion error names the line's first character (empty for a one-character line).
    StrToInt(t.substr(0, 1));
    throw std::runtime_error("'" + common::Utf16ToUtf8(t.substr(0, 1)) + "' is not a valid integer value");
  }
  // Only one digit is read as the remove count. For example, "ai*2." gives key 'a', terminate,
  // remove 2, an empty append and the ending "ai*", which then becomes intact with the ending
  // "ai".
  rule.remove = t[digit] - u'0';
  rule.append = t.substr(digit + 1);
  rule.ending = t.substr(0, digit);
  if (!rule.ending.empty() && rule.ending.back() == u'*') {
    rule.intact = true;
    rule.ending.pop_back();
  }
  return true;
}

void TStemmer::LoadRules(const std::vector<std::u16string>& lines) {
  for (const auto& line : lines) {
    Keyed k{};
    if (ParseRule(line, k.key, k.rule)) rules_.push_back(std::move(k));
  }
}

std::u16string TStemmer::ReverseText(std::u16string_view text) { return std::u16string(text.rbegin(), text.rend()); }

bool TStemmer::IsAcceptable(std::u16string_view s) {
  if (s.empty()) return false;
  const char16_t first = s.back();
  // s is reversed, so its last character is the word's first. A word starting with a vowel needs
  // two letters, and one starting with a consonant needs three letters including a vowel. Any
  // other first character is rejected.
  if (IsVowel(first)) return s.size() >= 2;
  if (IsConsonant(first) && s.size() >= 3) {
    for (char16_t c : s)
      if (IsVowel(c)) return true;
  }
  return false;
}

int TStemmer::FindRule(std::u16string_view r) const {
  if (r.empty()) return -1;
  for (size_t i = 0; i < rules_.size(); ++i) {
    const Keyed& k = rules_[i];
    if (k.key != r[0]) continue;
    if (r.substr(0, k.rule.ending.size()) != k.rule.ending) continue;
    // Once the word has changed, a matching rule that needs an unchanged word ends the whole
    // search instead of letting later rules be tried.
    if (k.rule.intact && !wordIntact_) return -1;
    if (IsAcceptable(Apply(k.rule, r))) return static_cast<int>(i);
  }
  return -1;
}

std::u16string TStemmer::Stem(std::u16string_view word) {
  std::u16string r = ReverseText(word);
  wordIntact_ = true;
  for (int applied = 0; applied < kMaxApplications; ++applied) {
    int i = FindRule(r);
    if (i < 0) break;
    const TRule& rule = rules_[static_cast<size_t>(i)].rule;
    std::u16string next = Apply(rule, r);
    wordIntact_ = false;
    if (rule.terminate) {
      r = std::move(next);
      break;
    }
    // Without this check a non-terminating rule that leaves r as it is would be chosen again on
    // every pass until the limit.
    if (next == r) break;  // a rule that changes nothing would apply forever
    r = std::move(next);
  }
  return ReverseText(r);
}

}  // namespace cullaro
