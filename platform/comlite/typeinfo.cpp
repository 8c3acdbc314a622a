/*
 * Implements the lookups over the static type-library tables and the text dump of a whole library.
 * Every lookup is a linear scan of a vector and returns a pointer into the table, so the result
 * stays valid only while that TypeLibrary lives and its vectors are unchanged. Member lookup by
 * name ignores ASCII case, while interface lookup by name is exact. DumpTypeLibrary writes the
 * enumerations, then the interfaces, then the coclasses, each with its attributes in brackets,
 * inside one library block.
 */
#include "platform/comlite/typeinfo.h"

#include <cstdio>

namespace comlite {

// Only A to Z are folded to lower case; every other unit must match exactly. Bytes of b are
// widened through unsigned char, so byte 0xC4 compares equal to U+00C4, not to a sign-extended
// value. Example: u"ADD" against "add" is equal.
bool NameEquals(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
    if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
    if (x != y) return false;
  }
  return true;
}

std::vector<const FuncDesc*> InterfaceDesc::FindByName(std::u16string_view name) const {
  std::vector<const FuncDesc*> r;
  for (const FuncDesc& f : funcs)
    if (NameEquals(name, f.name)) r.push_back(&f);
  return r;
}

// A property's get and put share one dispid, so the kind is what picks one of them; the first
// match in table order wins.
const FuncDesc* InterfaceDesc::Find(DispId dispid, InvokeKind kind) const {
  for (const FuncDesc& f : funcs)
    if (f.dispid == dispid && f.kind == kind) return &f;
  return nullptr;
}

const InterfaceDesc* TypeLibrary::FindInterface(const Guid& iid) const {
  for (const InterfaceDesc& i : interfaces)
    if (i.iid == iid) return &i;
  return nullptr;
}

// Exact, case-sensitive comparison, unlike the member lookup by name.
const InterfaceDesc* TypeLibrary::FindInterface(std::string_view n) const {
  for (const InterfaceDesc& i : interfaces)
    if (i.name == n) return &i;
  return nullptr;
}

namespace {

// Drops the first and last character of Guid::ToString's text for the uuid(...) attribute.
std::string Bare(const Guid& g) {
  std::string s = g.ToString();
  return s.substr(1, s.size() - 2);
}

// Wraps in double quotes and puts a backslash before each " and \; for example a"b becomes "a\"b".
std::string Quoted(std::string_view s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    r += c;
  }
  return r + "\"";
}

}  // namespace

std::string DumpTypeLibrary(const TypeLibrary& lib) {
  std::string out;
  char buf[64];
  // 64 bytes hold this: two 16-bit numbers of at most five digits and a 32-bit hex value of at
  // most eight. Defaults give "version(1.0), lcid(0x409)".
  std::snprintf(buf, sizeof buf, "version(%u.%u), lcid(0x%X)", lib.major, lib.minor, unsigned(lib.lcid));
  out += "[uuid(" + Bare(lib.libid) + "), " + buf;
  if (!lib.help.empty()) out += ", helpstring(" + Quoted(lib.help) + ")";
  out += "]\nlibrary " + std::string(lib.name) + "\n{\n";

  for (const EnumDesc& e : lib.enums) {
    out += "  [uuid(" + Bare(e.guid) + ")";
    if (!e.help.empty()) out += ", helpstring(" + Quoted(e.help) + ")";
    out += "]\n  enum " + std::string(e.name) + " {\n";
    for (const EnumValue& v : e.values) {
      out += "    ";
      if (!v.help.empty()) out += "[helpstring(" + Quoted(v.help) + ")] ";
      out += std::string(v.name) + " = " + std::to_string(v.value) + ",\n";
    }
    out += "  };\n";
  }

  for (const InterfaceDesc& i : lib.interfaces) {
    out += "  [uuid(" + Bare(i.iid) + ")";
    // Only Dual gets these attributes and the IDispatch base; every other kind is printed as a
    // dispinterface.
    if (i.kind == InterfaceKind::Dual) out += ", dual, oleautomation";
    if (!i.help.empty()) out += ", helpstring(" + Quoted(i.help) + ")";
    out += "]\n";
    out += i.kind == InterfaceKind::Dual ? "  interface " + std::string(i.name) + " : IDispatch {\n"
                                         : "  dispinterface " + std::string(i.name) + " {\n";
    for (const FuncDesc& f : i.funcs) {
      out += "    [";
      // Slot 0 marks a member of a dispatch-only interface, so no slot attribute is written for
      // it.
      if (f.slot > 0) out += "slot(" + std::to_string(f.slot) + "), ";
      out += "id(" + std::to_string(f.dispid) + ")";
      if (f.kind == InvokeKind::PropertyGet) out += ", propget";
      if (f.kind == InvokeKind::PropertyPut) out += ", propput";
      if (!f.help.empty()) out += ", helpstring(" + Quoted(f.help) + ")";
      out += "] HRESULT " + std::string(f.name) + "(";
      bool first = true;
      for (const ParamDesc& p : f.params) {
        if (!first) out += ", ";
        first = false;
        out += "[in] " + std::string(VarTypeName(p.type)) + " " + std::string(p.name);
      }
      // The retval comes after the in-parameters; with no in-parameters the comma is left out and
      // it stands alone.
      if (f.result != VarType::Empty) {
        if (!first) out += ", ";
        out += "[out, retval] " + std::string(VarTypeName(f.result)) + "* " + std::string(f.resultName);
      }
      out += ");\n";
    }
    out += "  };\n";
  }

  for (const CoclassDesc& c : lib.coclasses) {
    out += "  [uuid(" + Bare(c.clsid) + ")";
    if (!c.help.empty()) out += ", helpstring(" + Quoted(c.help) + ")";
    out += "]\n  coclass " + std::string(c.name) + " {\n";
    for (const CoclassInterface& ci : c.interfaces) {
      out += "    [";
      // With neither flag set the brackets stay empty: "[] interface X;".
      out += ci.isDefault ? "default" : "";
      if (ci.isSource) out += ci.isDefault ? ", source" : "source";
      out += "] ";
      out += ci.isSource ? "dispinterface " : "interface ";
      out += std::string(ci.name) + ";\n";
    }
    out += "  };\n";
  }
  out += "};\n";
  return out;
}

}  // namespace comlite
