/*
 * Wraps a zip archive and the XML parser behind the reader limits and turns their failures into
 * ReaderErrors. ZipPackage opens the archive once. Read and OpenPart report a missing part as an
 * empty result and send other bad statuses through ThrowZipStatus. ReadXml parses whole parts,
 * while XmlPartStream feeds one part to a streaming handler 64 KiB at a time. The node helpers
 * query the trees through VisitDescendants, a walk without recursion. ReadRelationships combines
 * these: it derives a part's .rels name, parses it and resolves each internal target to a package
 * path.
 */
#include "platform/filterkit/readers/package.h"

#include <libxml/parser.h>

#include <cstring>
#include <utility>

namespace filterkit::readers {

namespace {

// Only the per-part and total caps reach the archive; xml_bytes goes to the parser through
// XmlLimits.
common::zip::Limits ZipLimits(const ReadLimits& limits) { return {limits.part_bytes, limits.total_bytes}; }

// Do-nothing handlers installed by QuietXmlErrors, so libxml2's diagnostics are dropped.
void IgnoreXmlError(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}

}  // namespace

ZipPackage::ZipPackage(DocumentBytes bytes, const ReadLimits& limits) : limits_(limits) {
  std::string message;
  zip_ = common::zip::Archive::Open(std::move(bytes), message, ZipLimits(limits));
  // The archive's own message becomes the detail of the damaged error.
  if (!zip_) ThrowDamaged(message);
}

ZipPackage::~ZipPackage() = default;

void ThrowZipStatus(common::zip::Status status, const std::string& detail) {
  switch (status) {
    case common::zip::Status::kOk:
    // kMissing is not an error here: Read and OpenPart test for it before calling.
    case common::zip::Status::kMissing: return;
    case common::zip::Status::kEncrypted: throw ReaderError(ReaderFailure::kPassword, "");
    case common::zip::Status::kTooLarge: throw ReaderError(ReaderFailure::kTooLarge, "");
    case common::zip::Status::kDamaged: ThrowDamaged(detail);
  }
}

bool ZipPackage::Has(std::string_view name) const { return zip_->Has(name); }

std::vector<std::string> ZipPackage::Names() const { return zip_->Names(); }

std::optional<std::string> ZipPackage::Read(std::string_view name) {
  std::string data, message;
  common::zip::Status status = zip_->Read(name, data, &message);
  // Tested before ThrowZipStatus, which would return quietly for it, so the caller can tell a
  // missing part from an empty one.
  if (status == common::zip::Status::kMissing) return std::nullopt;
  ThrowZipStatus(status, message);
  return data;
}

std::unique_ptr<common::zip::Part> ZipPackage::OpenPart(std::string_view name) {
  std::unique_ptr<common::zip::Part> part;
  std::string message;
  common::zip::Status status = zip_->OpenPart(name, part, &message);
  if (status == common::zip::Status::kMissing) return nullptr;
  ThrowZipStatus(status, message);
  return part;
}

void QuietXmlErrors() {
  xmlSetGenericErrorFunc(nullptr, IgnoreXmlError);
  xmlSetStructuredErrorFunc(nullptr, IgnoreStructuredError);
}

common::xml::Limits XmlLimits(const ReadLimits& limits) {
  common::xml::Limits x;
  // Only the live-bytes cap is set; every other field keeps the defaults of common::xml::Limits.
  x.max_live_bytes = static_cast<std::size_t>(limits.xml_bytes);
  return x;
}

void ThrowXmlError(const common::xml::Error& error, std::string_view part) {
  // For part "word/document.xml" and message "bad tag" the detail is "XML part word/document.xml:
  // bad tag"; an empty message drops the colon.
  std::string detail = "XML part " + std::string(part) + (error.message.empty() ? "" : ": " + error.message);
  if (error.status == common::xml::Status::kTooLarge) throw ReaderError(ReaderFailure::kTooLarge, detail);
  ThrowDamaged(detail);
}

XmlDoc ParseXml(const std::string& bytes, std::string_view part, const ReadLimits& limits) {
  common::xml::Error error;
  XmlDoc doc = common::xml::Parse(bytes, error, XmlLimits(limits));
  if (!doc) ThrowXmlError(error, part);
  return doc;
}

XmlDoc ReadXml(ZipPackage& zip, std::string_view part) {
  auto bytes = zip.Read(part);
  // A missing part gives nullptr; a part that exists but does not parse throws instead.
  if (!bytes) return nullptr;
  return ParseXml(*bytes, part, zip.limits());
}

XmlPartStream::XmlPartStream(ZipPackage& zip, std::string part, common::xml::Stream::Handler& handler)
    : name_(std::move(part)), part_(zip.OpenPart(name_)), stream_(handler, XmlLimits(zip.limits())) {}

bool XmlPartStream::Next() {
  if (!part_ || done_) return false;
  char buf[65536];
  // At most 64 KiB of raw bytes are fed per call; what the handler builds from them is capped
  // through XmlLimits.
  long got = part_->Read(buf, sizeof buf);
  if (got < 0) ThrowZipStatus(part_->status(), part_->message());
  // A zero-byte read marks the end. The last Feed passes done_ so the parser can finish, which
  // means the call that reaches the end still parses and then returns false.
  done_ = got == 0;
  if (!stream_.Feed(buf, static_cast<std::size_t>(got), done_)) ThrowXmlError(stream_.error(), name_);
  return !done_;
}

bool XmlPartStream::Fill(const std::vector<Chunk>& chunks) {
  // The loop only ends early through the chunks test if feeding the handler adds to chunks;
  // otherwise it runs until the part ends.
  while (chunks.size() < kBatchChunks)
    if (!Next()) return false;
  return true;
}

bool Is(const xmlNode* n, const char* local) {
  return IsElement(n) && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

std::optional<std::string> Attr(const xmlNode* n, const char* local) {
  if (!IsElement(n)) return std::nullopt;
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    // The first attribute with this local name wins, whatever its namespace.
    if (std::strcmp(reinterpret_cast<const char*>(a->name), local) != 0) continue;
    std::string v;
    // An attribute value can be held in several text nodes, which are joined in order.
    for (const xmlNode* c = a->children; c; c = c->next)
      if (c->type == XML_TEXT_NODE && c->content) v += reinterpret_cast<const char*>(c->content);
    return v;
  }
  return std::nullopt;
}

std::optional<std::string> NsAttr(const xmlNode* n, const char* local) {
  if (!IsElement(n)) return std::nullopt;
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    // Attributes without a namespace are skipped, so for r:id next to a plain id only r:id is
    // returned.
    if (!a->ns || std::strcmp(reinterpret_cast<const char*>(a->name), local) != 0) continue;
    std::string v;
    for (const xmlNode* c = a->children; c; c = c->next)
      if (c->type == XML_TEXT_NODE && c->content) v += reinterpret_cast<const char*>(c->content);
    return v;
  }
  return std::nullopt;
}

