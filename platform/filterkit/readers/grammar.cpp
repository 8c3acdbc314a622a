/*
 * Replays a chunk stream against the grammar in one pass, keeping a stack of open kinds, a flag
 * for whether the body has begun, and note_state for the fixed opening of a note area. Text runs
 * are checked on their own and against the innermost open kind. Tags must nest, and the first
 * problem found is returned.
 */
#include "platform/filterkit/readers/grammar.h"

namespace filterkit::readers {
namespace {

bool IsTextOnlyArea(uint32_t kind) {
  return kind == kKindFrame || kind == kKindTocEntry || kind == kKindHeaderFooter || kind == kKindComment ||
         kind == kKindSlide;
}

// Chunks are numbered from 1.
std::string At(size_t i, const std::string& what) { return "chunk " + std::to_string(i + 1) + ": " + what; }

}  // namespace

std::string CheckGrammar(const std::vector<Chunk>& chunks) {
  std::vector<uint32_t> stack;
  bool body_started = false;
  // Inside a note area: 0 expects B(kind), 1 expects the mark, 2 expects more mark or E(kind), 3 note text.
  int note_state = -1;
  for (size_t i = 0; i < chunks.size(); ++i) {
    const Chunk& c = chunks[i];
    // top is read before this chunk changes the stack.
    uint32_t top = stack.empty() ? 0 : stack.back();
    bool in_property = top == kKindProperty;
    if (c.type == kChunkText) {
      if (!(c.subtype & kTextDocument)) return At(i, "text without the document bit");
      // data1 must equal the run length, and runs may not start or end inside a surrogate pair.
      if (c.text.empty() || c.text.size() > kMaxRunUnits) return At(i, "run of " + std::to_string(c.text.size()));
      if (c.data1 != c.text.size()) return At(i, "data1 is not the unit count");
      if (c.text.back() >= 0xD800 && c.text.back() <= 0xDBFF) return At(i, "run ends inside a surrogate pair");
      if (c.text.front() >= 0xDC00 && c.text.front() <= 0xDFFF) return At(i, "run starts inside a surrogate pair");
      // U+000C is allowed only in the page marker run, whose text is exactly U+000D U+000C U+000D.
      bool marker = c.text == u"\r\f\r";
      for (char16_t u : c.text) {
        if ((u < 0x20 && u != u'\t' && u != u'\r' && !(u == u'\f' && marker)) || u == 0xFEFF || u == 0xAD)
          return At(i, "control character " + std::to_string(u));
      }
      if (in_property && c.text.find(u'\r') != std::u16string::npos) return At(i, "line end in a property");
      if (note_state == 0) return At(i, "note text before its mark");
      if (note_state == 1) note_state = 2;
      // Text outside a property starts the body, after which any B(property) fails.
      if (!in_property) body_started = true;
      continue;
    }
    if (c.type != kChunkBegin && c.type != kChunkEnd) return At(i, "type " + std::to_string(c.type));
    if (c.text.size()) return At(i, "tag with data");
    uint32_t kind = c.subtype;
    if (c.type == kChunkBegin) {
      if (kind == kKindProperty) {
        if (body_started || !stack.empty()) return At(i, "property after the body or nested");
      } else if (in_property) {
        if (kind != kKindPropertySeparator) return At(i, "element inside a property");
      } else {
        body_started = true;
      }
      // In a note area the only element allowed is the B(footnote) or B(endnote) that directly
      // follows B(note area).
      if (top == kKindNoteArea) {
        if (note_state != 0 || (kind != kKindFootnote && kind != kKindEndnote))
          return At(i, "element nested in a note area");
        note_state = 1;
      } else if (IsTextOnlyArea(top)) {
        return At(i, "element nested in a text-only area");
      } else if (top == kKindPropertySeparator) {
        return At(i, "element inside a property separator");
      }
      if (kind == kKindNoteArea) note_state = 0;
      stack.push_back(kind);
    } else {
      if (stack.empty() || stack.back() != kind) return At(i, "end without its begin");
      stack.pop_back();
      // For an End, top is the kind just popped.
      if (kind == kKindPropertySeparator && top == kKindPropertySeparator) {
        // fine
      } else if (kind == kKindFootnote || kind == kKindEndnote) {
        if (!stack.empty() && stack.back() == kKindNoteArea) {
          if (note_state != 2) return At(i, "note mark missing");
          note_state = 3;
        }
      } else if (kind == kKindNoteArea) {
        if (note_state != 3) return At(i, "note area without its mark");
        note_state = -1;
      }
    }
  }
  // Unclosed elements are reported with their count.
  if (!stack.empty()) return "end of stream: " + std::to_string(stack.size()) + " element(s) open";
  return {};
}

}  // namespace filterkit::readers
