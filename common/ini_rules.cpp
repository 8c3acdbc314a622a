/*
 * Parses and edits INI-style text while keeping every line as it was read. Parse cuts the text
 * with TakeLine, classifies each line with ParseLine, and Reindex maps each folded section name to
 * its first header, its first key lines and its last key line. Set overwrites a known key line in
 * place, or parks a new key of a known section in that section's added list. Flatten merges the
 * parked lines after each section's last key and rebuilds the index; Lines, FindSection, FindKey
 * and every edit that moves lines call it first. Get, Keys, KeyNames and Serialize read parked
 * lines where they stand, without flattening.
 */
#include "common/ini_rules.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "common/text.h"

namespace common::ini {

namespace {

// Every byte up to 0x20 counts as blank, so tabs and control bytes are stripped too; a view of
// only such bytes becomes empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The name with every character case-folded. A byte that is no part of valid UTF-8 stands for itself (as
// U+DC00 + byte, which no character gives), so that two different names never fold to the same text.
std::u16string Fold(std::string_view name) {
  std::u16string out;
  // Names are mostly ASCII: folded without a look-up per character.
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // Each byte becomes one code unit and only A to Z are lowered, e.g. "Key_1" gives u"key_1".
    out.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      out[i] = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
  }
  out.reserve(name.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  const int32_t length = static_cast<int32_t>(name.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) {
      // U8_NEXT may have stepped past several bytes of a bad sequence; restarting one byte on
      // keeps every byte of it in the folded text.
      i = start + 1;
      out.push_back(static_cast<char16_t>(0xDC00 + bytes[start]));
      continue;
    }
    c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    // A folded supplementary code point takes two code units, so the result can be longer than the
    // input.
    if (U16_LENGTH(c) == 1) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return out;
}

std::string OneLine(std::string_view s) {
  // Each CR and LF becomes a blank, so the length stays the same and Set's input cannot add a
  // line.
  std::string out(s);
  std::replace(out.begin(), out.end(), '\r', ' ');
  std::replace(out.begin(), out.end(), '\n', ' ');
  return out;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // A fresh parse has no parked lines, so Lines() returns the parsed lines as they are.
  const Text parsed = Text::Parse(text);
  for (const Line& line : parsed.Lines()) lines.push_back(line.text);
  return lines;
}

Line ParseLine(std::string_view text) {
  Line line;
  line.text = std::string(text);
  const std::string_view t = Trim(text);
  // Blank and comment lines stay Kind::Other with an empty name and folded text.
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    line.kind = Line::Kind::Section;
    // Text after the first ']' is ignored: "[ Main ] x" gives "Main", and "[abc" gives "abc".
    line.name = std::string(Trim(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1)));
    line.folded = Fold(line.name);
    return line;
  }
  // The first '=' splits the line, so "a=b=c" gives name "a" and value "b=c".
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  const std::string_view name = Trim(t.substr(0, eq));
  if (name.empty()) return line;
  std::string_view value = Trim(t.substr(eq + 1));
  // Quotes go only when both ends match and there are at least two characters: "x" in double
  // quotes gives x, while a lone quote or 'x" stay as written.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  line.kind = Line::Kind::Key;
  line.name = std::string(name);
  line.value = std::string(value);
  line.folded = Fold(line.name);
  return line;
}

Text Text::Parse(std::string_view text) {
  Text parsed;
  const auto count = [text](char c) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), c)); };
  // CR LF counts once in each tally, so the larger tally plus one is enough for every line end
  // style.
  parsed.lines_.reserve(std::max(count('\n'), count('\r')) + 1);
  while (!text.empty()) {
    std::string_view line = TakeLine(text);
    // Only the line end holds CR or LF.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    parsed.lines_.push_back(ParseLine(line));
  }
  parsed.Reindex();
  return parsed;
}

void Text::Reindex() const {
  index_.clear();
  hasAdded_ = false;
  TSectionIndex* current = nullptr;  // the section the following key lines belong to; null: none or a repeat
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == Line::Kind::Section) {
      // try_emplace keeps the first header of a name; a repeat sets current to null, so its keys
      // are never indexed.
      const auto [it, added] = index_.try_emplace(line.folded);
      current = added ? &it->second : nullptr;
      // lastKey starts at the header, so a section without key lines has lastKey == header, which
      // Keys and KeyNames test.
      if (added) current->header = current->lastKey = i;
    } else if (line.kind == Line::Kind::Key && current != nullptr) {
      // A repeated key keeps its first line in the map, but lastKey still moves to every key line.
      current->keys.try_emplace(line.folded, i);
      current->lastKey = i;
    }
  }
}

