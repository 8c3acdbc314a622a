#pragma once
// The two-column HTML bitext: the layout that the workbench's bitext export and the aligner stand-in vornUC7 both
// write, and that the converter reads back one cell per line.
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct BitextRow {
  std::u16string source;
  std::u16string target;
};

// Escapes &, < and > so that a cell holds exactly its text; a line break inside becomes a blank.
std::u16string EscapeHtmlText(std::u16string_view text);

// The lines of the page: head with the title, the table with its heading row ("Source", "Target") and one row
// per pair, every target cell closed by the line " {~}".
std::vector<std::u16string> BitextHtmlLines(std::u16string_view title, const std::vector<BitextRow>& rows);

// The page as a file's bytes: UTF-16LE with byte-order mark, CR LF after every line.
std::string EncodeBitextHtml(std::u16string_view title, const std::vector<BitextRow>& rows);

}  // namespace common
