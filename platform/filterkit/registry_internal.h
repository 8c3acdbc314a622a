#pragma once
// Kit-internal access to the reader registry and the per-thread failure detail.
#include <memory>
#include <string>
#include <vector>

#include "platform/filterkit/reader.h"

namespace filterkit {

// A snapshot of the registered readers, in the order they are tried.
std::vector<std::shared_ptr<const ReaderFactory>> RegisteredReaders();
// The calling thread's detail of its last failure of that code, or "".
std::string ErrorDetail(int code);

}  // namespace filterkit
