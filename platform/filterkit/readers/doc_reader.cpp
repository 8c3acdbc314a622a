// Word 97-2003 documents (.doc): the text of the piece table, with hidden, deleted, bold, italic and underlined
// runs from the character property pages, field results (HYPERLINK fields as hyperlinks), footnotes and endnotes
// after their paragraphs, text boxes as frames, and the summary information as properties.
#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/filterkit/readers/cfb.h"
#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/le_bytes.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

constexpr uint64_t kStreamCap = 512ull << 20;
// Characters of the main text read per batch.
constexpr uint32_t kSliceChars = 64 * 1024;

// Bytes 0x80-0x9F of compressed pieces: the Windows-1252 characters.
char16_t Cp1252(unsigned char c) {
  static const char16_t k[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  return c >= 0x80 && c < 0xA0 ? k[c - 0x80] : static_cast<char16_t>(c);
}

struct CharRun {
  uint32_t fc_start, fc_end, attrs;
};

struct ParaRun {
  uint32_t fc_start, fc_end;
  bool in_table, row_end;
};

class DocReader : public DocumentReader {
 public:
  explicit DocReader(DocumentBytes bytes) : bytes_(std::move(bytes)) {
    if (!cf_.Open(*bytes_)) ThrowDamaged("compound file");
    auto word = cf_.Stream(u"WordDocument", kStreamCap);
    if (!word || word->size() < 0x1A2 + 8) ThrowDamaged("WordDocument stream");
    word_ = std::move(*word);
    if (U16(word_, 0) != 0xA5EC) ThrowDamaged("not a Word document");
    uint16_t flags = U16(word_, 0x0A);
    if (flags & 0x0100) throw ReaderError(ReaderFailure::kPassword, "");
    auto table = cf_.Stream(flags & 0x0200 ? u"1Table" : u"0Table", kStreamCap);
    if (!table) ThrowDamaged("table stream");
    table_ = std::move(*table);
    // FibRgLw97 and FibRgFcLcb97, found through their counts.
    size_t at = 32;
    uint16_t csw = U16(word_, at);
    at += 2 + 2 * csw;
    uint16_t cslw = U16(word_, at);
    lw_ = at + 2;
    at += 2 + 4 * cslw;
    uint16_t cb = U16(word_, at);
    fclcb_ = at + 2;
    fclcb_count_ = cb;
  }

  // The main text goes out a slice of characters per batch; notes and text boxes with the text they follow.
  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    if (!started_) {
      started_ = true;
      Properties();
      Pieces();
      CharacterRuns();
      ParagraphRuns();
      ccp_text_ = Lw(3);
      uint32_t ccp_ftn = Lw(4), ccp_hdd = Lw(5), ccp_atn = Lw(7);
      footnote_base_ = ccp_text_;
      endnote_base_ = ccp_text_ + ccp_ftn + ccp_hdd + ccp_atn;
      footnotes_ = Notes(2, 3);
      endnotes_ = Notes(46, 47);
      emit_.Begin(kKindBody);
    }
    if (next_cp_ < ccp_text_ && !stopped_) {
      uint32_t to = ccp_text_ - next_cp_ > kSliceChars ? next_cp_ + kSliceChars : ccp_text_;
      stopped_ = !Range(next_cp_, to, false);
      next_cp_ = to;
    }
    if (next_cp_ >= ccp_text_ || stopped_) {
      emit_.EndParagraph();
      CloseTable();
      uint32_t ccp_txbx = Lw(9);
      if (ccp_txbx > 0) {
        uint32_t start = endnote_base_ + Lw(8);
        emit_.BeginArea(kKindFrame);
        Range(start, start + ccp_txbx, true);
        emit_.EndArea();
      }
      emit_.End(kKindBody);
      emit_.Finish();
      done_ = true;
    }
    return HandOut(pending_, out, !done_);
  }

 private:
  uint32_t Lw(size_t i) const { return U32(word_, lw_ + 4 * i); }
  std::pair<uint32_t, uint32_t> FcLcb(size_t i) const {
    if (i >= fclcb_count_) return {0, 0};
    return {U32(word_, fclcb_ + 8 * i), U32(word_, fclcb_ + 8 * i + 4)};
  }
  std::string_view TablePart(size_t i) const {
    auto [fc, lcb] = FcLcb(i);
    if (lcb == 0 || fc > table_.size() || lcb > table_.size() - fc) return {};
    return std::string_view(table_).substr(fc, lcb);
  }

  // The piece table: CP ranges and where their characters are.
  struct Piece {
    uint32_t cp_start, cp_end, fc;
    bool compressed;
  };

  void Pieces() {
    std::string_view clx = TablePart(33);
    size_t i = 0;
    while (i < clx.size() && clx[i] == 0x01) i += 3 + U16(clx, i + 1);  // property modifiers
    if (i + 5 > clx.size() || clx[i] != 0x02) ThrowDamaged("piece table");
    uint32_t lcb = U32(clx, i + 1);
    std::string_view plc = clx.substr(i + 5, std::min<size_t>(lcb, clx.size() - (i + 5)));
    if (plc.size() < 4) ThrowDamaged("piece table");
    size_t n = (plc.size() - 4) / 12;
    uint64_t bytes = 0;
    for (size_t k = 0; k < n; ++k) {
      uint32_t a = U32(plc, 4 * k), b = U32(plc, 4 * (k + 1));
      uint32_t fc = U32(plc, 4 * (n + 1) + 8 * k + 2);
      if (b <= a) continue;
      Piece p{a, b, fc & 0x3FFFFFFF, (fc & 0x40000000) != 0};
      bytes += static_cast<uint64_t>(b - a) * (p.compressed ? 1 : 2);
      pieces_.push_back(p);
    }
    // Pieces of a sound document never share their characters, so their text fits in the stream that holds it.
    // More text than that comes from pieces pointing at the same characters again and again: refused, rather than
    // repeating them without bound.
    if (bytes > word_.size()) ThrowDamaged("text pieces overlap");
  }

  // FC of a character and the character itself.
  bool CharAt(uint32_t cp, char16_t& c, uint32_t& fc) const {
    auto it =
        std::upper_bound(pieces_.begin(), pieces_.end(), cp, [](uint32_t v, const Piece& p) { return v < p.cp_end; });
    if (it == pieces_.end() || cp < it->cp_start) return false;
    uint32_t off = cp - it->cp_start;
    if (it->compressed) {
      size_t at = it->fc / 2 + off;
      if (at >= word_.size()) return false;
      fc = static_cast<uint32_t>(at);
      c = Cp1252(static_cast<unsigned char>(word_[at]));
    } else {
      size_t at = it->fc + 2 * static_cast<size_t>(off);
      if (at + 2 > word_.size()) return false;
      fc = static_cast<uint32_t>(at);
      c = static_cast<char16_t>(U16(word_, at));
    }
    return true;
  }

  // Calls f(fc_start, fc_end, page, offset) for each run of the formatted disk pages that the bin table
  // TablePart(plc_index) lists; a run's entry in its page is entry_size bytes long (1 in CHPX pages, 13 in PAPX
  // pages) and begins with the offset of its properties in the page, in words (0: none), handed on in bytes.
  template <typename F>
  void ForEachPageRun(size_t plc_index, unsigned entry_size, F f) const {
    std::string_view plc = TablePart(plc_index);
    if (plc.size() < 8) return;
    size_t n = (plc.size() - 4) / 8;
    for (size_t k = 0; k < n && k < 100000; ++k) {
      uint32_t pn = U32(plc, 4 * (n + 1) + 4 * k) & 0x3FFFFF;
      size_t page = static_cast<size_t>(pn) * 512;
      if (page + 512 > word_.size()) continue;
      std::string_view fkp = std::string_view(word_).substr(page, 512);
      unsigned crun = static_cast<unsigned char>(fkp[511]);
      if (crun == 0 || 4 * (crun + 1) + entry_size * crun > 511) continue;
      for (unsigned r = 0; r < crun; ++r) {
        uint32_t a = U32(fkp, 4 * r), b = U32(fkp, 4 * (r + 1));
        unsigned off = static_cast<unsigned char>(fkp[4 * (crun + 1) + entry_size * r]) * 2u;
        f(a, b, fkp, off);
      }
    }
  }

  // Character formats of FC ranges, from the CHPX pages.
  void CharacterRuns() {
    ForEachPageRun(12, 1, [this](uint32_t a, uint32_t b, std::string_view fkp, unsigned off) {
      uint32_t attrs = 0;
      if (off != 0 && off < 511) {
        unsigned cb = static_cast<unsigned char>(fkp[off]);
        attrs = SprmAttrs(fkp.substr(off + 1, std::min<size_t>(cb, 511 - off - 1)));
      }
      if (b > a) runs_.push_back({a, b, attrs});
    });
    std::sort(runs_.begin(), runs_.end(), [](const CharRun& x, const CharRun& y) { return x.fc_start < y.fc_start; });
  }

  // Table membership of paragraphs, from the PAPX pages: in a table (sprmPFInTable) and row end (sprmPFTtp).
  void ParagraphRuns() {
    ForEachPageRun(13, 13, [this](uint32_t a, uint32_t b, std::string_view fkp, unsigned off) {
      bool in_table = false, row_end = false;
      if (off != 0 && off < 510) {
        unsigned cb = static_cast<unsigned char>(fkp[off]);
        size_t start = off + 1, size = cb == 0 ? 2u * static_cast<unsigned char>(fkp[off + 1]) : 2u * cb - 1;
        if (cb == 0) ++start;
        if (start + size <= 511 && size >= 2) {
          std::string_view g = fkp.substr(start + 2, size - 2);  // after the style index
          ForEachSprm(g, [&](uint16_t sprm, std::string_view op) {
            if (sprm == 0x2416) in_table = !op.empty() && op[0] != 0;
            if (sprm == 0x2417) row_end = !op.empty() && op[0] != 0;
            if (sprm == 0x6649) in_table = in_table || U32(op, 0) > 0;
          });
        }
      }
      if (b > a) paras_.push_back({a, b, in_table, row_end});
    });
    std::sort(paras_.begin(), paras_.end(), [](const ParaRun& x, const ParaRun& y) { return x.fc_start < y.fc_start; });
  }

  const ParaRun* ParaAt(uint32_t fc) const {
    auto it =
        std::upper_bound(paras_.begin(), paras_.end(), fc, [](uint32_t v, const ParaRun& r) { return v < r.fc_start; });
    if (it == paras_.begin()) return nullptr;
    --it;
    return fc < it->fc_end ? &*it : nullptr;
  }

  void OpenCell() {
    if (!table_open_) emit_.Begin(kKindTable), table_open_ = true;
    if (!row_open_) emit_.Begin(kKindRow), row_open_ = true;
    if (!cell_open_) emit_.Begin(kKindCell), cell_open_ = true;
  }

  void CloseTable() {
    if (!table_open_) return;
    emit_.EndParagraph();
    if (cell_open_) emit_.End(kKindCell);
    if (row_open_) emit_.End(kKindRow);
    emit_.End(kKindTable);
    table_open_ = row_open_ = cell_open_ = false;
  }

  // Calls f(sprm, operand) for each property modifier of a grpprl, the operand sized by the modifier's spra:
  // fixed sizes, else a size byte in front, but a 2-byte size (one more than the bytes after it) for the table
  // definitions. Stops at a modifier that runs past the end.
  template <typename F>
  static void ForEachSprm(std::string_view g, F f) {
    size_t i = 0;
    while (i + 2 <= g.size()) {
      uint16_t sprm = U16(g, i);
      i += 2;
      size_t size;
      switch (sprm >> 13) {
        case 0:
        case 1: size = 1; break;
        case 2:
        case 4:
        case 5: size = 2; break;
        case 3: size = 4; break;
        case 7: size = 3; break;
        default:
          if (sprm == 0xD608 || sprm == 0xD606) {  // table definitions: a 2-byte size
            size = i + 2 <= g.size() ? 2 + U16(g, i) - 1 : 2;
          } else {
            size = i < g.size() ? 1 + static_cast<unsigned char>(g[i]) : 1;
          }
          break;
      }
      if (i + size > g.size()) break;
      f(sprm, g.substr(i, size));
      i += size;
    }
  }

  static uint32_t SprmAttrs(std::string_view g) {
    uint32_t attrs = 0;
    ForEachSprm(g, [&attrs](uint16_t sprm, std::string_view op) {
      unsigned v = static_cast<unsigned char>(op[0]);
      bool on = v == 1 || v == 0x81;
      auto apply = [&](uint32_t bit) { attrs = on ? (attrs | bit) : (attrs & ~bit); };
      switch (sprm) {
        case 0x0800: apply(kAttrDeleted); break;
        case 0x0835: apply(kAttrBold); break;
        case 0x0836: apply(kAttrItalic); break;
        case 0x083C: apply(kAttrHidden); break;
        case 0x2A3E: attrs = v != 0 ? (attrs | kAttrUnderline) : (attrs & ~kAttrUnderline); break;
        default: break;
      }
    });
    return attrs;
  }

  uint32_t AttrsAt(uint32_t fc) const {
    auto it =
        std::upper_bound(runs_.begin(), runs_.end(), fc, [](uint32_t v, const CharRun& r) { return v < r.fc_start; });
    if (it == runs_.begin()) return 0;
    --it;
    return fc < it->fc_end ? it->attrs : 0;
  }

  // Note references (CPs in the main text) and the CP range of each note's text.
  struct NoteRanges {
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> by_ref;
  };
  NoteRanges Notes(size_t ref_index, size_t txt_index) {
    NoteRanges nr;
    std::string_view ref = TablePart(ref_index), txt = TablePart(txt_index);
    if (ref.size() < 4 || txt.size() < 8) return nr;
    size_t n = (ref.size() - 4) / 6;  // PlcffndRef: CPs and 2-byte FRDs
    size_t m = txt.size() / 4 - 1;    // PlcffndTxt: CPs only
    for (size_t k = 0; k < n && k < m; ++k) nr.by_ref[U32(ref, 4 * k)] = {U32(txt, 4 * k), U32(txt, 4 * (k + 1))};
    return nr;
  }

  // Emits the characters of [from, to). In a note or text box (`inner`) the note marks are left out. False when
  // it stopped early at a character no piece holds.
  bool Range(uint32_t from, uint32_t to, bool inner) {
    std::u16string text;
    uint32_t text_attrs = 0;
    auto flush = [&] {
      if (!text.empty()) emit_.Text(text, text_attrs);
      text.clear();
    };
    for (uint32_t cp = from; cp < to; ++cp) {
      char16_t c;
      uint32_t fc;
      if (!CharAt(cp, c, fc)) {
        flush();
        return false;
      }
      uint32_t attrs = AttrsAt(fc);
      // Fields: only the result is text; HYPERLINK results are hyperlinks.
      if (c == 0x13) {
        flush();
        if (fields_.size() < 64) fields_.push_back({std::u16string(), false, false, false});
        continue;
      }
      if (c == 0x14) {
        flush();
        if (!fields_.empty() && !fields_.back().result) {
          fields_.back().result = true;
          std::string instr = common::Utf16ToUtf8(fields_.back().instruction);
          size_t b = instr.find_first_not_of(' ');
          if (b != std::string::npos && instr.compare(b, 4, "TOC ") == 0 && !inner) {
            fields_.back().toc = true;  // its result paragraphs are table-of-contents entries
            ++toc_depth_;
          }
          if (b != std::string::npos && instr.compare(b, 9, "HYPERLINK") == 0 && !inner) {
            emit_.Begin(kKindHyperlink);
            fields_.back().link = true;
          }
        }
        continue;
      }
      if (c == 0x15) {
        flush();
        if (!fields_.empty()) {
          if (fields_.back().link) emit_.End(kKindHyperlink);
          if (fields_.back().toc) {
            --toc_depth_;
            EndTocEntry();
          }
          fields_.pop_back();
        }
        continue;
      }
      bool in_code = false;
      for (const auto& f : fields_)
        if (!f.result) in_code = true;
      if (in_code) {
        if (!fields_.empty() && !fields_.back().result && fields_.back().instruction.size() < 4096)
          fields_.back().instruction += c;
        continue;
      }
      if (c == 0x02 && !inner) {
        flush();
        Note(cp, footnotes_, footnote_base_, kKindFootnote, ++footnote_number_) ||
            Note(cp, endnotes_, endnote_base_, kKindEndnote, ++endnote_number_);
        continue;
      }
      if (!inner) {
        // Tables of the main text: cell marks end cells, the row-end paragraph ends the row.
        const ParaRun* para = ParaAt(fc);
        bool in_table = para && para->in_table;
        if (c == 0x07 && para && para->row_end) {
          flush();
          if (cell_open_) {
            emit_.EndParagraph();
            emit_.End(kKindCell);
            cell_open_ = false;
          }
          if (row_open_) emit_.End(kKindRow);
          row_open_ = false;
          continue;
        }
        if (in_table) {
          if (!cell_open_) flush();
          OpenCell();
        } else if (table_open_) {
          flush();
          CloseTable();
        }
        if (c == 0x07) {
          flush();
          emit_.EndParagraph();
          if (cell_open_) emit_.End(kKindCell);
          cell_open_ = false;
          continue;
        }
      }
      if (c == 0x0D || c == 0x07 || c == 0x0C || c == 0x0E) {
        flush();
        emit_.EndParagraph();
        EndTocEntry();
        continue;
      }
      if (toc_depth_ > 0 && !toc_entry_open_ && !inner) {
        flush();
        emit_.BeginArea(kKindTocEntry);
        toc_entry_open_ = true;
      }
      if (c == 0x0B) {
        flush();
        emit_.LineBreak(attrs & (kAttrHidden | kAttrDeleted));
        continue;
      }
      if (c == 0x1E) c = u'-';
      if (c < 0x20 && c != u'\t') continue;  // pictures, drawn objects, note marks and other specials
      if (attrs != text_attrs) {
        flush();
        text_attrs = attrs;
      }
      text += c;
    }
    flush();
    return true;
  }

  void EndTocEntry() {
    if (!toc_entry_open_) return;
    emit_.EndParagraph();
    emit_.EndArea();
    toc_entry_open_ = false;
  }

  bool Note(uint32_t cp, NoteRanges& notes, uint32_t base, uint32_t kind, int number) {
    auto it = notes.by_ref.find(cp);
    if (it == notes.by_ref.end()) {
      if (kind == kKindFootnote)
        --footnote_number_;
      else
        --endnote_number_;
      return false;
    }
    std::u16string mark = common::Utf8ToUtf16(std::to_string(number));
    emit_.NoteReference(kind, mark);
    emit_.BeginNote(kind, mark);
    auto saved = std::move(fields_);
    fields_.clear();
    Range(base + it->second.first, base + it->second.second, true);
    fields_ = std::move(saved);
    emit_.EndNote();
    notes.by_ref.erase(it);
    return true;
  }

  // The summary information property set: title, subject, author, keywords, comments, last author, counts.
  void Properties() {
    auto s = cf_.Stream(u"\u0005SummaryInformation", 1u << 20);
    if (!s || s->size() < 48) return;
    std::string_view b(*s);
    uint32_t section = U32(b, 44);
    if (section + 8 > b.size()) return;
    uint32_t count = U32(b, section + 4);
    static const std::map<uint32_t, uint32_t> kIds = {
        {2, kPropTitle},       {3, kPropSubject},     {4, kPropPrimaryAuthor},  {5, kPropKeyword},
        {6, kPropDocComment},  {8, kPropLastSavedBy}, {9, kPropRevisionNumber}, {14, kPropCountPages},
        {15, kPropCountWords}, {16, kPropCountChars}};
    std::map<uint32_t, std::u16string> values;
    for (uint32_t k = 0; k < count && k < 256; ++k) {
      uint32_t id = U32(b, section + 8 + 8 * k), off = U32(b, section + 12 + 8 * k);
      auto it = kIds.find(id);
      size_t at = static_cast<size_t>(section) + off;
      if (it == kIds.end() || at + 8 > b.size()) continue;
      uint32_t type = U32(b, at);
      if (type == 0x1E) {  // 8-bit string in the set's code page (taken as Windows-1252 or UTF-8)
        uint32_t len = U32(b, at + 4);
        if (at + 8 + len > b.size()) continue;
        std::string v(b.substr(at + 8, len));
        while (!v.empty() && v.back() == '\0') v.pop_back();
        values[it->second] = common::Decode8Bit(v);
      } else if (type == 0x1F) {  // UTF-16 string
        uint32_t len = U32(b, at + 4);
        std::u16string v;
        for (uint32_t i = 0; i < len && at + 8 + 2 * i + 2 <= b.size(); ++i)
          v += static_cast<char16_t>(U16(b, at + 8 + 2 * i));
        while (!v.empty() && v.back() == 0) v.pop_back();
        values[it->second] = v;
      } else if (type == 0x03) {  // 32-bit integer
        std::string v = std::to_string(static_cast<int32_t>(U32(b, at + 4)));
        values[it->second] = std::u16string(v.begin(), v.end());
      }
    }
    for (const auto& [number, value] : values) emit_.Property(number, value);
  }

  struct Field {
    std::u16string instruction;
    bool result, link, toc;
  };

  DocumentBytes bytes_;
  CompoundFile cf_;
  std::string word_, table_;
  size_t lw_ = 0, fclcb_ = 0, fclcb_count_ = 0;
  std::vector<Chunk> pending_;  // finished chunks not handed out yet
  Emitter emit_{pending_};
  bool started_ = false, done_ = false, stopped_ = false;
  uint32_t ccp_text_ = 0, next_cp_ = 0;
  std::vector<Piece> pieces_;
  std::vector<CharRun> runs_;
  std::vector<ParaRun> paras_;
  bool table_open_ = false, row_open_ = false, cell_open_ = false;
  std::vector<Field> fields_;
  NoteRanges footnotes_, endnotes_;
  uint32_t footnote_base_ = 0, endnote_base_ = 0;
  int footnote_number_ = 0, endnote_number_ = 0;
  int toc_depth_ = 0;
  bool toc_entry_open_ = false;
};

}  // namespace

std::unique_ptr<DocumentReader> MakeDocReader(DocumentBytes bytes) {
  return std::make_unique<DocReader>(std::move(bytes));
}

}  // namespace filterkit::readers
