// PPTX (and PPSX, POTX, PPTM): slides in presentation order with their text frames, tables and groups, speaker
// notes as notes numbered by the slide, hidden slides as hidden runs.
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/ooxml.h"
#include "platform/filterkit/readers/package.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

// True when s ends with tail, so a relationship type is matched by its last path segment.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Only "1" or "true" turns a boolean attribute on; a missing attribute, "0", "false" or any other
// value leaves it off.
bool On(const std::optional<std::string>& v) { return v && (*v == "1" || *v == "true"); }

// One slide part at a time: each is read whole (within the XML limit), its chunks handed out in batches.
class PptxReader : public DocumentReader {
 public:
  // The emitter writes into pending_, which is declared before emit_ and so is already built when
  // emit_ receives it.
  PptxReader(DocumentBytes bytes, const ReadLimits& limits, std::string main)
      : zip_(std::move(bytes), limits), main_(std::move(main)), emit_(pending_) {}

  // The first call emits the package properties and collects the slide parts. Every call then
  // reads whole slides until at least kBatchChunks chunks are waiting, so one batch can exceed
  // that count by one slide's chunks.
  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    if (!started_) {
      started_ = true;
      EmitOoxmlProperties(zip_, emit_);
      XmlDoc presentation = ReadXml(zip_, main_);
      if (!presentation) ThrowDamaged("missing part " + main_);
      std::map<std::string, std::string> targets;
      // Only internal relationships whose type ends in "/slide" are kept, keyed by id; a type
      // ending in "/slideLayout" does not end with "/slide" and is dropped.
      for (const auto& r : ReadRelationships(zip_, main_))
        if (!r.external && EndsWith(r.type, "/slide")) targets[r.id] = r.target;
      xmlNode* list = Child(Root(presentation), "sldIdLst");
      for (xmlNode* s = list ? list->children : nullptr; s; s = s->next) {
        if (!Is(s, "sldId")) continue;
        // Slide order follows sldIdLst. An entry whose relationship id is unknown is skipped, so
        // the numbering counts only the slides found.
        auto it = targets.find(NsAttr(s, "id").value_or(""));
        if (it != targets.end()) slides_.push_back(it->second);
      }
    }
    while (pending_.size() < kBatchChunks && next_ < slides_.size()) {
      Slide(slides_[next_], static_cast<int>(next_) + 1);
      ++next_;
    }
    // This also holds on the first call for a presentation with no slides, which then hands out
    // only the properties.
    if (next_ == slides_.size()) {
      emit_.Finish();
      done_ = true;
    }
    return HandOut(pending_, out, !done_);
  }

 private:
  // A slide is hidden only when show is "0" or "false". Its notes inherit that flag, so the notes
  // of a hidden slide are emitted as hidden runs too.
  void Slide(const std::string& part, int number) {
    XmlDoc doc = ReadXml(zip_, part);
    if (!doc) return;
    xmlNode* root = Root(doc);
    auto show = Attr(root, "show");
    uint32_t attrs = show && (*show == "0" || *show == "false") ? kAttrHidden : 0;
    // The slide-end element encloses both the slide area and its note; for example, slide 3 gives
    // its text followed by a note numbered "3".
    emit_.Begin(kKindSlideEnd);
    emit_.BeginArea(kKindSlide);
    if (xmlNode* tree = Child(Child(root, "cSld"), "spTree")) Shapes(tree, attrs, false);
    emit_.EndArea();
    for (const auto& r : ReadRelationships(zip_, part)) {
      if (r.external || !EndsWith(r.type, "/notesSlide")) continue;
      XmlDoc ndoc = ReadXml(zip_, r.target);
      // Only the first notes relationship is tried. An unreadable part, or one without a shape
      // tree, ends the search with no note.
      if (!ndoc) break;
      xmlNode* tree = Child(Child(Root(ndoc), "cSld"), "spTree");
      if (!tree) break;
      emit_.BeginNote(kKindFootnote, common::Utf8ToUtf16(std::to_string(number)));
      Shapes(tree, attrs, true);
      emit_.EndNote();
      break;
    }
    emit_.End(kKindSlideEnd);
  }

  // The placeholder type of a shape ("" for an ordinary shape).
  static std::string PlaceholderType(const xmlNode* sp) {
    // The ph element sits in nvPr inside whichever non-visual properties child the shape has, so
    // each child element is searched; a ph without a type counts as body.
    for (xmlNode* nv = sp->children; nv; nv = nv->next) {
      if (!IsElement(nv)) continue;
      if (xmlNode* pr = Child(nv, "nvPr"))
        if (xmlNode* ph = Child(pr, "ph")) return Attr(ph, "type").value_or("body");
    }
    return {};
  }

  // Shapes of a shape tree in document order: text bodies, groups, tables. On a notes page only the notes text.
  void Shapes(const xmlNode* tree, uint32_t attrs, bool notes, int depth = 0) {
    // Groups and AlternateContent can nest; beyond 64 levels the rest of that branch is skipped.
    if (depth > 64) return;
    for (xmlNode* n = tree->children; n; n = n->next) {
      if (!IsElement(n)) continue;
      if (Is(n, "sp")) {
        // On a notes page only body placeholders are read, including a ph with no type, which
        // leaves out the slide image and the page number.
        if (notes && PlaceholderType(n) != "body") continue;
        if (!notes) {
          std::string ph = PlaceholderType(n);
          // Slide number, date, footer and header placeholders are left out of the slide text.
          if (ph == "sldNum" || ph == "dt" || ph == "ftr" || ph == "hdr") continue;
        }
        if (xmlNode* body = Child(n, "txBody")) TextBody(body, attrs);
      } else if (Is(n, "grpSp")) {
        Shapes(n, attrs, notes, depth + 1);
      } else if (Is(n, "graphicFrame") && !notes) {
        if (xmlNode* tbl = Descendant(n, "tbl")) {
          for (xmlNode* tr = tbl->children; tr; tr = tr->next) {
            if (!Is(tr, "tr")) continue;
            for (xmlNode* tc = tr->children; tc; tc = tc->next)
              if (Is(tc, "tc"))
                if (xmlNode* body = Child(tc, "txBody")) TextBody(body, attrs);
          }
        }
      } else if (Is(n, "AlternateContent")) {
        // Only the first Choice is read and the Fallback never is, so the same content cannot
        // appear twice.
        if (xmlNode* choice = Child(n, "Choice")) Shapes(choice, attrs, notes, depth + 1);
      }
    }
  }

  // Each a:p gives one paragraph even when it is empty. Text and field runs carry the run's bold,
  // italic and underline on top of the slide's hidden flag; a break carries only the hidden flag.
  void TextBody(const xmlNode* body, uint32_t attrs) {
    for (xmlNode* p = body->children; p; p = p->next) {
      if (!Is(p, "p")) continue;
      emit_.BeginParagraph();
      for (xmlNode* r = p->children; r; r = r->next) {
        if (Is(r, "r") || Is(r, "fld")) {
          uint32_t a = attrs;
          if (xmlNode* pr = Child(r, "rPr")) {
            if (On(Attr(pr, "b"))) a |= kAttrBold;
            if (On(Attr(pr, "i"))) a |= kAttrItalic;
            auto u = Attr(pr, "u");
            // Any underline value other than "none" sets underline.
            if (u && *u != "none") a |= kAttrUnderline;
          }
          // A run without a t element adds nothing.
          if (xmlNode* t = Child(r, "t")) emit_.TextUtf8(TextOf(t), a);
        } else if (Is(r, "br")) {
          emit_.LineBreak(attrs & kAttrHidden);
        }
      }
      emit_.EndParagraph();
    }
  }

  ZipPackage zip_;
  std::string main_;
  std::vector<Chunk> pending_;  // finished chunks not handed out yet
  Emitter emit_;
  bool started_ = false, done_ = false;
  std::vector<std::string> slides_;  // slide parts in presentation order
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<DocumentReader> MakePptxReader(DocumentBytes bytes, const ReadLimits& limits,
                                               const std::string& main_part) {
  return std::make_unique<PptxReader>(std::move(bytes), limits, main_part);
}

}  // namespace filterkit::readers
