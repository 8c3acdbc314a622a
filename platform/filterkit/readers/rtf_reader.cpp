// RTF: our own reader. Paragraphs, \uN with \ucN, \'hh through the document's and the fonts' code pages, fields
// and hyperlinks, footnotes and endnotes, shape text, headers and footers, annotations, hidden and deleted text,
// tables, and the info group as properties.
#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/filterkit/readers/emitter.h"
#include "platform/filterkit/readers/readers.h"

namespace filterkit::readers {
namespace {

constexpr size_t kMaxGroupDepth = 1000;  // deeper groups are read as if they were not groups

// Where a group's plain text goes; each group starts with its parent's destination and may change
// it with a destination word.
enum class Dest {
  kText,  // document text
  kSkip,  // ignored destination
  kFontTable,
  kFieldInstruction,
  kInfoValue,  // a property value of the info group
  kInfo,
  kUpr,  // \upr: the ANSI half is ignored, its \ud half read
};

// Area opened by a group, closed with the group.
enum class Area { kNone, kNote, kFrame, kHeaderFooter, kComment, kHyperlinkResult, kTocResult };

struct State {
  Dest dest = Dest::kText;
  Area area = Area::kNone;
  int uc = 1;
  bool bold = false, italic = false, underline = false, hidden = false, deleted = false;
  // Font number from \f; -1 means no font, which falls back to the document's code page.
  int font = -1;
  uint32_t property = 0;  // for kInfoValue
  // Inherited by nested groups, so an fldinst or fldrslt group finds the field that its parent
  // opened.
  int field = -1;         // index of the innermost field this group is part of
};

struct Field {
  std::string instruction;
  bool link = false, toc = false;
};

// The name is the first word of the instruction, ended by a blank, backslash or quote, and
// upper-cased in ASCII. For example, ` hyperlink "x"` gives "HYPERLINK"; an instruction of only
// blanks gives "".
std::string FieldName(const std::string& instr) {
  size_t b = instr.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = instr.find_first_of(" \t\r\n\\\"", b);
  std::string name = instr.substr(b, e == std::string::npos ? std::string::npos : e - b);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// Maps an \fcharset value to a code page. 0 stands for every unlisted charset, and CodePage reads
// it as the document's code page.
int CodePageOfCharset(int charset) {
  switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;  // the document's code page
  }
}

// Lets converters_ close each converter it owns.
struct ConverterClose {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

class RtfReader : public DocumentReader {
 public:
  explicit RtfReader(DocumentBytes bytes) : bytes_(std::move(bytes)) {}

  // The whole document is parsed on the first call, which returns every chunk at once; later calls
  // return false. Properties must come first in out although the info group is met during parsing,
  // so body chunks go to a separate vector and are appended after them.
  bool ReadBatch(std::vector<Chunk>& out) override {
    if (done_) return false;
    done_ = true;
    std::vector<Chunk> body;
    Emitter emit(body);
    emit_ = &emit;
    Parse();
    // Pending bytes, the last paragraph and any open table are emitted before Finish, or a
    // document ending without \par would lose its last text.
    FlushBytes();
    CloseParagraph();
    CloseTable();
    emit.Finish();
    // emit_ points at a local emitter and is valid only inside this call.
    emit_ = nullptr;
    Emitter props(out);
    for (const auto& [number, value] : properties_) props.Property(number, value);
    props.Finish();
    out.insert(out.end(), std::make_move_iterator(body.begin()), std::make_move_iterator(body.end()));
    return true;
  }

 private:
  // The root state is never popped, so the stack is never empty while parsing.
  State& Cur() { return stack_.back(); }

  uint32_t Attrs() {
    const State& s = Cur();
    return (s.bold ? kAttrBold : 0) | (s.italic ? kAttrItalic : 0) | (s.underline ? kAttrUnderline : 0) |
           (s.hidden ? kAttrHidden : 0) | (s.deleted ? kAttrDeleted : 0);
  }

  // Uses the current font's code page when it is known and non-zero, otherwise \ansicpg. For
  // example, a font declared with \fcharset204 gives 1251, while one declared with \fcharset0
  // stores 0 and falls back to the document's page.
  int CodePage() {
    auto it = font_pages_.find(Cur().font);
    int cp = it != font_pages_.end() && it->second != 0 ? it->second : ansi_cpg_;
    return cp;
  }

