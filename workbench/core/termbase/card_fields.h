#pragma once
// The record card on the TermBase page and the new-entry dialog, field by field, as the rows of kEntryFields give
// them (core/base/card_row.h): the card's fields in the order of their places, the dialog's in the order of
// theirs, the checks that keep the rows whole, and what the card shows of a record. A row of the card is named by
// the field it shows; the places order the card, and the page and the dialog are laid out from them.
#include <QString>
#include <array>

#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// A row of the card, named by the entry field it shows.
using TCardField = TEntryField;

// What an empty attribute or context shows; the text also counts as empty when an edit is compared with it.
inline const QString kEmptyAttributeText = QStringLiteral("*****");

// A field's row on the card and its box in the new-entry dialog.
constexpr const TCardFieldInfo& CardFieldInfo(TCardField field) { return EntryFieldInfo(field).Card; }

// The fields on the card and in the new-entry dialog.
inline constexpr int kCardFieldCount = CountEntryFields([](const TEntryFieldInfo& f) { return f.Card.Place >= 0; });
inline constexpr int kNewEntryFieldCount =
    CountEntryFields([](const TEntryFieldInfo& f) { return f.Card.NewEntry.Place >= 0; });

// The card's fields in the order of their places, and the dialog's in the order of theirs.
inline constexpr std::array<TCardField, kCardFieldCount> kCardFields = [] {
  std::array<TCardField, kCardFieldCount> fields{};
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.Card.Place >= 0 && f.Card.Place < kCardFieldCount) fields[static_cast<std::size_t>(f.Card.Place)] = f.Field;
  return fields;
}();
inline constexpr std::array<TCardField, kNewEntryFieldCount> kNewEntryFields = [] {
  std::array<TCardField, kNewEntryFieldCount> fields{};
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.Card.NewEntry.Place >= 0 && f.Card.NewEntry.Place < kNewEntryFieldCount)
      fields[static_cast<std::size_t>(f.Card.NewEntry.Place)] = f.Field;
  return fields;
}();

namespace card_fields_detail {
// How many rows hold the place on the card, and in the new-entry dialog.
constexpr int CardPlaceHolders(int place) {
  return CountEntryFields([&](const TEntryFieldInfo& f) { return f.Card.Place == place; });
}
constexpr int DialogPlaceHolders(int place) {
  return CountEntryFields([&](const TEntryFieldInfo& f) { return f.Card.NewEntry.Place == place; });
}

// The card rows of kEntryFields are whole, each rule checked for every field (see EveryEntryFieldKeeps): the
// card's places and the dialog's each given once from 0 on; a field with a caption on the card with its caption
// label; on the card only texts, each with its value label and row kind (an editor with its tag, a context with
// its heading); in the dialog exactly the fields that ask for a box there (NewEntry), a list with its name, a
// text box with the card editor's name.
template <TCardField F>
struct TCardRowRules {
  static constexpr const TEntryFieldInfo& f = EntryFieldInfo(F);
  static constexpr const TCardFieldInfo& c = f.Card;
  static constexpr bool shown = c.Place >= 0;
  static constexpr const TNewEntryPlace& d = c.NewEntry;
  static constexpr bool asked = d.Place >= 0;

  static_assert(shown == (c.Row != TCardRow::None), "a card row has both its Place and its kind of Row, or neither");
  static_assert(c.Place < kCardFieldCount, "the card's places run from 0 without a gap");
  static_assert(!shown || CardPlaceHolders(c.Place) == 1, "a place on the card is given to one field only");
  static_assert(!shown || f.Text != nullptr, "only a text is shown on the card");
  static_assert(!shown || (c.ValueLabel != nullptr && c.ValueTag > 0),
                "a card row needs its ValueLabel and its ValueTag");
  static_assert(!shown || (c.Editor != nullptr) == (c.EditorTag > 0), "a card row's Editor and EditorTag go together");
  static_assert(!shown || (c.CaptionLabel != nullptr) == (c.CaptionTag > 0),
                "a card row's CaptionLabel and CaptionTag go together");
  static_assert(!shown || (c.Row == TCardRow::Context) == (c.Heading != nullptr),
                "a context row has its Heading, and only a context row has one");
  static_assert(!shown || c.Row == TCardRow::Context || (f.Caption != nullptr) == (c.CaptionLabel != nullptr),
                "a field with a Caption has its CaptionLabel on the card, and a CaptionLabel its Caption");
  static_assert(shown || f.Caption == nullptr, "a field with a Caption needs its row on the card");
  static_assert(asked == (f.NewEntry != TNewEntryBox::None),
                "the new-entry dialog asks for a field exactly when its row says how (NewEntry) and its card row "
                "gives the dialog's place (Card.NewEntry.Place)");
  static_assert(d.Place < kNewEntryFieldCount, "the new-entry dialog's places run from 0 without a gap");
  static_assert(!asked || DialogPlaceHolders(d.Place) == 1,
                "a place in the new-entry dialog is given to one field only");
  static_assert(!asked || (c.CaptionLabel != nullptr && d.CaptionTag > 0 && d.BoxTag > 0),
                "a box of the new-entry dialog needs the card's CaptionLabel and the dialog's CaptionTag and BoxTag");
  static_assert(!asked || (f.NewEntry == TNewEntryBox::List) == (d.List != nullptr),
                "a list box of the new-entry dialog has its List name, and only a list box has one");
  static_assert(!asked || d.List != nullptr || c.Editor != nullptr,
                "a text box of the new-entry dialog takes the name of the field's Editor on the card");
  static constexpr bool kKept = true;
};
}  // namespace card_fields_detail

static_assert(EveryEntryFieldKeeps<card_fields_detail::TCardRowRules>(std::make_index_sequence<kEntryFieldCount>()));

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
