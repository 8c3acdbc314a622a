#pragma once
// Text for XML documents: the code units that XML 1.0 forbids (U+0000-U+0008, U+000B, U+000C, U+000E-U+001F,
// unpaired surrogates, U+FFFE, U+FFFF) are dropped, so that the document is always well-formed, and the markup
// characters are escaped as the place of the text needs.
#include <string>
#include <string_view>

namespace office {

enum class XmlEscape {
  None,       // only the forbidden code units dropped (for a library that escapes on its own)
  Text,       // "&", "<", ">" escaped
  Attribute,  // also '"', for a value between double quotes
};

std::u16string XmlClean(std::u16string_view text, XmlEscape escape);
// The same, appended as UTF-8.
void AppendXmlText(std::string& out, std::u16string_view text, XmlEscape escape = XmlEscape::Text);

}  // namespace office
