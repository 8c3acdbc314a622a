#pragma once
// A check of a chunk stream against the grammar the converter relies on; the readers' tests and fuzz targets run
// every stream through it.
#include <string>
#include <vector>

#include "platform/filterkit/readers/chunks.h"

namespace filterkit::readers {

// "" when the stream follows the grammar, else what is wrong and at which chunk.
std::string CheckGrammar(const std::vector<Chunk>& chunks);

}  // namespace filterkit::readers