  // Converters are opened once per code page and cached, including a null result when no name
  // opens; in that case FlushBytes drops the bytes.
  UConverter* Converter(int cp) {
    auto it = converters_.find(cp);
    if (it != converters_.end()) return it->second.get();
    UConverter* c = nullptr;
    // Names are tried in order; for example, 1251 tries windows-1251, cp1251, ibm-1251 and finally
    // windows-1252.
    std::string names[] = {cp == 932     ? "Shift_JIS"
                           : cp == 10000 ? "macintosh"
                                         : "windows-" + std::to_string(cp),
                           "cp" + std::to_string(cp), "ibm-" + std::to_string(cp), "windows-1252"};
    for (const auto& n : names) {
      UErrorCode err = U_ZERO_ERROR;
      c = ucnv_open(n.c_str(), &err);
      if (U_SUCCESS(err) && c) break;
      if (c) ucnv_close(c);
      c = nullptr;
    }
    converters_[cp].reset(c);
    return c;
  }

  // 8-bit text waits here until something else comes, so that double-byte characters decode as one.
  void AddByte(char b) {
    if (skip_chars_ > 0) {
      --skip_chars_;
      return;
    }
    // The run's first byte fixes the code page. A font change flushes the run first, so one run
    // never mixes pages.
    if (pending_bytes_.empty()) pending_page_ = CodePage();
    pending_bytes_ += b;
  }

  // Decoding the run in one call lets two \'hh escapes that form a double-byte character come out
  // as a single character.
  void FlushBytes() {
    if (pending_bytes_.empty()) return;
    std::u16string text;
    UConverter* c = Converter(pending_page_);
    if (c) {
      // The reset clears any state left by an earlier run on the same cached converter.
      ucnv_reset(c);
      // Room for twice the byte count plus four UTF-16 units.
      text.resize(pending_bytes_.size() * 2 + 4);
      UErrorCode err = U_ZERO_ERROR;
      int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                pending_bytes_.data(), static_cast<int32_t>(pending_bytes_.size()), &err);
      // A failed conversion drops the whole run.
      text.resize(U_SUCCESS(err) || err == U_STRING_NOT_TERMINATED_WARNING ? static_cast<size_t>(n) : 0);
    }
    pending_bytes_.clear();
    Output(text);
  }

  // Sends text where the current destination wants it: body text to the emitter, field
  // instructions to their field, info values to their property. Other destinations drop it.
  void Output(std::u16string_view text) {
    if (text.empty()) return;
    // A high surrogate still waiting when other text arrives is replaced by U+FFFD before that
    // text.
    if (high_surrogate_) {
      high_surrogate_ = 0;
      Output(u"\uFFFD");
    }
    State& s = Cur();
    switch (s.dest) {
      case Dest::kText:
        StartContent();
        emit_->Text(text, Attrs());
        break;
      case Dest::kFieldInstruction:
        // Each UTF-16 unit is narrowed to a char; only the instruction's leading name is read from
        // it later.
        if (s.field >= 0) fields_[static_cast<size_t>(s.field)].instruction += std::string(text.begin(), text.end());
        break;
      // Appends, so a value split over several runs is kept whole.
      case Dest::kInfoValue: properties_[s.property] += std::u16string(text); break;
      default: break;
    }
  }

  // Before text or a paragraph end of the body: the table and TOC elements the paragraph belongs to.
  void StartContent() {
    // Table elements open only in the body; inside notes, frames, headers and comments a table
    // paragraph stays plain text.
    if (area_depth_ == 0) {
      if (in_table_para_) {
        if (!table_open_) {
          emit_->Begin(kKindTable);
          table_open_ = true;
        }
        if (!row_open_) {
          emit_->Begin(kKindRow);
          row_open_ = true;
        }
        if (!cell_open_) {
          emit_->Begin(kKindCell);
          cell_open_ = true;
        }
      } else {
        // A body paragraph outside a table ends any open table.
        CloseTable();
      }
    }
    // Inside a TOC field result, each body paragraph is wrapped in its own TOC entry area.
    if (toc_depth_ > 0 && !toc_para_open_ && area_depth_ == 0) {
      emit_->BeginArea(kKindTocEntry);
      toc_para_open_ = true;
    }
    para_has_content_ = true;
  }

