#pragma once
// Zip packages (OOXML, ODF) with capped decompression, and XML parts parsed without DTDs, external entities or
// network access, bounded in what they hold (common/zip_read.h, common/xml_safe.h), with their failures as
// ReaderErrors.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml_safe.h"
#include "common/zip_read.h"
#include "platform/filterkit/readers/chunks.h"

namespace filterkit::readers {

// Decompression caps: each part and the total of all parts read from one document; and the estimated bytes of
// XML nodes one part may hold at once (a part read whole, or the largest piece of a part read as a stream).
struct ReadLimits {
  uint64_t part_bytes = 256ull << 20;
  uint64_t total_bytes = 1ull << 30;
  uint64_t xml_bytes = 64ull << 20;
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
  // The part to read piece by piece (nullptr when it does not exist); throws as Read does.
  std::unique_ptr<common::zip::Part> OpenPart(std::string_view name);
  std::vector<std::string> Names() const;
  const ReadLimits& limits() const { return limits_; }

  // Quick look without building a package: true when the bytes start like a zip archive.
  static bool LooksLikeZip(std::string_view bytes) { return common::zip::Archive::LooksLikeZip(bytes); }

 private:
  ReadLimits limits_;
  std::unique_ptr<common::zip::Archive> zip_;
};

// Throws the ReaderError of a zip status other than kOk and kMissing.
void ThrowZipStatus(common::zip::Status status, const std::string& detail);

// A parsed XML part.
using XmlDoc = common::xml::DocPtr;

// Keeps libxml2 from writing its diagnostics to stderr on this thread (its error handlers are per thread).
void QuietXmlErrors();

// The XML limits of a document's parts.
common::xml::Limits XmlLimits(const ReadLimits& limits);

// Parses an XML part (common/xml_safe.h). Throws "damaged" naming the part, or "too large".
XmlDoc ParseXml(const std::string& bytes, std::string_view part, const ReadLimits& limits = {});
// Reads and parses a part; nullptr when it does not exist.
XmlDoc ReadXml(ZipPackage& zip, std::string_view part);

// Streams an XML part through a handler a piece at a time, so that a reader can hand out what it has between
// pieces; only what the handler takes is held. ReaderErrors for a broken, encrypted or oversized part, and
// whatever the handler throws.
class XmlPartStream {
 public:
  XmlPartStream(ZipPackage& zip, std::string part, common::xml::Stream::Handler& handler);
  // Whether the part exists.
  bool Exists() const { return part_ != nullptr; }
  // Parses the next piece of the part; false once the whole part is parsed (or it does not exist).
  bool Next();
  // Parses pieces until `chunks` holds a batch (kBatchChunks) or the part ends; false once it has ended.
  bool Fill(const std::vector<Chunk>& chunks);

 private:
  std::string name_;
  std::unique_ptr<common::zip::Part> part_;
  common::xml::Stream stream_;
  bool done_ = false;
};

// Throws the ReaderError of a failed XML parse of the part.
[[noreturn]] void ThrowXmlError(const common::xml::Error& error, std::string_view part);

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
// The concatenated text of the descendant elements with this local name (depth-first, without recursion).
std::string TextOfElements(const xmlNode* n, const char* local);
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
