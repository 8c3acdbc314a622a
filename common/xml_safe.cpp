#include "common/xml_safe.h"

#include <fcntl.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace common::xml {
namespace {

// No network. No XML_PARSE_NOENT, DTDLOAD, DTDATTR, DTDVALID or XINCLUDE: nothing outside the bytes is read and
// entities are never expanded into the tree. Not XML_PARSE_HUGE either: it would also switch off libxml2's checks
// against entity amplification (in attribute values) and its caps on single text nodes.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_COMPACT;

// Estimated heap bytes of the nodes libxml2 builds (node structures plus allocator overhead).
constexpr std::size_t kNodeBytes = sizeof(xmlNode) + 16;
constexpr std::size_t kAttrBytes = sizeof(xmlAttr) + sizeof(xmlNode) + 32;
constexpr std::size_t kNsBytes = sizeof(xmlNs) + 32;

void IgnoreGeneric(void*, const char*, ...) {}
void IgnoreStructured(void*, xmlErrorPtr) {}

void QuietThread() {
  Init();
  // libxml2 keeps its error handlers per thread: errors outside a parser context (encodings, memory) stay quiet.
  xmlSetGenericErrorFunc(nullptr, IgnoreGeneric);
  xmlSetStructuredErrorFunc(nullptr, IgnoreStructured);
}

}  // namespace

void Init() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // libxml2 refuses documents whose built tree is deeper than this process-wide value (256 by default); our own
    // per-parse limit (Limits::max_depth) takes over up to kMaxDepth.
    if (xmlParserMaxDepth < static_cast<unsigned>(kMaxDepth)) xmlParserMaxDepth = static_cast<unsigned>(kMaxDepth);
  });
}

struct Stream::State {
  Handler* handler = nullptr;  // nullptr: keep the whole document (Parse)
  Limits limits;
  xmlParserCtxtPtr ctxt = nullptr;
  Error error;
  std::exception_ptr thrown;

  struct Frame {
    xmlNode* node;
    std::size_t live_before;  // live bytes before this element was built
    bool subtree;
  };
  std::vector<Frame> frames;  // elements walked into, and the subtree being built (last)
  int depth = 0;              // open elements
  int skip_depth = 0;         // > 0 inside a skipped element
  int subtree_depth = 0;      // > 0 inside a subtree being built
  std::size_t live = 0;

  static State* Of(void* ctx) { return static_cast<State*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }
  bool Failed() const { return error.status != Status::kOk || thrown != nullptr; }

  void Fail(Status status, std::string message) {
    if (!Failed()) {
      error.status = status;
      error.message = std::move(message);
    }
    xmlStopParser(ctxt);
  }

  // Adds bytes held; false (after stopping the parse) past the limit.
  bool Hold(std::size_t bytes) {
    live += bytes;
    if (live <= limits.max_live_bytes) return true;
    Fail(Status::kTooLarge, "more XML held at once than " + std::to_string(limits.max_live_bytes >> 20) + " MB");
    return false;
  }

  // Whether text and other content at this point is kept: inside a subtree being built, or anywhere when the
  // whole document is kept.
  bool Keeping() const { return skip_depth == 0 && (subtree_depth > 0 || (handler == nullptr && depth > 0)); }

  template <typename F>
  void Guard(F f) {
    try {
      f();
    } catch (...) {
      thrown = std::current_exception();
      xmlStopParser(ctxt);
    }
  }

  // ---- SAX callbacks: libxml2's tree builder does the building; these decide what is built and kept. ----