  // A paragraph end is emitted even for an empty paragraph, and the TOC entry opened by
  // StartContent ends with it.
  void CloseParagraph() {
    emit_->EndParagraph();
    if (toc_para_open_) {
      emit_->EndArea();
      toc_para_open_ = false;
    }
    para_has_content_ = false;
  }

  void CloseTable() {
    if (cell_open_) emit_->End(kKindCell);
    if (row_open_) emit_->End(kKindRow);
    if (table_open_) emit_->End(kKindTable);
    cell_open_ = row_open_ = table_open_ = false;
  }

  // Paragraph marks in non-text destinations, such as the font table, are ignored.
  void Paragraph() {
    if (Cur().dest != Dest::kText) return;
    CloseParagraph();
  }

  // \cell outside the body or outside text acts as an ordinary paragraph end.
  void Cell() {
    if (Cur().dest != Dest::kText || area_depth_ > 0) {
      Paragraph();
      return;
    }
    // \cell marks a table paragraph even without \intbl. StartContent opens the table, row and
    // cell as needed, so an empty cell still yields a cell element.
    in_table_para_ = true;
    StartContent();
    CloseParagraph();
    emit_->End(kKindCell);
    cell_open_ = false;
  }

  // The table stays open so that the next row joins it. StartContent closes it when body text
  // outside a table arrives, and ReadBatch closes it at the end.
  void Row() {
    if (Cur().dest != Dest::kText || area_depth_ > 0) {
      Paragraph();
      return;
    }
    // An empty paragraph after the last \cell gives no extra paragraph.
    if (para_has_content_) CloseParagraph();
    if (cell_open_) emit_->End(kKindCell);
    if (row_open_) emit_->End(kKindRow);
    cell_open_ = row_open_ = false;
  }

  // Pending bytes belong to the text before the area, so they are flushed before it opens.
  void OpenArea(Area area, uint32_t kind) {
    FlushBytes();
    if (area == Area::kNote) {
      bool end = kind == kKindEndnote;
      // Footnotes and endnotes are numbered separately from 1; for example, the second endnote
      // gets mark "2" even after five footnotes.
      int number = end ? ++endnotes_ : ++footnotes_;
      std::u16string mark;
      for (char c : std::to_string(number)) mark += static_cast<char16_t>(c);
      // A note reference is written only in the body, so a note opened inside a note, frame or
      // header gets no reference.
      if (area_depth_ == 0) {
        StartContent();
        emit_->NoteReference(kind, mark);
      }
      emit_->BeginNote(kind, mark);
    } else {
      emit_->BeginArea(kind);
    }
    // The area is stored in the group that opened it, and opening a group clears area in the copy,
    // so only that group's '}' closes it.
    Cur().area = area;
    ++area_depth_;
  }

  // Called with the state just popped, so it closes exactly what that group opened: a hyperlink
  // ends only its element, and a TOC result ends its open entry.
  void CloseGroupArea(const State& s) {
    switch (s.area) {
      case Area::kNone: break;
      case Area::kNote:
      case Area::kFrame:
      case Area::kHeaderFooter:
      case Area::kComment:
        emit_->EndParagraph();
        emit_->EndArea();
        --area_depth_;
        break;
      case Area::kHyperlinkResult: emit_->End(kKindHyperlink); break;
      case Area::kTocResult:
        if (toc_para_open_) {
          emit_->EndParagraph();
          emit_->EndArea();
          toc_para_open_ = false;
        }
        --toc_depth_;
        break;
    }
  }

