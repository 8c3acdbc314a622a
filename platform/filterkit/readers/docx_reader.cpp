// DOCX (and DOCM, DOTX): the main document part of a WordprocessingML package.
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/ooxml.h"
#include "platform/filterkit/readers/package.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The first word of a field instruction ("HYPERLINK", "TOC", ...), upper case.
std::string FieldName(const std::string& instr) {
  size_t b = instr.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = instr.find_first_of(" \t\r\n\\", b);
  return Upper(instr.substr(b, e == std::string::npos ? std::string::npos : e - b));
}

// The main part is streamed: the body, tables, rows, cells and the wrappers around them (content controls,
// custom XML, revisions, alternate content) are walked into one element at a time, and every paragraph is taken
// whole and read from its tree. So a document of any length holds one paragraph at a time, and wrappers nest as
// deep as the XML allows.
class DocxReader : public DocumentReader, private common::xml::Stream::Handler {
 public:
  // emit_ writes its chunks into pending_; pending_ is declared before emit_, so it already exists
  // when emit_ is built, and swapping the order of those two fields would hand the emitter an
  // unconstructed vector.
  DocxReader(DocumentBytes bytes, const ReadLimits& limits, std::string main)
      : zip_(std::move(bytes), limits), main_(std::move(main)), emit_(pending_) {}

