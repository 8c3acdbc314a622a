// OpenDocument text, spreadsheet and presentation files (ODT/OTT, ODS, ODP): content.xml, with styles for the
// character formats and hidden text, and meta.xml for the properties.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/package.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

struct StyleInfo {
  std::string parent;
  uint32_t attrs = 0, cleared = 0;  // bits set and bits explicitly turned off by this style
  bool hidden_sheet = false;        // table:display="false"
  bool hidden_slide = false;        // presentation:visibility="hidden"
};

// content.xml is streamed: the body and its sections, lists, tables, rows and cells are walked into one element
// at a time; paragraphs, shapes, indexes, sheet rows and slides are taken whole and read from their trees.
class OdfReader : public DocumentReader, private common::xml::Stream::Handler {
 public:
  // pending_ is declared before emit_, so the vector exists when the emitter is bound to it; every
  // chunk the emitter produces collects in pending_ until HandOut passes it on.
  OdfReader(DocumentBytes bytes, const ReadLimits& limits) : zip_(std::move(bytes), limits), emit_(pending_) {}

  // The first call reads meta.xml and the styles before content.xml is opened, so styles_ is
  // filled before any paragraph asks StyleAttrs for its bits; later calls only continue the
  // stream.
  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    if (!stream_) {
      Properties();
      // styles.xml may be absent; then only the automatic styles that Subtree collects from
      // content.xml are known.
      if (XmlDoc styles = ReadXml(zip_, "styles.xml")) CollectStyles(Root(styles));
      stream_ = std::make_unique<XmlPartStream>(zip_, "content.xml", static_cast<Handler&>(*this));
      // content.xml is the one part the reader cannot do without, so its absence is reported as
      // damage rather than as an empty document.
      if (!stream_->Exists()) ThrowDamaged("missing part content.xml");
    }
    // When Fill reports the end of the part, Finish has the emitter write its last chunks into
    // pending_ before HandOut runs; !done_ tells HandOut whether further batches follow.
    if (!stream_->Fill(pending_)) {
      emit_.Finish();
      done_ = true;
    }
    return HandOut(pending_, out, !done_);
  }

 private:
  // What the children of an element walked into are.
  enum class Holds { kDocument, kBody, kBlocks, kTextTable, kTextRows, kTextCells, kSheets, kSheetRows, kPages };
  // One frame per element walked into; End pops it and ends the kind that Walk began, so each
  // Begin emitted there gets its matching End.
  struct Open {
    Holds holds;
    uint32_t attrs = 0;     // character bits inherited by the content
    uint32_t end_kind = 0;  // the element kind to end with it
  };

  // The element kind is begun only when begin_kind is non-zero, and that same value is stored as
  // end_kind, so End closes exactly what was opened.
  Take Walk(Holds holds, uint32_t attrs = 0, uint32_t begin_kind = 0) {
    if (begin_kind) emit_.Begin(begin_kind);
    open_.push_back({holds, attrs, begin_kind});
    return Take::kDescend;
  }

  // Decides per element from what its parent holds: kDescend walks in one element at a time,
  // kSubtree delivers the whole element to Subtree, and kSkip ignores it. The root element arrives
  // with open_ empty and becomes the document frame.
  Take Begin(const xmlNode* n) override {
    if (open_.empty()) return Walk(Holds::kDocument);
    // A copy, not a reference: Walk pushes onto open_, which may reallocate and would leave a
    // reference dangling.
    const Open parent = open_.back();
    uint32_t attrs = parent.attrs;
    switch (parent.holds) {
      case Holds::kDocument:
        // content.xml's automatic styles are taken whole so that Subtree can add them to styles_.
        if (Is(n, "automatic-styles")) return Take::kSubtree;
        return Is(n, "body") ? Walk(Holds::kBody) : Take::kSkip;
      case Holds::kBody:
        // Only a text body begins a body kind; spreadsheets and presentations begin tables and
        // slides instead.
        if (Is(n, "text")) return Walk(Holds::kBlocks, 0, kKindBody);
        if (Is(n, "spreadsheet")) return Walk(Holds::kSheets);
        if (Is(n, "presentation") || Is(n, "drawing")) return Walk(Holds::kPages);
        return Take::kSkip;
      case Holds::kBlocks:
        if (Is(n, "p") || Is(n, "h") || IsIndex(n) || IsShape(n)) return Take::kSubtree;
        if (Is(n, "section")) {
          // Any condition attribute hides the section, whatever its value, as does display="none";
          // the bit passes to every block inside.
          if (Attr(n, "display").value_or("") == "none" || Attr(n, "condition")) attrs |= kAttrHidden;
          return Walk(Holds::kBlocks, attrs);
        }
        if (Is(n, "table")) return Walk(Holds::kTextTable, attrs, kKindTable);
        if (IsDeclaration(n)) return Take::kSkip;
        return Walk(Holds::kBlocks, attrs);  // lists, index titles and other wrappers: their blocks
      case Holds::kTextTable:
      case Holds::kTextRows:
        // Row groups keep kTextRows, so header rows and row groups nested in one another still
        // lead to their rows.
        if (Is(n, "table-row")) return Walk(Holds::kTextCells, attrs, kKindRow);
        if (IsRowGroup(n)) return Walk(Holds::kTextRows, attrs);
        return Take::kSkip;
      case Holds::kTextCells:
        // Covered cells hold nothing of their own.
        return Is(n, "table-cell") ? Walk(Holds::kBlocks, attrs, kKindCell) : Take::kSkip;
      case Holds::kSheets:
        if (!Is(n, "table")) return Take::kSkip;
        // A sheet's hidden bit comes only from its own table style and is not inherited from the
        // parent frame.
        attrs = StyleFlag(n, "style-name", &StyleInfo::hidden_sheet) ? kAttrHidden : 0;
        return Walk(Holds::kSheetRows, attrs, kKindTable);
      case Holds::kSheetRows:
        // Sheet rows are taken whole so that TableRow can check whether any cell holds text before
        // it begins a row.
        if (Is(n, "table-row")) return Take::kSubtree;
        if (IsRowGroup(n)) return Walk(Holds::kSheetRows, attrs);
        return Take::kSkip;
      case Holds::kPages: return Is(n, "page") ? Take::kSubtree : Take::kSkip;
    }
    return Take::kSkip;
  }

  // Each whole subtree starts its own depth count for WalkLevel. The case is chosen by the
  // parent's frame: kDocument only delivers automatic-styles, which are collected rather than
  // emitted.
  void Subtree(xmlNode* n) override {
    depth_ = 0;
    Holds holds = open_.empty() ? Holds::kDocument : open_.back().holds;
    uint32_t attrs = open_.empty() ? 0 : open_.back().attrs;
    switch (holds) {
      case Holds::kDocument: CollectStyleGroup(n); break;
      case Holds::kBlocks: Block(n, attrs); break;
      case Holds::kSheetRows: SheetRow(n, attrs); break;
      case Holds::kPages: Page(n); break;
      default: break;
    }
  }

  // Pops the innermost frame and ends its kind when it has one; with no frame open there is
  // nothing to close.
  void End(const xmlNode*) override {
    if (open_.empty()) return;
    uint32_t kind = open_.back().end_kind;
    open_.pop_back();
    if (kind) emit_.End(kind);
  }

  // For these, only the index-body is read, with each entry treated as a table-of-contents entry.
  static bool IsIndex(const xmlNode* n) {
    return Is(n, "table-of-content") || Is(n, "alphabetical-index") || Is(n, "illustration-index") ||
           Is(n, "table-index") || Is(n, "object-index") || Is(n, "user-index") || Is(n, "bibliography");
  }
  static bool IsShape(const xmlNode* n) {
    return Is(n, "frame") || Is(n, "custom-shape") || Is(n, "rect") || Is(n, "ellipse") || Is(n, "g");
  }
  // These hold declarations and settings rather than text, so both the stream and the tree walk
  // skip them.
  static bool IsDeclaration(const xmlNode* n) {
    return Is(n, "tracked-changes") || Is(n, "sequence-decls") || Is(n, "variable-decls") ||
           Is(n, "user-field-decls") || Is(n, "forms") || Is(n, "index-title-template");
  }
  static bool IsRowGroup(const xmlNode* n) {
    return Is(n, "table-header-rows") || Is(n, "table-rows") || Is(n, "table-row-group");
  }

 private:
  // meta.xml is optional. Values are gathered per property number, so repeated elements such as
  // several keywords form one list, and the ordered map emits the properties in ascending number.
  void Properties() {
    XmlDoc doc = ReadXml(zip_, "meta.xml");
    if (!doc) return;
    xmlNode* m = Child(Root(doc), "meta");
    if (!m) return;
    std::map<uint32_t, std::vector<std::u16string>> values;
    static const std::map<std::string, uint32_t> kNames = {{"description", kPropDocComment},
                                                           {"keyword", kPropKeyword},
                                                           {"creator", kPropLastSavedBy},
                                                           {"initial-creator", kPropPrimaryAuthor},
                                                           {"subject", kPropSubject},
                                                           {"title", kPropTitle},
                                                           {"creation-date", kPropCreationDate},
                                                           {"language", kPropLanguage},
                                                           {"editing-cycles", kPropRevisionNumber},
                                                           {"date", kPropLastSaveDate}};
    for (xmlNode* n = m->children; n; n = n->next) {
      if (!IsElement(n)) continue;
      // libxml2 keeps the local name without its namespace prefix, so "meta:keyword" is found as
      // "keyword".
      auto it = kNames.find(reinterpret_cast<const char*>(n->name));
      if (it != kNames.end()) {
        values[it->second].push_back(common::Utf8ToUtf16(TextOf(n)));
      } else if (Is(n, "document-statistic")) {
        static const std::pair<const char*, uint32_t> kStats[] = {{"page-count", kPropCountPages},
                                                                  {"word-count", kPropCountWords},
                                                                  {"character-count", kPropCountChars},
                                                                  {"paragraph-count", kPropCountParas}};
        // Each statistic attribute that is present becomes its own property; an absent one adds
        // nothing.
        for (const auto& [attr, number] : kStats)
          if (auto v = Attr(n, attr)) values[number].push_back(common::Utf8ToUtf16(*v));
      } else if (Is(n, "user-defined")) {
        continue;
      }
    }
    for (const auto& [number, list] : values) emit_.Property(number, list);
  }

  // Both style groups of styles.xml are collected; a style met again under the same name replaces
  // the earlier entry.
  void CollectStyles(xmlNode* root) {
    if (!root) return;
    for (xmlNode* group = root->children; group; group = group->next)
      if (Is(group, "automatic-styles") || Is(group, "styles")) CollectStyleGroup(group);
  }

  void CollectStyleGroup(const xmlNode* group) {
    for (xmlNode* s = group->children; s; s = s->next) {
      if (!Is(s, "style")) continue;
      auto name = Attr(s, "name");
      if (!name) continue;
      StyleInfo info;
      info.parent = Attr(s, "parent-style-name").value_or("");
      if (xmlNode* tp = Child(s, "text-properties")) {
        // A text property that is present either sets its bit or marks it as turned off, so a
        // style can undo what its parent set; an absent property touches neither.
        auto set = [&](bool on, uint32_t bit) { (on ? info.attrs : info.cleared) |= bit; };
        // Numeric weights are compared as strings and must start with a digit: "700" is at least
        // "600" and '7' is a digit, so it is bold; "normal" sorts above "600" but 'n' is not a
        // digit, so bold is cleared; "500" sorts below "600", which also clears it.
        if (auto w = Attr(tp, "font-weight")) set(*w == "bold" || (*w >= "600" && (*w)[0] <= '9'), kAttrBold);
        if (auto st = Attr(tp, "font-style")) set(*st == "italic" || *st == "oblique", kAttrItalic);
        if (auto u = Attr(tp, "text-underline-style")) set(*u != "none", kAttrUnderline);
        if (auto d = Attr(tp, "display")) set(*d == "none", kAttrHidden);
      }
      if (xmlNode* tp = Child(s, "table-properties"))
        info.hidden_sheet = Attr(tp, "display").value_or("true") == "false";
      if (xmlNode* dp = Child(s, "drawing-page-properties"))
        info.hidden_slide = Attr(dp, "visibility").value_or("visible") == "hidden";
      styles_[*name] = info;
    }
  }

  // Follows the parent chain from the named style for at most 16 levels, stopping at an unknown
  // name or an empty parent; the limit also ends a chain whose parents loop.
  uint32_t StyleAttrs(const xmlNode* n, uint32_t inherited) {
    auto name = Attr(n, "style-name");
    if (!name) return inherited;
    uint32_t set = 0, cleared = 0;
    std::string cur = *name;
    std::vector<const StyleInfo*> chain;
    for (int depth = 0; depth < 16 && !cur.empty(); ++depth) {
      auto it = styles_.find(cur);
      if (it == styles_.end()) break;
      chain.push_back(&it->second);
      cur = it->second.parent;
    }
    // The nearest style decides each bit.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      set = (set & ~(*it)->cleared) | (*it)->attrs;
      cleared = (cleared & ~(*it)->attrs) | (*it)->cleared;
    }
    // Bits that no style in the chain mentions keep the value inherited from the surrounding
    // content.
    return (inherited & ~cleared) | set;
  }

  // Unlike StyleAttrs, this reads only the named style and follows no parent chain; an unknown or
  // absent name gives false.
  bool StyleFlag(const xmlNode* n, const char* attr, bool StyleInfo::*flag) {
    auto name = Attr(n, attr);
    if (!name) return false;
    auto it = styles_.find(*name);
    return it != styles_.end() && it->second.*flag;
  }

  // Block content held as a tree: notes, annotations, frames, cells of tables inside them.
  void Blocks(const xmlNode* parent, uint32_t attrs) {
    // Past the depth limit the remaining text of the element is emitted flat, as one paragraph,
    // rather than walked further.
    WalkLevel level(depth_);
    if (level.TooDeep()) {
      emit_.TextUtf8(TextOf(parent), attrs);
      emit_.EndParagraph();
      return;
    }
    for (xmlNode* n = parent->children; n; n = n->next) Block(n, attrs);
  }

  // The tree counterpart of Begin's kBlocks case: the same hidden-section rule, with tables read
  // whole as text tables.
  void Block(const xmlNode* n, uint32_t attrs) {
    if (!IsElement(n) || IsDeclaration(n)) return;
    if (Is(n, "p") || Is(n, "h")) {
      Paragraph(n, attrs);
    } else if (Is(n, "section")) {
      if (Attr(n, "display").value_or("") == "none" || Attr(n, "condition")) attrs |= kAttrHidden;
      Blocks(n, attrs);
    } else if (Is(n, "table")) {
      Table(n, attrs, false);
    } else if (IsIndex(n)) {
      if (xmlNode* body = Child(n, "index-body")) IndexBody(body);
    } else if (IsShape(n)) {
      Shape(n);
    } else {
      Blocks(n, attrs);  // lists, index titles and other wrappers: their blocks
    }
  }

  // Every index paragraph becomes its own table-of-contents entry with attrs 0, so the entries
  // inherit no bits from the surrounding content; index titles are opened and read the same way.
  void IndexBody(const xmlNode* body) {
    WalkLevel level(depth_);
    if (level.TooDeep()) return;
    for (xmlNode* n = body->children; n; n = n->next) {
      if (Is(n, "index-title")) {
        IndexBody(n);
      } else if (Is(n, "p") || Is(n, "h")) {
        emit_.BeginArea(kKindTocEntry);
        Paragraph(n, 0);
        emit_.EndArea();
      }
    }
  }

  // The paragraph's own style chain is applied on top of the bits inherited from its container.
  void Paragraph(const xmlNode* p, uint32_t attrs) {
    emit_.BeginParagraph();
    Inline(p, StyleAttrs(p, attrs));
    emit_.EndParagraph();
  }

  void Inline(const xmlNode* parent, uint32_t attrs) {
    WalkLevel level(depth_);
    if (level.TooDeep()) {
      emit_.TextUtf8(TextOf(parent), attrs);
      return;
    }
    for (xmlNode* n = parent->children; n; n = n->next) {
      if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        if (n->content) emit_.TextUtf8(reinterpret_cast<const char*>(n->content), attrs);
        continue;
      }
      if (!IsElement(n)) continue;
      if (Is(n, "span")) {
        Inline(n, StyleAttrs(n, attrs));
      } else if (Is(n, "s")) {
        int count = 1;
        // The count is clamped to 1..1000: c="4" gives four spaces, c="5000" gives 1000, and a
        // non-number such as "x" makes atoi return 0, which becomes 1.
        if (auto c = Attr(n, "c")) count = std::max(1, std::min(1000, std::atoi(c->c_str())));
        emit_.Text(std::u16string(static_cast<size_t>(count), u' '), attrs);
      } else if (Is(n, "tab")) {
        emit_.Text(u"\t", attrs);
      } else if (Is(n, "line-break")) {
        // A line break carries only the hidden and deleted bits, not bold, italic or underline.
        emit_.LineBreak(attrs & (kAttrHidden | kAttrDeleted));
      } else if (Is(n, "a")) {
        emit_.Begin(kKindHyperlink);
        Inline(n, StyleAttrs(n, attrs));
        emit_.End(kKindHyperlink);
      } else if (Is(n, "note")) {
        Note(n);
      } else if (Is(n, "hidden-text") || Is(n, "hidden-paragraph")) {
        // Without is-hidden the text counts as hidden; its string-value is emitted with the hidden
        // bit added.
        if (Attr(n, "is-hidden").value_or("true") != "false") {
          emit_.Text(common::Utf8ToUtf16(Attr(n, "string-value").value_or("")), attrs | kAttrHidden);
        }
      } else if (Is(n, "annotation")) {
        emit_.BeginArea(kKindComment);
        Blocks(n, 0);  // its paragraphs; the author and date are not paragraphs
        emit_.EndArea();
      } else if (Is(n, "frame") || Is(n, "custom-shape") || Is(n, "rect") || Is(n, "ellipse") || Is(n, "g")) {
        Shape(n);
      } else if (Is(n, "ruby")) {
        // Only the base text of ruby is read; the ruby text above it is dropped.
        if (xmlNode* base = Child(n, "ruby-base")) Inline(base, attrs);
      } else if (Is(n, "annotation-end") || Is(n, "bookmark") || Is(n, "bookmark-start") || Is(n, "bookmark-end") ||
                 Is(n, "change") || Is(n, "change-start") || Is(n, "change-end") || Is(n, "soft-page-break") ||
                 Is(n, "reference-mark") || Is(n, "toc-mark") || Is(n, "alphabetical-index-mark")) {
        continue;
      } else {
        Inline(n, attrs);  // fields and other wrappers: their text
      }
    }
  }

  // The citation comes from the label attribute, else from the citation's text, and "*" stands in
  // when both are empty. The reference mark is always emitted, but past eight nested notes and
  // shapes the note's body is dropped.
  void Note(const xmlNode* n) {
    uint32_t kind = Attr(n, "note-class").value_or("footnote") == "endnote" ? kKindEndnote : kKindFootnote;
    std::string citation;
    if (xmlNode* c = Child(n, "note-citation")) citation = Attr(c, "label").value_or(TextOf(c));
    if (citation.empty()) citation.push_back('*');
    std::u16string mark = common::Utf8ToUtf16(citation);
    emit_.NoteReference(kind, mark);
    if (xmlNode* body = Child(n, "note-body")) {
      if (nesting_ >= 8) return;
      ++nesting_;
      emit_.BeginNote(kind, mark);
      Blocks(body, 0);
      emit_.EndNote();
      --nesting_;
    }
  }

  // A text box or a shape with text: a frame after its paragraph (inside a slide the text is the slide's).
  void Shape(const xmlNode* n) {
    // nesting_ is shared with Note, so notes and frames inside one another together stop at eight
    // levels.
    if (nesting_ >= 8) return;
    ++nesting_;
    emit_.BeginArea(kKindFrame);
    ShapeText(n);
    emit_.EndArea();
    --nesting_;
  }

  // A shape that holds paragraphs, lists or tables directly is read once as blocks, and the return
  // stops its other children from being read a second time; text boxes are read as blocks, and
  // nested shapes and objects are searched for text.
  void ShapeText(const xmlNode* n) {
    WalkLevel level(depth_);
    if (level.TooDeep()) return;
    for (xmlNode* c = n->children; c; c = c->next) {
      if (!IsElement(c)) continue;
      if (Is(c, "text-box")) {
        Blocks(c, 0);
      } else if (Is(c, "p") || Is(c, "h") || Is(c, "list") || Is(c, "table")) {
        Blocks(n, 0);
        return;
      } else if (Is(c, "frame") || Is(c, "custom-shape") || Is(c, "rect") || Is(c, "ellipse") || Is(c, "g") ||
                 Is(c, "table") || Is(c, "object")) {
        ShapeText(c);
      }
    }
  }

  // Rows of a table, also inside header rows and row groups.
  template <typename F>
  void Rows(const xmlNode* parent, F f) {
    WalkLevel level(depth_);
    if (level.TooDeep()) return;
    // Rows inside header rows and row groups are found at any depth that WalkLevel allows.
    for (xmlNode* n = parent->children; n; n = n->next) {
      if (Is(n, "table-row")) {
        f(n);
      } else if (Is(n, "table-header-rows") || Is(n, "table-rows") || Is(n, "table-row-group")) {
        Rows(n, f);
      }
    }
  }

  // Any value-type other than "string" (a float or a date, for example) counts as a number cell; a
  // cell without value-type does not.
  static bool IsNumberCell(const xmlNode* cell) {
    std::string type = Attr(cell, "value-type").value_or("");
    return !type.empty() && type != "string";
  }

  // Text tables keep every row and cell, empty ones included, since sheet is false.
  void Table(const xmlNode* table, uint32_t attrs, bool sheet) {
    emit_.Begin(kKindTable);
    Rows(table, [&](xmlNode* row) { TableRow(row, attrs, sheet); });
    emit_.End(kKindTable);
  }

  void SheetRow(const xmlNode* row, uint32_t attrs) { TableRow(row, attrs, true); }

  // In a sheet, empty cells and number cells are left out, and a row with no cell left is not
  // emitted at all; the first scan stops at the first cell that would be kept.
  void TableRow(const xmlNode* row, uint32_t attrs, bool sheet) {
    bool any = false;
    for (xmlNode* cell = row->children; cell && !any; cell = cell->next)
      if (Is(cell, "table-cell") && cell->children && !(sheet && IsNumberCell(cell))) any = true;
    if (sheet && !any) return;  // empty rows of a sheet (repeated by the thousand) are left out
    emit_.Begin(kKindRow);
    for (xmlNode* cell = row->children; cell; cell = cell->next) {
      if (!Is(cell, "table-cell")) continue;  // covered cells hold nothing of their own
      if (sheet && (!cell->children || IsNumberCell(cell))) continue;
      emit_.Begin(kKindCell);
      Blocks(cell, attrs);
      emit_.End(kKindCell);
    }
    emit_.End(kKindRow);
  }

  void Page(const xmlNode* page) {
    // Every page is counted, hidden ones too, so the notes of the third page get the mark "3".
    int number = ++page_number_;
    uint32_t attrs =
        StyleFlag(page, "style-name", &StyleInfo::hidden_slide) || Attr(page, "visibility").value_or("") == "hidden"
            ? kAttrHidden
            : 0;
    // The slide-end kind encloses both the slide area and its notes.
    emit_.Begin(kKindSlideEnd);
    emit_.BeginArea(kKindSlide);
    for (xmlNode* n = page->children; n; n = n->next)
      if (IsElement(n) && !Is(n, "notes") && !Is(n, "forms")) SlideShape(n, attrs);
    emit_.EndArea();
    if (xmlNode* notes = Child(page, "notes")) {
      std::u16string mark = common::Utf8ToUtf16(std::to_string(number));
      emit_.BeginNote(kKindFootnote, mark);
      for (xmlNode* n = notes->children; n; n = n->next)
        if (Is(n, "frame") && Attr(n, "class").value_or("") == "notes") SlideShape(n, attrs);
      emit_.EndNote();
    }
    emit_.End(kKindSlideEnd);
  }

  // Inside a slide area: the paragraphs of every shape, tables included, without frames of their own.
  void SlideShape(const xmlNode* n, uint32_t attrs) {
    // Walks into every element, emitting paragraphs directly with no frame areas of their own;
    // thumbnails and images hold no text and are skipped.
    WalkLevel level(depth_);
    if (level.TooDeep()) return;
    for (xmlNode* c = n->children; c; c = c->next) {
      if (!IsElement(c)) continue;
      if (Is(c, "p") || Is(c, "h")) {
        Paragraph(c, attrs);
      } else if (Is(c, "page-thumbnail") || Is(c, "image")) {
        continue;
      } else {
        SlideShape(c, attrs);
      }
    }
  }

  ZipPackage zip_;
  std::vector<Chunk> pending_;  // finished chunks not handed out yet
  Emitter emit_;
  std::unique_ptr<XmlPartStream> stream_;
  // The stack of frames for the elements the stream has walked into, innermost last.
  std::vector<Open> open_;
  bool done_ = false;
  // Named styles from styles.xml and content.xml, keyed by style name.
  std::map<std::string, StyleInfo> styles_;
  // How deeply notes and frames are nested inside one another; Note and Shape stop at 8.
  int nesting_ = 0;
  // The WalkLevel count for the current whole subtree, reset by each call to Subtree.
  int depth_ = 0;
  int page_number_ = 0;
};

}  // namespace

// The limits go to the zip package, which the reader reads every part through.
std::unique_ptr<DocumentReader> MakeOdfReader(DocumentBytes bytes, const ReadLimits& limits) {
  return std::make_unique<OdfReader>(std::move(bytes), limits);
}

}  // namespace filterkit::readers
