#pragma once
// The record card on the TermBase page and the new-entry dialog, field by field: for each field of kEntryFields
// whether the card shows it, at which place and in which kind of row, the names of its labels and editor and
// their localisation tags, what an empty value shows, how the row lights up under the mouse, and where the
// new-entry dialog asks for it. The record member, caption and bound of a field come from kEntryFields. A row of
// the card is named by the field it shows; the places order the card, and the page and the dialog are laid out
// from them.
#include <QString>
#include <array>

#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// A row of the card, named by the entry field it shows.
using TCardField = TEntryField;

// What an empty attribute or context shows; the text also counts as empty when an edit is compared with it.
inline const QString kEmptyAttributeText = QStringLiteral("*****");

// Hover colour of a row: the attribute and context rows light green (value and caption label), the target
// term blue, the source term red; the document paths and the history do not light up.
enum class TCardLight { None, Green, Blue, Red };

// How a row stands on the card: the source term above the scroll box, the target term at the top of the scroll
// box, a half row (two to a line in the order of their places, the first on the left), a row over the full
// width, or a context: its heading over its value label and memo, under all the others.
enum class TCardRow { None, SourceTerm, TargetTerm, Half, Full, Context };

// Where the new-entry dialog puts a field: in the left or the right column, top down, or over the full width
// under both columns.
enum class TNewEntryColumn { Left, Right, Full };

struct TNewEntryPlace {
  int Place = -1;  // order of making, which is the tab key's order; -1: the dialog does not ask for the field
  TNewEntryColumn Column = TNewEntryColumn::Left;
  int CaptionTag = 0;          // localisation tag of the caption label (named as the card's)
  int BoxTag = 0;              // and of the box
  const char* List = nullptr;  // the list's name for a field chosen from a list; a text box takes the card editor's
};

struct TCardFieldInfo {
  TCardField Field;
  int Place = -1;  // place on the card, from the top; -1: not on the card
  TCardRow Row = TCardRow::None;
  const char* ValueLabel = nullptr;    // component name of the value label
  const char* CaptionLabel = nullptr;  // caption label, nullptr for the two terms
  const char* Editor = nullptr;        // in-place editor, nullptr when the field cannot be edited
  const char16_t* EmptyText = u"";     // shown for an empty value
  TCardLight Light = TCardLight::None;
  int ValueTag = 0;               // localisation tags on the TermBase page of the value label,
  int CaptionTag = 0;             // the caption label
  int EditorTag = 0;              // and the editor; 0 without one
  const char* Heading = nullptr;  // a context's caption over its memo (kEntryFields gives the field none)
  TNewEntryPlace NewEntry = {};   // the new-entry dialog's box
};

namespace card_fields_detail {
using E = TEntryField;
using K = TCardRow;
using L = TCardLight;
using C = TNewEntryColumn;
}  // namespace card_fields_detail

