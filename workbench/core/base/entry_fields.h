#pragma once
// The one table of a term base entry's fields, in the order of the store's columns: for each field its column
// and SQL type, the record's member that holds it, the bound of its text and its name in messages, its exchange
// name and number, its place in the definition dialog, its "[ATT] " key, its caption on the record card and in the
// new-entry dialog, the name of its default on the Tools page, how the new-entry dialog asks for it, and its row on
// the card with its box in that dialog (card_row.h). Every list of fields (the store's schema and rows, the value
// bounds, the tagged block's attribute lines, the exchange vocabulary and the kinds the exports give its fields,
// the card, the dialogs, the attribute defaults) is read from here; core/termbase/card_fields.h derives the card's
// lists and checks its rows.
#include <array>
#include <cstddef>
#include <utility>

#include "workbench/core/base/card_row.h"
#include "workbench/core/base/term_record.h"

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
  Status,  // the last column: a new field comes before it
};
inline constexpr int kEntryFieldCount = static_cast<int>(TEntryField::Status) + 1;

// How the new-entry dialog asks for a field: not at all, in a text box, or as a choice from a list (the part of
// speech and the gender, whose items and codes core/settings/entry_attributes keeps).
enum class TNewEntryBox : char { None, Text, List };

// One row of the table. A row names its members; what it leaves out is the default below ("not carried").
struct TEntryFieldInfo {
  TEntryField Field;
  const char* Column;                          // column of the store's terms table
  const char* ColumnType;                      // its SQL type
  QString TTermRecord::*Text = nullptr;        // the record's member holding the field's text...
  int TTermRecord::*Number = nullptr;          // ...or its number (id, languages, status): every row has one of them
  qsizetype Bound = 0;                         // the most characters a text may hold (term_record.h); 0 for a number
  const char* Name = nullptr;                  // how messages name a text ("the source term")
  const char* ExchangeName = nullptr;          // the exchange vocabulary's name, nullptr when exchanges do not carry it
  int ExchangeNumber = -1;                     // the exchange field number, -1 without a name
  int DialogPlace = -1;                        // place in the definition dialog's list of fields, -1 without a name
  const char16_t* TagKey = nullptr;            // key of the tagged block's "[ATT] " line, nullptr: no such line
  const char* Caption = nullptr;               // caption on the record card and in the new-entry dialog, nullptr: none
  const char* ToolsName = nullptr;             // the Tools page's default: "lblAtt"/"txtAtt" + name, nullptr: none
  TNewEntryBox NewEntry = TNewEntryBox::None;  // how the new-entry dialog asks for it
  TCardFieldInfo Card = {};                    // its row on the record card and box in the new-entry dialog
};

namespace entry_fields_detail {
using E = TEntryField;
using R = TTermRecord;
using B = TNewEntryBox;
using K = TCardRow;
using L = TCardLight;
using C = TNewEntryColumn;
}  // namespace entry_fields_detail

