/*
 * Turns UTF-16 text into text an XML writer can embed. It drops the code units XML 1.0 forbids and
 * unpaired surrogates, and optionally escapes markup characters for element text or attribute
 * values through common::AppendMarkupEntity. XmlClean keeps the result in UTF-16, while
 * AppendXmlText appends UTF-8 directly.
 */
#include "platform/office/xml_text.h"

#include "common/markup_escape.h"

namespace office {

namespace {
// Allows tab, newline and carriage return among the control characters; U+FFFE and U+FFFF are not
// XML characters.
bool Forbidden(char16_t c) { return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF; }
bool High(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool Low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
common::MarkupPlace PlaceOf(XmlEscape escape) {
  return escape == XmlEscape::Attribute ? common::MarkupPlace::Attribute : common::MarkupPlace::Text;
}
}  // namespace

std::u16string XmlClean(std::u16string_view text, XmlEscape escape) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A high surrogate is kept only with the low surrogate after it; a lone one is dropped, and so
    // is a lone low surrogate.
    if (High(c)) {
      if (i + 1 < text.size() && Low(text[i + 1])) {
        out += c;
        out += text[++i];
      }
      continue;
    }
    if (Low(c) || Forbidden(c)) continue;
    // AppendMarkupEntity returns true when it wrote an entity for c; otherwise c is appended as it
    // is.
    if (escape != XmlEscape::None && common::AppendMarkupEntity(out, c, PlaceOf(escape))) continue;
    out += c;
  }
  return out;
}

void AppendXmlText(std::string& out, std::u16string_view text, XmlEscape escape) {
  // One pass straight into UTF-8: documents hold hundreds of thousands of these texts.
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      if (Forbidden(c)) continue;
      if (escape != XmlEscape::None && common::AppendMarkupEntity(out, static_cast<char>(c), PlaceOf(escape))) continue;
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two-byte UTF-8: for example, U+00E9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (High(c)) {
      if (i + 1 < text.size() && Low(text[i + 1])) {
        // Pair to code point: for example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600, written as F0 9F 98 80.
        const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[++i] - 0xDC00);
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
    } else if (!Low(c) && !Forbidden(c)) {
      // The remaining BMP characters take three bytes.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

}  // namespace office