// One row for every entry field, in the order of kEntryFields; a field off the card names only itself.
// clang-format off
inline constexpr std::array<TCardFieldInfo, kEntryFieldCount> kCardRows = [] {
  using namespace card_fields_detail;
  return std::array<TCardFieldInfo, kEntryFieldCount>{{
      {.Field = E::Id},
      {.Field = E::SrceTerm, .Place = 0, .Row = K::SourceTerm, .ValueLabel = "lblSource", .Editor = "txtChSource",
       .Light = L::Red, .ValueTag = 47, .EditorTag = 106},
      {.Field = E::TrgtTerm, .Place = 1, .Row = K::TargetTerm, .ValueLabel = "lblTarget", .Editor = "txtChTarget",
       .Light = L::Blue, .ValueTag = 68, .EditorTag = 97},
      {.Field = E::SrceLang},
      {.Field = E::TrgtLang},
      {.Field = E::SrceCtx, .Place = 18, .Row = K::Context, .ValueLabel = "lblSC0", .CaptionLabel = "lblSrceContext",
       .Editor = "txtSC0", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 78, .CaptionTag = 50,
       .EditorTag = 100, .Heading = "Source Context:"},
      {.Field = E::TrgtCtx, .Place = 19, .Row = K::Context, .ValueLabel = "lblTC0", .CaptionLabel = "lblTrgtContext",
       .Editor = "txtTC0", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 79, .CaptionTag = 49,
       .EditorTag = 101, .Heading = "Target Context:"},
      {.Field = E::SrcePath, .Place = 15, .Row = K::Full, .ValueLabel = "lblSourceDocument",
       .CaptionLabel = "lblSrcDoc", .EmptyText = u"N/A", .ValueTag = 55, .CaptionTag = 56},
      {.Field = E::TrgtPath, .Place = 16, .Row = K::Full, .ValueLabel = "lblTargetDocument",
       .CaptionLabel = "lblTrgDoc", .EmptyText = u"N/A", .ValueTag = 53, .CaptionTag = 54},
      {.Field = E::CoSrcePath},
      {.Field = E::CoTrgtPath},
      {.Field = E::SrceSyn, .Place = 2, .Row = K::Half, .ValueLabel = "lblASourceSynonym", .CaptionLabel = "lblSSY",
       .Editor = "txtChASourceSynonym", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 82, .CaptionTag = 83,
       .EditorTag = 98, .NewEntry = {.Place = 11, .Column = C::Full, .CaptionTag = 13, .BoxTag = 24}},
      {.Field = E::TrgtSyn, .Place = 3, .Row = K::Half, .ValueLabel = "lblATargetSynonym", .CaptionLabel = "lblTSY",
       .Editor = "txtChATargetSynonym", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 85, .CaptionTag = 84,
       .EditorTag = 99, .NewEntry = {.Place = 12, .Column = C::Full, .CaptionTag = 14, .BoxTag = 25}},
      {.Field = E::Subject, .Place = 4, .Row = K::Half, .ValueLabel = "lblASubject", .CaptionLabel = "lblSUB",
       .Editor = "txtChASubject", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 81, .CaptionTag = 67,
       .EditorTag = 96, .NewEntry = {.Place = 0, .Column = C::Left, .CaptionTag = 12, .BoxTag = 23}},
      {.Field = E::Domain, .Place = 6, .Row = K::Half, .ValueLabel = "lblADomain", .CaptionLabel = "lblDOM",
       .Editor = "txtChADomain", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 69, .CaptionTag = 65,
       .EditorTag = 94, .NewEntry = {.Place = 1, .Column = C::Left, .CaptionTag = 10, .BoxTag = 21}},
      {.Field = E::Desc, .Place = 8, .Row = K::Half, .ValueLabel = "lblADescription", .CaptionLabel = "lblDES",
       .Editor = "txtChADescription", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 80, .CaptionTag = 63,
       .EditorTag = 89, .NewEntry = {.Place = 2, .Column = C::Left, .CaptionTag = 8, .BoxTag = 18}},
      {.Field = E::Source, .Place = 10, .Row = K::Half, .ValueLabel = "lblASource", .CaptionLabel = "lblSOU",
       .Editor = "txtChASource", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 70, .CaptionTag = 62,
       .EditorTag = 90, .NewEntry = {.Place = 3, .Column = C::Left, .CaptionTag = 7, .BoxTag = 19}},
      {.Field = E::User, .Place = 12, .Row = K::Half, .ValueLabel = "lblATranslator", .CaptionLabel = "lblTRA",
       .Editor = "txtChATranslator", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 71, .CaptionTag = 61,
       .EditorTag = 91, .NewEntry = {.Place = 4, .Column = C::Left, .CaptionTag = 15, .BoxTag = 29}},
      {.Field = E::Note, .Place = 14, .Row = K::Full, .ValueLabel = "lblANote", .CaptionLabel = "lblNOT",
       .Editor = "txtChANote", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 72, .CaptionTag = 60,
       .EditorTag = 92, .NewEntry = {.Place = 5, .Column = C::Left, .CaptionTag = 6, .BoxTag = 20}},
      {.Field = E::Client, .Place = 5, .Row = K::Half, .ValueLabel = "lblAClient", .CaptionLabel = "lblCLI",
       .Editor = "txtChAClient", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 73, .CaptionTag = 66,
       .EditorTag = 95, .NewEntry = {.Place = 6, .Column = C::Right, .CaptionTag = 11, .BoxTag = 22}},
      {.Field = E::POS, .Place = 7, .Row = K::Half, .ValueLabel = "lblAPOS", .CaptionLabel = "lblPOS",
       .Editor = "txtChAPOS", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 74, .CaptionTag = 64,
       .EditorTag = 93, .NewEntry = {.Place = 7, .Column = C::Right, .CaptionTag = 9, .BoxTag = 26, .List = "cmbPOS"}},
      {.Field = E::Gender, .Place = 9, .Row = K::Half, .ValueLabel = "lblAGender", .CaptionLabel = "lblGEN",
       .Editor = "txtChAGender", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 75, .CaptionTag = 59,
       .EditorTag = 86,
       .NewEntry = {.Place = 8, .Column = C::Right, .CaptionTag = 5, .BoxTag = 27, .List = "cmbGender"}},
      {.Field = E::Project, .Place = 11, .Row = K::Half, .ValueLabel = "lblAProject", .CaptionLabel = "lblPRO",
       .Editor = "txtChAProject", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 76, .CaptionTag = 58,
       .EditorTag = 87, .NewEntry = {.Place = 9, .Column = C::Right, .CaptionTag = 4, .BoxTag = 16}},
      {.Field = E::Dpt, .Place = 13, .Row = K::Half, .ValueLabel = "lblADepartment", .CaptionLabel = "lblDEP",
       .Editor = "txtChADepartment", .EmptyText = u"*****", .Light = L::Green, .ValueTag = 77, .CaptionTag = 57,
       .EditorTag = 88, .NewEntry = {.Place = 10, .Column = C::Right, .CaptionTag = 3, .BoxTag = 17}},
      {.Field = E::His, .Place = 17, .Row = K::Full, .ValueLabel = "lblHistoryItem", .CaptionLabel = "lblHistory",
       .ValueTag = 51, .CaptionTag = 52},
      {.Field = E::Status},
  }};
}();
// clang-format on

