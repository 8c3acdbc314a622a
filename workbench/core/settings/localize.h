#pragma once
// TLocalizeClass: the texts of one window in one interface language, from Localize.ini in the program folder.
// Sections are "<Language> <window> Interface" (key "Title" and the decimal tags of components), "... Hints"
// and "... Messages" (decimal message numbers). Applying the texts to widgets is the form library's part
// (workbench/gui/localize_window.h); this class only looks texts up and formats messages.
#include <QString>
#include <QStringList>
#include <iterator>

#include "workbench/core/settings/ini_file.h"

namespace twinlex {

// Message numbers of the main window and their roles. The titles and filters of the exchange formats' file dialogs
// are messages too, named only by the formats' records (workbench/core/exchange/formats.cpp).
enum TMessageNo : int {
  msgSplash = 2,              // splash text
  msgCannotCreateFolder = 3,  // %s folder path; raised as an error
  msgSmallScreen = 4,         // plain box
  msgSourceWait = 5,          // label Label10
  msgSourceDocLabel = 6,      // %s "- " + name
  msgTargetDocLabel = 7,      // %s "- " + name
  msgNoSourceLine = 8,        // plain box
  msgFileMissing = 11,        // %s path; warning, OK
  msgSourceSelection = 13,    // label Label7
  msgVariants = 14,           // %s count; label Label7
  msgSourcePosition = 15,     // %s "i/n"; label lblSrceCulla
  msgTargetOccurrences = 16,  // %s count; label Label8
  msgOpenProjectTitle = 17,
  msgProjectFilter = 18,
  msgSaveProjectTitle = 19,
  msgOverwrite = 20,    // %s path; warning, Yes No
  msgSaveChanges = 21,  // %s path; confirmation, Yes No Cancel
  msgResetSourceDoc = 22,
  msgResetTargetDoc = 23,
  msgResetSourceSelection = 24,
  msgResetTargetSelection = 25,
  msgResetSourceList = 26,
  msgBatchStart = 27,        // warning, Yes No
  msgBatchDone = 28,         // %s count; information, OK
  msgEntryPosition = 29,     // %s %s; label lblEntries
  msgDeleteEntry = 30,       // confirmation, Yes No
  msgMinWordsAboveMax = 33,  // warning, OK
  msgMaxWordsBelowMin = 34,  // warning, OK
  msgImportTwinlexTitle = 35,
  msgImportTwinlexWait = 36,
  msgExportDone = 39,         // %s %s; information, OK
  msgWinAlignPromtDone = 41,  // plain box
  msgEmptyTermBase = 46,      // confirmation, Yes No
  msgBatchStopped = 47,       // plain box
  msgMemoryWait = 53,
  msgMemoryNoSource = 54,  // plain box
  msgBitextWait = 57,
  msgExportBitextTitle = 67,
  msgNotAligned = 68,  // information, OK
  msgBitextDone = 70,  // information, OK
  msgImportTitle = 71,
  msgImportDone = 73,      // %s count; plain box
  msgNoSourceEquals = 74,  // plain box
  msgLanguageNames = 76,   // eight lines, codes 0 to 7

  // Documents, bitexts and memories coming in.
  msgNoPairSurvives = 80,  // plain box: the aligner's or the bitexts' text gave no pair; nothing changed
  msgRefusedPath = 81,     // %s path; plain box: a path the workbench's files cannot carry was skipped
  msgConvertWait = 82,     // %s file name; label Label10 while the converter reads that document
  msgAlignWait = 83,       // label Label10 while the outside aligner and the converter align the documents

  // Converted texts of a project being opened.
  msgOutsideTextRemade = 85,     // %s path; plain box: a named text is no converted text; its document was converted
  msgOutsideTextRefused = 86,    // %s path; error: a named text is no converted text and cannot be made again
  msgProjectTextsTooLarge = 87,  // %s MiB, %s path; error: the texts the project names exceed the project's bound
  msgUnitsOffRemadeText = 88,    // %s documents; error: the saved units do not fit the texts converted again

  // Files the workbench writes and the stores it shares with other runs.
  msgLinkInTheWay = 90,      // %s path; plain box: a link stands at a name the workbench chose; nothing written
  msgDelTermNotStored = 91,  // %s term, %s SQLite result; plain box: a removal could not be remembered
  msgDelTermsNotRead = 92,   // %s SQLite result; plain box: the removed terms could not be read

