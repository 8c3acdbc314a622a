#pragma once
// Stop lists: which words may not begin and which may not end a candidate term, for one language.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cullaro {

// Lookup results.
inline constexpr int kStopStartOnly = 0;
inline constexpr int kStopEnd = 1;  // end only, and also "both flags clear"
inline constexpr int kStopBoth = 2;
inline constexpr int kStopAbsent = 3;

// One parsed entry line: "word | stop start | stop end | language".
struct TStopListStorage {
  std::u16string word;
  bool StopStart = true;
  bool StopEnd = true;
  int32_t language = 0;

  // Parses one line; throws std::runtime_error ("Empty stop list entry: <line>.", "Incomplete stop list entry:
  // <line>.", or the integer conversion error "'<text>' is not a valid integer value").
  explicit TStopListStorage(std::u16string_view line);
  TStopListStorage() = default;
};

// The 301 lines of the compiled-in default list, in the stop-list file grammar.
const std::vector<std::u16string>& DefaultStopListLines();

class TStopList {
 public:
  // Path: "StopList.txt" in the folder of the running program.
  TStopList();
  explicit TStopList(std::u16string path);

  const std::u16string& GetPath() const { return path_; }
  void SetPath(const std::u16string& path) { path_ = path; }  // loads nothing

  // LoadFromFile with the path, else (after the message "StopList file not found...") LoadDefault; then sorts.
  void Load(int32_t language);
  // The two loaders leave the entries sorted, as Load does.
  // Replaces the entries by the file's entries of that language; false (after the message) when unreadable.
  bool LoadFromFile(const std::u16string& path, int32_t language);
  // Replaces the entries by those of the given lines (stop-list file grammar) for the language.
  void LoadFromLines(const std::vector<std::u16string>& lines, int32_t language);
  // Replaces the entries by the default list's entries of that language.
  bool LoadDefault(int32_t language);
  // Writes the default lines as UTF-16LE with byte-order mark and CR LF; throws "Cannot create file <path>".
  static void ExportDefault(const std::u16string& path);

  // kStopStartOnly, kStopEnd, kStopBoth or kStopAbsent; exact (case-sensitive) match.
  int Lookup(std::u16string_view word) const;

  size_t Count() const { return entries_.size(); }
  const TStopListStorage& Entry(size_t index) const { return entries_[index]; }

  // Ordinal UTF-16 order, shorter first when one is the beginning of the other.
  static bool CompareStopWords(const TStopListStorage& a, const TStopListStorage& b);

 private:
  void Sort();
  std::vector<TStopListStorage> entries_;
  std::u16string path_;
};

}  // namespace cullaro
