// XLSX (and XLSM, XLTX): the text cells of every sheet in workbook order, one cell per line. Numbers, dates and
// booleans are left out (terms do not start with a digit); hidden sheets give hidden runs.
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

class XlsxReader : public DocumentReader {
 public:
  XlsxReader(DocumentBytes bytes, const ReadLimits& limits, std::string main)
      : zip_(std::move(bytes), limits), main_(std::move(main)) {}

  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    done_ = true;
    Emitter emit(out);
    EmitOoxmlProperties(zip_, emit);
    auto bytes = zip_.Read(main_);
    if (!bytes) ThrowDamaged("missing part " + main_);
    XmlDoc workbook = ParseXml(*bytes, main_);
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
      Sheet(emit, it->second, state == "hidden" || state == "veryHidden" ? kAttrHidden : 0);
    }
    emit.Finish();
    return true;
  }

 private:
  void LoadSharedStrings(const std::string& part) {
    auto bytes = zip_.Read(part);
    if (!bytes) return;
    XmlDoc doc = ParseXml(*bytes, part);
    for (xmlNode* si = Root(doc)->children; si; si = si->next)
      if (Is(si, "si")) shared_.push_back(StringItem(si));
  }

  void Sheet(Emitter& emit, const std::string& part, uint32_t attrs) {
    auto bytes = zip_.Read(part);
    if (!bytes) return;  // a chart sheet or a missing part: no cells
    XmlDoc doc = ParseXml(*bytes, part);
    xmlNode* data = Child(Root(doc), "sheetData");
    if (!data) return;
    bool table_open = false;
    for (xmlNode* row = data->children; row; row = row->next) {
      if (!Is(row, "row")) continue;
      bool row_open = false;
      for (xmlNode* c = row->children; c; c = c->next) {
        if (!Is(c, "c")) continue;
        std::string text = CellText(c);
        if (text.empty()) continue;
        if (!table_open) emit.Begin(kKindTable), table_open = true;
        if (!row_open) emit.Begin(kKindRow), row_open = true;
        emit.Begin(kKindCell);
        emit.TextUtf8(text, attrs);
        emit.EndParagraph();
        emit.End(kKindCell);
      }
      if (row_open) emit.End(kKindRow);
    }
    if (table_open) emit.End(kKindTable);
  }

  std::string CellText(const xmlNode* c) {
    std::string type = Attr(c, "t").value_or("n");
    if (type == "s") {
      xmlNode* v = Child(c, "v");
      if (!v) return {};
      std::string index = TextOf(v);
      char* end = nullptr;
      unsigned long i = std::strtoul(index.c_str(), &end, 10);
      return end != index.c_str() && i < shared_.size() ? shared_[i] : std::string();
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
  bool done_ = false;
  std::vector<std::string> shared_;
};

}  // namespace

std::unique_ptr<DocumentReader> MakeXlsxReader(DocumentBytes bytes, const ReadLimits& limits,
                                               const std::string& main_part) {
  return std::make_unique<XlsxReader>(std::move(bytes), limits, main_part);
}

}  // namespace filterkit::readers
