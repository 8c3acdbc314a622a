// HTML in any character set, through libxml2's HTML parser (recover mode, no network).
#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/package.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

constexpr int kMaxDepth = 256;  // deeper markup is read as plain text

// Case-insensitive match on element nodes only; a null node never matches.
bool NameIs(const xmlNode* n, const char* name) {
  return n && n->type == XML_ELEMENT_NODE && n->name && strcasecmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

bool NameIn(const xmlNode* n, std::initializer_list<const char*> names) {
  for (const char* s : names)
    if (NameIs(n, s)) return true;
  return false;
}

// Element wraps these in paragraph breaks, and CellText puts a blank on each side.
bool IsBlock(const xmlNode* n) {
  return NameIn(
      n, {"p",        "div",      "h1",       "h2",     "h3",      "h4",         "h5",      "h6",         "li",
          "ul",       "ol",       "dl",       "dt",     "dd",      "blockquote", "pre",     "address",    "article",
          "aside",    "section",  "header",   "footer", "nav",     "main",       "figure",  "figcaption", "form",
          "fieldset", "legend",   "hr",       "center", "details", "summary",    "option",  "dir",        "menu",
          "body",     "html",     "caption",  "tr",     "td",      "th",         "listing", "plaintext",  "xmp",
          "textarea", "noframes", "frameset", "hgroup", "table",   "thead",      "tbody",   "tfoot"});
}

// Walk and CellText ignore these elements and all they contain; Properties reads the head
// directly.
bool IsSkipped(const xmlNode* n) {
  return NameIn(n, {"script", "style", "head", "template", "noscript", "iframe", "object", "svg", "math", "select",
                    "map", "audio", "video", "canvas"});
}

// HTML white space only; U+00A0 is not included.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Returns the first attribute whose name matches, ignoring case, with its text children joined.
// The result is "" when the attribute is absent or empty, so HasAttr is used to test presence.
std::string AttrCi(const xmlNode* n, const char* name) {
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    if (strcasecmp(reinterpret_cast<const char*>(a->name), name) != 0) continue;
    std::string v;
    for (const xmlNode* c = a->children; c; c = c->next)
      if (c->content) v += reinterpret_cast<const char*>(c->content);
    return v;
  }
  return {};
}

bool HasAttr(const xmlNode* n, const char* name) {
  for (const xmlAttr* a = n->properties; a; a = a->next)
    if (strcasecmp(reinterpret_cast<const char*>(a->name), name) == 0) return true;
  return false;
}