xmlNode* Child(const xmlNode* n, const char* local) {
  if (!n) return nullptr;
  for (xmlNode* c = n->children; c; c = c->next)
    if (Is(c, local)) return c;
  return nullptr;
}

namespace {

// Visits the descendants of n depth-first without recursion (documents may nest deeply). `visit` returns kInto
// to go into a node's children, kPast to go on after them, kStop to end the walk.
enum class Next { kInto, kPast, kStop };
template <typename F>
void VisitDescendants(const xmlNode* n, F visit) {
  // n itself is never visited, and a node without children gives no calls.
  const xmlNode* cur = n->children;
  while (cur) {
    Next next = visit(cur);
    if (next == Next::kStop) return;
    if (next == Next::kInto && cur->type == XML_ELEMENT_NODE && cur->children) {
      cur = cur->children;
      continue;
    }
    // With no next sibling, the walk climbs until an ancestor has one, and reaching n ends it, so
    // nodes outside n are never visited. Example: under n > a > b, with b the last child of a and
    // a the last child of n, after b cur climbs to a, then to n, and returns.
    while (cur && !cur->next) {
      cur = cur->parent;
      if (cur == n) return;
    }
    if (cur) cur = cur->next;
  }
}

bool IsText(const xmlNode* n) { return n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE; }

}  // namespace

