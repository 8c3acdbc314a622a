// RtfToText: a small RTF reader that turns the RTF halves of a translation memory into plain lines with their
// bold runs, skipping destinations and decoding code-page bytes and \u characters.
#include "workbench/core/documents/rtf_text.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <map>
#include <set>

namespace twinlex {

namespace {

struct GroupState {
  bool bold = false;
  bool skip = false;  // inside a destination whose text is not shown
  int uc = 1;
};

// Decodes bytes of a Windows code page through ICU; unknown code pages read as 1252.
class CodePageDecoder {
 public:
  // The converter is owned here and closed once, when the decoder goes.
  ~CodePageDecoder() {
    if (conv_ != nullptr) ucnv_close(conv_);
  }
  // Keeps the open converter when the code page is unchanged. Code pages 1250 to 1258 are opened
  // as "windows-N" and others as "cpN": \ansicpg1251 opens "windows-1251", \ansicpg932 opens
  // "cp932". An unknown name falls back to windows-1252, and conv_ stays null only if that fails
  // too.
  void SetCodePage(int cp) {
    if (cp == cp_ && conv_ != nullptr) return;
    if (conv_ != nullptr) ucnv_close(conv_);
    conv_ = nullptr;
    cp_ = cp;
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = (cp >= 1250 && cp <= 1258 ? "windows-" : "cp") + std::to_string(cp);
    conv_ = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status) || conv_ == nullptr) {
      status = U_ZERO_ERROR;
      conv_ = ucnv_open("windows-1252", &status);
      if (U_FAILURE(status)) conv_ = nullptr;
    }
  }
  // With no converter at all, each byte becomes the UTF-16 unit of the same value. If ICU reports
  // a failure, every byte becomes U+FFFD. ucnv_reset clears any partial sequence left by an
  // earlier call.
  std::u16string Decode(const std::string& bytes) {
    if (conv_ == nullptr) SetCodePage(1252);
    std::u16string out;
    if (conv_ == nullptr) {
      for (char b : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(b));
      return out;
    }
    out.resize(bytes.size() * 2 + 2);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(conv_);
    const int32_t n = ucnv_toUChars(conv_, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                    static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::u16string(bytes.size(), u'\uFFFD');
    out.resize(static_cast<size_t>(n));
    return out;
  }

 private:
  int cp_ = -1;
  UConverter* conv_ = nullptr;
};

// Control words whose group is hidden from the text: meeting one sets skip for the rest of the
// current group, and the closing brace restores the outer state.
const std::set<std::string_view>& SkippedDestinations() {
  static const std::set<std::string_view> words = {"fonttbl",    "colortbl",
                                                   "stylesheet", "info",
                                                   "pict",       "object",
                                                   "header",     "headerl",
                                                   "headerr",    "headerf",
                                                   "footer",     "footerl",
                                                   "footerr",    "footerf",
                                                   "listtable",  "listoverridetable",
                                                   "revtbl",     "rsidtbl",
                                                   "generator",  "xmlnstbl",
                                                   "themedata",  "colorschememapping",
                                                   "datastore",  "latentstyles",
                                                   "filetbl",    "fldinst",
                                                   "bkmkstart",  "bkmkend",
                                                   "private"};
  return words;
}

// Control words that stand for one character. \line and \lbrch map to a blank so that a pair stays
// on one line.
const std::map<std::string_view, char16_t>& SymbolWords() {
  static const std::map<std::string_view, char16_t> words = {
      {"tab", u'\t'},        {"line", u' '},         {"emdash", u'\u2014'},    {"endash", u'\u2013'},
      {"lquote", u'\u2018'}, {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
      {"bullet", u'\u2022'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},
      {"zwj", u'\u200D'},    {"zwnj", u'\u200C'},    {"lbrch", u' '}};
  return words;
}

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Returns -1 for a non-hex character, which the \' case checks before it consumes anything.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

class Reader {
 public:
  explicit Reader(std::u16string_view rtf) : in_(rtf) {}

  TRtfText Read() {
    while (pos_ < in_.size()) {
      const char16_t c = in_[pos_++];
      if (c == u'{') {
        Flush();
        skipCount_ = 0;
        stack_.push_back(state_);
      } else if (c == u'}') {
        Flush();
        skipCount_ = 0;
        if (!stack_.empty()) {
          state_ = stack_.back();
          stack_.pop_back();
        }
      } else if (c == u'\\') {
        ControlSequence();
      } else if (c == u'\r' || c == u'\n') {
        // Line ends of the file are not part of the text.
      } else {
        Char(c);
      }
    }
    Flush();
    return std::move(out_);
  }

 private:
  // A control word is cut at 32 letters. Digits past 100000000 are still consumed but no longer
  // added, so param cannot overflow. Example: "\b0 x" gives word "b" with param 0, and the blank
  // is eaten.
  void ControlSequence() {
    if (pos_ >= in_.size()) return;
    const char16_t c = in_[pos_];
    if (IsLetter(c)) {
      const size_t start = pos_;
      while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
      std::string word;
      for (size_t i = start; i < pos_; ++i) word += static_cast<char>(in_[i]);
      bool hasParam = false;
      bool negative = false;
      long param = 0;
      // A '-' counts as a sign only when a digit follows it.
      if (pos_ < in_.size() && in_[pos_] == u'-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
        negative = true;
        ++pos_;
      }
      while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        hasParam = true;
        if (param < 100000000) param = param * 10 + (in_[pos_] - u'0');
        ++pos_;
      }
      if (negative) param = -param;
      if (pos_ < in_.size() && in_[pos_] == u' ') ++pos_;  // the delimiting blank belongs to the word
      Word(word, hasParam, param);
      return;
    }
    ++pos_;
    switch (c) {
      case u'\'': {
        // A \' without two hex digits is dropped, and the characters after it are read as text. A
        // valid \'hh counts as one replacement character against skipCount_.
        if (pos_ + 1 < in_.size() && HexValue(in_[pos_]) >= 0 && HexValue(in_[pos_ + 1]) >= 0) {
          const int byte = HexValue(in_[pos_]) * 16 + HexValue(in_[pos_ + 1]);
          pos_ += 2;
          if (skipCount_ > 0) {
            --skipCount_;
          } else if (!state_.skip) {
            bytes_ += static_cast<char>(byte);
          }
        }
        break;
      }
      // \* makes the current group a skipped destination.
      case u'*': state_.skip = true; break;
      case u'{':
      case u'}':
      case u'\\': Char(c); break;
      case u'~': Char(u'\u00A0'); break;
      case u'_': Char(u'\u2011'); break;
      case u'-': break;  // optional hyphen
      case u'\r':
      case u'\n': Par(); break;
      default: break;
    }
  }

  // Flushes first, so bytes read before a control word are decoded under the bold state and code
  // page they came with.
  void Word(const std::string& word, bool hasParam, long param) {
    Flush();
    if (word == "par") {
      Par();
    } else if (word == "b") {
      state_.bold = !hasParam || param != 0;
    } else if (word == "plain") {
      state_.bold = false;
    } else if (word == "u" && hasParam) {
      const long code = param < 0 ? param + 65536 : param;
      if (!state_.skip && code >= 0 && code <= 0xFFFF) Put(static_cast<char16_t>(code));
      skipCount_ = state_.uc;
    } else if (word == "uc" && hasParam) {
      state_.uc = param < 0 ? 0 : static_cast<int>(param);
    } else if (word == "ansicpg" && hasParam) {
      decoder_.SetCodePage(static_cast<int>(param));
    } else if (word == "bin" && hasParam) {
      // Binary data of the given length follows; it is never text.
      const size_t n = param < 0 ? 0 : static_cast<size_t>(param);
      // The skip is clamped to the rest of the input, so a \bin length past the end stops the
      // reader.
      pos_ += std::min(n, in_.size() - pos_);
    } else if (SkippedDestinations().count(word) != 0) {
      state_.skip = true;
    } else if (auto it = SymbolWords().find(word); it != SymbolWords().end()) {
      Char(it->second);
    }
  }

  void Char(char16_t c) {
    if (skipCount_ > 0) {
      --skipCount_;
      return;
    }
    if (state_.skip) return;
    Flush();
    Put(c);
  }

  // Skipped groups add no line end. A line end is appended directly as CR LF, not through Put, so
  // it never joins a bold run.
  void Par() {
    Flush();
    skipCount_ = 0;
    if (state_.skip) return;
    out_.text += u"\r\n";
  }

  void Put(char16_t c) {
    // A line ends only at \par: any other line break character stands for a blank.
    if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') c = u' ';
    const int at = static_cast<int>(out_.text.size());
    out_.text += c;
    if (!state_.bold) return;
    // A run grows only when it ends exactly at this character. Since line ends bypass Put, a bold
    // character after a \par starts a new run.
    if (!out_.bold.empty() && out_.bold.back().start + out_.bold.back().length == at) {
      ++out_.bold.back().length;
    } else {
      out_.bold.push_back({at, 1});
    }
  }

  // Bytes are decoded together so that a double-byte character written as two \'hh escapes, such
  // as \'82\'a0 under cp932, becomes one character.
  void Flush() {
    if (bytes_.empty()) return;
    const std::string bytes = std::move(bytes_);
    bytes_.clear();
    for (char16_t c : decoder_.Decode(bytes)) Put(c);
  }

  std::u16string_view in_;
  size_t pos_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;
  int skipCount_ = 0;
  std::string bytes_;  // \'hh bytes waiting to be decoded together (double-byte code pages)
  CodePageDecoder decoder_;
  TRtfText out_;
};

}  // namespace

TRtfText RtfToText(std::u16string_view rtf) { return Reader(rtf).Read(); }

// Text shorter than five code units compares unequal and gives false.
bool IsRtfText(std::u16string_view text) { return text.substr(0, 5) == u"{\\rtf"; }

}  // namespace twinlex