  static void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                           int nb_namespaces, const xmlChar** namespaces, int nb_attributes, int nb_defaulted,
                           const xmlChar** attributes) {
    State* s = Of(ctx);
    if (s->Failed()) return;
    if (ctx != s->ctxt) {  // the content of an entity, parsed once for its reference nodes: build and count it
      if (s->Hold(kNodeBytes))
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, nb_namespaces, namespaces, nb_attributes, nb_defaulted,
                              attributes);
      return;
    }
    if (++s->depth > s->limits.max_depth) {
      s->Fail(Status::kTooDeep, "XML nested deeper than " + std::to_string(s->limits.max_depth) + " elements");
      return;
    }
    if (s->skip_depth > 0) {
      ++s->skip_depth;
      return;
    }
    std::size_t bytes = kNodeBytes + static_cast<std::size_t>(nb_namespaces) * kNsBytes;
    for (int i = 0; i < nb_attributes; ++i)
      bytes += kAttrBytes + static_cast<std::size_t>(attributes[i * 5 + 4] - attributes[i * 5 + 3]);
    std::size_t before = s->live;
    if (!s->Hold(bytes)) return;
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nb_namespaces, namespaces, nb_attributes, nb_defaulted,
                          attributes);
    if (s->subtree_depth > 0) {
      ++s->subtree_depth;
      return;
    }
    xmlNode* node = s->ctxt->node;
    if (node == nullptr) return;  // the builder failed (out of memory): the parse has stopped
    if (s->handler == nullptr) {
      s->frames.push_back({node, before, true});
      s->subtree_depth = 1;
      return;
    }
    Take take = Take::kSkip;
    s->Guard([&] { take = s->handler->Begin(node); });
    if (s->thrown) return;
    if (take == Take::kSkip) {
      nodePop(s->ctxt);
      xmlUnlinkNode(node);
      xmlFreeNode(node);
      s->live = before;
      s->skip_depth = 1;
      return;
    }
    s->frames.push_back({node, before, take == Take::kSubtree});
    if (take == Take::kSubtree) s->subtree_depth = 1;
  }

  static void EndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) {
    State* s = Of(ctx);
    if (ctx != s->ctxt) {
      if (!s->Failed()) xmlSAX2EndElementNs(ctx, localname, prefix, uri);
      return;
    }
    if (s->Failed()) return;
    --s->depth;
    if (s->skip_depth > 0) {
      --s->skip_depth;
      return;
    }
    if (s->subtree_depth > 1) {
      --s->subtree_depth;
      xmlSAX2EndElementNs(ctx, localname, prefix, uri);
      return;
    }
    if (s->frames.empty()) return;
    Frame f = s->frames.back();
    s->frames.pop_back();
    xmlSAX2EndElementNs(ctx, localname, prefix, uri);
    if (s->handler == nullptr) {
      s->subtree_depth = 0;
      return;  // the document keeps it
    }
    if (f.subtree) {
      s->subtree_depth = 0;
      s->Guard([&] { s->handler->Subtree(f.node); });
    } else {
      s->Guard([&] { s->handler->End(f.node); });
    }
    xmlUnlinkNode(f.node);
    xmlFreeNode(f.node);
    s->live = f.live_before;
  }

  // Text, white space and CDATA: kept only where content is kept. A new text node costs a node; text added to
  // the last one costs its bytes.
  static bool HoldText(State* s, void* ctx, int len) {
    xmlNode* parent = static_cast<xmlParserCtxtPtr>(ctx)->node;
    bool joins = parent != nullptr && parent->last != nullptr && parent->last->type == XML_TEXT_NODE;
    return s->Hold(static_cast<std::size_t>(len) + (joins ? 0 : kNodeBytes));
  }

  static void Characters(void* ctx, const xmlChar* ch, int len) {
    State* s = Of(ctx);
    if (s->Failed()) return;
    if (ctx != s->ctxt || s->Keeping())
      if (HoldText(s, ctx, len)) xmlSAX2Characters(ctx, ch, len);
  }

  static void CData(void* ctx, const xmlChar* ch, int len) {
    State* s = Of(ctx);
    if (s->Failed()) return;
    if (ctx != s->ctxt || s->Keeping())
      if (s->Hold(static_cast<std::size_t>(len) + kNodeBytes)) xmlSAX2CDataBlock(ctx, ch, len);
  }

  static void Reference(void* ctx, const xmlChar* name) {
    State* s = Of(ctx);
    if (s->Failed()) return;
    if (ctx != s->ctxt || s->Keeping())
      if (s->Hold(kNodeBytes)) xmlSAX2Reference(ctx, name);
  }

  static void Comment(void* ctx, const xmlChar* value) {
    State* s = Of(ctx);
    if (s->Failed()) return;
    if ((ctx != s->ctxt || s->Keeping()) && s->Hold(kNodeBytes + std::strlen(reinterpret_cast<const char*>(value))))
      xmlSAX2Comment(ctx, value);
  }

  static void Instruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    State* s = Of(ctx);
    if (s->Failed()) return;
    std::size_t n = data ? std::strlen(reinterpret_cast<const char*>(data)) : 0;
    if ((ctx != s->ctxt || s->Keeping()) && s->Hold(kNodeBytes + n)) xmlSAX2ProcessingInstruction(ctx, target, data);
  }

  static void OnError(void* ctx, xmlErrorPtr e) {
    if (ctx == nullptr || e == nullptr || e->level < XML_ERR_ERROR) return;
    State* s = Of(ctx);
    // An error while the context is being made (its encoding cannot be switched to) comes before the context
    // knows its state; the parse then fails as not well-formed.
    if (s == nullptr) return;
    if (s->Failed()) return;
    std::string m = e->message ? e->message : "XML error";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    s->error.status = Status::kMalformed;
    s->error.message = "line " + std::to_string(e->line) + ": " + m;
  }

  xmlSAXHandler sax;
  std::string head;  // the first bytes, until there are enough to detect the encoding

  void Prepare() {
    QuietThread();
    std::memset(&sax, 0, sizeof sax);
    xmlSAXVersion(&sax, 2);
    sax.startElementNs = StartElement;
    sax.endElementNs = EndElement;
    sax.characters = Characters;
    sax.ignorableWhitespace = Characters;
    sax.cdataBlock = CData;
    sax.reference = Reference;
    sax.comment = Comment;
    sax.processingInstruction = Instruction;
    sax.externalSubset = nullptr;  // never read an external DTD
    sax.serror = OnError;
    sax.error = nullptr;
    sax.warning = nullptr;
    sax.fatalError = nullptr;
  }

  // The parser context, made with the first four bytes: libxml2 detects the encoding (a byte-order mark, UTF-16
  // without one) only from the bytes it is created with.
  bool Start(const char* first, std::size_t size) {
    ctxt = xmlCreatePushParserCtxt(&sax, nullptr, first, static_cast<int>(size), nullptr);
    if (ctxt == nullptr) {
      error = {Status::kTooLarge, "out of memory"};
      return false;
    }
    xmlCtxtUseOptions(ctxt, kOptions);
    ctxt->_private = this;
    return true;
  }

  ~State() {
    if (ctxt == nullptr) return;
    if (ctxt->myDoc != nullptr) xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
  }

  bool Feed(const char* data, std::size_t size, bool last) {
    if (Failed()) return false;
    if (ctxt == nullptr) {
      head.append(data, size);
      if (head.size() < 4 && !last) return true;
      std::size_t n = std::min<std::size_t>(head.size(), 4);
      if (!Start(head.data(), n)) return false;
      std::string rest = head.substr(n);
      head.clear();
      return Feed(rest.data(), rest.size(), last);
    }
    // xmlParseChunk takes an int: large pieces go in slices.
    constexpr std::size_t kSlice = 1u << 20;
    do {
      std::size_t n = std::min(size, kSlice);
      bool end = last && n == size;
      int r = xmlParseChunk(ctxt, data, static_cast<int>(n), end ? 1 : 0);
      if (thrown) {
        std::exception_ptr e = thrown;
        thrown = nullptr;
        if (error.status == Status::kOk) error = {Status::kMalformed, "reading stopped"};
        std::rethrow_exception(e);
      }
      if (Failed()) return false;
      if (r != 0 || (end && !ctxt->wellFormed)) {
        error = {Status::kMalformed, "not well-formed XML"};
        return false;
      }
      data += n;
      size -= n;
    } while (size > 0);
    return true;
  }
};

