// The part-of-speech and gender lists of the new-entry dialog with their stored codes, and the dialog's
// attributes prepared from the Tools page's defaults.
#include "workbench/core/settings/entry_attributes.h"

namespace twinlex {

namespace {
// Codes in list order: item i of cmbPOS stores kPosCodes[i]; the fifth item, "None" (kPosNone, 4),
// has no code.
const char* const kPosCodes[] = {"n", "a", "v", "adv"};
// The six gender items map to these codes by index; "None" at index 6 has none.
const char* const kGenderCodes[] = {"m", "f", "mpl", "fpl", "n", "npl"};
}  // namespace

QStringList PosItems() {
  return {QStringLiteral("Noun"), QStringLiteral("Adjective"), QStringLiteral("Verb"), QStringLiteral("Adverb"),
          QStringLiteral("None")};
}

QStringList GenderItems() {
  return {QStringLiteral("Masculine, singular"),
          QStringLiteral("Feminine, singular"),
          QStringLiteral("Masculine, plural"),
          QStringLiteral("Feminine, plural"),
          QStringLiteral("Neuter, singular"),
          QStringLiteral("Neuter, plural"),
          QStringLiteral("None")};
}

// The bound 4 is the code array's size, so -1, kPosNone or any larger index gives an empty code.
QString PosCode(int listIndex) {
  return listIndex >= 0 && listIndex < 4 ? QString::fromLatin1(kPosCodes[listIndex]) : QString();
}

QString GenderCode(int listIndex) {
  return listIndex >= 0 && listIndex < 6 ? QString::fromLatin1(kGenderCodes[listIndex]) : QString();
}

// Compared lower-cased: "ADV" becomes "adv" and gives 3; any text not in kPosCodes, the empty one
// included, gives kPosNone.
int PosIndexOf(const QString& code) {
  const QString lower = code.toLower();
  for (int i = 0; i < 4; ++i)
    if (lower == QLatin1String(kPosCodes[i])) return i;
  return kPosNone;
}

int GenderIndexOf(const QString& code) {
  const QString lower = code.toLower();
  for (int i = 0; i < 6; ++i)
    if (lower == QLatin1String(kGenderCodes[i])) return i;
  return kGenderNone;
}

QString* AttributeText(TEntryAttributes& a, TEntryField field) {
  return EntryFieldInfo(field).NewEntry == TNewEntryBox::Text ? &a.Text(field) : nullptr;
}

// Reuses the non-const overload; the cast lets it be called, and the result goes back out only as
// a const pointer.
const QString* AttributeText(const TEntryAttributes& a, TEntryField field) {
  return AttributeText(const_cast<TEntryAttributes&>(a), field);
}

void PrepareNewEntryDialog(const TOptionControls& defaults, TEntryAttributes& dialog) {
  for (const TEntryFieldInfo& f : kEntryFields) {
    QString* box = AttributeText(dialog, f.Field);
    if (box == nullptr) continue;
    // A field with a Tools name takes that page's default; a text field without one is emptied.
    if (f.ToolsName != nullptr)
      *box = AttributeDefaultMember(defaults, f.Field);
    else
      box->clear();  // the synonyms have no default
  }
  dialog.GenderIndex = GenderIndexOf(defaults.txtAttGender);
  dialog.PosIndex = PosIndexOf(defaults.txtAttPOS);
}

}  // namespace twinlex
