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

// The card rows of kEntryFields are whole: the card's places and the dialog's each given once from 0 on; a field
// with a caption on the card with its caption label; on the card only texts, each with its value label and row
// kind (an editor with its tag, a context with its heading); in the dialog exactly the fields that ask for a box
// there (NewEntry), a list with its name, a text box with the card editor's name.
inline constexpr bool kCardRowsWhole = [] {
  int onCard[kEntryFieldCount] = {}, inDialog[kEntryFieldCount] = {};
  for (const TEntryFieldInfo& f : kEntryFields) {
    const TCardFieldInfo& c = f.Card;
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
static_assert(kCardRowsWhole, "the card rows of kEntryFields must be whole: see the conditions above");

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
