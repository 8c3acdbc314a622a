/*
 * Lets tests read back office zip packages through libzip and parse their XML parts with libxml2.
 * ReadPart is the one way parts are fetched. ReadDocxParagraphs first gathers the document
 * defaults, the character styles and the paragraph spacing from the styles part. It then walks the
 * body's paragraphs and runs, layering those properties under each run's direct formatting.
 * ReadXlsxRows builds the shared string table and a format-index-to-bold table, then places each
 * cell of the first sheet by its row number and column letters. Elements and attributes are
 * matched by local name, so namespace prefixes play no part.
 */
#include "platform/office/tests/ooxml_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace office::testing {

namespace {

// Frees a parsed document when its owner leaves scope, including when parsing a later part throws.
struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// Parses without network access and without printing diagnostics; XML_PARSE_HUGE lifts libxml2's
// size limits. A malformed part becomes an exception, so callers never get a null document.
XmlDoc Parse(const std::string& bytes) {
  xmlDoc* d = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "part.xml", nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (d == nullptr) throw std::runtime_error("not well-formed XML");
  return XmlDoc(d);
}

// Compares the local name only, so "w:p" and "p" both match "p".
bool Is(const xmlNode* n, const char* name) {
  return n != nullptr && n->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(n->name)) == name;
}
// Returns the first element child with that name. A null parent gives null, which lets lookups
// chain, as in Child(Child(p, "pPr"), "pStyle").
const xmlNode* Child(const xmlNode* n, const char* name) {
  for (const xmlNode* c = n ? n->children : nullptr; c != nullptr; c = c->next)
    if (Is(c, name)) return c;
  return nullptr;
}
// Returns nullopt when the node is null or the attribute is absent, and an empty string when the
// attribute has no value nodes; entities in the value are substituted.
std::optional<std::string> Attr(const xmlNode* n, const char* name) {
  if (n == nullptr) return std::nullopt;
  for (const xmlAttr* a = n->properties; a != nullptr; a = a->next) {
    if (std::string(reinterpret_cast<const char*>(a->name)) != name) continue;
    xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
    std::string s = v ? reinterpret_cast<const char*>(v) : "";
    xmlFree(v);
    return s;
  }
  return std::nullopt;
}
// Returns the text of the element and all its descendants joined, so an si made of several
// rich-text runs reads as one string.
std::string Content(const xmlNode* n) {
  xmlChar* v = xmlNodeGetContent(n);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// Each Apply overrides only the fields its rPr sets. Applying the defaults, then the style chain
// base first, then direct formatting leaves in force the last layer that sets a property.
struct Props {
  std::optional<bool> bold;
  std::optional<std::string> colour, font;
  std::optional<int> size;
  void Apply(const xmlNode* rPr) {
    if (rPr == nullptr) return;
    // A b element without val means bold; any value other than "0" counts as bold.
    if (const xmlNode* b = Child(rPr, "b")) bold = Attr(b, "val").value_or("1") != "0";
    // A color element without val sets colour to nullopt, clearing an inherited colour.
    if (const xmlNode* c = Child(rPr, "color")) colour = Attr(c, "val");
    if (const xmlNode* f = Child(rPr, "rFonts")) font = Attr(f, "ascii");
    // The size in half-points as written; a missing val gives 0.
    if (const xmlNode* s = Child(rPr, "sz")) size = std::stoi(Attr(s, "val").value_or("0"));
  }
};

}  // namespace

// Opens the package read-only on every call and looks the part up by its exact name. It reads the
// entry's uncompressed size and returns nothing when the read comes up short.
std::optional<std::string> ReadPart(const std::filesystem::path& package, const std::string& name) {
  int err = 0;
  zip_t* z = zip_open(package.c_str(), ZIP_RDONLY, &err);
  if (z == nullptr) return std::nullopt;
  std::optional<std::string> out;
  zip_stat_t st;
  if (zip_stat(z, name.c_str(), 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
      std::string bytes(static_cast<size_t>(st.size), '\0');
      if (zip_fread(f, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size)) out = bytes;
      zip_fclose(f);
    }
  }
  zip_close(z);
  return out;
}

// Returns the names in entry index order; a package that cannot be opened gives an empty list
// rather than an error.
std::vector<std::string> PartNames(const std::filesystem::path& package) {
  std::vector<std::string> names;
  int err = 0;
  zip_t* z = zip_open(package.c_str(), ZIP_RDONLY, &err);
  if (z == nullptr) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.emplace_back(zip_get_name(z, i, 0));
  zip_close(z);
  return names;
}