  // The destination words that open a group of their own kind.
  void Destination(const std::string& word, bool starred, int param, bool has_param) {
    State& s = Cur();
    // Info words and the property each value fills.
    static const std::map<std::string, uint32_t> kInfoProps = {
        {"title", kPropTitle},      {"subject", kPropSubject},    {"author", kPropPrimaryAuthor},
        {"keywords", kPropKeyword}, {"doccomm", kPropDocComment}, {"operator", kPropLastSavedBy},
        {"company", kPropCompany},  {"manager", kPropManager},    {"category", kPropCategory}};
    // Inside \info every word is handled here, and none of the other destinations apply.
    if (s.dest == Dest::kInfo) {
      auto it = kInfoProps.find(word);
      if (it != kInfoProps.end()) {
        s.dest = Dest::kInfoValue;
        s.property = it->second;
        // Cleared so that a repeated property keeps only its last value.
        properties_[s.property].clear();
      } else if (word == "creatim" || word == "revtim") {
        // The date group is skipped for text, but Parse still passes its \yr, \mo and similar
        // words to DateWord.
        s.dest = Dest::kSkip;
        date_property_ = word == "creatim" ? kPropCreationDate : kPropLastSaveDate;
        std::fill(std::begin(date_), std::end(date_), 0);
      } else if (word == "nofpages" || word == "nofwords" || word == "nofchars" || word == "nofcharsws" ||
                 word == "version") {
        // Counts and the version number come from the word's own parameter; for example,
        // \nofpages12 stores "12".
        if (has_param) {
          uint32_t p = word == "nofpages"   ? kPropCountPages
                       : word == "nofwords" ? kPropCountWords
                       : word == "nofchars" ? kPropCountChars
                       : word == "version"  ? kPropRevisionNumber
                                            : kPropCountCharsWithSpaces;
          std::string v = std::to_string(param);
          properties_[p] = std::u16string(v.begin(), v.end());
        }
      } else if (starred) {
        s.dest = Dest::kSkip;
      }
      return;
    }
    if (word == "fonttbl") {
      s.dest = Dest::kFontTable;
    } else if (word == "info") {
      s.dest = Dest::kInfo;
    } else if (word == "colortbl" || word == "stylesheet" || word == "listtable" || word == "listoverridetable" ||
               word == "revtbl" || word == "rsidtbl" || word == "generator" || word == "pict" || word == "object" ||
               word == "objdata" || word == "themedata" || word == "colorschememapping" || word == "latentstyles" ||
               word == "datastore" || word == "xmlnstbl" || word == "pntext" || word == "listtext" ||
               word == "shprslt" || word == "nonshppict" || word == "sp" || word == "atnid" || word == "atnauthor" ||
               word == "atndate" || word == "atnref" || word == "bkmkstart" || word == "bkmkend" ||
               word == "datafield" || word == "ffdata" || word == "fldtype" || word == "template" ||
               word == "filetbl" || word == "pgdsctbl" || word == "mmathPr" || word == "wgrffmtfilter" ||
               word == "passwordhash" || word == "pnseclvl" || word == "ftnsep" || word == "ftnsepc" ||
               word == "aftnsep" || word == "aftnsepc" || word == "docvar" || word == "xe" || word == "tc" ||
               word == "tcn" || word == "userprops") {
      // These groups hold no document text and are skipped.
      s.dest = Dest::kSkip;
    } else if (word == "fldinst") {
      // \fldinst outside a field group leaves the destination unchanged.
      if (s.field >= 0) s.dest = Dest::kFieldInstruction;
    } else if (word == "fldrslt") {
      // A result becomes a hyperlink or TOC only in text; other field results are read as plain
      // text.
      if (s.field >= 0 && s.dest == Dest::kText) {
        Field& f = fields_[static_cast<size_t>(s.field)];
        std::string name = FieldName(f.instruction);
        if (name == "HYPERLINK") {
          FlushBytes();
          if (area_depth_ == 0) StartContent();
          emit_->Begin(kKindHyperlink);
          // The hyperlink ends when this group closes.
          s.area = Area::kHyperlinkResult;
        } else if (name == "TOC") {
          ++toc_depth_;
          s.area = Area::kTocResult;
        }
      }
    } else if (word == "field") {
      // At most 100000 fields are recorded; beyond that, the group keeps the enclosing field's
      // index.
      if (fields_.size() < 100000) {
        fields_.push_back(Field{});
        s.field = static_cast<int>(fields_.size()) - 1;
      }
    } else if (word == "footnote") {
      // A note met in a non-text destination is left alone, and its contents follow that
      // destination.
      if (s.dest != Dest::kText) return;
      OpenArea(Area::kNote, footnote_is_endnote_ ? kKindEndnote : kKindFootnote);
    } else if (word == "shptxt" || word == "dptxbxtext") {
      if (s.dest != Dest::kText) return;
      OpenArea(Area::kFrame, kKindFrame);  // after the paragraph that anchors it (the emitter sees to that)
    } else if (word.compare(0, 6, "header") == 0 || word.compare(0, 6, "footer") == 0) {
      if (s.dest != Dest::kText) return;
      OpenArea(Area::kHeaderFooter, kKindHeaderFooter);
    } else if (word == "annotation") {
      if (s.dest != Dest::kText) return;
      OpenArea(Area::kComment, kKindComment);
    } else if (word == "upr") {
      s.dest = Dest::kUpr;
    } else if (word == "ud") {
      if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest == Dest::kUpr) s.dest = Dest::kText;
    } else if (word == "shpinst" || word == "shp" || word == "do") {
      // walked into: their text lives in \shptxt / \dptxbxtext
    } else if (starred) {
      s.dest = Dest::kSkip;
    }
  }

