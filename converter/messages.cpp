/*
 * Holds the two message tables and returns one entry by language and number. Any language other
 * than English selects French, and any number outside 1 to 25 returns an empty string instead of
 * reading out of bounds. Entries that hold %s, %d or %lld are printf formats for callers to fill;
 * entries ending in '=' are key names.
 */
#include "converter/messages.h"

namespace converter {

namespace {
// Entry 0 is an unused placeholder so that message numbers index the array directly. Both tables
// must keep the same order.
const char* const kFrench[26] = {
    "",
    "err=Impossible d'ouvrir le fichier de sortie: %s",
    "rep: certains fichiers n'ont pu etre traites\r\n: voir %s",
    "ok\r\n%d fichier(s), %lld octet(s)",
    "err=le fichier de commande %s ne peut etre lu",
    "base=",
    "sortie=",
    "entree=",
    "date=",
    "lang=",
    "err=",
    "rep=",
    "coupure=",
    "monvorn=",
    "nettoyer=",
    "frame=",
    "ppdiapo=",
    "hyperlien=",
    "err=Le fichier %s ne peut etre ouvert",
    "err=%d-Commande inconnue: %s",
    "err=Erreur vorn003=%d",
    "err=fichier introuvable: %s",
    "err=Variable obligatoire manquante: %s",
    "nodediapo=",
    "err=Exception",
    "err=Le fichier %s est aussi un fichier d'entree: il n'est pas ecrit",
};
// Several key names differ from the French ones, such as out, in, retry, cut and clean, so which
// keys are returned depends on the language.
const char* const kEnglish[26] = {
    "",
    "err=Impossible to open output file: %s",
    "retry: some files could not be open\r\n: see %s",
    "ok\r\n%d file(s), %lld byte(s)",
    "err=The command file %s cannot be read",
    "base=",
    "out=",
    "in=",
    "date=",
    "lang=",
    "err=",
    "retry=",
    "cut=",
    "monvorn=",
    "clean=",
    "frame=",
    "ppdiapo=",
    "hyperlien=",
    "err=The file %s cannot be open",
    "err=%d-Unknown command: %s",
    "err=Error vornUC3=%d",
    "err=file not found: %s",
    "err=Mandatory variable missing: %s",
    "nodediapo=",
    "err=Exception",
    "err=The file %s is also an input file: it is not written",
};
}  // namespace

const char* Message(Language lang, int number) {
  if (number < 1 || number > 25) return "";
  return (lang == Language::English ? kEnglish : kFrench)[number];
}

}  // namespace converter
