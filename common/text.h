#pragma once
// Text helpers shared by every deliverable: UTF-8/UTF-16 conversion, the 8-bit reading rule (UTF-8 when valid,
// otherwise Windows-1252), trimming and simple one-to-one case mapping.
#include <string>
#include <string_view>

namespace common {

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);
// UTF-8 to UTF-16. An invalid sequence becomes U+FFFD, one per bad byte.
std::u16string Utf8ToUtf16(std::string_view s);
// The same text appended to out.
void AppendUtf8AsUtf16(std::u16string& out, std::string_view s);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);

// The first code unit at or after from that is U+0000 or a surrogate without its partner; s.size() when there
// is none.
size_t FindNulOrLoneSurrogate(std::u16string_view s, size_t from = 0);
// Text as it may enter a store: U+0000 removed and every lone surrogate replaced by U+FFFD. (A store that turns
// UTF-16 into UTF-8 would otherwise join a lone high surrogate with the code unit after it.)
std::u16string StoreSafeText(std::u16string_view s);
// The same text appended to out.
void AppendStoreSafeText(std::u16string& out, std::u16string_view s);
// The same text as UTF-8, appended to out.
void AppendStoreSafeUtf8(std::string& out, std::u16string_view s);
// Windows-1252 to UTF-16 (the five undefined bytes map to the C1 control of the same value).
std::u16string Cp1252ToUtf16(std::string_view s);
// The same text appended to out.
void AppendCp1252AsUtf16(std::u16string& out, std::string_view s);
// 8-bit text without a byte-order mark: UTF-8 when it is valid UTF-8, otherwise Windows-1252.
std::u16string Decode8Bit(std::string_view s);
// Splits the first line off 8-bit text: CR LF, LF and a lone CR each end a line, and the last line needs no line
// end. Gives the line with its line end and removes both from text.
std::string_view TakeLine(std::string_view& text);
// 8-bit text without a byte-order mark read a line at a time (lines as TakeLine splits them): a line that is valid
// UTF-8 as UTF-8, any other as Windows-1252. Gives the text as UTF-8 with its line ends as they were, so that one
// line of another encoding changes no other line.
std::string Decode8BitLinesToUtf8(std::string_view s);
// 8-bit text as written by the system: UTF-8.
inline std::string Encode8Bit(std::u16string_view s) { return Utf16ToUtf8(s); }

// Removes the code units up to U+0020 at both ends.
std::u16string Trim(std::u16string_view s);
std::u16string TrimLeft(std::u16string_view s);
std::u16string TrimRight(std::u16string_view s);

// Simple (one-to-one) lower and upper case per code point; a surrogate pair maps to a pair, lengths never change.
std::u16string ToLowerSimple(std::u16string_view s);
std::u16string ToUpperSimple(std::u16string_view s);
char32_t ToLowerSimple(char32_t c);

// Comparison by simple case folding, then UTF-16 code unit order (ICU u_strCaseCompare, default folding).
int CompareNoCase(std::u16string_view a, std::u16string_view b);

// Convenience for literals and messages: u"" text from an ASCII/UTF-8 literal.
inline std::u16string U16(std::string_view utf8) { return Utf8ToUtf16(utf8); }

}  // namespace common