// Uses the same options as Parse. The last error is reset first so that an error left from an
// earlier parse is not reported for well-formed input.
std::string XmlError(const std::string& xml) {
  xmlResetLastError();
  xmlDoc* d = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "part.xml", nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (d != nullptr) {
    xmlFreeDoc(d);
    return {};
  }
  const xmlError* e = xmlGetLastError();
  return e != nullptr && e->message != nullptr ? e->message : "not well-formed";
}

// Joins the runs' texts with no separator.
std::string TParagraph::Text() const {
  std::string s;
  for (const TRun& r : runs) s += r.text;
  return s;
}

std::vector<TParagraph> ReadDocxParagraphs(const std::filesystem::path& docx) {
  const auto document = ReadPart(docx, "word/document.xml");
  if (!document) throw std::runtime_error("no word/document.xml");
  Props defaults;
  std::map<std::string, std::pair<const xmlNode*, std::string>> charStyles;  // id -> rPr, basedOn
  std::map<std::string, int> paraSpacing;
  // Declared outside the if: charStyles holds rPr pointers into this document, so it must live
  // until every run is resolved.
  XmlDoc stylesDoc;
  if (const auto styles = ReadPart(docx, "word/styles.xml")) {
    stylesDoc = Parse(*styles);
    const xmlNode* root = xmlDocGetRootElement(stylesDoc.get());
    if (const xmlNode* dd = Child(root, "docDefaults")) defaults.Apply(Child(Child(dd, "rPrDefault"), "rPr"));
    // Only direct children of the root are read; a later style with the same id replaces an
    // earlier one.
    for (const xmlNode* s = root->children; s != nullptr; s = s->next) {
      if (!Is(s, "style")) continue;
      const std::string id = Attr(s, "styleId").value_or("");
      // Attr returns an optional; when the type attribute is absent, it compares unequal to both
      // strings.
      if (Attr(s, "type") == "character") {
        const xmlNode* based = Child(s, "basedOn");
        charStyles[id] = {Child(s, "rPr"), based ? Attr(based, "val").value_or("") : ""};
      } else if (Attr(s, "type") == "paragraph") {
        // A paragraph style with spacing but no "after" stores 0; one without spacing is not
        // stored and also reads as 0 below.
        if (const xmlNode* sp = Child(Child(s, "pPr"), "spacing"))
          paraSpacing[id] = std::stoi(Attr(sp, "after").value_or("0"));
      }
    }
  }
  XmlDoc doc = Parse(*document);
  std::vector<TParagraph> paragraphs;
  const xmlNode* body = Child(xmlDocGetRootElement(doc.get()), "body");
  for (const xmlNode* p = body ? body->children : nullptr; p != nullptr; p = p->next) {
    if (!Is(p, "p")) continue;
    TParagraph para;
    if (const xmlNode* ps = Child(Child(p, "pPr"), "pStyle")) para.style = Attr(ps, "val").value_or("");
    // count guards the lookup so that operator[] never inserts a style id.
    para.spacingAfter = paraSpacing.count(para.style) ? paraSpacing[para.style] : 0;
    // Only direct r children are read, so runs nested in other elements such as hyperlinks are
    // skipped.
    for (const xmlNode* r = p->children; r != nullptr; r = r->next) {
      if (!Is(r, "r")) continue;
      // Each run starts from a fresh copy of the defaults.
      Props props = defaults;
      const xmlNode* rPr = Child(r, "rPr");
      if (const xmlNode* rs = Child(rPr, "rStyle")) {
        // The style chain, the base first.
        std::vector<const xmlNode*> chain;
        // Follows the basedOn links up from the run's style, inserting each at the front so the
        // base comes first. The walk stops at the first id that is not a defined character style,
        // or after 16 entries, so a loop of basedOn links ends. For example, A basedOn B gives [B,
        // A].
        for (std::string id = Attr(rs, "val").value_or(""); charStyles.count(id) && chain.size() < 16;
             id = charStyles[id].second)
          chain.insert(chain.begin(), charStyles[id].first);
        for (const xmlNode* c : chain) props.Apply(c);
      }
      // Direct formatting is applied last, so it wins over the styles and defaults.
      props.Apply(rPr);
      TRun run;
      // Only t, tab, br and cr children add text; br and cr both become '\n'.
      for (const xmlNode* t = r->children; t != nullptr; t = t->next) {
        if (Is(t, "t"))
          run.text += Content(t);
        else if (Is(t, "tab"))
          run.text += '\t';
        else if (Is(t, "br") || Is(t, "cr"))
          run.text += '\n';
      }
      // Properties that no layer set fall back to TRun's empty defaults.
      run.bold = props.bold.value_or(false);
      run.colour = props.colour.value_or("");
      run.font = props.font.value_or("");
      run.halfPoints = props.size.value_or(0);
      para.runs.push_back(run);
    }
    paragraphs.push_back(para);
  }
  return paragraphs;
}

