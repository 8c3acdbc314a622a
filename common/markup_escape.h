#pragma once
// Escaping of text for HTML and XML: the markup characters replaced by their entities, for element content
// ("&", "<", ">") or for an attribute value between double quotes (also '"'). Works on 8-bit (UTF-8) and 16-bit
// strings alike; every other code unit is kept as it is.
#include <string>
#include <string_view>
#include <type_traits>

namespace common {

// Where escaped text goes.
enum class MarkupPlace {
  Text,       // element content
  Attribute,  // a value between double quotes
};

// The entity that stands for c at that place, or nullptr when c stands for itself. HTML and XML agree on these.
constexpr const char* MarkupEntity(char32_t c, MarkupPlace place) {
  switch (c) {
    case U'&': return "&amp;";
    case U'<': return "&lt;";
    case U'>': return "&gt;";
    case U'"': return place == MarkupPlace::Attribute ? "&quot;" : nullptr;
    default: return nullptr;
  }
}

// Appends the entity for c when it has one; false (nothing appended) when c stands for itself.
template <typename Char>
bool AppendMarkupEntity(std::basic_string<Char>& out, Char c, MarkupPlace place) {
  const char* entity = MarkupEntity(static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c)), place);
  if (entity == nullptr) return false;
  for (const char* p = entity; *p != 0; ++p) out += static_cast<Char>(*p);
  return true;
}

// Text for an XML document, at the given place.
template <typename Char>
std::basic_string<Char> EscapeXml(std::basic_string_view<Char> text, MarkupPlace place) {
  std::basic_string<Char> out;
  out.reserve(text.size());
  for (Char c : text)
    if (!AppendMarkupEntity(out, c, place)) out += c;
  return out;
}
inline std::string EscapeXml(std::string_view text, MarkupPlace place) { return EscapeXml<char>(text, place); }
inline std::u16string EscapeXml(std::u16string_view text, MarkupPlace place) {
  return EscapeXml<char16_t>(text, place);
}

// Text for the content of an HTML element.
inline std::string EscapeHtml(std::string_view text) { return EscapeXml<char>(text, MarkupPlace::Text); }
inline std::u16string EscapeHtml(std::u16string_view text) { return EscapeXml<char16_t>(text, MarkupPlace::Text); }

}  // namespace common
