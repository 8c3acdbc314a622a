// The part-of-speech and gender lists of the new-entry dialog with their stored codes, and the dialog's
// attributes prepared from the Tools page's defaults.
#include "workbench/core/settings/entry_attributes.h"

namespace twinlex {

namespace {
const char* const kPosCodes[] = {"n", "a", "v", "adv"};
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

QString PosCode(int listIndex) {
  return listIndex >= 0 && listIndex < 4 ? QString::fromLatin1(kPosCodes[listIndex]) : QString();
}

QString GenderCode(int listIndex) {
  return listIndex >= 0 && listIndex < 6 ? QString::fromLatin1(kGenderCodes[listIndex]) : QString();
}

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

void PrepareNewEntryDialog(const TOptionControls& defaults, TEntryAttributes& dialog) {
  dialog.Project = defaults.txtAttProject;
  dialog.Dpt = defaults.txtAttDpt;
  dialog.Desc = defaults.txtAttDesc;
  dialog.Source = defaults.txtAttSource;
  dialog.User = defaults.txtAttTranslator;
  dialog.Note = defaults.txtAttNote;
  dialog.Domain = defaults.txtAttDomain;
  dialog.Client = defaults.txtAttClient;
  dialog.Subject = defaults.txtAttSubject;
  dialog.SrceSyn.clear();
  dialog.TrgtSyn.clear();
  dialog.GenderIndex = GenderIndexOf(defaults.txtAttGender);
  dialog.PosIndex = PosIndexOf(defaults.txtAttPOS);
}

}  // namespace twinlex
