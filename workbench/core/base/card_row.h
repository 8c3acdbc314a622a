#pragma once
// The record card's part of an entry field's row in kEntryFields (entry_fields.h): whether the card on the
// TermBase page shows the field, at which place and in which kind of row, the names of its labels and editor and
// their localisation tags, what an empty value shows, how the row lights up under the mouse, and where the
// new-entry dialog asks for it. Plain values only; core/termbase/card_fields.h derives the card's lists from them.

namespace twinlex {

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

// A field's row on the card; the defaults are a field off the card and out of the new-entry dialog.
struct TCardFieldInfo {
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
  const char* Heading = nullptr;  // a context's caption over its memo (the field itself has no Caption)
  TNewEntryPlace NewEntry = {};   // the new-entry dialog's box
};

}  // namespace twinlex
