// TLocalizeClass: looking up a window's title, captions, hints and messages in Localize.ini for one interface
// language, and formatting messages with their arguments.
#include "workbench/core/settings/localize.h"

#include "workbench/core/base/vcl_format.h"

namespace twinlex {

const QList<int>& MainWindowMessageNumbers() {
  static const QList<int> numbers = {2, 3, 4, 5, 6, 7, 8, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                     27, 28, 29, 30, 33, 34, 35, 36, 39, 41, 46, 47, 53, 54, 57, 67, 68, 70, 71, 73, 74,
                                     76,
                                     // documents coming in (80-83), the converted texts of a project being opened
                                     // (85-88)
                                     80, 81, 82, 83, 85, 86, 87, 88,
                                     // files written and shared stores
                                     90, 91, 92,
                                     // values past their bound
                                     93, 94,
                                     // settings and help, the user's folders
                                     95, 96, 97,
                                     // an extraction's result removed before it was read
                                     98,
                                     // a path the exchange refuses
                                     100,
                                     // the titles of the warning, confirmation and information boxes
                                     101, 102, 103};
  return numbers;
}

TLocalizeClass::TLocalizeClass(int languageCode, const QString& programFolder, const QString& windowName)
    : window_(windowName),
      filePath_(programFolder + QStringLiteral("Localize.ini")),
      ini_(programFolder + QStringLiteral("Localize.ini")) {
  SetLanguage(languageCode);
}

QString TLocalizeClass::LanguageNameOf(int languageCode) {
  const TLocalizeLanguage* language = LocalizeLanguage(languageCode);
  return language != nullptr ? QString::fromLatin1(language->Name) : QStringLiteral("Not supported");
}

void TLocalizeClass::SetLanguage(int languageCode) {
  code_ = LocalizeLanguage(languageCode) != nullptr ? languageCode : -1;
  languageName_ = LanguageNameOf(languageCode);
}

QString TLocalizeClass::Title() const { return ini_.ReadString(InterfaceSection(), QStringLiteral("Title"), {}); }

QString TLocalizeClass::Caption(int tag) const { return ini_.ReadString(InterfaceSection(), QString::number(tag), {}); }

QString TLocalizeClass::Hint(int tag) const { return ini_.ReadString(HintsSection(), QString::number(tag), {}); }

QStringList TLocalizeClass::SplitColumnHeads(const QString& value) {
  QString v = value;
  v.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
  QStringList lines = v.split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QString TLocalizeClass::LocalizedMessage(int number, const QStringList& args) const {
  const QString raw = ini_.ReadString(MessagesSection(), QString::number(number), {});
  if (raw.isEmpty()) return {};
  QString text = raw;
  if (!args.isEmpty()) {
    auto formatted = FormatText(raw, args);
    if (!formatted)
      return QStringLiteral("Error in localized message ") + QString::number(number) + QStringLiteral(": ") + raw;
    text = *formatted;
  }
  text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
  return text;
}

bool TLocalizeClass::MessageFormats(int number, const QStringList& args) const {
  const QString raw = ini_.ReadString(MessagesSection(), QString::number(number), {});
  return !raw.isEmpty() && (args.isEmpty() || FormatText(raw, args).has_value());
}

QString TLocalizeClass::LocalizedMessageOr(int number, const QStringList& args, const QString& fallback) const {
  return MessageFormats(number, args) ? LocalizedMessage(number, args) : fallback;
}

}  // namespace twinlex
