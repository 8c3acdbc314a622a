#pragma once
// A small RTF reader for the document panes: the RTF halves of a translation memory (a header with colour, font
// and style tables, then one group per segment pair, each ended by \par) become plain lines with their bold runs.
// Groups carry the bold state and the \uc skip count; destinations (font, colour and style tables, the info
// group, pictures, objects, headers and footers, list tables, "{\*...}" groups) are skipped; \par ends a line;
// \line becomes a blank so that a pair stays on one line; \tab is TAB; \'hh is a byte of the document's code page
// (\ansicpg, default 1252); \uN is a character whose \ucN replacement characters are skipped; \~, \-, \_ and the
// escaped \{, \}, \\ are read as such.
#include <string>
#include <string_view>
#include <vector>

namespace twinlex {

struct TRtfRun {
  int start = 0;  // UTF-16 code units from 0
  int length = 0;
};

struct TRtfText {
  std::u16string text;        // lines ended by CR LF; no empty line after the last \par
  std::vector<TRtfRun> bold;  // the runs shown bold, in order, never across a line end
};

TRtfText RtfToText(std::u16string_view rtf);

// True when a text starts with "{\rtf".
bool IsRtfText(std::u16string_view text);

}  // namespace twinlex