// ASCII letters only; bytes of multibyte UTF-8 sequences are left as they are.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// White space collapsed and trimmed (HTML white space only; U+00A0 stays).
std::string Collapse(const std::string& s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (IsSpace(c)) {
      // A blank is owed only once text has been written, and a trailing one is never written: "  a
      // \n b  " gives "a b".
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

// The encoding to hand to the parser: a meta charset it knows, else UTF-8 when the bytes are valid UTF-8, else
// Windows-1252 (which is also what "iso-8859-1" and "us-ascii" mean on the web).
std::string ChooseEncoding(std::string_view bytes) {
  // Only the first 4096 bytes are searched for a declaration.
  std::string head = Lower(std::string(bytes.substr(0, 4096)));
  size_t at = 0;
  // Each occurrence of "charset" followed, after white space, by '=' names an encoding; an
  // occurrence without '=' is skipped.
  while ((at = head.find("charset", at)) != std::string::npos) {
    at += 7;
    size_t i = at;
    while (i < head.size() && (IsSpace(head[i]))) ++i;
    if (i >= head.size() || head[i] != '=') continue;
    ++i;
    while (i < head.size() && (IsSpace(head[i]) || head[i] == '"' || head[i] == '\'')) ++i;
    size_t b = i;
    while (i < head.size() && (isalnum(static_cast<unsigned char>(head[i])) || head[i] == '-' || head[i] == '_' ||
                               head[i] == ':' || head[i] == '.'))
      ++i;
    std::string name = head.substr(b, i - b);
    if (name.empty()) continue;
    // Example: <meta charset='ISO-8859-1'> is found lowercased as iso-8859-1 and becomes
    // windows-1252.
    if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii" || name == "l1" ||
        name == "iso8859-1")
      return "windows-1252";
    if (name == "utf8") return "UTF-8";
    if (name == "utf-16" || name == "utf-16le" || name == "utf-16be") break;  // bytes without a BOM: not UTF-16
    // Any other name is used if libxml2 has a handler for it; the handler is closed at once
    // because only its existence matters. The first unknown name ends the search.
    xmlCharEncodingHandlerPtr h = xmlFindCharEncodingHandler(name.c_str());
    if (h) {
      xmlCharEncCloseFunc(h);
      return name;
    }
    break;
  }
  return common::IsValidUtf8(bytes) ? "UTF-8" : "windows-1252";
}

// A tab written as a character reference ("&#09", "&#x9;") is meant: it is kept, while tabs in the source text
// are white space like any other. Such references become U+E009 before parsing and a tab again in the text.
constexpr char kTabMark[] = "\xEE\x80\x89";  // U+E009 in UTF-8

// Rewrites every decimal or hex reference of value 9, with or without ';', as &#57353;, the
// decimal reference of U+E009. With no such reference the bytes come back unchanged. Example:
// "a&#x09;b" becomes "a&#57353;b".
std::string MarkTabReferences(std::string_view b) {
  std::string out;
  size_t i = 0, copied = 0;
  while ((i = b.find("&#", i)) != std::string_view::npos) {
    size_t j = i + 2;
    bool hex = j < b.size() && (b[j] == 'x' || b[j] == 'X');
    if (hex) ++j;
    size_t digits = j;
    unsigned long v = 0;
    while (j < b.size() &&
           (hex ? isxdigit(static_cast<unsigned char>(b[j])) : isdigit(static_cast<unsigned char>(b[j])))) {
      char c = b[j];
      // (c | 0x20) turns A-F into a-f. Once the value is at least 0x110000, further digits leave
      // it unchanged, so a long digit run cannot wrap back to 9.
      unsigned d = c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c | 0x20) - 'a' + 10);
      if (v < 0x110000) v = v * (hex ? 16 : 10) + d;
      ++j;
    }
    if (j > digits && v == 9) {
      if (j < b.size() && b[j] == ';') ++j;
      out.append(b.substr(copied, i - copied));
      out += "&#57353;";
      copied = j;
    }
    // Scanning resumes after the digits, or just after "&#" when there are none, so each loop
    // moves forward.
    i = j;
  }
  if (copied == 0) return std::string(b);
  out.append(b.substr(copied));
  return out;
}

