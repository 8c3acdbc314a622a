// ChunkBuilder: puts a reader's text and elements into the grammar's form.
#include "platform/filterkit/reader.h"

#include "common/text.h"

namespace filterkit {

// Pending text is flushed first, so text chunks keep their order relative to the tags.
void ChunkBuilder::Begin(std::uint32_t kind, std::uint32_t data1) {
  Flush();
  Chunk c;
  c.type = kChunkBeginTag;
  c.subtype = kind;
  c.data1 = data1;
  out_.push_back(std::move(c));
}

void ChunkBuilder::End(std::uint32_t kind) {
  Flush();
  Chunk c;
  c.type = kChunkEndTag;
  c.subtype = kind;
  out_.push_back(std::move(c));
}

namespace {
bool IsLigature(char16_t u) { return u >= 0xFB00 && u <= 0xFB06; }
const char16_t* LigatureLetters(char16_t u) {
  switch (u) {
    case 0xFB00: return u"ff";
    case 0xFB01: return u"fi";
    case 0xFB02: return u"fl";
    case 0xFB03: return u"ffi";
    case 0xFB04: return u"ffl";
    default: return u"st";  // U+FB05 long s t, U+FB06 s t
  }
}
}  // namespace

// The document and special bits are removed because PushRun adds kTextDocument itself. When the
// remaining bits differ from those of the pending text, that text is flushed first, so each run
// carries exactly one set of bits. Spans of ordinary units are copied at once; every other unit is
// handled on its own.
void ChunkBuilder::Text(std::u16string_view text, std::uint32_t bits) {
  bits &= ~(kTextDocument | kTextSpecial);
  if (!pending_.empty() && bits != pendingBits_) Flush();
  pendingBits_ = bits;
  pending_.reserve(pending_.size() + text.size());
  const bool ligatures = options_.decomposeLigatures;
  // Units from 0x20 to 0x84 pass at once; above that, line separators, U+FEFF, the soft hyphen
  // and, when decomposing, ligatures need the unit-by-unit path.
  auto ordinary = [ligatures](char16_t u) {
    if (u < 0x20) return false;
    if (u < 0x85) return true;
    return u != 0x0085 && u != 0x2028 && u != 0x2029 && u != 0xFEFF && u != 0x00AD && !(ligatures && IsLigature(u));
  };
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    while (j < n && ordinary(text[j])) ++j;
    if (j > i) {
      pending_.append(text.data() + i, j - i);
      lastWasCr_ = false;
      i = j;
    } else {
      char16_t u = text[i++];
      // A lone LF becomes a CR; the LF of a CR LF adds nothing. Both "a\r\nb" and "a\nb" give
      // "a\rb".
      if (u == u'\n') {
        if (!lastWasCr_) pending_.push_back(u'\r');
        lastWasCr_ = false;  // the LF of a CR LF is dropped
        continue;
      }
      lastWasCr_ = (u == u'\r');
      // CR, NEL, LS, PS, VT and FF each become one CR.
      if (u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029 || u == 0x000B || u == 0x000C) {
        pending_.push_back(u'\r');
      } else if (u == u'\t') {
        pending_.push_back(u);
      } else if (ligatures && IsLigature(u)) {
        pending_.append(LigatureLetters(u));
      }
      // other C0 controls, U+FEFF and U+00AD are dropped
    }
    // At 8 × kMaxRunUnits pending units, the largest multiple of kMaxRunUnits is pushed, one unit
    // fewer if it would end on a high surrogate. With 8k + 3 units, 8k go out and 3 stay to join
    // later text with the same bits.
    if (pending_.size() >= 8 * kMaxRunUnits) {
      // Keep the pending text bounded: move the complete runs out now, keep the tail.
      std::size_t cut = pending_.size() - pending_.size() % kMaxRunUnits;
      if (pending_[cut - 1] >= 0xD800 && pending_[cut - 1] <= 0xDBFF) --cut;
      PushRun(std::u16string_view(pending_).substr(0, cut), pendingBits_);
      pending_.erase(0, cut);
    }
  }
}

void ChunkBuilder::TextUtf8(std::string_view utf8, std::uint32_t bits) { Text(common::Utf8ToUtf16(utf8), bits); }

// The marker goes out as its own run with bits 0, so only kTextDocument is set; lastWasCr_ makes a
// following LF add no second CR.
void ChunkBuilder::PageMarker() {
  Flush();
  std::u16string marker = u"\r\f\r";
  PushRun(marker, 0);
  lastWasCr_ = true;
}

// Values that are blank after trimming are dropped; when none remain, no property element is
// written at all.
void ChunkBuilder::Property(std::uint32_t number, const std::vector<std::u16string>& values) {
  std::vector<std::u16string> kept;
  for (const auto& v : values) {
    if (!common::Trim(v).empty()) kept.push_back(v);
  }
  if (kept.empty()) return;
  Begin(kElemProperty, number);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) {
      Begin(kElemPropertySep);
      End(kElemPropertySep);
    }
    // Property values are one line: line ends become blanks.
    std::u16string value = kept[i];
    for (auto& u : value) {
      if (u == u'\r' || u == u'\n' || u == 0x2028 || u == 0x2029 || u == 0x0085) u = u' ';
    }
    Text(value);
    // Each value ends in its own text chunks before the separator or the closing tag.
    Flush();
  }
  End(kElemProperty);
}

void ChunkBuilder::Flush() {
  if (pending_.empty()) return;
  PushRun(pending_, pendingBits_);
  pending_.clear();
}

// Splits the units into text chunks of at most kMaxRunUnits each, with data1 holding the unit
// count.
void ChunkBuilder::PushRun(std::u16string_view units, std::uint32_t bits) {
  std::size_t pos = 0;
  while (pos < units.size()) {
    std::size_t n = std::min(kMaxRunUnits, units.size() - pos);
    if (pos + n < units.size()) {
      char16_t last = units[pos + n - 1];
      // Only when more units follow; n > 1 guarantees each pass moves forward.
      if (last >= 0xD800 && last <= 0xDBFF && n > 1) --n;  // never split a surrogate pair
    }
    Chunk c;
    c.type = kChunkText;
    c.subtype = kTextDocument | bits;
    c.data1 = static_cast<std::uint32_t>(n);
    c.text.assign(units.substr(pos, n));
    out_.push_back(std::move(c));
    pos += n;
  }
}

}  // namespace filterkit