std::vector<std::pair<std::size_t, const Text::TSectionIndex*>> Text::AddedInOrder() const {
  std::vector<std::pair<std::size_t, const TSectionIndex*>> anchors;
  if (!hasAdded_) return anchors;
  for (const auto& [folded, section] : index_)
    if (!section.added.empty()) anchors.emplace_back(section.lastKey, &section);
  // Each first section has its own lastKey, so sorting by it gives the order of the anchors in
  // lines_.
  std::sort(anchors.begin(), anchors.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return anchors;
}

void Text::Flatten() const {
  if (!hasAdded_) return;
  const auto anchors = AddedInOrder();
  std::size_t count = lines_.size();
  for (const auto& anchor : anchors) count += anchor.second->added.size();
  std::vector<Line> lines;
  lines.reserve(count);
  auto next = anchors.begin();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // lines_ is moved from and replaced whole below; Reindex then drops every parked list and
    // clears hasAdded_.
    lines.push_back(std::move(lines_[i]));
    for (; next != anchors.end() && next->first == i; ++next)
      lines.insert(lines.end(), next->second->added.begin(), next->second->added.end());
  }
  lines_ = std::move(lines);
  Reindex();
}

const std::vector<Line>& Text::Lines() const {
  Flatten();
  return lines_;
}

const Text::TSectionIndex* Text::Section(std::string_view section) const {
  const auto it = index_.find(Fold(Trim(section)));
  return it == index_.end() ? nullptr : &it->second;
}

std::string Text::Serialize() const {
  const auto anchors = AddedInOrder();
  std::size_t bytes = 0;
  // Two bytes per line for the CR LF that put appends.
  for (const Line& line : lines_) bytes += line.text.size() + 2;
  for (const auto& anchor : anchors)
    for (const Line& line : anchor.second->added) bytes += line.text.size() + 2;
  std::string out;
  out.reserve(bytes);
  auto put = [&out](const Line& line) {
    out += line.text;
    out += "\r\n";
  };
  auto next = anchors.begin();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    put(lines_[i]);
    // Parked lines are written after their anchor, just as Flatten would place them, without
    // changing lines_.
    for (; next != anchors.end() && next->first == i; ++next)
      for (const Line& line : next->second->added) put(line);
  }
  return out;
}

std::size_t Text::FindSection(std::string_view section) const {
  Flatten();
  const TSectionIndex* s = Section(section);
  return s == nullptr ? npos : s->header;
}

std::size_t Text::FindKey(std::size_t sectionIndex, std::string_view key) const {
  Flatten();
  // An index that is not a header line gives npos.
  if (sectionIndex >= lines_.size() || lines_[sectionIndex].kind != Line::Kind::Section) return npos;
  const auto section = index_.find(lines_[sectionIndex].folded);
  // Only the first header of a name is in the index; header == sectionIndex tells whether this
  // header is that one.
  if (section != index_.end() && section->second.header == sectionIndex) {
    const auto it = section->second.keys.find(Fold(Trim(key)));
    return it == section->second.keys.end() ? npos : it->second;
  }
  // A later header of a repeated name: its keys are not indexed.
  const std::u16string folded = Fold(Trim(key));
  // The scan stops at the next header, so it stays inside this repeated section.
  for (std::size_t i = sectionIndex + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i)
    if (lines_[i].kind == Line::Kind::Key && lines_[i].folded == folded) return i;
  return npos;
}

std::optional<std::string> Text::Get(std::string_view section, std::string_view key) const {
  const TSectionIndex* s = Section(section);
  if (s == nullptr) return std::nullopt;
  const std::u16string folded = Fold(Trim(key));
  if (const auto it = s->keys.find(folded); it != s->keys.end()) return lines_[it->second].value;
  // A name never sits in both maps, because Set parks a key only when keys lacks it.
  if (const auto it = s->addedKeys.find(folded); it != s->addedKeys.end()) return s->added[it->second].value;
  return std::nullopt;
}

std::vector<std::string> Text::SectionNames() const {
  // Added lines are key lines: the headers are all in lines_.
  std::vector<std::string> names;
  for (const Line& line : lines_)
    if (line.kind == Line::Kind::Section) names.push_back(line.name);
  return names;
}

std::vector<std::pair<std::string, std::string>> Text::Keys(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> keys;
  const TSectionIndex* s = Section(section);
  if (s == nullptr) return keys;
  auto addAdded = [&] {
    for (const Line& line : s->added) keys.emplace_back(line.name, line.value);
  };
  // With no key lines the parked lines follow the header, ahead of any comments, as Flatten places
  // them after lastKey.
  if (s->lastKey == s->header) addAdded();
  for (std::size_t i = s->header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i) {
    if (lines_[i].kind == Line::Kind::Key) keys.emplace_back(lines_[i].name, lines_[i].value);
    // Parked lines come right after the last key line, so blank lines and comments before the next
    // header stay after them.
    if (i == s->lastKey) addAdded();
  }
  return keys;
}

