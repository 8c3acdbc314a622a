#pragma once
// Kit-internal pieces shared by the runtime, the recognition and the built-in readers.
#include <unicode/ucnv.h>

#include <memory>
#include <string>

#include "platform/filterkit/registry_internal.h"

namespace filterkit {

// Finds the reader of a document: kOk with the factory, or a refusal code with its detail set.
int RecogniseDocument(const DocumentProbe& probe, std::shared_ptr<const ReaderFactory>& factory);

// The plain-text reader: every text-like file in any encoding (the fallback of recognition).
std::shared_ptr<const ReaderFactory> TextReaderFactory();

// An ICU converter for a charset DetectTextCharset names (UTF-8 with its stray-byte rule), or nullptr; the caller
// closes it with ucnv_close.
UConverter* OpenTextConverter(const std::string& charset);

// Sum of the uncompressed sizes of a zip file's members (from its central directory), or 0 when the bytes are
// not a readable zip directory.
std::uint64_t ZipExpandedSize(const std::string& path);

}  // namespace filterkit