Stream::Stream(Handler& handler, const Limits& limits) : state_(std::make_unique<State>()) {
  state_->handler = &handler;
  state_->limits = limits;
  state_->Prepare();
}

Stream::~Stream() = default;

bool Stream::Feed(const char* data, std::size_t size, bool last) {
  bool ok = false;
  try {
    ok = state_->Feed(data, size, last);
  } catch (...) {
    error_ = state_->error;
    throw;
  }
  error_ = state_->error;
  return ok;
}

namespace {

DocPtr Finish(Stream::State& s, bool ok, Error& error) {
  if (ok && s.ctxt != nullptr && s.ctxt->myDoc != nullptr && xmlDocGetRootElement(s.ctxt->myDoc) != nullptr) {
    DocPtr doc(s.ctxt->myDoc);
    s.ctxt->myDoc = nullptr;
    error = {};
    return doc;
  }
  error = s.error;
  if (error.status == Status::kOk) error = {Status::kMalformed, "no root element"};
  return nullptr;
}

}  // namespace

DocPtr Parse(std::string_view bytes, Error& error, const Limits& limits) {
  Stream::State s;
  s.limits = limits;
  s.Prepare();
  bool ok = s.Feed(bytes.data(), bytes.size(), true);
  return Finish(s, ok, error);
}

DocPtr ParseFile(const std::string& path, Error& error, const Limits& limits) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = {Status::kUnreadable, path + ": " + std::strerror(errno)};
    return nullptr;
  }
  Stream::State s;
  s.limits = limits;
  s.Prepare();
  std::vector<char> buf(1u << 16);
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = {Status::kUnreadable, path + ": " + std::strerror(errno)};
      ::close(fd);
      return nullptr;
    }
    ok = s.Feed(buf.data(), static_cast<std::size_t>(n), n == 0);
    if (!ok || n == 0) break;
  }
  ::close(fd);
  return Finish(s, ok, error);
}

}  // namespace common::xml