  // Must list every word Destination handles; a word missing here would reach ControlWord's
  // formatting branches instead.
  bool IsDestinationWord(const std::string& w) {
    static const char* const kWords[] = {"fonttbl",      "info",
                                         "colortbl",     "stylesheet",
                                         "listtable",    "listoverridetable",
                                         "revtbl",       "rsidtbl",
                                         "generator",    "pict",
                                         "object",       "objdata",
                                         "themedata",    "colorschememapping",
                                         "latentstyles", "datastore",
                                         "xmlnstbl",     "pntext",
                                         "listtext",     "shprslt",
                                         "nonshppict",   "sp",
                                         "atnid",        "atnauthor",
                                         "atndate",      "atnref",
                                         "bkmkstart",    "bkmkend",
                                         "datafield",    "ffdata",
                                         "fldtype",      "template",
                                         "filetbl",      "pgdsctbl",
                                         "mmathPr",      "wgrffmtfilter",
                                         "passwordhash", "pnseclvl",
                                         "ftnsep",       "ftnsepc",
                                         "aftnsep",      "aftnsepc",
                                         "docvar",       "xe",
                                         "tc",           "tcn",
                                         "userprops",    "fldinst",
                                         "fldrslt",      "field",
                                         "footnote",     "shptxt",
                                         "dptxbxtext",   "header",
                                         "headerl",      "headerr",
                                         "headerf",      "footer",
                                         "footerl",      "footerr",
                                         "footerf",      "annotation",
                                         "upr",          "ud",
                                         "shpinst",      "shp",
                                         "do",           "title",
                                         "subject",      "author",
                                         "keywords",     "doccomm",
                                         "operator",     "company",
                                         "manager",      "category",
                                         "creatim",      "revtim",
                                         "nofpages",     "nofwords",
                                         "nofchars",     "nofcharsws",
                                         "version"};
    for (const char* k : kWords)
      if (w == k) return true;
    return false;
  }

