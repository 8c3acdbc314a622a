// TQtTranslations: Qt's translation of the interface language, installed on the application and replaced when
// the language changes.
#include "workbench/gui/base/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "workbench/core/settings/localize.h"

namespace twinlex {

TQtTranslations::TQtTranslations() = default;

// A translator removes itself from the application when it is destroyed.
TQtTranslations::~TQtTranslations() = default;

QString TQtTranslations::Folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QString TQtTranslations::LanguageOf(int languageCode) {
  const TLocalizeLanguage* language = LocalizeLanguage(languageCode);
  return language != nullptr ? QString::fromLatin1(language->QtName) : QString();
}

bool TQtTranslations::Switch(int languageCode) {
  // Removing the translator sends the LanguageChange event that Qt's own widgets retranslate on.
  translator_.reset();
  const QString language = LanguageOf(languageCode);
  if (language.isEmpty() || QCoreApplication::instance() == nullptr) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + language, Folder())) return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  translator_ = std::move(translator);
  return true;
}

}  // namespace twinlex
