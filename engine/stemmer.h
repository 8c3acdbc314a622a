#pragma once
// Rule-driven suffix stripper working on the reversed word. Rules come from "en_stemrules.txt" (language 0) or
// "fr_stemrules.txt" (language 1) in a given folder; other languages have no rules.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cullaro {

struct TRule {
  bool terminate = false;  // stemming stops after this rule
  bool intact = false;     // applies only to a word that no rule has changed yet
  std::u16string ending;   // reversed
  std::u16string append;   // reversed
  int32_t remove = 0;      // letters removed, 0 to 9
};

// Cuts the file name: everything up to and including the last '/' (empty when there is none). A backslash is an
// ordinary character of a file name here, never a folder separator.
std::u16string ExtractFileFolder(std::u16string_view path);

class TStemmer {
 public:
  // A stemmer without rules.
  TStemmer() = default;
  // Reads folder + the language's rule file (folder ends with a path separator). Throws std::runtime_error
  // "Cannot open file <path>" or "'<c>' is not a valid integer value".
  TStemmer(int32_t language, const std::u16string& folder);

  // Parses every line and appends it to the rules in order (lines empty after the comment is cut are skipped).
  void LoadRules(const std::vector<std::u16string>& lines);
  // Parses one rule line; false for a line that is empty once its comment is cut and it is trimmed.
  // Throws the integer conversion error for a line without a digit.
  static bool ParseRule(std::u16string_view line, char16_t& key, TRule& rule);

  std::u16string Stem(std::u16string_view word);

  static bool IsAcceptable(std::u16string_view reversed);
  static std::u16string ReverseText(std::u16string_view text);

  // Index of the rule to apply to the reversed word r, or -1.
  int FindRule(std::u16string_view r) const;

  size_t RuleCount() const { return rules_.size(); }

  // Most rules applied to one word; a rule set that could go on forever stops there.
  static constexpr int kMaxApplications = 64;

 private:
  struct Keyed {
    char16_t key;
    TRule rule;
  };
  std::vector<Keyed> rules_;
  bool wordIntact_ = true;
};

}  // namespace cullaro