  // Setup happens on the first call only: package properties go out first, a missing main part
  // throws, and notes and comments are loaded before any paragraph is streamed so their references
  // can find a body. Each later call adds what one Fill produces; once Fill reports the end, the
  // emitter is finished, done_ is set, and every further call returns false without touching out.
  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    if (!stream_) {
      EmitOoxmlProperties(zip_, emit_);
      // The stream reports the main part's elements back through Begin, Subtree and End on this
      // object.
      stream_ = std::make_unique<XmlPartStream>(zip_, main_, static_cast<Handler&>(*this));
      if (!stream_->Exists()) ThrowDamaged("missing part " + main_);
      LoadNotes();
    }
    if (!stream_->Fill(pending_)) {
      emit_.Finish();
      done_ = true;
    }
    return HandOut(pending_, out, !done_);
  }

 private:
  // What the children of an element walked into are.
  enum class Holds { kDocument, kBlocks, kRows, kCells, kContentControl, kAlternatives };
  // One entry per element walked into, so open_ mirrors the chain of open wrappers; End pops the
  // top entry.
  struct Open {
    Holds holds;
    Holds inner = Holds::kBlocks;  // content controls and alternatives: what their content holds
    // Zero means nothing was begun for this element, so nothing is ended for it.
    uint32_t end_kind = 0;         // the element kind to end with it
    // Set by the first Choice of an alternate-content entry so that later siblings are skipped.
    bool choice_taken = false;
  };

  // begin_kind 0 emits nothing here and, through end_kind, nothing at the matching End.
  Take Walk(Holds holds, Holds inner = Holds::kBlocks, uint32_t begin_kind = 0) {
    if (begin_kind) emit_.Begin(begin_kind);
    open_.push_back({holds, inner, begin_kind});
    return Take::kDescend;
  }

  // The root element is always taken as the document. Below it, the parent's Holds decides: body
  // to blocks, tbl to rows, tr to cells, tc back to blocks, while each p is handed over whole as a
  // subtree and anything unknown is skipped.
  Take Begin(const xmlNode* n) override {
    if (open_.empty()) return Walk(Holds::kDocument);
    Open& parent = open_.back();
    switch (parent.holds) {
      case Holds::kDocument: return Is(n, "body") ? Walk(Holds::kBlocks, Holds::kBlocks, kKindBody) : Take::kSkip;
      case Holds::kBlocks:
        if (Is(n, "p")) return Take::kSubtree;
        if (Is(n, "tbl")) return Walk(Holds::kRows, Holds::kBlocks, kKindTable);
        if (Is(n, "sdt")) return Walk(Holds::kContentControl, Holds::kBlocks);
        if (Is(n, "customXml") || Is(n, "smartTag") || Is(n, "ins") || Is(n, "moveTo")) return Walk(Holds::kBlocks);
        if (Is(n, "AlternateContent")) return Walk(Holds::kAlternatives, Holds::kBlocks);
        return Take::kSkip;
      case Holds::kRows:
        if (Is(n, "tr")) return Walk(Holds::kCells, Holds::kBlocks, kKindRow);
        if (Is(n, "sdt")) return Walk(Holds::kContentControl, Holds::kRows);
        if (Is(n, "customXml")) return Walk(Holds::kRows);
        return Take::kSkip;
      case Holds::kCells:
        if (Is(n, "tc")) return Walk(Holds::kBlocks, Holds::kBlocks, kKindCell);
        if (Is(n, "sdt")) return Walk(Holds::kContentControl, Holds::kCells);
        if (Is(n, "customXml")) return Walk(Holds::kCells);
        return Take::kSkip;
      // The content of a control holds what the control's surroundings hold; for example an sdt
      // between rows pushes kContentControl with inner kRows, and its sdtContent then pushes
      // kRows, so the tr inside becomes a row.
      case Holds::kContentControl: return Is(n, "sdtContent") ? Walk(parent.inner, parent.inner) : Take::kSkip;
      case Holds::kAlternatives:
        // Only the first choice: the fallback repeats the same content in an older form.
        if (!Is(n, "Choice") || parent.choice_taken) return Take::kSkip;
        parent.choice_taken = true;
        return Walk(parent.inner, parent.inner);
    }
    return Take::kSkip;
  }

  void Subtree(xmlNode* p) override {
    // The nesting budget that WalkLevel checks starts over for each streamed paragraph, since the
    // streamed wrappers above it are not counted in depth_.
    depth_ = 0;
    Paragraph(p);
  }

  // With nothing open this does nothing, so the stack never underflows.
  void End(const xmlNode*) override {
    if (open_.empty()) return;
    uint32_t kind = open_.back().end_kind;
    open_.pop_back();
    if (kind) emit_.End(kind);
  }

  // One open complex field: instr collects its instrText pieces until the separate mark, result
  // turns true at that mark, and link records that a hyperlink was begun so the end mark can close
  // it.
  struct Field {
    std::string instr;
    bool result = false;
    bool link = false;
  };

  // Only package-internal footnote, endnote and comment relationships are used, matched by the end
  // of their type; a part that cannot be read is skipped. The parsed documents stay in the *_doc_
  // fields so the node pointers kept in the maps remain usable. Only notes whose type is absent or
  // "normal" are indexed by id, and a repeated id keeps the last node.
  void LoadNotes() {
    for (const auto& r : ReadRelationships(zip_, main_)) {
      if (r.external) continue;
      XmlDoc* slot = nullptr;
      std::map<std::string, xmlNode*>* map = nullptr;
      const char* item = nullptr;
      if (EndsWith(r.type, "/footnotes")) {
        slot = &footnotes_doc_, map = &footnotes_, item = "footnote";
      } else if (EndsWith(r.type, "/endnotes")) {
        slot = &endnotes_doc_, map = &endnotes_, item = "endnote";
      } else if (EndsWith(r.type, "/comments")) {
        slot = &comments_doc_, map = &comments_, item = "comment";
      } else {
        continue;
      }
      *slot = ReadXml(zip_, r.target);
      if (!*slot) continue;
      for (xmlNode* n = Root(*slot)->children; n; n = n->next) {
        if (!Is(n, item)) continue;
        std::string type = Attr(n, "type").value_or("normal");
        if (type != "normal") continue;  // separators and continuation notices
        if (auto id = Attr(n, "id")) (*map)[*id] = n;
      }
    }
  }

  // Block content held as a tree: note and comment bodies, text boxes.
  void Blocks(const xmlNode* parent) {
    // Past the depth limit the whole subtree is flattened: the text of all its t elements goes out
    // as a single paragraph.
    WalkLevel level(depth_);
    if (level.TooDeep()) {
      emit_.TextUtf8(TextOfElements(parent, "t"));
      emit_.EndParagraph();
      return;
    }
    // The same wrapper rules that Begin applies to the streamed body, applied here to bodies held
    // as trees.
    for (xmlNode* n = parent->children; n; n = n->next) {
      if (!IsElement(n)) continue;
      if (Is(n, "p")) {
        Paragraph(n);
      } else if (Is(n, "tbl")) {
        Table(n);
      } else if (Is(n, "sdt")) {
        if (xmlNode* c = Child(n, "sdtContent")) Blocks(c);
      } else if (Is(n, "customXml") || Is(n, "smartTag") || Is(n, "ins") || Is(n, "moveTo")) {
        Blocks(n);
      } else if (Is(n, "AlternateContent")) {
        if (xmlNode* c = Child(n, "Choice")) Blocks(c);
      }
    }
  }

  // Rows and cells are also found inside content controls and custom XML wrappers, through
  // ForEach.
  void Table(const xmlNode* tbl) {
    emit_.Begin(kKindTable);
    ForEach(tbl, "tr", [&](xmlNode* tr) {
      emit_.Begin(kKindRow);
      ForEach(tr, "tc", [&](xmlNode* tc) {
        emit_.Begin(kKindCell);
        Blocks(tc);
        emit_.End(kKindCell);
      });
      emit_.End(kKindRow);
    });
    emit_.End(kKindTable);
  }

  // Children with this name, also inside content controls and custom XML wrappers.
  template <typename F>
  void ForEach(const xmlNode* parent, const char* local, F f) {
    // Past the depth limit nothing below this parent is visited.
    WalkLevel level(depth_);
    if (level.TooDeep()) return;
    for (xmlNode* n = parent->children; n; n = n->next) {
      if (Is(n, local)) {
        f(n);
      } else if (Is(n, "sdt")) {
        if (xmlNode* c = Child(n, "sdtContent")) ForEach(c, local, f);
      } else if (Is(n, "customXml")) {
        ForEach(n, local, f);
      }
    }
  }

  // A paragraph is a contents entry when its style is TOC1 through TOC9 in any case (so "toc3"
  // matches but "TOC10" does not), when it lies in the result of an open TOC field, or when it
  // holds a TOC field instruction itself.
  bool IsTocParagraph(const xmlNode* p) {
    if (xmlNode* ppr = Child(p, "pPr")) {
      if (xmlNode* style = Child(ppr, "pStyle")) {
        std::string v = Upper(Attr(style, "val").value_or(""));
        if (v.size() == 4 && v.compare(0, 3, "TOC") == 0 && v[3] >= '1' && v[3] <= '9') return true;
      }
    }
    if (toc_fields_ > 0) return true;
    // The loop body runs once, so only the first instrText in the paragraph is looked at.
    for (xmlNode* n = Descendant(p, "instrText"); n; n = nullptr)
      if (FieldName(TextOf(n)) == "TOC") return true;
    if (xmlNode* f = Descendant(p, "fldSimple"))
      if (FieldName(Attr(f, "instr").value_or("")) == "TOC") return true;
    return false;
  }

  // The contents-entry area wraps the whole paragraph, including its begin and end marks.
  void Paragraph(const xmlNode* p) {
    bool toc = IsTocParagraph(p);
    if (toc) emit_.BeginArea(kKindTocEntry);
    emit_.BeginParagraph();
    Inline(p, 0);
    emit_.EndParagraph();
    if (toc) emit_.EndArea();
  }

  // attrs carries flags inherited from enclosing elements; deleted and moved-from content adds
  // kAttrDeleted for everything below it. Past the depth limit the text of the t elements goes out
  // flat with those flags.
  void Inline(const xmlNode* parent, uint32_t attrs) {
    WalkLevel level(depth_);
    if (level.TooDeep()) {
      emit_.TextUtf8(TextOfElements(parent, "t"), attrs);
      return;
    }
    for (xmlNode* n = parent->children; n; n = n->next) {
      if (!IsElement(n)) continue;
      if (Is(n, "r")) {
        Run(n, attrs);
      } else if (Is(n, "hyperlink")) {
        emit_.Begin(kKindHyperlink);
        Inline(n, attrs);
        emit_.End(kKindHyperlink);
      } else if (Is(n, "del") || Is(n, "moveFrom")) {
        Inline(n, attrs | kAttrDeleted);
      } else if (Is(n, "ins") || Is(n, "moveTo") || Is(n, "smartTag") || Is(n, "customXml") || Is(n, "dir") ||
                 Is(n, "bdo")) {
        Inline(n, attrs);
      } else if (Is(n, "sdt")) {
        if (xmlNode* c = Child(n, "sdtContent")) Inline(c, attrs);
      } else if (Is(n, "fldSimple")) {
        std::string name = FieldName(Attr(n, "instr").value_or(""));
        bool link = name == "HYPERLINK";
        if (link) emit_.Begin(kKindHyperlink);
        Inline(n, attrs);
        if (link) emit_.End(kKindHyperlink);
      } else if (Is(n, "AlternateContent")) {
        if (xmlNode* c = Child(n, "Choice")) Inline(c, attrs);
      }
    }
  }

  // Flags are only added, never cleared, so an inherited flag survives a run that does not set it,
  // and a run without rPr keeps the inherited flags unchanged.
  uint32_t RunAttrs(const xmlNode* r, uint32_t attrs) {
    xmlNode* rpr = Child(r, "rPr");
    if (!rpr) return attrs;
    if (ToggleOn(Child(rpr, "b"))) attrs |= kAttrBold;
    if (ToggleOn(Child(rpr, "i"))) attrs |= kAttrItalic;
    if (ToggleOn(Child(rpr, "u"))) attrs |= kAttrUnderline;
    if (ToggleOn(Child(rpr, "vanish"))) attrs |= kAttrHidden;
    return attrs;
  }

  // True while any open field, not just the innermost, is still in its instruction part, so the
  // result of a field nested inside another field's code stays hidden as well.
  bool InFieldCode() const {
    for (const Field& f : fields_)
      if (!f.result) return true;
    return false;
  }

  void Run(const xmlNode* r, uint32_t inherited) {
    uint32_t attrs = RunAttrs(r, inherited);
    RunContent(r, attrs);
  }

  // The order of the tests matters: text, instrText and fldChar are handled before the field-code
  // check, so field marks are always processed and instruction text is collected, while everything
  // tested after that check is dropped while inside field code. Text that follows a custom-mark
  // note reference becomes that note's mark instead of body text.
  void RunContent(const xmlNode* r, uint32_t attrs) {
    for (xmlNode* n = r->children; n; n = n->next) {
      if (!IsElement(n)) continue;
      if (Is(n, "t") || Is(n, "delText")) {
        std::string text = TextOf(n);
        if (custom_mark_) {
          custom_mark_ = false;
          NoteAt(custom_kind_, custom_id_, common::Utf8ToUtf16(text));
        } else if (!InFieldCode()) {
          emit_.TextUtf8(text, attrs);
        }
      } else if (Is(n, "instrText")) {
        if (!fields_.empty() && !fields_.back().result) fields_.back().instr += TextOf(n);
      } else if (Is(n, "fldChar")) {
        FieldChar(Attr(n, "fldCharType").value_or(""));
      } else if (InFieldCode()) {
        continue;
      } else if (Is(n, "tab") || Is(n, "ptab")) {
        emit_.Text(u"\t", attrs);
      } else if (Is(n, "br") || Is(n, "cr")) {
        // Only the deleted and hidden bits are passed along with the break.
        emit_.LineBreak(attrs & (kAttrDeleted | kAttrHidden));
      } else if (Is(n, "noBreakHyphen")) {
        emit_.Text(u"-", attrs);
      } else if (Is(n, "sym")) {
        Symbol(n, attrs);
      } else if (Is(n, "footnoteReference") || Is(n, "endnoteReference")) {
        bool foot = Is(n, "footnoteReference");
        std::string id = Attr(n, "id").value_or("");
        auto custom = Attr(n, "customMarkFollows");
        // Only "0", "false" and "off" count as off; any other value makes the next text the mark,
        // and no number is used up.
        if (custom && *custom != "0" && *custom != "false" && *custom != "off") {
          custom_mark_ = true, custom_kind_ = foot, custom_id_ = id;
          continue;
        }
        // Footnotes and endnotes are numbered separately, in reading order, counting every
        // reference even when its body is missing or was already read; the second footnote
        // reference gets "2".
        int number = foot ? ++footnote_number_ : ++endnote_number_;
        NoteAt(foot, id, common::Utf8ToUtf16(std::to_string(number)));
      } else if (Is(n, "commentReference")) {
        Comment(Attr(n, "id").value_or(""));
      } else if (Is(n, "AlternateContent")) {
        // Only the first choice: the fallback repeats the same content in an older form.
        if (xmlNode* choice = Child(n, "Choice")) RunContent(choice, attrs);
      } else if (Is(n, "drawing") || Is(n, "pict") || Is(n, "object")) {
        std::vector<xmlNode*> boxes;
        FindTextBoxes(n, boxes);
        for (xmlNode* box : boxes) {
          emit_.BeginArea(kKindFrame);
          Blocks(box);
          emit_.EndArea();
        }
      }
    }
  }

  // At most 64 nested fields are tracked; a begin mark beyond that adds nothing.
  void FieldChar(const std::string& type) {
    if (type == "begin") {
      if (fields_.size() < 64) fields_.push_back(Field{});
    } else if (type == "separate") {
      if (fields_.empty() || fields_.back().result) return;
      Field& f = fields_.back();
      f.result = true;
      std::string name = FieldName(f.instr);
      // A hyperlink is begun only when no outer field is still in its instruction part.
      if (name == "HYPERLINK" && !InFieldCode()) {
        f.link = true;
        emit_.Begin(kKindHyperlink);
      } else if (name == "TOC") {
        ++toc_fields_;
        // The instruction is cut down to "TOC" so the end mark can recognise it exactly, e.g. TOC
        // \o "1-3" becomes TOC.
        f.instr = "TOC";
      }
    } else if (type == "end") {
      if (fields_.empty()) return;
      // Copied before the pop, since a reference into the vector would not outlive the removal.
      Field f = fields_.back();
      fields_.pop_back();
      if (f.link) emit_.End(kKindHyperlink);
      if (f.result && f.instr == "TOC" && toc_fields_ > 0) --toc_fields_;
    }
  }

  // char holds a hexadecimal code; text that does not parse is dropped. For example "03A9" gives
  // 0x3A9 and goes out as one UTF-16 unit, while zero, values from 0xD800 to 0xF8FF and values
  // above 0xFFFF produce nothing.
  void Symbol(const xmlNode* n, uint32_t attrs) {
    std::string hex = Attr(n, "char").value_or("");
    unsigned long v = 0;
    try {
      v = std::stoul(hex, nullptr, 16);
    } catch (...) {
      return;
    }
    // Symbol fonts map their glyphs to F0xx; those have no text meaning.
    if (v == 0 || (v >= 0xD800 && v <= 0xF8FF) || v > 0xFFFF) return;
    emit_.Text(std::u16string(1, static_cast<char16_t>(v)), attrs);
  }

  // Text boxes under a drawing: under alternate content only the first choice is read (the fallback repeats it).
  void FindTextBoxes(xmlNode* n, std::vector<xmlNode*>& out) {
    // Found text-box content is not searched further; boxes inside it are found later when Blocks
    // reaches their own drawings.
    WalkLevel level(depth_);
    if (level.TooDeep()) return;
    for (xmlNode* c = n->children; c; c = c->next) {
      if (!IsElement(c)) continue;
      if (Is(c, "txbxContent")) {
        out.push_back(c);
      } else if (Is(c, "AlternateContent")) {
        if (xmlNode* choice = Child(c, "Choice")) FindTextBoxes(choice, out);
      } else {
        FindTextBoxes(c, out);
      }
    }
  }

  // The reference mark is always emitted, even when the body is missing, was already read, or the
  // nesting limit is reached.
  void NoteAt(bool foot, const std::string& id, const std::u16string& mark) {
    uint32_t kind = foot ? kKindFootnote : kKindEndnote;
    emit_.NoteReference(kind, mark);
    auto& notes = foot ? footnotes_ : endnotes_;
    auto it = notes.find(id);
    if (it == notes.end() || !it->second || nesting_ >= kMaxNesting) return;
    xmlNode* body = it->second;
    it->second = nullptr;  // a note is read once, also when referenced twice
    ++nesting_;
    emit_.BeginNote(kind, mark);
    Blocks(body);
    emit_.EndNote();
    --nesting_;
  }

  // Unlike notes, a comment reference emits nothing when its body cannot be read; comments share
  // the nesting limit with notes.
  void Comment(const std::string& id) {
    auto it = comments_.find(id);
    if (it == comments_.end() || !it->second || nesting_ >= kMaxNesting) return;
    xmlNode* body = it->second;
    it->second = nullptr;
    ++nesting_;
    emit_.BeginArea(kKindComment);
    Blocks(body);
    emit_.EndArea();
    --nesting_;
  }

  ZipPackage zip_;
  std::string main_;
  // Filled by the emitter and drained by HandOut in ReadBatch.
  std::vector<Chunk> pending_;  // finished chunks not handed out yet
  Emitter emit_;
  std::unique_ptr<XmlPartStream> stream_;
  // Stack of elements the stream has walked into, pushed by Walk and popped by End.
  std::vector<Open> open_;
  // Current depth of the tree walk, managed by WalkLevel and reset for each paragraph.
  int depth_ = 0;
  bool done_ = false;
  XmlDoc footnotes_doc_, endnotes_doc_, comments_doc_;
  // Note and comment bodies by id, pointing into the *_doc_ fields; an entry becomes null once its
  // body has been read.
  std::map<std::string, xmlNode*> footnotes_, endnotes_, comments_;
  std::vector<Field> fields_;
  // Number of TOC fields whose result part is open; while it is above zero, each paragraph counts
  // as a contents entry.
  int toc_fields_ = 0;
  static constexpr int kMaxNesting = 8;  // notes and comments referenced from inside notes and comments
  int nesting_ = 0;
  int footnote_number_ = 0, endnote_number_ = 0;
  // custom_kind_ is true for a footnote and false for an endnote; custom_id_ holds the id of the
  // note waiting for its mark.
  bool custom_mark_ = false, custom_kind_ = true;
  std::string custom_id_;
};

}  // namespace

// main_part is the path of the main document part inside the package; nothing is read until the
// first ReadBatch.
std::unique_ptr<DocumentReader> MakeDocxReader(DocumentBytes bytes, const ReadLimits& limits,
                                               const std::string& main_part) {
  return std::make_unique<DocxReader>(std::move(bytes), limits, main_part);
}

}  // namespace filterkit::readers