  void ControlWord(const std::string& w, bool has_param, int param, bool starred) {
    State& s = Cur();
    if (IsDestinationWord(w)) {
      FlushBytes();
      Destination(w, starred, param, has_param);
      return;
    }
    // An unknown \* word at the start of a group skips the whole group.
    if (starred && group_start_) {
      FlushBytes();
      s.dest = Dest::kSkip;
      return;
    }
    if (s.dest == Dest::kSkip || s.dest == Dest::kUpr) return;
    // In the font table, \f selects the font being declared, and \fcharset and \cpg set its code
    // page, with the later word winning.
    if (s.dest == Dest::kFontTable) {
      if (w == "f") font_in_table_ = param;
      if (w == "fcharset" && font_in_table_ >= 0) {
        int cp = CodePageOfCharset(param);
        // An unlisted non-zero charset leaves the font's entry as it was; \fcharset0 stores 0.
        if (cp != 0 || param == 0) font_pages_[font_in_table_] = cp;
      }
      if (w == "cpg" && font_in_table_ >= 0 && param > 0) font_pages_[font_in_table_] = param;
      return;
    }
    if (s.dest == Dest::kInfo || (s.dest == Dest::kSkip && date_property_ != 0)) return;
    // Unicode characters and the characters that replace them for older readers.
    if (w == "u" && has_param) {
      FlushBytes();
      char16_t u = static_cast<char16_t>(param < 0 ? param + 65536 : param);
      // The next uc characters are the fallback for older readers and are skipped.
      skip_chars_ = s.uc;
      if (u >= 0xD800 && u <= 0xDBFF) {
        high_surrogate_ = u;  // the pair's second half comes with the next \u
        return;
      }
      if (u >= 0xDC00 && u <= 0xDFFF && high_surrogate_) {
        char16_t pair[2] = {high_surrogate_, u};
        high_surrogate_ = 0;
        Output(std::u16string_view(pair, 2));
        return;
      }
      Output(std::u16string_view(&u, 1));
      return;
    }
    // Any other control word counts as one fallback character and is swallowed.
    if (skip_chars_ > 0) {
      --skip_chars_;
      return;
    }
    FlushBytes();
    // A word turns its flag on when it has no parameter or a non-zero one; for example, \b turns
    // bold on and \b0 turns it off.
    auto on = [&] { return !has_param || param != 0; };
    if (w == "par" || w == "sect" || w == "page") {
      Paragraph();
    } else if (w == "line") {
      if (s.dest == Dest::kText) {
        StartContent();
        // A line break carries only the hidden and deleted flags.
        emit_->LineBreak(Attrs() & (kAttrHidden | kAttrDeleted));
      }
    } else if (w == "tab") {
      Output(u"\t");
    } else if (w == "cell") {
      Cell();
    } else if (w == "row") {
      Row();
    } else if (w == "nestcell" || w == "nestrow") {
      // Nested tables are flattened, so their cells and rows only end paragraphs.
      Paragraph();
    } else if (w == "intbl") {
      in_table_para_ = true;
    } else if (w == "pard") {
      // \pard ends table membership until the next \intbl or \cell.
      in_table_para_ = false;
    } else if (w == "plain") {
      s.bold = s.italic = s.underline = s.hidden = s.deleted = false;
    } else if (w == "b") {
      s.bold = on();
    } else if (w == "i") {
      s.italic = on();
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "ulw" || w == "ulth" || w == "ulwave") {
      s.underline = on();
    } else if (w == "ulnone") {
      s.underline = false;
    } else if (w == "v") {
      s.hidden = on();
    } else if (w == "deleted") {
      s.deleted = on();
    } else if (w == "f") {
      s.font = param;
    } else if (w == "uc") {
      // Values outside 0 to 9 reset the count to 1.
      s.uc = has_param && param >= 0 && param < 10 ? param : 1;
    } else if (w == "ansicpg") {
      if (param > 0) ansi_cpg_ = param;
    } else if (w == "mac") {
      // \mac, \pc and \pca set the document code page directly.
      ansi_cpg_ = 10000;
    } else if (w == "pc") {
      ansi_cpg_ = 437;
    } else if (w == "pca") {
      ansi_cpg_ = 850;
    } else if (w == "ftnalt") {
      footnote_is_endnote_ = true;
    } else if (w == "chftn" || w == "chatn") {
      // the note's own mark: the reference is written when the note comes
    } else if (w == "lquote") {
      Output(u"\u2018");
    } else if (w == "rquote") {
      Output(u"\u2019");
    } else if (w == "ldblquote") {
      Output(u"\u201C");
    } else if (w == "rdblquote") {
      Output(u"\u201D");
    } else if (w == "bullet") {
      Output(u"\u2022");
    } else if (w == "endash") {
      Output(u"\u2013");
    } else if (w == "emdash") {
      Output(u"\u2014");
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
      Output(u" ");
    }
  }

