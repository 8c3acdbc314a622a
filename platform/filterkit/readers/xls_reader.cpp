// Excel 97-2003 workbooks (.xls, BIFF8): the text cells of every sheet in workbook order, one cell per line, from
// the shared string table, inline labels and string formula results. Numbers are left out as in XLSX; hidden
// sheets give hidden runs.
#include <map>
#include <string>
#include <vector>

#include "platform/filterkit/readers/cfb.h"
#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/le_bytes.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kSst = 0x00FC, kContinue = 0x003C,
                   kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kString = 0x0207, kFilePass = 0x002F;

struct Rec {
  uint16_t type;
  size_t data, len;
};

// The bytes of a record and its CONTINUE records, read as one, with the places where a new record starts (a string
// that goes on there starts again with its flags byte).
class Continued {
 public:
  Continued(std::string_view s, const std::vector<Rec>& recs, size_t first) {
    for (size_t i = first; i < recs.size() && (i == first || recs[i].type == kContinue); ++i) {
      starts_.push_back(bytes_.size());
      bytes_.append(s.substr(recs[i].data, recs[i].len));
    }
  }
  bool AtStart(size_t pos) const {
    for (size_t s : starts_)
      if (s == pos) return true;
    return false;
  }
  // One string (XLUnicodeRichExtendedString) at pos; pos moves past it.
  bool ReadString(size_t& pos, std::u16string& out) const {
    if (pos + 3 > bytes_.size()) return false;
    uint16_t cch = U16(bytes_, pos);
    unsigned char flags = static_cast<unsigned char>(bytes_[pos + 2]);
    pos += 3;
    size_t runs = 0, ext = 0;
    if (flags & 0x08) runs = U16(bytes_, pos), pos += 2;
    if (flags & 0x04) ext = U32(bytes_, pos), pos += 4;
    bool wide = flags & 0x01;
    out.clear();
    for (uint16_t i = 0; i < cch; ++i) {
      if (i > 0 && AtStart(pos)) {  // continued: a new flags byte says the width of the rest
        if (pos >= bytes_.size()) return false;
        wide = static_cast<unsigned char>(bytes_[pos]) & 0x01;
        ++pos;
      }
      if (pos + (wide ? 2 : 1) > bytes_.size()) return false;
      out += wide ? static_cast<char16_t>(U16(bytes_, pos))
                  : static_cast<char16_t>(static_cast<unsigned char>(bytes_[pos]));
      pos += wide ? 2 : 1;
    }
    pos += 4 * runs + ext;
    return pos <= bytes_.size();
  }
  size_t size() const { return bytes_.size(); }
  std::string_view bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::vector<size_t> starts_;
};

// XLUnicodeString of a LABEL or STRING record.
std::u16string ShortString(std::string_view b, size_t at, bool byte_count) {
  size_t cch = byte_count ? static_cast<unsigned char>(at < b.size() ? b[at] : 0) : U16(b, at);
  at += byte_count ? 1 : 2;
  if (at >= b.size()) return {};
  bool wide = static_cast<unsigned char>(b[at]) & 0x01;
  ++at;
  std::u16string s;
  for (size_t i = 0; i < cch && at + (wide ? 2 : 1) <= b.size(); ++i) {
    s += wide ? static_cast<char16_t>(U16(b, at)) : static_cast<char16_t>(static_cast<unsigned char>(b[at]));
    at += wide ? 2 : 1;
  }
  return s;
}

class XlsReader : public DocumentReader {
 public:
  explicit XlsReader(DocumentBytes bytes) : bytes_(std::move(bytes)) {
    CompoundFile cf;
    if (!cf.Open(*bytes_)) ThrowDamaged("compound file");
    auto wb = cf.Stream(u"Workbook", 512ull << 20);
    if (!wb) ThrowDamaged("Workbook stream");
    book_ = std::move(*wb);
    for (size_t at = 0; at + 4 <= book_.size();) {
      uint16_t type = U16(book_, at), len = U16(book_, at + 2);
      if (at + 4 + len > book_.size()) break;
      recs_.push_back({type, at + 4, len});
      at += 4 + len;
    }
    for (const Rec& r : recs_)
      if (r.type == kFilePass) throw ReaderError(ReaderFailure::kPassword, "");
  }

  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    done_ = true;
    std::string_view b(book_);
    struct Sheet {
      size_t offset;
      bool hidden;
    };
    std::vector<Sheet> sheets;
    std::map<size_t, size_t> rec_at;  // stream offset of a record -> its index
    for (size_t i = 0; i < recs_.size(); ++i) rec_at[recs_[i].data - 4] = i;
    for (size_t i = 0; i < recs_.size(); ++i) {
      const Rec& r = recs_[i];
      if (r.type == kBoundSheet && r.len >= 6) {
        if (static_cast<unsigned char>(b[r.data + 5]) != 0) continue;  // charts, macro sheets
        sheets.push_back({U32(b, r.data), static_cast<unsigned char>(b[r.data + 4]) != 0});
      } else if (r.type == kSst && sst_.empty()) {
        Continued c(b, recs_, i);
        uint32_t unique = U32(c.bytes(), 4);
        size_t pos = 8;
        std::u16string s;
        for (uint32_t k = 0; k < unique && k < 10000000 && c.ReadString(pos, s); ++k) sst_.push_back(s);
      } else if (r.type == kEof) {
        break;  // the end of the globals
      }
    }
    Emitter emit(out);
    for (const Sheet& sheet : sheets) {
      auto it = rec_at.find(sheet.offset);
      if (it == rec_at.end()) continue;
      uint32_t attrs = sheet.hidden ? kAttrHidden : 0;
      bool table = false, row_open = false;
      long row = -1;
      for (size_t i = it->second + 1; i < recs_.size() && recs_[i].type != kEof && recs_[i].type != kBof; ++i) {
        const Rec& r = recs_[i];
        std::u16string text;
        long rw = -1;
        if (r.type == kLabelSst && r.len >= 10) {
          rw = U16(b, r.data);
          uint32_t isst = U32(b, r.data + 6);
          if (isst < sst_.size()) text = sst_[isst];
        } else if ((r.type == kLabel || r.type == kRString) && r.len >= 8) {
          rw = U16(b, r.data);
          text = ShortString(b.substr(0, r.data + r.len), r.data + 6, false);
        } else if (r.type == kString && r.len >= 3) {
          rw = row;  // the result of the formula before it
          text = ShortString(b.substr(0, r.data + r.len), r.data, false);
        } else {
          continue;
        }
        if (text.empty()) continue;
        if (!table) emit.Begin(kKindTable), table = true;
        if (rw != row || !row_open) {
          if (row_open) emit.End(kKindRow);
          emit.Begin(kKindRow);
          row_open = true;
          row = rw;
        }
        emit.Begin(kKindCell);
        emit.Text(text, attrs);
        emit.EndParagraph();
        emit.End(kKindCell);
      }
      if (row_open) emit.End(kKindRow);
      if (table) emit.End(kKindTable);
    }
    emit.Finish();
    return true;
  }

 private:
  DocumentBytes bytes_;
  std::string book_;
  std::vector<Rec> recs_;
  std::vector<std::u16string> sst_;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<DocumentReader> MakeXlsReader(DocumentBytes bytes) {
  return std::make_unique<XlsReader>(std::move(bytes));
}

}  // namespace filterkit::readers
