#include "platform/filterkit/readers/package.h"

#include <libxml/parser.h>

#include <cstring>

namespace filterkit::readers {

ZipPackage::ZipPackage(DocumentBytes bytes, const ReadLimits& limits) : bytes_(std::move(bytes)), limits_(limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes_->data(), bytes_->size(), 0, &error);
  if (!src) {
    zip_error_fini(&error);
    throw ReaderError(ReaderFailure::kOutOfMemory, "zip source");
  }
  zip_ = zip_open_from_source(src, ZIP_RDONLY, &error);
  if (!zip_) {
    zip_source_free(src);
    std::string detail = std::string("zip archive: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    ThrowDamaged(detail);
  }
  zip_error_fini(&error);
}

ZipPackage::~ZipPackage() {
  if (zip_) zip_discard(zip_);
}

bool ZipPackage::LooksLikeZip(std::string_view b) {
  return b.size() >= 4 && b[0] == 'P' && b[1] == 'K' &&
         ((b[2] == 3 && b[3] == 4) || (b[2] == 5 && b[3] == 6) || (b[2] == 7 && b[3] == 8));
}

bool ZipPackage::Has(std::string_view name) const {
  std::string n(name);
  return zip_name_locate(zip_, n.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::vector<std::string> ZipPackage::Names() const {
  std::vector<std::string> names;
  zip_int64_t n = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* s = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
    if (s) names.emplace_back(s);
  }
  return names;
}

std::optional<std::string> ZipPackage::Read(std::string_view name) {
  std::string n(name);
  zip_int64_t index = zip_name_locate(zip_, n.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) == 0) {
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      throw ReaderError(ReaderFailure::kPassword, "");
    if ((st.valid & ZIP_STAT_SIZE) && (st.size > limits_.part_bytes || total_ + st.size > limits_.total_bytes))
      throw ReaderError(ReaderFailure::kTooLarge, "");
  }
  zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
  if (!f) {
    int ze = zip_error_code_zip(zip_get_error(zip_));
    if (ze == ZIP_ER_NOPASSWD || ze == ZIP_ER_WRONGPASSWD) throw ReaderError(ReaderFailure::kPassword, "");
    ThrowDamaged("cannot open part " + n);
  }
  std::string data;
  char buf[65536];
  for (;;) {
    zip_int64_t got = zip_fread(f, buf, sizeof buf);
    if (got < 0) {
      std::string detail = "part " + n + ": " + zip_strerror(zip_);
      const char* fe = zip_file_strerror(f);
      if (fe) detail = "part " + n + ": " + fe;
      zip_fclose(f);
      ThrowDamaged(detail);
    }
    if (got == 0) break;
    // The sizes in the directory are not trusted: the cap is checked on what actually comes out.
    if (data.size() + static_cast<uint64_t>(got) > limits_.part_bytes ||
        total_ + data.size() + static_cast<uint64_t>(got) > limits_.total_bytes) {
      zip_fclose(f);
      throw ReaderError(ReaderFailure::kTooLarge, "");
    }
    data.append(buf, static_cast<size_t>(got));
  }
  zip_fclose(f);
  total_ += data.size();
  return data;
}

namespace {
void IgnoreXmlError(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}
}  // namespace

void QuietXmlErrors() {
  xmlSetGenericErrorFunc(nullptr, IgnoreXmlError);
  xmlSetStructuredErrorFunc(nullptr, IgnoreStructuredError);
}

XmlDoc ParseXml(const std::string& bytes, std::string_view part) {
  QuietXmlErrors();
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw ReaderError(ReaderFailure::kTooLarge, "");
  // No XML_PARSE_NOENT (entities stay references), no DTDLOAD, no DTDATTR, NONET: nothing outside the part is read.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
  if (!doc || !xmlDocGetRootElement(doc)) {
    if (doc) xmlFreeDoc(doc);
    ThrowDamaged("XML part " + std::string(part));
  }
  return XmlDoc(doc);
}

bool Is(const xmlNode* n, const char* local) {
  return IsElement(n) && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0;
}

std::optional<std::string> Attr(const xmlNode* n, const char* local) {
  if (!IsElement(n)) return std::nullopt;
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    if (std::strcmp(reinterpret_cast<const char*>(a->name), local) != 0) continue;
    std::string v;
    for (const xmlNode* c = a->children; c; c = c->next)
      if (c->type == XML_TEXT_NODE && c->content) v += reinterpret_cast<const char*>(c->content);
    return v;
  }
  return std::nullopt;
}

std::optional<std::string> NsAttr(const xmlNode* n, const char* local) {
  if (!IsElement(n)) return std::nullopt;
  for (const xmlAttr* a = n->properties; a; a = a->next) {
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

xmlNode* Descendant(const xmlNode* n, const char* local) {
  if (!n) return nullptr;
  // Iterative walk: documents may nest deeply.
  const xmlNode* cur = n->children;
  while (cur) {
    if (Is(cur, local)) return const_cast<xmlNode*>(cur);
    if (cur->type == XML_ELEMENT_NODE && cur->children) {
      cur = cur->children;
      continue;
    }
    while (cur && !cur->next) {
      cur = cur->parent;
      if (cur == n) return nullptr;
    }
    if (cur) cur = cur->next;
  }
  return nullptr;
}

std::string TextOf(const xmlNode* n) {
  std::string s;
  if (!n) return s;
  if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
    if (n->content) s = reinterpret_cast<const char*>(n->content);
    return s;
  }
  const xmlNode* cur = n->children;
  while (cur) {
    if ((cur->type == XML_TEXT_NODE || cur->type == XML_CDATA_SECTION_NODE) && cur->content)
      s += reinterpret_cast<const char*>(cur->content);
    if (cur->type == XML_ELEMENT_NODE && cur->children) {
      cur = cur->children;
      continue;
    }
    while (cur && !cur->next) {
      cur = cur->parent;
      if (cur == n) return s;
    }
    if (cur) cur = cur->next;
  }
  return s;
}

xmlNode* Root(const XmlDoc& doc) { return xmlDocGetRootElement(doc.get()); }

std::string PartFolder(std::string_view part) {
  size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string ResolvePart(std::string_view folder, std::string_view target) {
  std::string path;
  if (!target.empty() && target[0] == '/') {
    path = std::string(target.substr(1));
  } else {
    path = std::string(folder) + std::string(target);
  }
  // Normalise "." and ".." segments.
  std::vector<std::string> segs;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(start, end - start);
    if (seg == "..") {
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
  std::string rels_name = folder + "_rels/" + name + ".rels";
  std::vector<Relationship> rels;
  auto bytes = zip.Read(rels_name);
  if (!bytes) return rels;
  XmlDoc doc = ParseXml(*bytes, rels_name);
  for (xmlNode* n = Root(doc)->children; n; n = n->next) {
    if (!Is(n, "Relationship")) continue;
    Relationship r;
    r.id = Attr(n, "Id").value_or("");
    r.type = Attr(n, "Type").value_or("");
    std::string target = Attr(n, "Target").value_or("");
    r.external = Attr(n, "TargetMode").value_or("") == "External";
    r.target = r.external ? target : ResolvePart(folder, target);
    rels.push_back(std::move(r));
  }
  return rels;
}

}  // namespace filterkit::readers