std::vector<std::string> Text::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const TSectionIndex* s = Section(section);
  if (s == nullptr) return names;
  // A line is the first of its name exactly when the index points at it.
  auto addAdded = [&] {
    for (std::size_t a = 0; a < s->added.size(); ++a)
      if (s->addedKeys.at(s->added[a].folded) == a) names.push_back(s->added[a].name);
  };
  if (s->lastKey == s->header) addAdded();
  for (std::size_t i = s->header + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i) {
    // Every key line of a first section is indexed, so at() finds its name; it equals i only for
    // the first line of that name.
    if (lines_[i].kind == Line::Kind::Key && s->keys.at(lines_[i].folded) == i) names.push_back(lines_[i].name);
    if (i == s->lastKey) addAdded();
  }
  return names;
}

bool Text::HasKeys(std::string_view section) const {
  const TSectionIndex* s = Section(section);
  return s != nullptr && (!s->keys.empty() || !s->addedKeys.empty());
}

void Text::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sec = std::string(Trim(OneLine(section)));
  const std::string name = std::string(Trim(OneLine(key)));
  // The line goes through ParseLine, so a key that does not read back as itself (empty, or holding
  // '=') is caught below.
  Line line = ParseLine(name + "=" + OneLine(value));
  const std::u16string foldedSection = Fold(sec);
  const auto it = index_.find(foldedSection);
  if (it == index_.end()) {
    Line header = ParseLine("[" + sec + "]");
    // A header or line that does not read back as this section and key takes the slow road.
    if (line.kind != Line::Kind::Key || header.kind != Line::Kind::Section || header.folded != foldedSection ||
        index_.count(header.folded) != 0) {
      SetByInsertion(sec, line, name);
      return;
    }
    // At the end of the text: no line moves, the index only grows. Added keys of the last section stay before the
    // new one, so the blank line is judged by lines_ alone (a line they follow is never blank).
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(ParseLine(""));
    TSectionIndex& added = index_[foldedSection];
    added.header = lines_.size();
    // The key line follows the header directly, so it is the new section's last key.
    added.lastKey = added.header + 1;
    added.keys.emplace(line.folded, added.lastKey);
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
    return;
  }
  TSectionIndex& s = it->second;
  const std::u16string folded = Fold(name);
  if (const auto k = s.keys.find(folded); k != s.keys.end()) {
    lines_[k->second] = std::move(line);  // the same folded name: the index stays right
    return;
  }
  if (const auto k = s.addedKeys.find(folded); k != s.addedKeys.end()) {
    s.added[k->second] = std::move(line);
    return;
  }
  // E.g. key "a=b" parses as key "a", which does not match, so the line is placed by
  // SetByInsertion.
  if (line.kind != Line::Kind::Key || line.folded != folded) {
    SetByInsertion(sec, line, name);
    return;
  }
  // Records the line's position in added, so Get and later Sets find it there.
  s.addedKeys.emplace(folded, s.added.size());
  s.added.push_back(std::move(line));
  hasAdded_ = true;
}

void Text::SetByInsertion(std::string_view sec, const Line& line, std::string_view name) {
  // Flattening first makes every index below a real position in lines_.
  Flatten();
  const std::size_t s = FindSection(sec);
  if (s == npos) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(ParseLine(""));
    lines_.push_back(ParseLine("[" + std::string(sec) + "]"));
    lines_.push_back(line);
    Reindex();
    return;
  }
  if (const std::size_t k = FindKey(s, name); k != npos) {
    lines_[k] = line;
    Reindex();
    return;
  }
  // Starts right after the header and moves past each key line, so trailing comments and blank
  // lines stay below the new key.
  std::size_t insertAt = s + 1;
  for (std::size_t i = s + 1; i < lines_.size() && lines_[i].kind != Line::Kind::Section; ++i)
    if (lines_[i].kind == Line::Kind::Key) insertAt = i + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
  Reindex();
}

bool Text::EraseKey(std::string_view section, std::string_view key) {
  Flatten();
  const std::size_t s = FindSection(section);
  if (s == npos) return false;
  // Only the first line of the name in the first section goes; a later duplicate becomes the one
  // found next.
  const std::size_t k = FindKey(s, key);
  if (k == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
  Reindex();
  return true;
}

void Text::EraseSection(std::string_view section) {
  Flatten();
  const std::u16string folded = Fold(Trim(section));
  std::vector<Line> kept;
  kept.reserve(lines_.size());
  bool erasing = false;
  for (Line& line : lines_) {
    // The flag is set again at every header, so each section of the name is dropped from its
    // header up to the next header, while lines before the first header stay.
    if (line.kind == Line::Kind::Section) erasing = line.folded == folded;
    if (!erasing) kept.push_back(std::move(line));
  }
  lines_ = std::move(kept);
  Reindex();
}

}  // namespace common::ini
