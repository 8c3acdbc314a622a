/*
 * Turns a reader's calls into the chunk stream. A stack of contexts holds the document at the
 * front and one entry per open area. Text goes into the top context's paragraph buffer, which
 * EndParagraphOf closes with a CR and moves either to the output or to the area's own list. A
 * finished area is emitted at once or parked in its parent's deferred list, which the document
 * flushes after its paragraph. Open elements and the depth cap live on the document context only,
 * while pending_cr_ is shared by all contexts.
 */
#include "platform/filterkit/readers/emitter.h"

#include <iterator>

#include "common/text.h"

namespace filterkit::readers {
namespace {

constexpr size_t kMaxDepth = 200;  // deeper elements are left out (the converter tracks 1000)

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool IsInline(uint32_t kind) { return kind == kKindHyperlink || kind == kKindFootnote || kind == kKindEndnote; }

void Push(std::vector<Chunk>& target, char16_t unit, uint32_t subtype) {
  if (!target.empty()) {
    Chunk& last = target.back();
    size_t n = last.text.size();
    // A high surrogate never takes a run's last slot: it opens a new run instead, so its low
    // partner follows in the same run and no run splits a pair. data1 always stays the run's unit
    // count.
    if (last.type == kChunkText && last.subtype == subtype && n < kMaxRunUnits &&
        !(n == kMaxRunUnits - 1 && IsHigh(unit))) {
      last.text.push_back(unit);
      last.data1 = static_cast<uint32_t>(n + 1);
      return;
    }
  }
  Chunk c;
  c.type = kChunkText;
  c.subtype = subtype;
  c.text.assign(1, unit);
  c.data1 = 1;
  target.push_back(std::move(c));
}

void Move(std::vector<Chunk>& from, std::vector<Chunk>& to) {
  if (to.empty()) {
    to.swap(from);
  } else {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  }
  from.clear();
}

// A property value on one line: line ends and tabs become blanks, controls are dropped, blanks trimmed.
std::u16string CleanValue(std::u16string_view v) {
  std::u16string s;
  s.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    char16_t u = v[i];
    // Example: "\tA\r\nB " becomes " A  B " and then "A  B"; inner blanks are not collapsed.
    if (u == u'\r' || u == u'\n' || u == u'\t' || u == 0x85 || u == 0x2028 || u == 0x2029 || u == 0xA0) {
      s.push_back(u' ');
    } else if (u < 0x20 || u == 0xFEFF || u == 0xAD) {
      continue;
    } else if (IsHigh(u) && i + 1 < v.size() && IsLow(v[i + 1])) {
      s.push_back(u);
      s.push_back(v[++i]);
    } else if (IsHigh(u) || IsLow(u)) {
      s.push_back(0xFFFD);
    } else {
      s.push_back(u);
    }
  }
  size_t b = s.find_first_not_of(u' ');
  if (b == std::u16string::npos) return {};
  size_t e = s.find_last_not_of(u' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

void AppendRun(std::vector<Chunk>& target, std::u16string_view units, uint32_t subtype) {
  // A fresh run: never merged with a run already in the target.
  bool first = true;
  for (char16_t u : units) {
    // The empty chunk makes Push fill a new run rather than extend one already in the target.
    if (first) {
      Chunk c;
      c.type = kChunkText;
      c.subtype = subtype;
      target.push_back(std::move(c));
      first = false;
    }
    Push(target, u, subtype);
  }
  if (!first && target.back().text.empty()) target.pop_back();
}

bool HandOut(std::vector<Chunk>& finished, std::vector<Chunk>& out, bool more) {
  out.insert(out.end(), std::make_move_iterator(finished.begin()), std::make_move_iterator(finished.end()));
  finished.clear();
  return more;
}

// The document context is never popped, so Top() is always valid and InArea() means an area is
// open.
Emitter::Emitter(std::vector<Chunk>& out) : out_(out) { contexts_.emplace_back(); }

void Emitter::Tag(std::vector<Chunk>& target, uint32_t type, uint32_t kind, uint32_t data1) {
  Chunk c;
  c.type = type;
  c.subtype = kind;
  c.data1 = data1;
  target.push_back(std::move(c));
}

// Values {"A", " ", "B"} give B(property n) T(A) B(separator) E(separator) T(B) E(property),
// written straight to out_.
void Emitter::Property(uint32_t number, const std::vector<std::u16string>& values) {
  std::vector<std::u16string> clean;
  for (const auto& v : values) {
    std::u16string c = CleanValue(v);
    if (!c.empty()) clean.push_back(std::move(c));
  }
  if (clean.empty()) return;
  Tag(out_, kChunkBegin, kKindProperty, number);
  for (size_t i = 0; i < clean.size(); ++i) {
    if (i > 0) {
      Tag(out_, kChunkBegin, kKindPropertySeparator);
      Tag(out_, kChunkEnd, kKindPropertySeparator);
    }
    AppendRun(out_, clean[i], kTextDocument);
  }
  Tag(out_, kChunkEnd, kKindProperty);
}

void Emitter::Property(uint32_t number, std::u16string_view value) {
  Property(number, std::vector<std::u16string>{std::u16string(value)});
}

void Emitter::PropertyUtf8(uint32_t number, std::string_view value) { Property(number, common::Utf8ToUtf16(value)); }

void Emitter::Begin(uint32_t kind, uint32_t data1) {
  if (InArea()) return;
  Context& c = Top();
  // Once dropping starts, every Begin is dropped until the matching Ends count dropped_depth back
  // to zero.
  if (c.dropped_depth > 0 || c.open.size() >= kMaxDepth) {
    ++c.dropped_depth;
    return;
  }
  // Inline kinds stay inside the paragraph buffer. Other kinds end the paragraph first, which also
  // flushes deferred areas, and then write their tag.
  if (IsInline(kind)) {
    c.para_open = true;
    Tag(c.para, kChunkBegin, kind, data1);
  } else {
    EndParagraphOf(c);
    Tag(out_, kChunkBegin, kind, data1);
  }
  c.open.push_back(kind);
}

void Emitter::End(uint32_t kind) {
  if (InArea()) return;
  Context& c = Top();
  if (c.dropped_depth > 0) {
    --c.dropped_depth;
    return;
  }
  // i is the innermost match's position plus one. With open [table, row, hyperlink], End(row)
  // closes the hyperlink in the paragraph, ends the paragraph, writes E(row) and leaves [table].
  size_t i = c.open.size();
  while (i > 0 && c.open[i - 1] != kind) --i;
  if (i == 0) return;
  while (c.open.size() >= i) {
    uint32_t k = c.open.back();
    c.open.pop_back();
    if (IsInline(k)) {
      Tag(c.para, kChunkEnd, k);
    } else {
      EndParagraphOf(c);
      Tag(out_, kChunkEnd, k);
    }
  }
}

void Emitter::PushUnit(std::vector<Chunk>& target, char16_t unit, uint32_t subtype) { Push(target, unit, subtype); }

void Emitter::AppendUnits(std::u16string_view units, uint32_t subtype) {
  Context& c = Top();
  std::vector<Chunk>& para = c.para;
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    // A CR sets pending_cr_, and an LF right after it is skipped, even across calls: "a\r\nb\n"
    // becomes "a\rb\r".
    if (u == u'\n') {
      if (pending_cr_) {
        pending_cr_ = false;
        continue;
      }
      u = u'\r';
    } else if (u == 0x85 || u == 0x2028 || u == 0x2029) {
      u = u'\r';
    } else if (u == u'\t' || u == u'\r') {
      // kept
    } else if (u < 0x20 || u == 0xFEFF || u == 0xAD) {
      continue;
    } else if (IsHigh(u)) {
      if (i + 1 < units.size() && IsLow(units[i + 1])) {
        Push(para, u, subtype);
        Push(para, units[++i], subtype);
        pending_cr_ = false;
        continue;
      }
      u = 0xFFFD;
    } else if (IsLow(u)) {
      u = 0xFFFD;
    }
    pending_cr_ = (u == u'\r');
    Push(para, u, subtype);
  }
  c.para_open = true;
}

void Emitter::Text(std::u16string_view text, uint32_t attrs) {
  if (text.empty()) return;
  AppendUnits(text, kTextDocument | attrs);
}

void Emitter::TextUtf8(std::string_view text, uint32_t attrs) {
  if (text.empty()) return;
  Text(common::Utf8ToUtf16(text), attrs);
}

void Emitter::LineBreak(uint32_t attrs) {
  // Clearing pending_cr_ keeps a following LF as a line end of its own.
  Push(Top().para, u'\r', kTextDocument | attrs);
  Top().para_open = true;
  pending_cr_ = false;
}

void Emitter::BeginParagraph() { Top().para_open = true; }

void Emitter::EndParagraph() { EndParagraphOf(Top()); }

void Emitter::EndParagraphOf(Context& c) {
  // The closing CR is visible if any run is visible; else hidden if any run is hidden but not
  // deleted; else deleted. An existing final CR counts only when its run has exactly that subtype.
  bool any_text = false, visible = false, hidden = false;
  for (const Chunk& k : c.para) {
    if (k.type != kChunkText) continue;
    any_text = true;
    if ((k.subtype & (kAttrDeleted | kAttrHidden)) == 0) {
      visible = true;
    } else if ((k.subtype & kAttrDeleted) == 0) {
      hidden = true;
    }
  }
  if (any_text) {
    uint32_t cr = kTextDocument | (visible ? 0 : hidden ? kAttrHidden : kAttrDeleted);
    const Chunk& last = c.para.back();
    bool ends_cr = last.type == kChunkText && last.subtype == cr && !last.text.empty() && last.text.back() == u'\r';
    if (!ends_cr) Push(c.para, u'\r', cr);
  }
  Move(c.para, Out(c));
  c.para_open = false;
  pending_cr_ = false;
  // Only the document flushes deferred areas, so a footnote body follows the paragraph holding its
  // reference.
  if (&c == &contexts_.front()) Move(c.deferred, out_);
}

void Emitter::PageMarker() {
  if (InArea()) return;
  EndParagraphOf(Top());
  // The marker gets a separate run because the grammar allows U+000C only in a run that is exactly
  // U+000D U+000C U+000D.
  AppendRun(out_, u"\r\f\r", kTextDocument);
}

void Emitter::NoteReference(uint32_t kind, std::u16string_view mark) {
  if (InArea() || mark.empty()) return;
  Begin(kind);
  Context& c = Top();
  // The mark is written only if the nesting cap did not drop the Begin.
  if (!c.open.empty() && c.open.back() == kind) AppendRun(c.para, mark, kTextDocument);
  End(kind);
}

void Emitter::BeginAreaContext(uint32_t kind, bool note, std::u16string_view mark) {
  Context n;
  n.kind = kind;
  n.note = note;
  if (note) {
    Tag(n.out, kChunkBegin, kKindNoteArea);
    Tag(n.out, kChunkBegin, kind);
    AppendRun(n.out, mark.empty() ? std::u16string_view(u"*") : mark, kTextDocument);
    Tag(n.out, kChunkEnd, kind);
  } else {
    if (!InArea() && !Top().para_open) EndParagraphOf(Top());
    Tag(n.out, kChunkBegin, kind);
  }
  contexts_.push_back(std::move(n));
}

void Emitter::BeginNote(uint32_t kind, std::u16string_view mark) { BeginAreaContext(kind, true, mark); }
void Emitter::BeginArea(uint32_t kind) { BeginAreaContext(kind, false, {}); }

void Emitter::EndArea() {
  if (!InArea()) return;
  // The context is moved out before pop_back. Once it is no longer in contexts_, Out(c) returns
  // c.out.
  Context c = std::move(contexts_.back());
  contexts_.pop_back();
  EndParagraphOf(c);
  if (c.note) {
    // A note without text is left out (its area opens with B(kind) T(mark) E(kind)).
    bool text = false;
    // Index 4 is past the four opening chunks of a one-run mark. With no text after them, the note
    // is dropped whole.
    for (size_t i = 4; i < c.out.size() && !text; ++i) text = c.out[i].type == kChunkText;
    if (!text) c.out.clear();
  }
  if (!c.out.empty()) Tag(c.out, kChunkEnd, c.note ? kKindNoteArea : c.kind);
  Move(c.deferred, c.out);
  Context& parent = Top();
  // Within an area, or while the parent's paragraph is open, the area waits in the parent's
  // deferred list. Otherwise the document's paragraph ends and the area follows at once.
  if (InArea() || parent.para_open) {
    Move(c.out, parent.deferred);
  } else {
    EndParagraphOf(parent);
    Move(c.out, out_);
  }
}

void Emitter::EndNote() { EndArea(); }

void Emitter::Finish() {
  while (InArea()) EndArea();
  Context& c = Top();
  EndParagraphOf(c);
  // Dropped levels wrote no tags, so their count is discarded; the open elements close innermost
  // first.
  c.dropped_depth = 0;
  while (!c.open.empty()) {
    Tag(out_, kChunkEnd, c.open.back());
    c.open.pop_back();
  }
}

}  // namespace filterkit::readers
