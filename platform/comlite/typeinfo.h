#pragma once
// Static type-library tables: what a server compiles in to describe its library, interfaces, coclasses and
// enumerations. IDispatch::GetTypeInfo hands out a TypeInfo that points into such a table; GetIDsOfNames and
// Invoke of DispatchImpl (dispatch.h) work from it; DumpTypeLibrary prints it as IDL-like text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/comlite/comlite.h"

namespace comlite {

struct ParamDesc {
  std::string_view name;
  VarType type;
};

struct FuncDesc {
  int slot;  // 1-based slot after the 7 of IDispatch (0 for members of a dispatch-only interface)
  DispId dispid;
  InvokeKind kind;  // exactly one of Method, PropertyGet, PropertyPut
  std::string_view name;
  std::vector<ParamDesc> params;          // the in-parameters (for a property put: its value last)
  VarType result;                         // the retval type; Empty when there is none
  std::string_view help;                  // empty: no help string
  std::string_view resultName = "Value";  // the retval parameter's name
};

enum class InterfaceKind : std::uint8_t { Dual, DispatchOnly };

struct InterfaceDesc {
  std::string_view name;
  Guid iid;
  InterfaceKind kind;
  std::string_view help;
  std::vector<FuncDesc> funcs;  // in slot order (dual) or dispid order (dispatch-only)

  // Every member of that name (ignoring case), in table order.
  std::vector<const FuncDesc*> FindByName(std::u16string_view name) const;
  const FuncDesc* Find(DispId dispid, InvokeKind kind) const;
};

struct EnumValue {
  std::string_view name;
  std::int32_t value;
  std::string_view help;
};

struct EnumDesc {
  std::string_view name;
  Guid guid;
  std::string_view help;
  std::vector<EnumValue> values;
};

struct CoclassInterface {
  std::string_view name;
  bool isDefault;
  bool isSource;
};

struct CoclassDesc {
  std::string_view name;
  Guid clsid;
  std::string_view help;
  std::vector<CoclassInterface> interfaces;
};

struct TypeLibrary {
  std::string_view name;
  Guid libid;
  std::uint16_t major = 1, minor = 0;
  std::uint32_t lcid = 0x409;
  std::string_view help;
  std::vector<EnumDesc> enums;
  std::vector<InterfaceDesc> interfaces;
  std::vector<CoclassDesc> coclasses;

  const InterfaceDesc* FindInterface(const Guid& iid) const;
  const InterfaceDesc* FindInterface(std::string_view name) const;
};

// What IDispatch::GetTypeInfo gives: the interface that the dispatch serves, and its library.
struct TypeInfo {
  const TypeLibrary* library;
  const InterfaceDesc* iface;
};

// ASCII names compared without regard to case.
bool NameEquals(std::u16string_view a, std::string_view b);

// The library as IDL-like text (one line per member: "[id(3), propget, helpstring(...)] ...").
std::string DumpTypeLibrary(const TypeLibrary& lib);

}  // namespace comlite
