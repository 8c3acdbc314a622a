#pragma once
// A reader that plays chunk scripts, for tests of everything that consumes the chunk stream.
//
// A script is a text file whose first line is "#chunk-script"; every further line is one read batch:
//   B <kind> [data1]            begin of an element (numbers in hexadecimal, data1 in decimal)
//   E <kind>                    end of an element
//   T <bits> <text>             text through ChunkBuilder (R3/R4 applied); bits in hexadecimal
//   M <count> <bits> <text>     the same text <count> times (decimal), as one batch
//   R <bits> <text>             one raw text run exactly as given (no normalisation, no cut)
//   X <type> <subtype> <d1> <d2> <d3> <d4> [text]   any chunk, numbers in hexadecimal
//   P <number> <value>[|<value>...]                  a property (ChunkBuilder::Property)
//   F <code> [detail]           the read fails with that code
//   W <ms>                      the read stalls for that many milliseconds (until the content is closed)
//   ; comment, or an empty line: ignored
// In text, \r \n \t \f \\ and \uXXXX are escapes. The script ends with end of content.
#include <string>

namespace filterkit {

inline constexpr const char* kScriptMagic = "#chunk-script";

// Registers the scripted reader ahead of every other reader (idempotent).
void RegisterScriptedReader();

}  // namespace filterkit
