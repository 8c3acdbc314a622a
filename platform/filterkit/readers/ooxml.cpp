/*
 * Reads the package-level parts that the OOXML readers share, all through ReadRelationships and
 * ReadXml from package.h. The main part and the property parts are found from the package's own
 * relationships, since ReadRelationships of "" reads _rels/.rels. Content types come from
 * [Content_Types].xml. EmitOoxmlProperties merges core and extended properties into one set
 * ordered by property number before emitting it. ToggleOn reads the val attribute of an on/off
 * style element.
 */
#include "platform/filterkit/readers/ooxml.h"

#include <strings.h>
#include <map>

namespace filterkit::readers {
namespace {

// True when tail is empty; the size check keeps substr from being asked for a start past the end.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

std::string OoxmlMainPart(ZipPackage& zip) {
  for (const auto& r : ReadRelationships(zip, ""))  // the package's own relationships
    if (!r.external && EndsWith(r.type, "/officeDocument")) return r.target;
  return {};
}

std::string OoxmlContentType(ZipPackage& zip, std::string_view part) {
  XmlDoc doc = ReadXml(zip, "[Content_Types].xml");
  if (!doc) return {};
  // Override part names start with a slash: for "word/document.xml" the wanted name is
  // "/word/document.xml" and the extension is "xml", and both are compared without case.
  std::string wanted = "/" + std::string(part);
  std::string ext;
  size_t dot = part.rfind('.');
  if (dot != std::string_view::npos) ext = std::string(part.substr(dot + 1));
  std::string by_default;
  for (xmlNode* n = Root(doc)->children; n; n = n->next) {
    if (Is(n, "Override")) {
      auto name = Attr(n, "PartName");
      // An Override for this exact part returns at once, before any later element is looked at, so
      // it outranks every Default.
      if (name && strcasecmp(name->c_str(), wanted.c_str()) == 0) return Attr(n, "ContentType").value_or("");
    } else if (Is(n, "Default")) {
      auto e = Attr(n, "Extension");
      // A matching Default is only remembered. If several match, the last one wins, and it is
      // returned only when no Override matched.
      if (e && strcasecmp(e->c_str(), ext.c_str()) == 0) by_default = Attr(n, "ContentType").value_or("");
    }
  }
  return by_default;
}

bool ToggleOn(const xmlNode* n) {
  if (!n) return false;
  auto v = Attr(n, "val");
  // An element that is present without val is on; an absent element (null) was already reported as
  // off.
  if (!v) return true;
  return !(*v == "0" || *v == "false" || *v == "off" || *v == "none");
}

void EmitOoxmlProperties(ZipPackage& zip, Emitter& emit) {
  // Conventional locations, used when the package has no relationship naming these parts.
  std::string core = "docProps/core.xml", app = "docProps/app.xml";
  for (const auto& r : ReadRelationships(zip, "")) {
    if (r.external) continue;
    if (EndsWith(r.type, "/core-properties")) core = r.target;
    if (EndsWith(r.type, "/extended-properties")) app = r.target;
  }
  static const std::map<std::string, uint32_t> kCore = {
      {"description", kPropDocComment},  {"keywords", kPropKeyword},     {"lastModifiedBy", kPropLastSavedBy},
      {"creator", kPropPrimaryAuthor},   {"subject", kPropSubject},      {"title", kPropTitle},
      {"category", kPropCategory},       {"created", kPropCreationDate}, {"language", kPropLanguage},
      {"revision", kPropRevisionNumber}, {"modified", kPropLastSaveDate}};
  static const std::map<std::string, uint32_t> kApp = {{"Characters", kPropCountChars},
                                                       {"Pages", kPropCountPages},
                                                       {"Words", kPropCountWords},
                                                       {"Manager", kPropManager},
                                                       {"Company", kPropCompany},
                                                       {"PresentationFormat", kPropPresentationFormat},
                                                       {"Lines", kPropCountLines},
                                                       {"Paragraphs", kPropCountParas},
                                                       {"Slides", kPropCountSlides},
                                                       {"HiddenSlides", kPropCountSlidesHidden},
                                                       {"Notes", kPropCountNotes},
                                                       {"MMClips", kPropCountMMClips},
                                                       {"CharactersWithSpaces", kPropCountCharsWithSpaces}};
  // Keyed by property number, so the emit loop runs in ascending number order and a property met
  // twice keeps the text of the element read last.
  std::map<uint32_t, std::string> values;  // in property-number order
  auto collect = [&](const std::string& part, const std::map<std::string, uint32_t>& names) {
    XmlDoc doc = ReadXml(zip, part);
    if (!doc) return;
    for (xmlNode* n = Root(doc)->children; n; n = n->next) {
      // Only the root's direct children are looked up, by libxml2's name field, which holds the
      // local name without its prefix.
      if (!IsElement(n)) continue;
      auto it = names.find(reinterpret_cast<const char*>(n->name));
      if (it != names.end()) values[it->second] = TextOf(n);
    }
  };
  // core is read before app; a part that does not exist is skipped without error.
  collect(core, kCore);
  collect(app, kApp);
  for (const auto& [number, value] : values) emit.PropertyUtf8(number, value);
}

}  // namespace filterkit::readers