  // One pass over the bytes: braces push and pop states, backslashes start control words and
  // symbols, and any other byte is text for the current destination.
  void Parse() {
    const std::string& b = *bytes_;
    size_t i = 0, n = b.size();
    // Every parse starts from a fresh root state.
    stack_.assign(1, State{});
    size_t ignored_depth = 0;  // groups beyond kMaxGroupDepth
    while (i < n) {
      char c = b[i];
      if (c == '{') {
        ++i;
        FlushBytes();
        skip_chars_ = 0;
        // Beyond kMaxGroupDepth only a count is kept, so the matching '}' is absorbed too and the
        // content is read with the deepest state.
        if (stack_.size() >= kMaxGroupDepth) {
          ++ignored_depth;
          continue;
        }
        State next = Cur();
        // Cleared in the copy so that the parent's area is not closed a second time along with
        // this group.
        next.area = Area::kNone;
        // Each nested group in the font table starts a new font declaration.
        if (next.dest == Dest::kFontTable) font_in_table_ = -1;
        stack_.push_back(next);
        group_start_ = true;
        // \footnote\ftnalt: endnotes are marked inside their group, right after the word.
        footnote_is_endnote_ = false;
        // Only the bytes up to the next '}', at most 80, are searched; for example,
        // {\footnote\ftnalt ...} becomes an endnote.
        if (b.compare(i, 9, "\\footnote") == 0) {
          size_t look = b.find('}', i);
          std::string_view head(b.data() + i, std::min<size_t>(look == std::string::npos ? n - i : look - i, 80));
          footnote_is_endnote_ = head.find("\\ftnalt") != std::string_view::npos;
        }
        continue;
      }
      if (c == '}') {
        ++i;
        FlushBytes();
        skip_chars_ = 0;
        if (ignored_depth > 0) {
          --ignored_depth;
          continue;
        }
        // A '}' with no open group is ignored, which keeps the root state in place.
        if (stack_.size() <= 1) continue;  // unbalanced: ignore
        State closed = stack_.back();
        stack_.pop_back();
        // Closing a date group back into \info stores its date as a property.
        if (closed.dest == Dest::kSkip && date_property_ != 0 && Cur().dest == Dest::kInfo) {
          properties_[date_property_] = DateText();
          date_property_ = 0;
        }
        CloseGroupArea(closed);
        continue;
      }
      if (c == '\\') {
        bool starred = false;
        ++i;
        if (i >= n) break;
        char d = b[i];
        if (d == '*') {
          ++i;
          starred = true;
          while (i < n && (b[i] == '\r' || b[i] == '\n' || b[i] == ' ')) ++i;
          if (i < n && b[i] == '\\') {
            ++i;
            if (i >= n) break;
            d = b[i];
          } else {
            FlushBytes();
            Cur().dest = Dest::kSkip;
            continue;
          }
          if (!isalpha(static_cast<unsigned char>(d))) {
            FlushBytes();
            Cur().dest = Dest::kSkip;
            continue;
          }
        }
        if (isalpha(static_cast<unsigned char>(d))) {
          size_t s = i;
          while (i < n && isalpha(static_cast<unsigned char>(b[i])) && i - s < 32) ++i;
          std::string word = b.substr(s, i - s);
          bool has_param = false;
          long param = 0;
          bool neg = false;
          if (i < n && b[i] == '-' && i + 1 < n && isdigit(static_cast<unsigned char>(b[i + 1]))) {
            neg = true;
            ++i;
          }
          size_t digits = 0;
          while (i < n && isdigit(static_cast<unsigned char>(b[i]))) {
            // Only the first 10 digits count; further digits are consumed but ignored, and the
            // value is then clamped to fit an int.
            if (digits++ < 10) param = param * 10 + (b[i] - '0');
            has_param = true;
            ++i;
          }
          // One space ends the word and is not text.
          if (i < n && b[i] == ' ') ++i;
          if (param > 0x7FFFFFFF) param = 0x7FFFFFFF;
          int p = static_cast<int>(neg ? -param : param);
          // \binN is followed by N raw bytes that are skipped whole; for example, \bin5 skips five
          // bytes, or runs to the end if fewer remain.
          if (word == "bin") {
            FlushBytes();
            size_t skip = has_param && p > 0 ? static_cast<size_t>(p) : 0;
            i = skip > n - i ? n : i + skip;
            continue;
          }
          // Date words inside a date group are recorded before ControlWord ignores them.
          if (Cur().dest == Dest::kSkip && date_property_ != 0) DateWord(word, p);
          ControlWord(word, has_param, p, starred);
          group_start_ = false;
          continue;
        }
        // Control symbols.
        ++i;
        group_start_ = false;
        if (d == '\'') {
          // Without two hex digits, the \' is dropped and what follows is read as text.
          if (i + 2 <= n && isxdigit(static_cast<unsigned char>(b[i])) &&
              isxdigit(static_cast<unsigned char>(b[i + 1]))) {
            char hex[3] = {b[i], b[i + 1], 0};
            i += 2;
            if (Cur().dest != Dest::kSkip && Cur().dest != Dest::kFontTable && Cur().dest != Dest::kUpr)
              AddByte(static_cast<char>(std::strtol(hex, nullptr, 16)));
          }
        } else if (d == '\\' || d == '{' || d == '}') {
          // An escaped brace or backslash is a text byte.
          AddByte(d);
        } else if (d == '~') {
          // A control symbol counts as one fallback character; otherwise \~ gives a no-break
          // space, \_ gives a hyphen and \- gives nothing.
          if (!SkipOne()) Output(u"\u00A0");
        } else if (d == '_') {
          if (!SkipOne()) Output(u"-");
        } else if (d == '-') {
          SkipOne();
        } else if (d == '\r' || d == '\n') {
          // A backslash before a line end is a paragraph mark.
          if (!SkipOne()) {
            FlushBytes();
            Paragraph();
          }
        } else if (d == '\t') {
          if (!SkipOne()) Output(u"\t");
        }
        continue;
      }
      ++i;
      group_start_ = false;
      // Bare line ends and NUL bytes are not text.
      if (c == '\r' || c == '\n' || c == '\0') continue;
      Dest dest = Cur().dest;
      if (dest == Dest::kSkip || dest == Dest::kFontTable || dest == Dest::kUpr || dest == Dest::kInfo) continue;
      if (c == '\t') {
        if (!SkipOne()) {
          FlushBytes();
          Output(u"\t");
        }
        continue;
      }
      AddByte(c);
    }
  }