// Text with the tab marks turned back into tabs.
std::string UnmarkTabs(std::string s) {
  // The three-byte mark is replaced by a one-byte tab, which cannot itself match the mark.
  size_t at = 0;
  while ((at = s.find(kTabMark, at)) != std::string::npos) s.replace(at, 3, "\t");
  return s;
}

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Reads the whole document in its first ReadBatch call. emit_, pending_space_, space_attrs_,
// line_has_text_ and pre_ carry the walk's state between the member functions.
class HtmlReader : public DocumentReader {
 public:
  explicit HtmlReader(DocumentBytes bytes) : bytes_(std::move(bytes)) {}

  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    done_ = true;
    std::string_view b(*bytes_);
    std::string converted;
    std::string encoding;
    // With a UTF-16 BOM, byte pairs after it become code units in the BOM's byte order. An odd
    // final byte is dropped, and the text is converted to UTF-8 for the parser.
    if (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'))) {
      bool le = b[0] == '\xFF';
      std::u16string u;
      u.reserve(b.size() / 2);
      for (size_t i = 2; i + 1 < b.size(); i += 2) {
        auto lo = static_cast<unsigned char>(b[le ? i : i + 1]), hi = static_cast<unsigned char>(b[le ? i + 1 : i]);
        u.push_back(static_cast<char16_t>(lo | hi << 8));
      }
      converted = common::Utf16ToUtf8(u);
      b = converted;
      encoding = "UTF-8";
    } else if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") {
      b.remove_prefix(3);
      encoding = "UTF-8";
    } else {
      encoding = ChooseEncoding(b);
    }
    // Marking runs after any UTF-16 conversion, so the "&#" it looks for is in single bytes.
    std::string marked = MarkTabReferences(b);
    b = marked;
    // htmlReadMemory takes an int size, and marking can lengthen the input.
    if (b.size() > static_cast<size_t>(INT32_MAX)) throw ReaderError(ReaderFailure::kTooLarge, "");
    Emitter emit(out);
    // Input of only white space yields an empty stream without parsing.
    if (b.find_first_not_of(" \t\r\n\f") == std::string_view::npos) {
      emit.Finish();
      return true;
    }
    QuietXmlErrors();
    // HUGE lifts the parser's limit of 256 open elements, past which it silently dropped the rest of the page;
    // the walk below bounds its own depth.
    int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                  HTML_PARSE_COMPACT | XML_PARSE_HUGE;
    std::unique_ptr<xmlDoc, DocFree> doc(
        htmlReadMemory(b.data(), static_cast<int>(b.size()), nullptr, encoding.c_str(), options));
    if (!doc) ThrowDamaged("HTML cannot be parsed");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    emit_ = &emit;
    if (root) {
      // Properties are emitted before any body chunk, as the grammar requires.
      Properties(root);
      Walk(root, 0, 0);
    }
    emit.Finish();
    emit_ = nullptr;
    return true;
  }

 private:
  // Uses the last head among the root's children, and the first title and first meta of each name
  // win. Emitter::Property drops empty values, so missing ones emit nothing.
  void Properties(xmlNode* root) {
    xmlNode* head = nullptr;
    for (xmlNode* n = root->children; n; n = n->next)
      if (NameIs(n, "head")) head = n;
    if (!head) return;
    std::string title, description, keywords, author;
    for (xmlNode* n = head->children; n; n = n->next) {
      if (NameIs(n, "title") && title.empty()) {
        title = UnmarkTabs(Collapse(TextOf(n)));
      } else if (NameIs(n, "meta")) {
        std::string name = Lower(AttrCi(n, "name"));
        std::string content = Collapse(AttrCi(n, "content"));
        if (name == "description" && description.empty()) description = content;
        if (name == "keywords" && keywords.empty()) keywords = content;
        if (name == "author" && author.empty()) author = content;
      }
    }
    emit_->PropertyUtf8(kPropDocComment, description);
    emit_->PropertyUtf8(kPropKeyword, keywords);
    emit_->PropertyUtf8(kPropPrimaryAuthor, author);
    emit_->PropertyUtf8(kPropTitle, title);
  }

  // Dropping the pending blank keeps white space at a paragraph's end out of the text.
  void Break() {
    pending_space_ = false;
    emit_->EndParagraph();
    line_has_text_ = false;
  }

  // Inside pre elements, text goes out as it is. Elsewhere each run of white space becomes one
  // pending blank, written only before the next non-blank, and blanks at a line's start are
  // dropped. Example: "a " then bold "b" writes "a", a plain blank, then bold "b".
  void Chars(const char* s, uint32_t attrs) {
    if (pre_ > 0) {
      emit_->TextUtf8(UnmarkTabs(s), attrs);
      line_has_text_ = true;
      return;
    }
    std::string piece;
    auto flush = [&] {
      if (!piece.empty()) emit_->TextUtf8(UnmarkTabs(piece), attrs);
      piece.clear();
    };
    for (const char* p = s; *p; ++p) {
      if (IsSpace(*p)) {
        if ((line_has_text_ || !piece.empty()) && !pending_space_) {
          pending_space_ = true;
          space_attrs_ = attrs;  // the blank belongs to the text it follows
        }
      } else {
        if (pending_space_) {
          // A blank with the same attributes joins the piece; otherwise the piece is flushed and
          // the blank goes out as its own run.
          if (space_attrs_ == attrs) {
            piece += ' ';
          } else {
            flush();
            emit_->Text(u" ", space_attrs_);
          }
          pending_space_ = false;
        }
        piece += *p;
        line_has_text_ = true;
      }
    }
    flush();
  }

  void Walk(xmlNode* node, uint32_t attrs, int depth) {
    // Comments and other non-element nodes are skipped.
    for (xmlNode* n = node->children; n; n = n->next) {
      if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        if (n->content) Chars(reinterpret_cast<const char*>(n->content), attrs);
        continue;
      }
      if (n->type != XML_ELEMENT_NODE || IsSkipped(n)) continue;
      // Past kMaxDepth, an element's TextOf is read as plain text with the inherited attributes,
      // and its own markup is not applied.
      if (depth >= kMaxDepth) {
        Chars(TextOf(n).c_str(), attrs);
        continue;
      }
      Element(n, attrs, depth + 1);
    }
  }

  void Element(xmlNode* n, uint32_t attrs, int depth) {
    // Hidden, bold, italic and underline bits pass down to every descendant through attrs.
    // display:none is matched after lowercasing and removing white space, so "Display : None"
    // counts.
    if (HasAttr(n, "hidden")) attrs |= kAttrHidden;
    std::string style = AttrCi(n, "style");
    if (!style.empty()) {
      std::string compact;
      for (char c : Lower(style))
        if (!IsSpace(c)) compact += c;
      if (compact.find("display:none") != std::string::npos) attrs |= kAttrHidden;
    }
    if (NameIn(n, {"b", "strong"})) attrs |= kAttrBold;
    if (NameIn(n, {"i", "em", "cite", "var", "dfn"})) attrs |= kAttrItalic;
    if (NameIn(n, {"u", "ins"})) attrs |= kAttrUnderline;

    // A br ends the line but not the paragraph, and its CR keeps only the hidden and deleted bits.
    if (NameIs(n, "br")) {
      pending_space_ = false;
      emit_->LineBreak(attrs & (kAttrHidden | kAttrDeleted));
      line_has_text_ = false;
      return;
    }
    if (NameIs(n, "table")) {
      Table(n, attrs, depth);
      return;
    }
    // A pending blank is written before the link begins, so it stays outside the link. An a
    // without href is walked as an ordinary element.
    if (NameIs(n, "a") && HasAttr(n, "href")) {
      if (pending_space_) {
        emit_->Text(u" ", space_attrs_);
        pending_space_ = false;
      }
      emit_->Begin(kKindHyperlink);
      Walk(n, attrs, depth);
      emit_->End(kKindHyperlink);
      return;
    }
    bool block = IsBlock(n);
    // pre_ counts nested preformatted elements, so white space is kept until the outermost one
    // closes.
    bool pre = NameIn(n, {"pre", "listing", "plaintext", "xmp", "textarea"});
    if (block) Break();
    if (pre) ++pre_;
    Walk(n, attrs, depth);
    if (pre) --pre_;
    if (block) Break();
  }

  // Rows of a table, also inside its head, body and foot sections (not of nested tables).
  static void Rows(xmlNode* table, std::vector<xmlNode*>& rows) {
    for (xmlNode* n = table->children; n; n = n->next) {
      if (NameIs(n, "tr")) {
        rows.push_back(n);
      } else if (NameIn(n, {"thead", "tbody", "tfoot"})) {
        Rows(n, rows);
      }
    }
  }

  static std::vector<xmlNode*> Cells(xmlNode* row) {
    std::vector<xmlNode*> cells;
    for (xmlNode* n = row->children; n; n = n->next)
      if (NameIn(n, {"td", "th"})) cells.push_back(n);
    return cells;
  }

  // A cell's text on one line: breaks and block boundaries become blanks, white space collapsed.
  static void CellText(xmlNode* node, std::string& out, int depth) {
    for (xmlNode* n = node->children; n; n = n->next) {
      if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        if (n->content) out += reinterpret_cast<const char*>(n->content);
      } else if (n->type == XML_ELEMENT_NODE && !IsSkipped(n)) {
        // br and block elements are set off by blanks, which Collapse later merges with the white
        // space around them.
        bool gap = NameIs(n, "br") || IsBlock(n);
        if (gap) out += ' ';
        if (depth < kMaxDepth) {
          CellText(n, out, depth + 1);
        } else {
          out += TextOf(n);
        }
        if (gap) out += ' ';
      }
    }
  }

  void Table(xmlNode* table, uint32_t attrs, int depth) {
    std::vector<xmlNode*> rows;
    Rows(table, rows);
    // When the first row's last cell ends in "{~}", every cell is written as one paragraph: six
    // blanks, then its flattened text.
    bool bitext = false;
    if (!rows.empty()) {
      std::vector<xmlNode*> first = Cells(rows.front());
      if (!first.empty()) {
        std::string last;
        CellText(first.back(), last, depth);
        last = Collapse(last);
        bitext = last.size() >= 3 && last.compare(last.size() - 3, 3, "{~}") == 0;
      }
    }
    Break();
    // Captions are walked after B(table), so they appear inside it ahead of the rows; caption is a
    // block, so each forms its own paragraph.
    emit_->Begin(kKindTable);
    // A caption and anything else that is not a row comes first, as paragraphs.
    for (xmlNode* n = table->children; n; n = n->next)
      if (NameIs(n, "caption")) Element(n, attrs, depth + 1);
    for (xmlNode* row : rows) {
      emit_->Begin(kKindRow);
      for (xmlNode* cell : Cells(row)) {
        emit_->Begin(kKindCell);
        if (bitext) {
          std::string text;
          CellText(cell, text, depth);
          emit_->TextUtf8("      " + UnmarkTabs(Collapse(text)));
          emit_->EndParagraph();
        } else {
          // Line and blank state is reset per cell, so white space never carries from one cell
          // into the next. Break then ends the cell's paragraph before E(cell).
          line_has_text_ = false;
          pending_space_ = false;
          Walk(cell, attrs, depth);
          Break();
        }
        emit_->End(kKindCell);
      }
      emit_->End(kKindRow);
    }
    emit_->End(kKindTable);
    // State is reset after the table, so text after it starts a fresh line.
    line_has_text_ = false;
    pending_space_ = false;
  }

  DocumentBytes bytes_;
  bool done_ = false;
  Emitter* emit_ = nullptr;
  bool pending_space_ = false;
  uint32_t space_attrs_ = 0;
  bool line_has_text_ = false;
  int pre_ = 0;
};

}  // namespace