// clang-format off
inline constexpr std::array<TEntryFieldInfo, kEntryFieldCount> kEntryFields = [] {
  using namespace entry_fields_detail;
  return std::array<TEntryFieldInfo, kEntryFieldCount>{{
      {.Field = E::Id, .Column = "id", .ColumnType = "INT", .Number = &R::Id},
      {.Field = E::SrceTerm, .Column = "SrceTerm", .ColumnType = "TEXT COLLATE NOCASE", .Text = &R::SrceTerm,
       .Bound = kMaxTermLength, .Name = "the source term", .ExchangeName = "Source Entry", .ExchangeNumber = 0,
       .DialogPlace = 0,
       .Card = {.Place = 0, .Row = K::SourceTerm, .ValueLabel = "lblSource", .Editor = "txtChSource",
                .Light = L::Red, .ValueTag = 47, .EditorTag = 106}},
      {.Field = E::TrgtTerm, .Column = "TrgtTerm", .ColumnType = "TEXT", .Text = &R::TrgtTerm,
       .Bound = kMaxTermLength, .Name = "the target term", .ExchangeName = "Target Entry", .ExchangeNumber = 1,
       .DialogPlace = 1,
       .Card = {.Place = 1, .Row = K::TargetTerm, .ValueLabel = "lblTarget", .Editor = "txtChTarget",
                .Light = L::Blue, .ValueTag = 68, .EditorTag = 97}},
      {.Field = E::SrceLang, .Column = "SrceLang", .ColumnType = "INT", .Number = &R::SrceLang},
      {.Field = E::TrgtLang, .Column = "TrgtLang", .ColumnType = "INT", .Number = &R::TrgtLang},
      {.Field = E::SrceCtx, .Column = "SrceCtx", .ColumnType = "TEXT", .Text = &R::SrceCtx,
       .Bound = kMaxJoinedLength, .Name = "the source context", .ExchangeName = "Source Context",
       .ExchangeNumber = 2, .DialogPlace = 13,
       .Card = {.Place = 18, .Row = K::Context, .ValueLabel = "lblSC0", .CaptionLabel = "lblSrceContext",
                .Editor = "txtSC0", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 78, .CaptionTag = 50,
                .EditorTag = 100, .Heading = "Source Context:"}},
      {.Field = E::TrgtCtx, .Column = "TrgtCtx", .ColumnType = "TEXT", .Text = &R::TrgtCtx,
       .Bound = kMaxJoinedLength, .Name = "the target context", .ExchangeName = "Target Context",
       .ExchangeNumber = 3, .DialogPlace = 14,
       .Card = {.Place = 19, .Row = K::Context, .ValueLabel = "lblTC0", .CaptionLabel = "lblTrgtContext",
                .Editor = "txtTC0", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 79, .CaptionTag = 49,
                .EditorTag = 101, .Heading = "Target Context:"}},
      {.Field = E::SrcePath, .Column = "SrcePath", .ColumnType = "TEXT", .Text = &R::SrcePath,
       .Bound = kMaxJoinedLength, .Name = "the source path", .ExchangeName = "Source Path", .ExchangeNumber = 4,
       .DialogPlace = 16, .Caption = "Source Document:",
       .Card = {.Place = 15, .Row = K::Full, .ValueLabel = "lblSourceDocument", .CaptionLabel = "lblSrcDoc",
                .EmptyText = u"N/A", .ValueTag = 55, .CaptionTag = 56}},
      {.Field = E::TrgtPath, .Column = "TrgtPath", .ColumnType = "TEXT", .Text = &R::TrgtPath,
       .Bound = kMaxJoinedLength, .Name = "the target path", .ExchangeName = "Target Path", .ExchangeNumber = 5,
       .DialogPlace = 17, .Caption = "Target Document:",
       .Card = {.Place = 16, .Row = K::Full, .ValueLabel = "lblTargetDocument", .CaptionLabel = "lblTrgDoc",
                .EmptyText = u"N/A", .ValueTag = 53, .CaptionTag = 54}},
      {.Field = E::CoSrcePath, .Column = "CoSrcePath", .ColumnType = "TEXT", .Text = &R::CoSrcePath,
       .Bound = kMaxJoinedLength, .Name = "the converted source path"},
      {.Field = E::CoTrgtPath, .Column = "CoTrgtPath", .ColumnType = "TEXT", .Text = &R::CoTrgtPath,
       .Bound = kMaxJoinedLength, .Name = "the converted target path"},
      {.Field = E::SrceSyn, .Column = "SrceSyn", .ColumnType = "TEXT", .Text = &R::SrceSyn,
       .Bound = kMaxValueLength, .Name = "the source synonym", .ExchangeName = "Source Synonym", .ExchangeNumber = 6,
       .DialogPlace = 18, .TagKey = u"Ssy", .Caption = "Source Syn.:", .NewEntry = B::Text,
       .Card = {.Place = 2, .Row = K::Half, .ValueLabel = "lblASourceSynonym", .CaptionLabel = "lblSSY",
                .Editor = "txtChASourceSynonym", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 82,
                .CaptionTag = 83, .EditorTag = 98,
                .NewEntry = {.Place = 11, .Column = C::Full, .CaptionTag = 13, .BoxTag = 24}}},
      {.Field = E::TrgtSyn, .Column = "TrgtSyn", .ColumnType = "TEXT", .Text = &R::TrgtSyn,
       .Bound = kMaxValueLength, .Name = "the target synonym", .ExchangeName = "Target Synonym", .ExchangeNumber = 7,
       .DialogPlace = 19, .TagKey = u"Tsy", .Caption = "Target Syn.:", .NewEntry = B::Text,
       .Card = {.Place = 3, .Row = K::Half, .ValueLabel = "lblATargetSynonym", .CaptionLabel = "lblTSY",
                .Editor = "txtChATargetSynonym", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 85,
                .CaptionTag = 84, .EditorTag = 99,
                .NewEntry = {.Place = 12, .Column = C::Full, .CaptionTag = 14, .BoxTag = 25}}},
      {.Field = E::Subject, .Column = "Subject", .ColumnType = "TEXT", .Text = &R::Subject,
       .Bound = kMaxValueLength, .Name = "the subject", .ExchangeName = "Subject", .ExchangeNumber = 8,
       .DialogPlace = 2, .TagKey = u"Sub", .Caption = "Subject:", .ToolsName = "Subject", .NewEntry = B::Text,
       .Card = {.Place = 4, .Row = K::Half, .ValueLabel = "lblASubject", .CaptionLabel = "lblSUB",
                .Editor = "txtChASubject", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 81, .CaptionTag = 67,
                .EditorTag = 96, .NewEntry = {.Place = 0, .Column = C::Left, .CaptionTag = 12, .BoxTag = 23}}},
      {.Field = E::Domain, .Column = "Domain", .ColumnType = "TEXT", .Text = &R::Domain,
       .Bound = kMaxValueLength, .Name = "the domain", .ExchangeName = "Domain", .ExchangeNumber = 9,
       .DialogPlace = 3, .TagKey = u"Dom", .Caption = "Domain:", .ToolsName = "Domain", .NewEntry = B::Text,
       .Card = {.Place = 6, .Row = K::Half, .ValueLabel = "lblADomain", .CaptionLabel = "lblDOM",
                .Editor = "txtChADomain", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 69, .CaptionTag = 65,
                .EditorTag = 94, .NewEntry = {.Place = 1, .Column = C::Left, .CaptionTag = 10, .BoxTag = 21}}},
      {.Field = E::Desc, .Column = "Desc", .ColumnType = "TEXT", .Text = &R::Desc,
       .Bound = kMaxValueLength, .Name = "the description", .ExchangeName = "Description", .ExchangeNumber = 10,
       .DialogPlace = 4, .TagKey = u"Des", .Caption = "Description:", .ToolsName = "Desc", .NewEntry = B::Text,
       .Card = {.Place = 8, .Row = K::Half, .ValueLabel = "lblADescription", .CaptionLabel = "lblDES",
                .Editor = "txtChADescription", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 80,
                .CaptionTag = 63, .EditorTag = 89,
                .NewEntry = {.Place = 2, .Column = C::Left, .CaptionTag = 8, .BoxTag = 18}}},
      {.Field = E::Source, .Column = "Source", .ColumnType = "TEXT", .Text = &R::Source,
       .Bound = kMaxValueLength, .Name = "the source", .ExchangeName = "Source", .ExchangeNumber = 11,
       .DialogPlace = 5, .TagKey = u"Sou", .Caption = "Source:", .ToolsName = "Source", .NewEntry = B::Text,
       .Card = {.Place = 10, .Row = K::Half, .ValueLabel = "lblASource", .CaptionLabel = "lblSOU",
                .Editor = "txtChASource", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 70, .CaptionTag = 62,
                .EditorTag = 90, .NewEntry = {.Place = 3, .Column = C::Left, .CaptionTag = 7, .BoxTag = 19}}},
      {.Field = E::User, .Column = "User", .ColumnType = "TEXT", .Text = &R::User,
       .Bound = kMaxValueLength, .Name = "the translator", .ExchangeName = "Translator", .ExchangeNumber = 12,
       .DialogPlace = 6, .TagKey = u"Tra", .Caption = "Translator:", .ToolsName = "Translator", .NewEntry = B::Text,
       .Card = {.Place = 12, .Row = K::Half, .ValueLabel = "lblATranslator", .CaptionLabel = "lblTRA",
                .Editor = "txtChATranslator", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 71,
                .CaptionTag = 61, .EditorTag = 91,
                .NewEntry = {.Place = 4, .Column = C::Left, .CaptionTag = 15, .BoxTag = 29}}},
      {.Field = E::Note, .Column = "Note", .ColumnType = "TEXT", .Text = &R::Note,
       .Bound = kMaxValueLength, .Name = "the note", .ExchangeName = "Note", .ExchangeNumber = 13,
       .DialogPlace = 7, .TagKey = u"Not", .Caption = "Note:", .ToolsName = "Note", .NewEntry = B::Text,
       .Card = {.Place = 14, .Row = K::Full, .ValueLabel = "lblANote", .CaptionLabel = "lblNOT",
                .Editor = "txtChANote", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 72, .CaptionTag = 60,
                .EditorTag = 92, .NewEntry = {.Place = 5, .Column = C::Left, .CaptionTag = 6, .BoxTag = 20}}},
      {.Field = E::Client, .Column = "Client", .ColumnType = "TEXT", .Text = &R::Client,
       .Bound = kMaxValueLength, .Name = "the client", .ExchangeName = "Client", .ExchangeNumber = 19,
       .DialogPlace = 8, .TagKey = u"Cli", .Caption = "Client:", .ToolsName = "Client", .NewEntry = B::Text,
       .Card = {.Place = 5, .Row = K::Half, .ValueLabel = "lblAClient", .CaptionLabel = "lblCLI",
                .Editor = "txtChAClient", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 73, .CaptionTag = 66,
                .EditorTag = 95, .NewEntry = {.Place = 6, .Column = C::Right, .CaptionTag = 11, .BoxTag = 22}}},
      {.Field = E::POS, .Column = "POS", .ColumnType = "TEXT", .Text = &R::POS,
       .Bound = kMaxValueLength, .Name = "the part of speech", .ExchangeName = "POS", .ExchangeNumber = 14,
       .DialogPlace = 9, .TagKey = u"POS", .Caption = "POS:", .ToolsName = "POS", .NewEntry = B::List,
       .Card = {.Place = 7, .Row = K::Half, .ValueLabel = "lblAPOS", .CaptionLabel = "lblPOS",
                .Editor = "txtChAPOS", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 74, .CaptionTag = 64,
                .EditorTag = 93,
                .NewEntry = {.Place = 7, .Column = C::Right, .CaptionTag = 9, .BoxTag = 26, .List = "cmbPOS"}}},
      {.Field = E::Gender, .Column = "Gender", .ColumnType = "TEXT", .Text = &R::Gender,
       .Bound = kMaxValueLength, .Name = "the gender", .ExchangeName = "Gender", .ExchangeNumber = 15,
       .DialogPlace = 10, .TagKey = u"Gen", .Caption = "Gender:", .ToolsName = "Gender", .NewEntry = B::List,
       .Card = {.Place = 9, .Row = K::Half, .ValueLabel = "lblAGender", .CaptionLabel = "lblGEN",
                .Editor = "txtChAGender", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 75, .CaptionTag = 59,
                .EditorTag = 86,
                .NewEntry = {.Place = 8, .Column = C::Right, .CaptionTag = 5, .BoxTag = 27, .List = "cmbGender"}}},
      {.Field = E::Project, .Column = "Project", .ColumnType = "TEXT", .Text = &R::Project,
       .Bound = kMaxValueLength, .Name = "the project", .ExchangeName = "Project", .ExchangeNumber = 16,
       .DialogPlace = 11, .TagKey = u"Pro", .Caption = "Project:", .ToolsName = "Project", .NewEntry = B::Text,
       .Card = {.Place = 11, .Row = K::Half, .ValueLabel = "lblAProject", .CaptionLabel = "lblPRO",
                .Editor = "txtChAProject", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 76, .CaptionTag = 58,
                .EditorTag = 87, .NewEntry = {.Place = 9, .Column = C::Right, .CaptionTag = 4, .BoxTag = 16}}},
      {.Field = E::Dpt, .Column = "Dpt", .ColumnType = "TEXT", .Text = &R::Dpt,
       .Bound = kMaxValueLength, .Name = "the department", .ExchangeName = "Department", .ExchangeNumber = 17,
       .DialogPlace = 12, .TagKey = u"Dep", .Caption = "Department:", .ToolsName = "Dpt", .NewEntry = B::Text,
       .Card = {.Place = 13, .Row = K::Half, .ValueLabel = "lblADepartment", .CaptionLabel = "lblDEP",
                .Editor = "txtChADepartment", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 77,
                .CaptionTag = 57, .EditorTag = 88,
                .NewEntry = {.Place = 10, .Column = C::Right, .CaptionTag = 3, .BoxTag = 17}}},
      {.Field = E::His, .Column = "His", .ColumnType = "TEXT", .Text = &R::His,
       .Bound = kMaxJoinedLength, .Name = "the history", .ExchangeName = "History", .ExchangeNumber = 18,
       .DialogPlace = 15, .TagKey = u"His", .Caption = "History:",
       .Card = {.Place = 17, .Row = K::Full, .ValueLabel = "lblHistoryItem", .CaptionLabel = "lblHistory",
                .ValueTag = 51, .CaptionTag = 52}},
      {.Field = E::Status, .Column = "Status", .ColumnType = "INT", .Number = &R::Status},
  }};
}();
// clang-format on