  // Consumes one fallback character if any is due; otherwise it flushes pending bytes so that the
  // caller's output follows them in order.
  bool SkipOne() {
    if (skip_chars_ > 0) {
      --skip_chars_;
      return true;
    }
    FlushBytes();
    return false;
  }

  void DateWord(const std::string& w, int p) {
    // date_ holds year, month, day, hour, minute and second, in that order.
    if (w == "yr") date_[0] = p;
    if (w == "mo") date_[1] = p;
    if (w == "dy") date_[2] = p;
    if (w == "hr") date_[3] = p;
    if (w == "min") date_[4] = p;
    if (w == "sec") date_[5] = p;
  }

  std::u16string DateText() const {
    // With no positive year, the property is empty.
    if (date_[0] <= 0) return {};
    char buf[40];
    // Each field is reduced modulo its width and zero-padded, four digits for the year and two for
    // the rest, as yyyy-mm-ddThh:mm:ss.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", date_[0] % 10000, date_[1] % 100, date_[2] % 100,
                  date_[3] % 100, date_[4] % 100, date_[5] % 100);
    return std::u16string(buf, buf + std::strlen(buf));
  }

  DocumentBytes bytes_;
  bool done_ = false;
  // Valid only during ReadBatch.
  Emitter* emit_ = nullptr;
  std::vector<State> stack_;
  // Property number to value; the map emits properties in number order.
  std::map<uint32_t, std::u16string> properties_;
  // Font number to code page, where 0 means the document's page.
  std::map<int, int> font_pages_;
  // The font being declared in the font table, or -1 before its \f.
  int font_in_table_ = -1;
  // The document code page from \ansicpg, \mac, \pc or \pca; 1252 until one of them appears.
  int ansi_cpg_ = 1252;
  std::map<int, std::unique_ptr<UConverter, ConverterClose>> converters_;
  // Bytes waiting to be decoded, all in pending_page_.
  std::string pending_bytes_;
  int pending_page_ = 1252;
  int skip_chars_ = 0;
  // A high half waiting for its low half.
  char16_t high_surrogate_ = 0;
  // True from '{' until the next token, so a \* word at a group's start can be recognised.
  bool group_start_ = false;
  std::vector<Field> fields_;
  // Count of open note, frame, header/footer and comment areas; zero means body text.
  int area_depth_ = 0;
  // Nesting depth of TOC field results.
  int toc_depth_ = 0;
  bool toc_para_open_ = false;
  // Whether text has arrived since the last paragraph end; \row reads it.
  bool para_has_content_ = false;
  // Set by \intbl and \cell, cleared by \pard.
  bool in_table_para_ = false;
  bool table_open_ = false, row_open_ = false, cell_open_ = false;
  int footnotes_ = 0, endnotes_ = 0;
  bool footnote_is_endnote_ = false;
  // The property the current date group fills, or 0 when there is none.
  uint32_t date_property_ = 0;
  int date_[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace

std::unique_ptr<DocumentReader> MakeRtfReader(DocumentBytes bytes) {
  return std::make_unique<RtfReader>(std::move(bytes));
}

}  // namespace filterkit::readers