// Sniffs the start of the input. The sample is up to 1024 UTF-16 code units with non-ASCII
// replaced by '?', or else up to 4096 bytes after any UTF-8 BOM, lowercased.
bool LooksLikeHtml(std::string_view b) {
  std::string head;
  if (b.size() >= 2 && ((b[0] == '\xFF' && b[1] == '\xFE') || (b[0] == '\xFE' && b[1] == '\xFF'))) {
    bool le = b[0] == '\xFF';
    for (size_t i = 2; i + 1 < b.size() && head.size() < 1024; i += 2) {
      char16_t u = static_cast<char16_t>(static_cast<unsigned char>(b[le ? i : i + 1]) |
                                         static_cast<unsigned char>(b[le ? i + 1 : i]) << 8);
      head += u < 0x80 ? static_cast<char>(u) : '?';
    }
  } else {
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    head = Lower(std::string(b.substr(0, 4096)));
  }
  head = Lower(head);
  size_t i = 0;
  // Leading white space, comments and XML declarations are skipped in any number; an unterminated
  // one means not HTML.
  for (;;) {
    while (i < head.size() && IsSpace(head[i])) ++i;
    if (head.compare(i, 4, "<!--") == 0) {
      size_t e = head.find("-->", i + 4);
      if (e == std::string::npos) return false;
      i = e + 3;
    } else if (head.compare(i, 5, "<?xml") == 0) {
      size_t e = head.find("?>", i);
      if (e == std::string::npos) return false;
      i = e + 2;
    } else {
      break;
    }
  }
  // One of these tags must come next, followed by '>', white space, '/' or the end of the sample.
  // "<!-- x --> <HTML lang=en>" matches; "<htmlx>" does not.
  for (const char* tag : {"<!doctype html", "<html", "<head", "<body", "<meta", "<title", "<table"}) {
    size_t n = std::strlen(tag);
    if (head.compare(i, n, tag) == 0) {
      char next = i + n < head.size() ? head[i + n] : '>';
      if (next == '>' || IsSpace(next) || next == '/') return true;
    }
  }
  return false;
}

std::unique_ptr<DocumentReader> MakeHtmlReader(DocumentBytes bytes) {
  return std::make_unique<HtmlReader>(std::move(bytes));
}

}  // namespace filterkit::readers
