#pragma once
// The PDF companion's work: rebuild paragraphs from the kit's layout lines of a PDF.
#include <string>
#include <string_view>
#include <vector>

namespace vornuc3 {

// Encodings of the converter's work file (no byte-order mark).
enum class TextEncoding { Utf8, Utf16Le, SingleByte };

// NUL bytes at odd offsets give UTF-16LE; valid UTF-8 gives UTF-8; anything else is single-byte.
TextEncoding DetectEncoding(std::string_view bytes);
// Single-byte text is taken byte for byte (U+0000..U+00FF), so that it is written back unchanged.
std::u16string DecodeText(std::string_view bytes, TextEncoding encoding);
std::string EncodeText(std::u16string_view text, TextEncoding encoding);

// The lines of the text (CR LF, LF or CR), split into pages at lines holding only U+000C; empty lines dropped.
std::vector<std::vector<std::u16string>> SplitPages(std::u16string_view text);

// Whether a line is only a page number: "12", "- 12 -", "Page 3", "Page 3 of 9", "3 / 9", "iv".
bool IsPageNumberLine(std::u16string_view line);

// Drops the page furniture: among the first two and last two lines of each page, a line that repeats (digits
// taken as '#', blanks collapsed) on at least max(3, half the pages) pages, and a page-number line.
void DropPageFurniture(std::vector<std::vector<std::u16string>>& pages);

// Joins the lines into paragraphs (de-hyphenation, then joining with a blank unless a sentence ends before a
// capital, digit, bullet or quote, the line is shorter than 0.7 x its page's median line length, or the next
// line starts with a list mark).
std::vector<std::u16string> JoinParagraphs(const std::vector<std::vector<std::u16string>>& pages);

// The whole rework: text in, paragraphs out, each ended by CR LF.
std::u16string ReworkText(std::u16string_view text);

}  // namespace vornuc3
