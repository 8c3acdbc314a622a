// XLSX (and XLSM, XLTX): the text cells of every sheet in workbook order, one cell per line. Numbers, dates and
// booleans are left out (terms do not start with a digit); hidden sheets give hidden runs.
#include <cstdlib>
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

// The text of a shared or inline string: its t elements and the t of its rich runs, not the phonetic runs.
std::string StringItem(const xmlNode* si) {
  std::string s;
  for (xmlNode* n = si->children; n; n = n->next) {
    if (Is(n, "t")) {
      s += TextOf(n);
    } else if (Is(n, "r")) {
      if (xmlNode* t = Child(n, "t")) s += TextOf(t);
    }
  }
  return s;
}

// Each sheet is streamed a row at a time; the shared strings are streamed into one block of text.
class XlsxReader : public DocumentReader, private common::xml::Stream::Handler {
 public:
  XlsxReader(DocumentBytes bytes, const ReadLimits& limits, std::string main)
      : zip_(std::move(bytes), limits), main_(std::move(main)), emit_(pending_) {}

  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    if (!started_) {
      started_ = true;
      Start();
    }
    while (pending_.size() < kBatchChunks && !done_) {
      if (!stream_) {
        if (next_sheet_ == sheets_.size()) {
          emit_.Finish();
          done_ = true;
          break;
        }
        const SheetRef& sheet = sheets_[next_sheet_++];
        attrs_ = sheet.attrs;
        reading_ = Reading::kSheet;
        open_.clear();
        stream_ = std::make_unique<XmlPartStream>(zip_, sheet.part, static_cast<Handler&>(*this));
        if (!stream_->Exists()) {
          stream_.reset();  // a chart sheet or a missing part: no cells
          continue;
        }
      }
      if (!stream_->Next()) {
        stream_.reset();
        if (table_open_) emit_.End(kKindTable);
        table_open_ = false;
      }
    }
    return HandOut(pending_, out, !done_);
  }

 private:
  struct SheetRef {
    std::string part;
    uint32_t attrs;
  };
  enum class Reading { kSharedStrings, kSheet };

  void Start() {
    EmitOoxmlProperties(zip_, emit_);
    XmlDoc workbook = ReadXml(zip_, main_);
    if (!workbook) ThrowDamaged("missing part " + main_);
    std::map<std::string, std::string> targets;
    for (const auto& r : ReadRelationships(zip_, main_)) {
      if (r.external) continue;
      if (EndsWith(r.type, "/sharedStrings")) LoadSharedStrings(r.target);
      targets[r.id] = r.target;
    }
    xmlNode* sheets = Child(Root(workbook), "sheets");
    for (xmlNode* s = sheets ? sheets->children : nullptr; s; s = s->next) {
      if (!Is(s, "sheet")) continue;
      auto it = targets.find(NsAttr(s, "id").value_or(""));
      if (it == targets.end()) continue;
      std::string state = Attr(s, "state").value_or("visible");
      sheets_.push_back({it->second, state == "hidden" || state == "veryHidden" ? kAttrHidden : 0});
    }
  }

  void LoadSharedStrings(const std::string& part) {
    reading_ = Reading::kSharedStrings;
    open_.clear();
    XmlPartStream strings(zip_, part, static_cast<Handler&>(*this));
    while (strings.Next()) {
    }
  }

  // Shared strings: <sst> walked into, every <si> taken whole. A sheet: <worksheet> and <sheetData> walked
  // into, every <row> taken whole.
  Take Begin(const xmlNode* n) override {
    size_t depth = open_.size();
    if (reading_ == Reading::kSharedStrings) {
      if (depth == 0) return Walk(n);
      return depth == 1 && Is(n, "si") ? Take::kSubtree : Take::kSkip;
    }
    if (depth == 0) return Walk(n);
    if (depth == 1) return Is(n, "sheetData") ? Walk(n) : Take::kSkip;
    return depth == 2 && Is(n, "row") ? Take::kSubtree : Take::kSkip;
  }

  Take Walk(const xmlNode*) {
    open_.push_back(true);
    return Take::kDescend;
  }

  void End(const xmlNode*) override {
    if (!open_.empty()) open_.pop_back();
  }

  void Subtree(xmlNode* n) override {
    if (reading_ == Reading::kSharedStrings) {
      std::string s = StringItem(n);
      // The strings are held while the sheets are read: they count against the XML limit, 8 bytes each besides
      // their text.
      shared_bytes_ += s.size() + 8;
      if (shared_bytes_ > zip_.limits().xml_bytes)
        throw ReaderError(ReaderFailure::kTooLarge,
                          "shared strings over " + std::to_string(zip_.limits().xml_bytes >> 20) + " MB");
      shared_text_ += s;
      shared_end_.push_back(shared_text_.size());
      return;
    }
    Row(n);
  }

  void Row(const xmlNode* row) {
    bool row_open = false;
    for (xmlNode* c = row->children; c; c = c->next) {
      if (!Is(c, "c")) continue;
      std::string text = CellText(c);
      if (text.empty()) continue;
      if (!table_open_) emit_.Begin(kKindTable), table_open_ = true;
      if (!row_open) emit_.Begin(kKindRow), row_open = true;
      emit_.Begin(kKindCell);
      emit_.TextUtf8(text, attrs_);
      emit_.EndParagraph();
      emit_.End(kKindCell);
    }
    if (row_open) emit_.End(kKindRow);
  }

  std::string_view Shared(unsigned long i) const {
    if (i >= shared_end_.size()) return {};
    size_t begin = i == 0 ? 0 : shared_end_[i - 1];
    return std::string_view(shared_text_).substr(begin, shared_end_[i] - begin);
  }

  std::string CellText(const xmlNode* c) {
    std::string type = Attr(c, "t").value_or("n");
    if (type == "s") {
      xmlNode* v = Child(c, "v");
      if (!v) return {};
      std::string index = TextOf(v);
      char* end = nullptr;
      unsigned long i = std::strtoul(index.c_str(), &end, 10);
      return end != index.c_str() ? std::string(Shared(i)) : std::string();
    }
    if (type == "inlineStr") {
      xmlNode* is = Child(c, "is");
      return is ? StringItem(is) : std::string();
    }
    if (type == "str") {
      xmlNode* v = Child(c, "v");
      return v ? TextOf(v) : std::string();
    }
    return {};  // numbers, dates, booleans, errors
  }

  ZipPackage zip_;
  std::string main_;
  std::vector<Chunk> pending_;
  Emitter emit_;
  bool started_ = false, done_ = false;
  std::vector<SheetRef> sheets_;
  size_t next_sheet_ = 0;
  std::unique_ptr<XmlPartStream> stream_;
  Reading reading_ = Reading::kSheet;
  std::vector<bool> open_;
  uint32_t attrs_ = 0;
  bool table_open_ = false;
  std::string shared_text_;         // the shared strings one after another
  std::vector<size_t> shared_end_;  // where each ends in shared_text_
  uint64_t shared_bytes_ = 0;
};

}  // namespace

std::unique_ptr<DocumentReader> MakeXlsxReader(DocumentBytes bytes, const ReadLimits& limits,
                                               const std::string& main_part) {
  return std::make_unique<XlsxReader>(std::move(bytes), limits, main_part);
}

}  // namespace filterkit::readers