  // Values past their bound (value_limits.h): no project could hold them, so they are not stored.
  msgValueTooLong = 93,  // %s which value and its length; plain box: an entry or a change was not stored
  msgBatchLeftOut = 94,  // %s count, %s the last value; plain box: the batch left entries out

  // Settings and help.
  msgOptionsNotWritten = 95,  // %s path, %s the system's reason; error box at close: the old file stays whole
  msgNoPdfViewer = 96,        // %s the guide's path; plain box: no desktop program opens the user guide
  msgUnsafeFolder = 97,       // %s folder; raised as an error: a user's folder that someone else may change

  // Extraction.
  msgResultGone = 98,  // %s file; raised as an error: an engine's result database was removed before it was read

  // The titles of the warning, confirmation and information boxes.
  msgWarningTitle = 101,
  msgConfirmTitle = 102,
  msgInformationTitle = 103,
};

// The languages a localiser takes, by code (the options file's "Language"): the word that names its sections in
// Localize.ini and the name of Qt's translation of its standard texts (empty: Qt's own English). Any other code is
// not supported.
struct TLocalizeLanguage {
  const char* Name;
  const char* QtName;
};
inline constexpr TLocalizeLanguage kLocalizeLanguages[] = {{"English", ""},   {"French", "fr"},     {"Spanish", "es"},
                                                           {"Italian", "it"}, {"Portuguese", "pt"}, {"German", "de"}};
// The language of a code; nullptr for a code not supported.
constexpr const TLocalizeLanguage* LocalizeLanguage(int languageCode) {
  return languageCode >= 0 && languageCode < static_cast<int>(std::size(kLocalizeLanguages))
             ? &kLocalizeLanguages[languageCode]
             : nullptr;
}
// The interface languages: Localize.ini holds their texts and the Language menu offers them.
enum TInterfaceLanguage : int { ilEnglish = 0, ilFrench = 1, ilGerman = 5 };
inline constexpr TInterfaceLanguage kInterfaceLanguages[] = {ilEnglish, ilFrench, ilGerman};

// Every message number of the main window that this enum and the exchange commands name (not the formats'
// file-dialog texts), in ascending order.
const QList<int>& MainWindowMessageNumbers();

class TLocalizeClass {
 public:
  // programFolder ends with '/'; windowName is the window's component name ("frmTwinex", "frmNewEntry", ...).
  TLocalizeClass(int languageCode, const QString& programFolder, const QString& windowName);

  // Stores the language name of the code; an unsupported code gives "Not supported" and the code -1.
  void SetLanguage(int languageCode);
  static QString LanguageNameOf(int languageCode);  // the Name of kLocalizeLanguages, or "Not supported"

  int LanguageCode() const { return code_; }
  const QString& LanguageName() const { return languageName_; }
  const QString& WindowName() const { return window_; }
  const QString& FilePath() const { return filePath_; }

  QString InterfaceSection() const { return languageName_ + u' ' + window_ + QStringLiteral(" Interface"); }
  QString HintsSection() const { return languageName_ + u' ' + window_ + QStringLiteral(" Hints"); }
  QString MessagesSection() const { return languageName_ + u' ' + window_ + QStringLiteral(" Messages"); }

  // The window title ("Title" of the Interface section), empty when missing.
  QString Title() const;
  // The raw Interface value of a tag (backslash-n pairs kept), empty when missing.
  QString Caption(int tag) const;
  // The Hints value of a tag, empty when missing.
  QString Hint(int tag) const;
  // A list view's column heads: the value split at backslash-n pairs.
  static QStringList SplitColumnHeads(const QString& value);

  // The message with that number: empty when it has no text; unformatted when args is empty; else formatted
  // (a failure gives "Error in localized message <n>: <raw text>"); backslash-n pairs become CR LF except in
  // the error text.
  // Whether the message exists and formats with these arguments (LocalizedMessage then gives its text, not
  // the "Error in localized message" fallback).
  bool MessageFormats(int number, const QStringList& args) const;
  QString LocalizedMessage(int number, const QStringList& args = {}) const;
  // LocalizedMessage when the message exists and formats with these arguments, else fallback: the program's own
  // text where a box must never be empty or show the "Error in localized message" text.
  QString LocalizedMessageOr(int number, const QStringList& args, const QString& fallback) const;

 private:
  int code_ = -1;
  QString languageName_;
  QString window_;
  QString filePath_;
  TIniFile ini_;
};

}  // namespace twinlex