xmlNode* Descendant(const xmlNode* n, const char* local) {
  const xmlNode* found = nullptr;
  // Finds the first matching element in document order; stopping the walk there keeps later
  // matches from replacing it.
  if (n) VisitDescendants(n, [&](const xmlNode* c) { return Is(c, local) ? (found = c, Next::kStop) : Next::kInto; });
  return const_cast<xmlNode*>(found);
}

std::string TextOf(const xmlNode* n) {
  std::string s;
  if (!n) return s;
  // A text node passed in directly is its own text, since the walk never visits n itself.
  if (IsText(n)) return n->content ? reinterpret_cast<const char*>(n->content) : "";
  VisitDescendants(n, [&](const xmlNode* c) {
    if (IsText(c) && c->content) s += reinterpret_cast<const char*>(c->content);
    return Next::kInto;
  });
  return s;
}

std::string TextOfElements(const xmlNode* n, const char* local) {
  std::string s;
  if (!n) return s;
  VisitDescendants(n, [&](const xmlNode* c) {
    if (!Is(c, local)) return Next::kInto;
    s += TextOf(c);
    // kPast skips the subtree of the matched element, whose text TextOf has already taken, so
    // nested elements with the same name are not counted twice.
    return Next::kPast;
  });
  return s;
}

xmlNode* Root(const XmlDoc& doc) { return xmlDocGetRootElement(doc.get()); }

std::string PartFolder(std::string_view part) {
  size_t slash = part.rfind('/');
  // The slash is kept: "word/document.xml" gives "word/", and a part at the root gives "".
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string ResolvePart(std::string_view folder, std::string_view target) {
  std::string path;
  if (!target.empty() && target[0] == '/') {
    // A leading slash makes the target relative to the package root, so the folder is ignored.
    path = std::string(target.substr(1));
  } else {
    path = std::string(folder) + std::string(target);
  }
  // Normalise "." and ".." segments.
  std::vector<std::string> segs;
  size_t start = 0;
  // The <= test lets the segment after the last slash be read; empty segments from doubled or
  // trailing slashes are dropped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    if (seg == "..") {
      // A ".." above the package root is dropped. Example: folder "word/" with target
      // "../../media/a.png" pops "word", ignores the second "..", and ends as "media/a.png".
      if (!segs.empty()) segs.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segs.push_back(seg);
    }
    start = end + 1;
  }
  std::string out;
  for (size_t i = 0; i < segs.size(); ++i) {
    if (i) out += '/';
    out += segs[i];
  }
  return out;
}

std::vector<Relationship> ReadRelationships(ZipPackage& zip, std::string_view part) {
  std::string folder = PartFolder(part);
  std::string name(part.substr(folder.size()));
  // For "word/document.xml" this is "word/_rels/document.xml.rels"; for "" it is "_rels/.rels",
  // the package's own relationships.
  std::string rels_name = folder + "_rels/" + name + ".rels";
  std::vector<Relationship> rels;
  XmlDoc doc = ReadXml(zip, rels_name);
  if (!doc) return rels;
  for (xmlNode* n = Root(doc)->children; n; n = n->next) {
    if (!Is(n, "Relationship")) continue;
    Relationship r;
    r.id = Attr(n, "Id").value_or("");
    r.type = Attr(n, "Type").value_or("");
    std::string target = Attr(n, "Target").value_or("");
    // External targets are kept as written; only internal ones are resolved against the folder.
    r.external = Attr(n, "TargetMode").value_or("") == "External";
    r.target = r.external ? target : ResolvePart(folder, target);
    rels.push_back(std::move(r));
  }
  return rels;
}

}  // namespace filterkit::readers
