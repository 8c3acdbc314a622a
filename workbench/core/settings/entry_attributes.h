#pragma once
// The attributes of a new term base entry: what the new-entry dialog shows and gives back, and what Accept
// stores. The dialog is one object for the whole run, so its state (TNewEntryData) lives as long as the window
// and is not reset between entries; PrepareNewEntryDialog copies the Tools page's defaults into it.
#include <QString>
#include <QStringList>
#include <array>

#include "workbench/core/settings/options.h"

namespace twinlex {

// The attribute lists of the new-entry dialog: items in list order and the codes stored in a term record.
QStringList PosItems();
QStringList GenderItems();
QString PosCode(int listIndex);     // "n", "a", "v", "adv", or empty
QString GenderCode(int listIndex);  // "m", "f", "mpl", "fpl", "n", "npl", or empty
// List positions for the default attribute texts (compared lower-cased): unknown texts give "None".
int PosIndexOf(const QString& code);
int GenderIndexOf(const QString& code);

inline constexpr int kPosNone = 4;     // "None" in cmbPOS
inline constexpr int kGenderNone = 6;  // "None" in cmbGender

// The attribute boxes of the dialog by entry field: the texts of the fields that the dialog asks for in a text
// box (TNewEntryBox::Text of kEntryFields; User is the translator box, Dpt the department box), the others stay
// empty; POS and gender as item indexes of cmbPOS and cmbGender.
struct TEntryAttributes {
  std::array<QString, kEntryFieldCount> Texts;
  QString& Text(TEntryField field) { return Texts[static_cast<size_t>(field)]; }
  const QString& Text(TEntryField field) const { return Texts[static_cast<size_t>(field)]; }
  int PosIndex = kPosNone;
  int GenderIndex = kGenderNone;

  QString PosValue() const { return PosCode(PosIndex); }
  QString GenderValue() const { return GenderCode(GenderIndex); }
  friend bool operator==(const TEntryAttributes&, const TEntryAttributes&) = default;
};

// The text box of a field in TEntryAttributes: the fields the dialog asks for in a text box; nullptr for any other
// field (POS and gender are list indexes).
QString* AttributeText(TEntryAttributes& attributes, TEntryField field);
const QString* AttributeText(const TEntryAttributes& attributes, TEntryField field);

// Everything the dialog shows: the two terms (txtChSource, txtChTarget), the other target candidates offered
// in txtChTarget's list, and the attributes. The dialog reads it when shown and writes what its boxes hold
// back into it when it closes, whatever the answer.
struct TNewEntryData {
  QString SrceTerm;
  QString TrgtTerm;
  QStringList TargetItems;
  TEntryAttributes Attributes;
};

// Copies the Tools page's attribute defaults into the dialog's boxes, empties the two synonym boxes and sets
// the two lists from the default codes (compared lower-cased; an unknown code gives "None").
void PrepareNewEntryDialog(const TOptionControls& defaults, TEntryAttributes& dialog);

}  // namespace twinlex
