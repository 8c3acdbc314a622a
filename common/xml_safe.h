#pragma once
// XML from outside the program, read safely with libxml2.
//
// Every parse here: reads nothing but the bytes it is given (no network, no DTD or external entity loading, no
// entity substitution: a reference to an entity stays a reference node), writes no diagnostics (libxml2's error
// output on the calling thread is switched off; the first error is kept as text), and is bounded: the nodes it
// holds at one time (an estimate of their bytes) and the nesting depth have limits, past which it stops with
// Status::kTooLarge or kTooDeep. Deep nesting within the depth limit is read (libxml2's own limit of 256 levels
// is lifted).
//
// Two ways to read:
//   Parse / ParseFile  the whole document as an xmlDoc (small documents: relationships, settings, one slide);
//   Stream             a document of any size fed piece by piece; a handler decides for every element whose
//                      parent it walks into whether to walk into it too, to take it whole as a subtree, or to
//                      skip it. Only the elements walked into and the subtree being built are held, so memory
//                      stays bounded by the largest subtree taken, not by the document.
#include <libxml/tree.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace common::xml {

// The deepest nesting any parse here accepts.
inline constexpr int kMaxDepth = 4096;

struct Limits {
  // Estimated bytes of the nodes held at one time (elements, attributes, text).
  std::size_t max_live_bytes = 64u << 20;
  // Open elements at one time (at most kMaxDepth).
  int max_depth = kMaxDepth;
};

enum class Status {
  kOk,
  kMalformed,   // not well-formed XML; the message says where
  kTooLarge,    // more nodes held at once than Limits::max_live_bytes allows
  kTooDeep,     // nested deeper than Limits::max_depth
  kUnreadable,  // ParseFile: the file cannot be read
};

struct Error {
  Status status = Status::kOk;
  std::string message;  // "" when status is kOk
};

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// One-time set-up of libxml2 for these parses (also done by the first parse). Call it on the main thread before
// other threads parse: it raises libxml2's process-wide depth limit to kMaxDepth.
void Init();

// The whole document, or nullptr with the error. A document without a root element is malformed.
DocPtr Parse(std::string_view bytes, Error& error, const Limits& limits = {});
DocPtr ParseFile(const std::string& path, Error& error, const Limits& limits = {});

// Reads a document piece by piece and hands its elements to a handler.
class Stream {
 public:
  enum class Take {
    kDescend,  // walk into it: its child elements are offered to Begin, its own text is dropped
    kSubtree,  // build it whole and hand it to Subtree when it ends
    kSkip,     // drop it and everything in it
  };

  class Handler {
   public:
    using Take = Stream::Take;
    virtual ~Handler() = default;
    // An element starts whose parent was walked into (or the root). `element` has its name, namespace and
    // attributes, no children yet; it lives until the matching End or Subtree call returns.
    virtual Take Begin(const xmlNode* element) = 0;
    // A subtree taken whole is complete; it is freed when the call returns.
    virtual void Subtree(xmlNode* element) = 0;
    // An element walked into ends.
    virtual void End(const xmlNode* /*element*/) {}
  };

  explicit Stream(Handler& handler, const Limits& limits = {});
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Parses the next bytes (`last` with the final piece, which may be empty); the handler is called from inside.
  // False once the document failed (see error()); an exception thrown by the handler stops the parse and comes
  // out of Feed.
  bool Feed(const char* data, std::size_t size, bool last);
  const Error& error() const { return error_; }

  struct State;

 private:
  std::unique_ptr<State> state_;
  Error error_;
};

}  // namespace common::xml
