#pragma once
// The options of Twinex.ini, sections "Options", "Attributes" and "PathOption": what start-up reads into the
// Tools page and the form's fields, the corrections of the option boxes, and what the close writes back.
// The form copies its controls into TOptionControls and back; the rules live here.
#include <QString>
#include <QStringList>
#include <array>

#include "workbench/core/base/entry_fields.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"

namespace twinlex {

enum class TOptionBox {
  txtSeuil,
  txtMaxMatch,
  txtMinWord,
  txtMaxWord,
  txtMinOcc,
  txtSeuilBatch,
  txtMinOccBatch,
  txtMaxContext
};

struct TOptionBoxInfo {
  TOptionBox box;
  const char* name;  // component name
  int maxDigits;     // 0: no limit
};
const std::array<TOptionBoxInfo, 8>& OptionBoxes();

// The member named as the box of an object with one member per option box (the values in TOptionControls, the
// Tools page's boxes).
template <typename T>
auto& OptionBoxMember(T& owner, TOptionBox box) {
  switch (box) {
    case TOptionBox::txtSeuil: return owner.txtSeuil;
    case TOptionBox::txtMaxMatch: return owner.txtMaxMatch;
    case TOptionBox::txtMinWord: return owner.txtMinWord;
    case TOptionBox::txtMaxWord: return owner.txtMaxWord;
    case TOptionBox::txtMinOcc: return owner.txtMinOcc;
    case TOptionBox::txtSeuilBatch: return owner.txtSeuilBatch;
    case TOptionBox::txtMinOccBatch: return owner.txtMinOccBatch;
    case TOptionBox::txtMaxContext: break;
  }
  return owner.txtMaxContext;
}

// The number in a box: digits only, saturating at 2147483647; anything else (empty included) gives fallback.
int BoxInt(const QString& text, int fallback);

// The correction made when the box is left.
QString CorrectOptionBox(TOptionBox box, const QString& text);
// What tsToolsHide puts into an empty box; a null string for boxes it leaves alone.
QString FillOnToolsHide(TOptionBox box);
// After leaving txtMinWord or txtMaxWord (corrections applied): msgMinWordsAboveMax (33) or msgMaxWordsBelowMin
// (34) when the maximum is below the minimum, else 0. Only numbers are compared.
int WordCountCheck(TOptionBox left, const QString& minWord, const QString& maxWord);

// The values of the Tools-page controls, under the component names, with their designed values.
struct TOptionControls {
  QString txtSeuil = QStringLiteral("25"), txtMaxMatch = QStringLiteral("5"), txtMinWord = QStringLiteral("2"),
          txtMaxWord = QStringLiteral("8"), txtMinOcc = QStringLiteral("2"), txtSeuilBatch = QStringLiteral("90"),
          txtMinOccBatch = QStringLiteral("2"), txtMaxContext = QStringLiteral("5");
  bool chkDeleteAdd = true, chkKeepLower = false, chkGotoFirst = true, chkAddContext = true, chkAskAttrib = false,
       chkShowForms = false, chkDeltaExtraction = false, chkGuessLang = false, chkKeepDocName = true;
  int cmbSrceLang = 0, cmbTrgtLang = 1;  // item index, -1 when none is selected
  QString txtAttSubject, txtAttDomain, txtAttDesc, txtAttSource, txtAttTranslator, txtAttNote, txtAttClient, txtAttPOS,
      txtAttGender, txtAttProject, txtAttDpt;

  QString& Box(TOptionBox box);
};

// The member named as the default of a field on the Tools page ("txtAtt" + ToolsName of kEntryFields), of an
// object with one member per default (the values in TOptionControls, the Tools page's boxes). Only the fields
// with a ToolsName have one; any other gives the department's.
template <typename T>
auto& AttributeDefaultMember(T& owner, TEntryField field) {
  switch (field) {
    case TEntryField::Subject: return owner.txtAttSubject;
    case TEntryField::Domain: return owner.txtAttDomain;
    case TEntryField::Desc: return owner.txtAttDesc;
    case TEntryField::Source: return owner.txtAttSource;
    case TEntryField::User: return owner.txtAttTranslator;
    case TEntryField::Note: return owner.txtAttNote;
    case TEntryField::Client: return owner.txtAttClient;
    case TEntryField::POS: return owner.txtAttPOS;
    case TEntryField::Gender: return owner.txtAttGender;
    case TEntryField::Project: return owner.txtAttProject;
    default: break;
  }
  return owner.txtAttDpt;
}

// Remembered folders and the converter's folders (section PathOption).
struct TPathOptions {
  QString FLastOpenSPath, FLastOpenTPath, FLastSavePath, FLastOpenProPath, FLastExportPath, FLastTextImportPath,
      FLastTerminoImportPath, FLastBitextPath;
  QString FVornexPath, FMonvornPath;  // never end with a separator; read only
};

// Eight language codes (0 English ... 7 Russian): the designed items of the language boxes.
inline constexpr int kLanguageCount = 8;
QStringList DesignedLanguageNames();
// The lines of message 76; an empty list when the message has no lines.
QStringList LanguageNames(const TLocalizeClass& localizer);
// The localised name of a language code; empty outside the lines of message 76.
QString LanguageName(const TLocalizeClass& localizer, int code);
// "[EN]", "[FR]", ...: the tag of a language in contexts; "[EN]" for 0 and any unknown code.
QString LanguageTag(int code);

// Start-up: the sections Attributes (when present), then Options (when present), into controls; the language
// indexes outside 0..languageCount-1 fall back to 0 and 1.
void ReadOptionControls(const TIniFile& ini, TOptionControls& controls, int languageCount = kLanguageCount);
// Start-up: the section PathOption; appDir ends with '/'.
// Remembered folders that are not set are startDir, an unset VornexPath is appDir and an unset MonvornPath
// workDir (either of the two empty: appDir).
TPathOptions ReadPathOptions(const TIniFile& ini, const QString& appDir, const QString& startDir = {},
                             const QString& workDir = {});
// The key "Language" of section Options (default 0).
int ReadUiLanguage(const TIniFile& ini);

// Close: writes Attributes, Options and PathOption (not VornexPath, MonvornPath). Empty boxes and unselected
// language boxes are first given their fallbacks, which are also left in controls.
void WriteOptions(TIniFile& ini, TOptionControls& controls, int uiLanguage, const TPathOptions& paths);

}  // namespace twinlex
