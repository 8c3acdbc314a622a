#pragma once
// Settings text in the Windows manner (INI files): how it is read and how it is edited. The workbench's settings
// files and the class registry both keep their text this way.
//
// Reading. CR LF, LF and a lone CR each end a line; a line end at the very end of the text adds no line.
// A line is judged by its text trimmed of the code units up to U+0020 at both ends:
//   - empty, or starting with ';': a comment;
//   - starting with '[': a section header; the name runs to the first ']' (or to the end of the line), trimmed;
//   - holding '=' after a non-blank name: a key line; the name is the text before the first '=', trimmed, the
//     value the rest, trimmed, without one pair of enclosing quotes ("..." or '...');
//   - anything else is kept as it stands and means nothing.
// Section and key names compare without regard to case (simple case folding of each character). The first
// section of a name is the one that counts, and in it the first key of a name. Key lines before the first
// section belong to no section and are never found.
//
// Editing keeps every other line, comment and the order of the lines as they were read; the text is written with
// CR LF after every line. Text is UTF-8; bytes that are not are kept and compared as they are.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace common::ini {

// The lines of a text, without their line ends (CR LF, LF and a lone CR each end a line; a line end at the very
// end adds no line).
std::vector<std::string> SplitLines(std::string_view text);

struct Line {
  enum class Kind { Other, Section, Key };
  Kind kind = Kind::Other;
  std::string text;       // the line as it stands, without its line end
  std::string name;       // section or key name
  std::string value;      // key lines: the value
  std::u16string folded;  // the name, case-folded, for comparisons
};

// Reads one line by the rules above.
Line ParseLine(std::string_view text);

class Text {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static Text Parse(std::string_view text);
  // Every line followed by CR LF.
  std::string Serialize() const;

  // The lines in their order, keys added by Set included.
  const std::vector<Line>& Lines() const;
  // The index in Lines() of the first header of that section (its name trimmed), or npos.
  std::size_t FindSection(std::string_view section) const;
  // The index in Lines() of the first key line of that name (trimmed) in the section whose header is at
  // sectionIndex, or npos.
  std::size_t FindKey(std::size_t sectionIndex, std::string_view key) const;
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const { return FindSection(section) != npos; }
  // Every header's name, in order (a repeated one included).
  std::vector<std::string> SectionNames() const;
  // The key lines of the section, in order, as (name, value); a repeated name included.
  std::vector<std::pair<std::string, std::string>> Keys(std::string_view section) const;
  // The key names of the section in order, each name once (its first line's spelling).
  std::vector<std::string> KeyNames(std::string_view section) const;
  // The section has at least one key line.
  bool HasKeys(std::string_view section) const;

  // Writes "key=value" (section and key trimmed; CR and LF in any of the three become blanks, so that nothing
  // adds a line): over the key's line when the section has it; otherwise after the section's last key line (blank
  // lines and comments before the next section stay after it); a missing section goes at the end, after a blank
  // line unless the text ends with one. Takes constant time for a key line (a key the section lacks waits beside
  // the section's index for its place until the lines are next needed in order), so that setting k keys of a text
  // of n lines costs O(n + k), not O(n * k).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's line from the section; false when it has none. Linear in the lines.
  bool EraseKey(std::string_view section, std::string_view key);
  // Removes every section of that name, header and lines. Linear in the lines.
  void EraseSection(std::string_view section);

 private:
  struct TSectionIndex {
    std::size_t header = npos;                             // the section's first header in lines_
    std::size_t lastKey = npos;                            // its last key line in lines_ (the header when none)
    std::unordered_map<std::u16string, std::size_t> keys;  // folded key name -> its first line in that section
    // Key lines that Set added to the section and that are not in lines_ yet: in order, right after lastKey.
    std::vector<Line> added;
    std::unordered_map<std::u16string, std::size_t> addedKeys;  // folded key name -> its first entry of added
  };

  // Finds sections and keys by their folded names in constant time, so that reading a file of many keys stays
  // linear. Rebuilt after a change that moves lines (added sections and keys do not).
  void Reindex() const;
  // Puts the added key lines into lines_ in their places and rebuilds the index.
  void Flatten() const;
  const TSectionIndex* Section(std::string_view section) const;
  // The added key lines of every section in the order of the lines they follow, as (lastKey, section).
  std::vector<std::pair<std::size_t, const TSectionIndex*>> AddedInOrder() const;
  // Set's slow road for what is not a plain key line of a known section: the line is put in place at once.
  void SetByInsertion(std::string_view section, const Line& line, std::string_view name);

  // Mutable: reading the lines in order (Lines, FindSection, FindKey) first puts added keys in their places,
  // which changes no content.
  mutable std::vector<Line> lines_;
  mutable std::unordered_map<std::u16string, TSectionIndex> index_;  // folded section name -> its first section
  mutable bool hasAdded_ = false;
};

}  // namespace common::ini
