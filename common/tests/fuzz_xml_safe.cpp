// Fuzz target of the safe XML parsing: any input parses or fails with a status, whole and as a stream fed in
// uneven pieces, with a small limit on what is held; never a crash, a hang or unbounded memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/xml_safe.h"

namespace {

// Walks into the root and every element whose name starts with "s", takes "p" elements whole, skips the rest.
class Handler : public common::xml::Stream::Handler {
 public:
  Take Begin(const xmlNode* e) override {
    const char* name = reinterpret_cast<const char*>(e->name);
    if (e->parent == nullptr || e->parent->type == XML_DOCUMENT_NODE || name[0] == 's') return Take::kDescend;
    return std::strcmp(name, "p") == 0 ? Take::kSubtree : Take::kSkip;
  }
  void Subtree(xmlNode* e) override {
    xmlChar* c = xmlNodeGetContent(e);
    if (c) length += std::strlen(reinterpret_cast<const char*>(c));
    xmlFree(c);
  }
  std::size_t length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  common::xml::Limits limits;
  limits.max_live_bytes = 4u << 20;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  common::xml::Error error;
  common::xml::DocPtr doc = common::xml::Parse(bytes, error, limits);
  if (!doc && error.status == common::xml::Status::kOk) std::abort();
  Handler h;
  common::xml::Stream stream(h, limits);
  std::size_t at = 0, piece = 1;
  bool ok = true;
  while (ok && at < size) {
    std::size_t n = std::min(piece, size - at);
    ok = stream.Feed(bytes.data() + at, n, false);
    at += n;
    piece = piece * 3 + 1;
  }
  if (ok) stream.Feed(nullptr, 0, true);
  return 0;
}
