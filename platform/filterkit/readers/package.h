#pragma once
// Zip packages (OOXML, ODF) with capped decompression, and XML parts parsed without DTDs, external entities or
// network access.
#include <libxml/tree.h>
#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filterkit/readers/chunks.h"

namespace filterkit::readers {

// Decompression caps: each part and the total of all parts read from one document.
struct ReadLimits {
  uint64_t part_bytes = 256ull << 20;
  uint64_t total_bytes = 1ull << 30;
};

class ZipPackage {
 public:
  // Throws ReaderError (damaged) when the bytes are not a readable zip archive.
  ZipPackage(DocumentBytes bytes, const ReadLimits& limits);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // Whether a part exists (names compared without case, as the package formats want).
  bool Has(std::string_view name) const;
  // The part's bytes, or nothing when it does not exist. Throws "Document too large" over a cap, "password-
  // protected" for an encrypted entry and "damaged" for a broken one.
  std::optional<std::string> Read(std::string_view name);
  std::vector<std::string> Names() const;

  // Quick look without building a package: true when the bytes start like a zip archive.
  static bool LooksLikeZip(std::string_view bytes);

 private:
  DocumentBytes bytes_;
  ReadLimits limits_;
  zip_t* zip_ = nullptr;
  uint64_t total_ = 0;
};

// A parsed XML part.
struct XmlDocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// Keeps libxml2 from writing its diagnostics to stderr on this thread (its error handlers are per thread).
void QuietXmlErrors();

// Parses an XML part: no DTD loading, no entity substitution, no network. Throws "damaged" naming the part.
XmlDoc ParseXml(const std::string& bytes, std::string_view part);

// Helpers over libxml2 nodes; names are compared by local name, so transitional and strict namespaces both match.
inline bool IsElement(const xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }
bool Is(const xmlNode* n, const char* local);
// The attribute with this local name (any namespace), or nothing.
std::optional<std::string> Attr(const xmlNode* n, const char* local);
// The attribute with this local name that has a namespace (such as r:id next to a plain id), or nothing.
std::optional<std::string> NsAttr(const xmlNode* n, const char* local);
// First child element with this local name.
xmlNode* Child(const xmlNode* n, const char* local);
// First descendant element with this local name (depth-first).
xmlNode* Descendant(const xmlNode* n, const char* local);
// The concatenated text of the node's text and CDATA descendants (entity references are left out).
std::string TextOf(const xmlNode* n);
xmlNode* Root(const XmlDoc& doc);

// Relationship targets of an OPC part: id -> (target, type), with the target resolved against the part's folder.
struct Relationship {
  std::string id, type, target;
  bool external = false;
};
std::vector<Relationship> ReadRelationships(ZipPackage& zip, std::string_view part);
// The folder of a part name ("word/document.xml" -> "word/").
std::string PartFolder(std::string_view part);
// Resolves a relationship target against a folder ("../x", "/x", "x").
std::string ResolvePart(std::string_view folder, std::string_view target);

}  // namespace filterkit::readers