std::vector<std::vector<TCell>> ReadXlsxRows(const std::filesystem::path& xlsx) {
  std::vector<std::string> shared;
  // The shared strings part is optional; a shared string's index is its position among the si
  // elements.
  if (const auto sst = ReadPart(xlsx, "xl/sharedStrings.xml")) {
    XmlDoc d = Parse(*sst);
    for (const xmlNode* si = xmlDocGetRootElement(d.get())->children; si != nullptr; si = si->next)
      if (Is(si, "si")) shared.push_back(Content(si));
  }
  // Cell format index -> bold, through cellXfs and fonts.
  std::vector<bool> xfBold;
  // Fonts in order give a bold flag each; each cellXfs entry takes its font's flag. For example,
  // fonts [plain, bold] with an xf of fontId 1 gives true for that xf. A fontId out of range
  // counts as not bold.
  if (const auto styles = ReadPart(xlsx, "xl/styles.xml")) {
    XmlDoc d = Parse(*styles);
    const xmlNode* root = xmlDocGetRootElement(d.get());
    std::vector<bool> fontBold;
    // A font counts as bold when it has a b child, whatever that child's val.
    for (const xmlNode* f = Child(root, "fonts") ? Child(root, "fonts")->children : nullptr; f; f = f->next)
      if (Is(f, "font")) fontBold.push_back(Child(f, "b") != nullptr);
    for (const xmlNode* x = Child(root, "cellXfs") ? Child(root, "cellXfs")->children : nullptr; x; x = x->next) {
      if (!Is(x, "xf")) continue;
      const size_t font = static_cast<size_t>(std::stoi(Attr(x, "fontId").value_or("0")));
      xfBold.push_back(font < fontBold.size() && fontBold[font]);
    }
  }
  // Only sheet1.xml is read, whichever sheets the workbook lists.
  const auto sheet = ReadPart(xlsx, "xl/worksheets/sheet1.xml");
  if (!sheet) throw std::runtime_error("no xl/worksheets/sheet1.xml");
  XmlDoc d = Parse(*sheet);
  std::vector<std::vector<TCell>> rows;
  const xmlNode* data = Child(xmlDocGetRootElement(d.get()), "sheetData");
  for (const xmlNode* row = data ? data->children : nullptr; row != nullptr; row = row->next) {
    if (!Is(row, "row")) continue;
    // Row numbers are 1-based, and a row without r is taken as row 1. rows grows so that index r-1
    // exists, and rows that were skipped stay empty.
    const size_t r = static_cast<size_t>(std::stoul(Attr(row, "r").value_or("1")));
    if (rows.size() < r) rows.resize(r);
    for (const xmlNode* c = row->children; c != nullptr; c = c->next) {
      if (!Is(c, "c")) continue;
      size_t col = 0;
      // The column comes from the reference's leading capital letters, read as base 26. For
      // "AB12": A gives 1, B gives 1*26+2 = 28, and the decrement makes index 27. Reading stops at
      // the first non-capital, such as a digit.
      for (char ch : Attr(c, "r").value_or("A1")) {
        if (ch < 'A' || ch > 'Z') break;
        col = col * 26 + static_cast<size_t>(ch - 'A' + 1);
      }
      --col;
      TCell cell;
      const std::string type = Attr(c, "t").value_or("");
      // v holds an index into the shared table; an index out of range gives empty text.
      if (type == "s") {
        const size_t i = static_cast<size_t>(std::stoul(Content(Child(c, "v"))));
        cell.text = i < shared.size() ? shared[i] : "";
        cell.string = true;
      } else if (type == "inlineStr") {
        // Inline strings take all the text under is, with rich runs joined.
        cell.text = Content(Child(c, "is"));
        cell.string = true;
      } else if (const xmlNode* v = Child(c, "v")) {
        cell.text = Content(v);
      }
      // s indexes cellXfs; an absent s means format 0.
      const size_t s = static_cast<size_t>(std::stoul(Attr(c, "s").value_or("0")));
      cell.bold = s < xfBold.size() && xfBold[s];
      auto& cells = rows[r - 1];
      // Grows the row so that skipped columns are empty cells; a later cell at the same column
      // overwrites the earlier one.
      if (cells.size() <= col) cells.resize(col + 1);
      cells[col] = cell;
    }
  }
  return rows;
}

}  // namespace office::testing
