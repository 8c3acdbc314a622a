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

}  // namespace tandal
