#pragma once
// Qt's own texts in the interface language: the standard buttons of message boxes (Yes, No, Cancel, OK), the
// file dialogs (Look in, File name, Files of type, Open, Save) and the edit boxes' menus come from Qt's
// translations (qtbase_<language>.qm in the folder Qt reads them from; on Debian the package
// qt6-translations-l10n puts them in /usr/share/qt6/translations), installed on the application.
#include <QString>
#include <memory>

class QTranslator;

namespace twinlex {

class TQtTranslations {
 public:
  TQtTranslations();
  ~TQtTranslations();
  TQtTranslations(const TQtTranslations&) = delete;
  TQtTranslations& operator=(const TQtTranslations&) = delete;

  // Installs Qt's translation for a language code (kLocalizeLanguages' QtName) and removes the one of
  // the previous language. English, a code without a language and a language whose translation is not
  // installed leave Qt's own English. Returns whether a translation is installed now.
  bool Switch(int languageCode);

  // The folder Qt's translations are read from.
  static QString Folder();
  // The language name of a code in Qt's translation files ("fr", "de": kLocalizeLanguages' QtName), empty for
  // English and other codes.
  static QString LanguageOf(int languageCode);

 private:
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace twinlex
