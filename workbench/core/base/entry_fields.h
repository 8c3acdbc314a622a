#pragma once
// The one table of a term base entry's fields, in the order of the store's columns: for each field its column
// and SQL type, its exchange name and number, its place in the definition dialog, its "[ATT] " key, its caption
// on the record card and in the new-entry dialog and the name of its default on the Tools page. Every list of fields
// (the store's schema and rows, the tagged block, the exports' attribute lines, the exchange vocabulary, the card, the
// dialogs, the attribute defaults) is read from here.
#include <array>
#include <cstddef>

namespace twinlex {

enum class TEntryField : int {
  Id,
  SrceTerm,
  TrgtTerm,
  SrceLang,
  TrgtLang,
  SrceCtx,
  TrgtCtx,
  SrcePath,
  TrgtPath,
  CoSrcePath,
  CoTrgtPath,
  SrceSyn,
  TrgtSyn,
  Subject,
  Domain,
  Desc,
  Source,
  User,
  Note,
  Client,
  POS,
  Gender,
  Project,
  Dpt,
  His,
  Status,
};
inline constexpr int kEntryFieldCount = 26;

struct TEntryFieldInfo {
  TEntryField Field;
  const char* Column;        // column of the store's terms table
  const char* ColumnType;    // its SQL type
  const char* ExchangeName;  // the exchange vocabulary's name, nullptr when exchanges do not carry the field
  int ExchangeNumber;        // the exchange field number, -1 without a name
  int DialogPlace;           // place in the definition dialog's list of fields, -1 without a name
  const char16_t* TagKey;    // key of the tagged block's "[ATT] " line, nullptr when the field has another line
  const char* Caption;       // caption on the record card and in the new-entry dialog, nullptr without one
  const char* ToolsName;     // the Tools page's default: "lblAtt"/"txtAtt" + name, nullptr without a default
};

namespace entry_fields_detail {
using E = TEntryField;
}  // namespace entry_fields_detail

inline constexpr std::array<TEntryFieldInfo, kEntryFieldCount> kEntryFields = [] {
  using namespace entry_fields_detail;
  return std::array<TEntryFieldInfo, kEntryFieldCount>{{
      {E::Id, "id", "INT", nullptr, -1, -1, nullptr, nullptr, nullptr},
      {E::SrceTerm, "SrceTerm", "TEXT COLLATE NOCASE", "Source Entry", 0, 0, nullptr, nullptr, nullptr},
      {E::TrgtTerm, "TrgtTerm", "TEXT", "Target Entry", 1, 1, nullptr, nullptr, nullptr},
      {E::SrceLang, "SrceLang", "INT", nullptr, -1, -1, nullptr, nullptr, nullptr},
      {E::TrgtLang, "TrgtLang", "INT", nullptr, -1, -1, nullptr, nullptr, nullptr},
      {E::SrceCtx, "SrceCtx", "TEXT", "Source Context", 2, 13, nullptr, nullptr, nullptr},
      {E::TrgtCtx, "TrgtCtx", "TEXT", "Target Context", 3, 14, nullptr, nullptr, nullptr},
      {E::SrcePath, "SrcePath", "TEXT", "Source Path", 4, 16, nullptr, "Source Document:", nullptr},
      {E::TrgtPath, "TrgtPath", "TEXT", "Target Path", 5, 17, nullptr, "Target Document:", nullptr},
      {E::CoSrcePath, "CoSrcePath", "TEXT", nullptr, -1, -1, nullptr, nullptr, nullptr},
      {E::CoTrgtPath, "CoTrgtPath", "TEXT", nullptr, -1, -1, nullptr, nullptr, nullptr},
      {E::SrceSyn, "SrceSyn", "TEXT", "Source Synonym", 6, 18, u"Ssy", "Source Syn.:", nullptr},
      {E::TrgtSyn, "TrgtSyn", "TEXT", "Target Synonym", 7, 19, u"Tsy", "Target Syn.:", nullptr},
      {E::Subject, "Subject", "TEXT", "Subject", 8, 2, u"Sub", "Subject:", "Subject"},
      {E::Domain, "Domain", "TEXT", "Domain", 9, 3, u"Dom", "Domain:", "Domain"},
      {E::Desc, "Desc", "TEXT", "Description", 10, 4, u"Des", "Description:", "Desc"},
      {E::Source, "Source", "TEXT", "Source", 11, 5, u"Sou", "Source:", "Source"},
      {E::User, "User", "TEXT", "Translator", 12, 6, u"Tra", "Translator:", "Translator"},
      {E::Note, "Note", "TEXT", "Note", 13, 7, u"Not", "Note:", "Note"},
      {E::Client, "Client", "TEXT", "Client", 19, 8, u"Cli", "Client:", "Client"},
      {E::POS, "POS", "TEXT", "POS", 14, 9, u"POS", "POS:", "POS"},
      {E::Gender, "Gender", "TEXT", "Gender", 15, 10, u"Gen", "Gender:", "Gender"},
      {E::Project, "Project", "TEXT", "Project", 16, 11, u"Pro", "Project:", "Project"},
      {E::Dpt, "Dpt", "TEXT", "Department", 17, 12, u"Dep", "Department:", "Dpt"},
      {E::His, "His", "TEXT", "History", 18, 15, u"His", "History:", nullptr},
      {E::Status, "Status", "INT", nullptr, -1, -1, nullptr, nullptr, nullptr},
  }};
}();

constexpr const TEntryFieldInfo& EntryFieldInfo(TEntryField field) {
  return kEntryFields[static_cast<std::size_t>(field)];
}

// The table lists every field once, at the place of its enumerator.
inline constexpr bool kEntryFieldsInOrder = [] {
  for (int i = 0; i < kEntryFieldCount; ++i)
    if (static_cast<int>(kEntryFields[static_cast<std::size_t>(i)].Field) != i) return false;
  return true;
}();
static_assert(kEntryFieldsInOrder, "kEntryFields must follow the order of TEntryField");

inline constexpr int kExchangeFieldCount = 20;
inline constexpr int kTaggedAttributeCount = 14;
inline constexpr int kAttributeDefaultCount = 11;

// How many fields of the table have a value in the given column, checked against the counts above.
template <typename Pred>
constexpr int CountEntryFields(Pred has) {
  int n = 0;
  for (const TEntryFieldInfo& f : kEntryFields)
    if (has(f)) ++n;
  return n;
}
static_assert(CountEntryFields([](const TEntryFieldInfo& f) { return f.ExchangeName != nullptr; }) ==
              kExchangeFieldCount);
static_assert(CountEntryFields([](const TEntryFieldInfo& f) { return f.TagKey != nullptr; }) == kTaggedAttributeCount);
static_assert(CountEntryFields([](const TEntryFieldInfo& f) { return f.ToolsName != nullptr; }) ==
              kAttributeDefaultCount);

// Exchange numbers and dialog places each run over 0-19, every one given to exactly one field.
constexpr bool EachExchangeSlotOnce(int TEntryFieldInfo::*slot) {
  for (int n = 0; n < kExchangeFieldCount; ++n)
    if (CountEntryFields([&](const TEntryFieldInfo& f) { return f.ExchangeName != nullptr && f.*slot == n; }) != 1)
      return false;
  return true;
}
static_assert(EachExchangeSlotOnce(&TEntryFieldInfo::ExchangeNumber));
static_assert(EachExchangeSlotOnce(&TEntryFieldInfo::DialogPlace));

// The field with the given exchange number or place in the definition dialog (0-19).
constexpr TEntryField ExchangeEntryField(int number) {
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.ExchangeName != nullptr && f.ExchangeNumber == number) return f.Field;
  return TEntryField::Id;
}
constexpr TEntryField DialogEntryField(int place) {
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.ExchangeName != nullptr && f.DialogPlace == place) return f.Field;
  return TEntryField::Id;
}

}  // namespace twinlex