constexpr const TEntryFieldInfo& EntryFieldInfo(TEntryField field) {
  return kEntryFields[static_cast<std::size_t>(field)];
}

// How many fields of the table have a value in the given column.
template <typename Pred>
constexpr int CountEntryFields(Pred has) {
  int n = 0;
  for (const TEntryFieldInfo& f : kEntryFields)
    if (has(f)) ++n;
  return n;
}
inline constexpr int kExchangeFieldCount =
    CountEntryFields([](const TEntryFieldInfo& f) { return f.ExchangeName != nullptr; });
inline constexpr int kTaggedAttributeCount =
    CountEntryFields([](const TEntryFieldInfo& f) { return f.TagKey != nullptr; });
inline constexpr int kAttributeDefaultCount =
    CountEntryFields([](const TEntryFieldInfo& f) { return f.ToolsName != nullptr; });

// The rules of the table are checked row by row: each rule is one static_assert of a class template over the
// field (TEntryFieldRules below, TCardRowRules of core/termbase/card_fields.h), so that a row that breaks a rule
// stops the build with the rule's own message, in the instantiation for its field ("...Rules<...TEntryField::
// Subject>").
template <template <TEntryField> class TRules, std::size_t... I>
constexpr bool EveryEntryFieldKeeps(std::index_sequence<I...>) {
  return (TRules<static_cast<TEntryField>(I)>::kKept && ...);
}

