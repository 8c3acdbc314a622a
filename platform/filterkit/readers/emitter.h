#pragma once
// The chunk emitter every reader writes through. It keeps the stream inside the chunk grammar the converter
// relies on:
//  - properties first: B(property n) T(value) [B(separator) E(separator) T(value)]* E(property);
//  - a paragraph is text runs whose last one ends in U+000D; paragraphs without text are left out;
//  - runs hold at most kMaxRunUnits units, never split a surrogate pair and are split where the bits change;
//  - line ends of every kind become U+000D, other C0 controls, U+FEFF and U+00AD are dropped;
//  - areas (note bodies, frames, TOC entries, headers and footers, comments, slides) hold only text: any element
//    begun inside one is left out, and an area begun inside another area or inside a paragraph is emitted after
//    that area or paragraph (a text box after its anchoring paragraph, a footnote body after its reference);
//  - every element begun is ended, also when the reader stops early.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filterkit/readers/chunks.h"

namespace filterkit::readers {

class Emitter {
 public:
  explicit Emitter(std::vector<Chunk>& out);

  // A document property; line ends in a value become blanks, empty values are left out, no value no property.
  void Property(uint32_t number, std::u16string_view value);
  void Property(uint32_t number, const std::vector<std::u16string>& values);
  void PropertyUtf8(uint32_t number, std::string_view value);

  // An element. Hyperlinks and note references are inline (they stay inside the paragraph); any other kind ends
  // an open paragraph first. Inside an area both calls are ignored. End closes the innermost open element of that
  // kind (and any opened after it); an End without its Begin is ignored.
  void Begin(uint32_t kind, uint32_t data1 = 0);
  void End(uint32_t kind);

  // Paragraph text with its attribute bits (kAttr*).
  void Text(std::u16string_view text, uint32_t attrs = 0);
  void TextUtf8(std::string_view text, uint32_t attrs = 0);
  // A line end inside a paragraph.
  void LineBreak(uint32_t attrs = 0);
  // Marks the start of a paragraph, so that an area begun before any text of it is still emitted after it.
  void BeginParagraph();
  void EndParagraph();

  // The page marker of paged documents: U+000D U+000C U+000D as one run, after an open paragraph.
  void PageMarker();

  // A note reference in the text: B(kind) T(mark) E(kind). Left out inside an area.
  void NoteReference(uint32_t kind, std::u16string_view mark);
  // A note body: B(note area) B(kind) T(mark) E(kind) T(text)... E(note area); left out when it has no text.
  void BeginNote(uint32_t kind, std::u16string_view mark);
  void EndNote();
  // An area of one kind that holds only text (frame, TOC entry, header/footer, comment, slide).
  void BeginArea(uint32_t kind);
  void EndArea();

  bool InArea() const { return contexts_.size() > 1; }
  // Ends the open paragraph, areas and elements; call once at the end of the document.
  void Finish();

 private:
  struct Context {
    uint32_t kind = 0;        // area kind, 0 for the document itself
    bool note = false;        // a note body (closes with the note area)
    std::vector<Chunk> out;   // finished chunks (the document's go straight to the output)
    std::vector<Chunk> para;  // chunks of the open paragraph
    bool para_open = false;
    std::vector<Chunk> deferred;  // areas that follow the open paragraph or this area
    std::vector<uint32_t> open;   // elements begun and not ended (document only)
    uint32_t dropped_depth = 0;   // elements left out because the nesting is too deep
  };

  Context& Top() { return contexts_.back(); }
  std::vector<Chunk>& Out(Context& c) { return &c == &contexts_.front() ? out_ : c.out; }
  void AppendUnits(std::u16string_view units, uint32_t subtype);
  void PushUnit(std::vector<Chunk>& target, char16_t unit, uint32_t subtype);
  void EndParagraphOf(Context& c);
  void BeginAreaContext(uint32_t kind, bool note, std::u16string_view mark);
  void Tag(std::vector<Chunk>& target, uint32_t type, uint32_t kind, uint32_t data1 = 0);

  std::vector<Chunk>& out_;
  std::vector<Context> contexts_;
  bool pending_cr_ = false;  // a CR just went out, so an LF right after it is part of the same line end
};

// Appends one run of text to `target`, split in runs of at most kMaxRunUnits units without splitting a pair.
void AppendRun(std::vector<Chunk>& target, std::u16string_view units, uint32_t subtype);

// Moves the finished chunks to the end of `out`; returns `more`, as ReadBatch does.
bool HandOut(std::vector<Chunk>& finished, std::vector<Chunk>& out, bool more);

// Nesting of elements a reader walks recursively in one tree (a paragraph, note, shape); deeper content is read as
// plain text or left out, so that no nesting can exhaust the stack.
inline constexpr int kMaxWalkDepth = 200;
// One level of such a walk, counted on the reader's depth for as long as it lives.
class WalkLevel {
 public:
  explicit WalkLevel(int& depth) : depth_(depth) { ++depth_; }
  ~WalkLevel() { --depth_; }
  WalkLevel(const WalkLevel&) = delete;
  WalkLevel& operator=(const WalkLevel&) = delete;
  bool TooDeep() const { return depth_ > kMaxWalkDepth; }

 private:
  int& depth_;
};

}  // namespace filterkit::readers
