#pragma once
// The chunk dump: one diagnostic line per content chunk, and the names it uses.
#include <cstdint>
#include <string>

#include "converter/output.h"
#include "platform/filterkit/filterkit.h"

namespace converter {

const char* ChunkTypeName(std::uint32_t type);
// "Document"/"Special"/"undef" and the names of the set attribute bits, comma-separated.
std::string TextAttrNames(std::uint32_t subtype);
// The name of a document property, 1 to 76; "PROPERTY<n>" for any other number.
std::string PropertyName(std::uint32_t number);
// Units from U+0100 as "!%04X", printable ASCII as itself, others as byte AF and two hex digits; "..." once the
// text has reached limit bytes.
std::string EscapeDumpText(const char16_t* units, std::size_t count, std::size_t limit = 2040);
// One dump line (8-bit text, CR LF) for a chunk.
std::string DumpLine(int chunkNumber, const filterkit::ChunkRecord& rec);
void DumpChunk(int chunkNumber, OutputSink& out, const filterkit::ChunkRecord& rec);

}  // namespace converter