constexpr const TCardFieldInfo& CardFieldInfo(TCardField field) { return kCardRows[static_cast<std::size_t>(field)]; }

// The fields on the card and in the new-entry dialog.
inline constexpr int kCardFieldCount =
    CountEntryFields([](const TEntryFieldInfo& f) { return CardFieldInfo(f.Field).Place >= 0; });
inline constexpr int kNewEntryFieldCount =
    CountEntryFields([](const TEntryFieldInfo& f) { return CardFieldInfo(f.Field).NewEntry.Place >= 0; });

// The card's fields in the order of their places, and the dialog's in the order of theirs.
inline constexpr std::array<TCardField, kCardFieldCount> kCardFields = [] {
  std::array<TCardField, kCardFieldCount> fields{};
  for (const TCardFieldInfo& c : kCardRows)
    if (c.Place >= 0 && c.Place < kCardFieldCount) fields[static_cast<std::size_t>(c.Place)] = c.Field;
  return fields;
}();
inline constexpr std::array<TCardField, kNewEntryFieldCount> kNewEntryFields = [] {
  std::array<TCardField, kNewEntryFieldCount> fields{};
  for (const TCardFieldInfo& c : kCardRows)
    if (c.NewEntry.Place >= 0 && c.NewEntry.Place < kNewEntryFieldCount)
      fields[static_cast<std::size_t>(c.NewEntry.Place)] = c.Field;
  return fields;
}();

// The table keeps with kEntryFields: a row for every field at the place of its enumerator; the card's places and
// the dialog's each given once from 0 on; a field with a caption on the card with its caption label; on the card
// only texts, each with its value label and row kind (an editor with its tag, a context with its heading); in the
// dialog exactly the fields that kEntryFields asks for there, a list with its name, a text box with the card
// editor's name.
inline constexpr bool kCardRowsKept = [] {
  int onCard[kEntryFieldCount] = {}, inDialog[kEntryFieldCount] = {};
  for (int i = 0; i < kEntryFieldCount; ++i) {
    const TCardFieldInfo& c = kCardRows[static_cast<std::size_t>(i)];
    const TEntryFieldInfo& f = kEntryFields[static_cast<std::size_t>(i)];
    if (static_cast<int>(c.Field) != i) return false;
    const bool shown = c.Place >= 0;
    if (shown != (c.Row != TCardRow::None) || c.Place >= kCardFieldCount) return false;
    if (shown) {
      ++onCard[c.Place];
      if (f.Text == nullptr || c.ValueLabel == nullptr || c.ValueTag <= 0) return false;
      if ((c.Editor != nullptr) != (c.EditorTag > 0)) return false;
      if ((c.CaptionLabel != nullptr) != (c.CaptionTag > 0)) return false;
      if ((c.Row == TCardRow::Context) != (c.Heading != nullptr)) return false;
      if (c.Row != TCardRow::Context && (f.Caption != nullptr) != (c.CaptionLabel != nullptr)) return false;
    } else if (f.Caption != nullptr) {
      return false;
    }
    const TNewEntryPlace& d = c.NewEntry;
    const bool asked = d.Place >= 0;
    if (asked != (f.NewEntry != TNewEntryBox::None) || d.Place >= kNewEntryFieldCount) return false;
    if (asked) {
      ++inDialog[d.Place];
      if (c.CaptionLabel == nullptr || d.CaptionTag <= 0 || d.BoxTag <= 0) return false;
      if ((f.NewEntry == TNewEntryBox::List) != (d.List != nullptr) || (d.List == nullptr && c.Editor == nullptr))
        return false;
    }
  }
  for (int n = 0; n < kCardFieldCount; ++n)
    if (onCard[n] != 1) return false;
  for (int n = 0; n < kNewEntryFieldCount; ++n)
    if (inDialog[n] != 1) return false;
  return true;
}();
static_assert(kCardRowsKept, "kCardRows must keep with kEntryFields: see the conditions above");

// The card's caption of a field ("Subject:"), empty for the two terms and the contexts.
QString CardCaption(TCardField field);

inline bool IsTermField(TCardField f) {
  return CardFieldInfo(f).Row == TCardRow::SourceTerm || CardFieldInfo(f).Row == TCardRow::TargetTerm;
}
inline bool IsContextField(TCardField f) { return CardFieldInfo(f).Row == TCardRow::Context; }

// The texts of the card's value labels for one record, by the place of their field.
struct TCardDisplay {
  std::array<QString, kCardFieldCount> Texts;
  const QString& Text(TCardField f) const { return Texts[static_cast<size_t>(CardFieldInfo(f).Place)]; }
  QString& Text(TCardField f) { return Texts[static_cast<size_t>(CardFieldInfo(f).Place)]; }
};

// The value label text of a field: the value, or the field's empty text ("*****", "N/A" or nothing).
QString CardDisplayText(const TTermRecord& record, TCardField field);
TCardDisplay CardDisplay(const TTermRecord& record);

}  // namespace twinlex
