#pragma once
// Writes one segment's alignment as a table or as a cesAlign document.
#include <string>
#include <string_view>

#include "aligner/search.h"
#include "aligner/sequence.h"
#include "aligner/textout.h"

namespace tandal {

void WriteAlignment(TextOut& out, const Alignment& alignment, const Sequence& seq1, const Sequence& seq2,
                    bool ces_output);

// Escapes & < > and " for an XML attribute value; other bytes are kept as they are.
std::string EscapeXmlAttribute(std::string_view text);

}  // namespace tandal
