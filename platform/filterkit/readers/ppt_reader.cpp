// PowerPoint 97-2003 presentations (.ppt): the slides in presentation order through the persist directory, the
// placeholder text of the slide list and the text boxes of each slide's drawing, speaker notes as notes numbered
// by the slide, hidden slides as hidden runs.
#include <map>
#include <string>
#include <vector>

#include "platform/filterkit/readers/cfb.h"
#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/le_bytes.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

constexpr uint16_t kDocument = 0x03E8, kSlide = 0x03EE, kSlideAtom = 0x03EF, kNotes = 0x03F0,
                   kSlidePersistAtom = 0x03F3, kSlideList = 0x0FF0, kTextChars = 0x0FA0, kTextBytes = 0x0FA8,
                   kUserEdit = 0x0FF5, kPersistDirectory = 0x1772, kSlideShowInfo = 0x03F9;

struct Record {
  uint16_t ver_inst = 0, type = 0;
  uint32_t len = 0;
  size_t body = 0;  // offset of the data
  bool container() const { return (ver_inst & 0xF) == 0xF; }
  uint16_t instance() const { return ver_inst >> 4; }
};

class PptReader : public DocumentReader {
 public:
  explicit PptReader(DocumentBytes bytes) : bytes_(std::move(bytes)) {
    if (!cf_.Open(*bytes_)) ThrowDamaged("compound file");
    auto doc = cf_.Stream(u"PowerPoint Document", 512ull << 20);
    if (!doc) ThrowDamaged("PowerPoint Document stream");
    doc_ = std::move(*doc);
    if (cf_.Has(u"EncryptedSummary")) throw ReaderError(ReaderFailure::kPassword, "");
  }

  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    done_ = true;
    Emitter emit(out);
    emit_ = &emit;
    PersistDirectory();
    Record document;
    if (!RecordAtPersist(doc_persist_, document) || document.type != kDocument) {
      // No usable persist directory: the first document container of the stream.
      if (!FindTopLevel(kDocument, document)) ThrowDamaged("no document container");
    }
    // The slide list (instance 0) and the notes list (instance 2) of the document.
    struct Listed {
      uint32_t persist, slide_id;
      std::u16string text;
    };
    std::vector<Listed> slides;
    std::map<uint32_t, Listed> notes_by_id;  // notes pages by their slide id, which the slides refer to
    ForChildren(document, [&](const Record& r) {
      if (r.type != kSlideList) return;
      std::vector<Listed> list;
      ForChildren(r, [&](const Record& c) {
        if (c.type == kSlidePersistAtom) {
          list.push_back({U32(doc_, c.body), U32(doc_, c.body + 12), std::u16string()});
        } else if (!list.empty()) {
          AppendText(c, list.back().text);
        }
      });
      if (r.instance() == 0) slides = std::move(list);
      if (r.instance() == 2)
        for (auto& l : list) notes_by_id[l.slide_id] = std::move(l);
    });
    int number = 0;
    for (const Listed& listed : slides) {
      const std::u16string& text = listed.text;
      uint32_t persist = listed.persist;
      ++number;
      std::u16string drawing, notes;
      uint32_t notes_id = 0, attrs = 0;
      Record slide;
      if (RecordAtPersist(persist, slide) && slide.type == kSlide) {
        ForChildren(slide, [&](const Record& c) {
          if (c.type == kSlideAtom) notes_id = U32(doc_, c.body + 16);
          // The show settings of the slide: fHidden is bit 2 of the flags byte.
          if (c.type == kSlideShowInfo && c.len >= 11 && (static_cast<unsigned char>(doc_[c.body + 10]) & 0x04))
            attrs = kAttrHidden;
        });
        CollectText(slide, drawing, 0);
      }
      auto it = notes_id ? notes_by_id.find(notes_id) : notes_by_id.end();
      if (it != notes_by_id.end()) {
        notes = it->second.text;
        Record n;
        if (RecordAtPersist(it->second.persist, n) && n.type == kNotes) CollectText(n, notes, 0);
        notes_by_id.erase(it);  // read once
      }
      emit.Begin(kKindSlideEnd);
      emit.BeginArea(kKindSlide);
      Paragraphs(text, attrs);
      Paragraphs(drawing, attrs);
      emit.EndArea();
      if (!notes.empty()) {
        std::string mark = std::to_string(number);
        emit.BeginNote(kKindFootnote, std::u16string(mark.begin(), mark.end()));
        Paragraphs(notes, attrs);
        emit.EndNote();
      }
      emit.End(kKindSlideEnd);
    }
    emit.Finish();
    emit_ = nullptr;
    return true;
  }

 private:
  bool ReadRecord(size_t at, Record& r) const {
    if (at + 8 > doc_.size()) return false;
    r.ver_inst = U16(doc_, at);
    r.type = U16(doc_, at + 2);
    r.len = U32(doc_, at + 4);
    r.body = at + 8;
    if (r.len > doc_.size() - r.body) return false;
    return true;
  }

  template <typename F>
  void ForChildren(const Record& parent, F f) const {
    size_t at = parent.body, end = parent.body + parent.len;
    Record r;
    while (at < end && ReadRecord(at, r) && r.body + r.len <= end) {
      f(r);
      at = r.body + r.len;
    }
  }

  bool FindTopLevel(uint16_t type, Record& out) const {
    size_t at = 0;
    Record r;
    while (ReadRecord(at, r)) {
      if (r.type == type) {
        out = r;
        return true;
      }
      at = r.body + r.len;
    }
    return false;
  }

  // Persist ids to stream offsets: the newest edit first, older edits fill in what it does not name.
  void PersistDirectory() {
    auto user = cf_.Stream(u"Current User", 1u << 20);
    if (!user) return;
    uint32_t edit = U32(*user, 16);
    for (int guard = 0; guard < 64; ++guard) {
      Record ue;
      if (!ReadRecord(edit, ue) || ue.type != kUserEdit) break;
      if (guard == 0) doc_persist_ = U32(doc_, ue.body + 20);
      Record pd;
      if (ReadRecord(U32(doc_, ue.body + 12), pd) && pd.type == kPersistDirectory) {
        size_t at = pd.body, end = pd.body + pd.len;
        while (at + 4 <= end) {
          uint32_t head = U32(doc_, at);
          uint32_t first = head & 0xFFFFF, count = head >> 20;
          at += 4;
          for (uint32_t i = 0; i < count && at + 4 <= end; ++i, at += 4) offsets_.emplace(first + i, U32(doc_, at));
        }
      }
      uint32_t last = U32(doc_, ue.body + 8);
      if (last == 0 || last == edit) break;
      edit = last;
    }
  }

  bool RecordAtPersist(uint32_t id, Record& r) const {
    auto it = offsets_.find(id);
    return it != offsets_.end() && ReadRecord(it->second, r);
  }

  void AppendText(const Record& r, std::u16string& out) const {
    if (r.type == kTextChars) {
      if (!out.empty()) out += u'\r';
      for (size_t i = 0; i + 1 < r.len; i += 2) out += static_cast<char16_t>(U16(doc_, r.body + i));
    } else if (r.type == kTextBytes) {
      if (!out.empty()) out += u'\r';
      for (size_t i = 0; i < r.len; ++i) out += static_cast<char16_t>(static_cast<unsigned char>(doc_[r.body + i]));
    }
  }

  // Text atoms anywhere inside a container (the text boxes of a drawing).
  void CollectText(const Record& parent, std::u16string& out, int depth) const {
    if (depth > 32) return;
    ForChildren(parent, [&](const Record& c) {
      if (c.container()) {
        CollectText(c, out, depth + 1);
      } else {
        AppendText(c, out);
      }
    });
  }

  // Paragraphs end in CR; a vertical tab is a line break inside one.
  void Paragraphs(std::u16string text, uint32_t attrs) {
    for (char16_t& c : text)
      if (c == 0x0B) c = u'\r';
    if (text.empty()) return;
    emit_->Text(text, attrs);
    emit_->EndParagraph();
  }

  DocumentBytes bytes_;
  CompoundFile cf_;
  std::string doc_;
  bool done_ = false;
  Emitter* emit_ = nullptr;
  std::map<uint32_t, uint32_t> offsets_;
  uint32_t doc_persist_ = 0;
};

}  // namespace

std::unique_ptr<DocumentReader> MakePptReader(DocumentBytes bytes) {
  return std::make_unique<PptReader>(std::move(bytes));
}

}  // namespace filterkit::readers