namespace entry_fields_detail {
// How many rows with an exchange name hold n in the column slot (ExchangeNumber or DialogPlace).
constexpr int ExchangeSlotHolders(int TEntryFieldInfo::*slot, int n) {
  return CountEntryFields([&](const TEntryFieldInfo& f) { return f.ExchangeName != nullptr && f.*slot == n; });
}

// Every field is held by one member of the record, a text or a number. A text has its bound and its name in
// messages, and only a text goes into the exchanges, the tagged block, the card and the dialogs: a text field
// without a bound would skip the length check of every reader and writer. Exchange numbers and dialog places
// each run from 0 on, every one given to exactly one field.
template <TEntryField F>
struct TEntryFieldRules {
  static constexpr const TEntryFieldInfo& f = kEntryFields[static_cast<std::size_t>(F)];
  static_assert(f.Field == F, "kEntryFields lists every field once, at the place of its enumerator in TEntryField");
  static_assert((f.Text != nullptr) != (f.Number != nullptr),
                "a field is held by one member of TTermRecord: its Text or its Number");
  static_assert(f.Text == nullptr || f.Bound > 0, "a text field needs its Bound");
  static_assert(f.Text == nullptr || f.Name != nullptr, "a text field needs its Name in messages");
  static_assert(f.Text != nullptr || f.Bound == 0, "a number has no Bound");
  static_assert(f.Text != nullptr || (f.ExchangeName == nullptr && f.TagKey == nullptr && f.Caption == nullptr &&
                                      f.ToolsName == nullptr && f.NewEntry == TNewEntryBox::None),
                "a number goes into no exchange, tagged block, card or dialog: only a text has an ExchangeName, "
                "TagKey, Caption, ToolsName or NewEntry");
  static_assert(f.ExchangeName == nullptr || (f.ExchangeNumber >= 0 && f.ExchangeNumber < kExchangeFieldCount),
                "the ExchangeNumbers run from 0 without a gap: a new one is the next free number");
  static_assert(f.ExchangeName == nullptr ||
                    ExchangeSlotHolders(&TEntryFieldInfo::ExchangeNumber, f.ExchangeNumber) == 1,
                "an ExchangeNumber is given to one field only");
  static_assert(f.ExchangeName == nullptr || (f.DialogPlace >= 0 && f.DialogPlace < kExchangeFieldCount),
                "the DialogPlaces run from 0 without a gap");
  static_assert(f.ExchangeName == nullptr || ExchangeSlotHolders(&TEntryFieldInfo::DialogPlace, f.DialogPlace) == 1,
                "a DialogPlace is given to one field only");
  static constexpr bool kKept = true;
};
}  // namespace entry_fields_detail

static_assert(
    EveryEntryFieldKeeps<entry_fields_detail::TEntryFieldRules>(std::make_index_sequence<kEntryFieldCount>()));

// The field with the given exchange number or place in the definition dialog (0 to kExchangeFieldCount - 1).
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

// The record's text of a field; nullptr for the numbers (id, languages, status).
inline QString* EntryText(TTermRecord& record, TEntryField field) {
  QString TTermRecord::*const m = EntryFieldInfo(field).Text;
  return m != nullptr ? &(record.*m) : nullptr;
}
inline const QString* EntryText(const TTermRecord& record, TEntryField field) {
  QString TTermRecord::*const m = EntryFieldInfo(field).Text;
  return m != nullptr ? &(record.*m) : nullptr;
}

}  // namespace twinlex
