// The shipped Localize.ini: every message of the main window in the three interface languages, the same keys in
// every language, placeholders that format, file-dialog filters in pairs.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdlib>

#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/settings/options.h"

namespace twinlex {
namespace {

QString DataFolder() {
  // The source tree's data folder; the build passes it in (and ctest may set TWINLEX_SOURCE_DIR).
  const char* src = std::getenv("TWINLEX_SOURCE_DIR");
  return QString::fromUtf8(src != nullptr ? src : TWINLEX_WORKBENCH_SOURCE_DIR) + QStringLiteral("/data/");
}

TEST(LocalizeIniData, EveryMessageInEveryLanguage) {
  for (const int code : kInterfaceLanguages) {
    TLocalizeClass loc(code, DataFolder(), "frmTwinex");
    for (int n : MainWindowMessageNumbers()) {
      EXPECT_FALSE(loc.LocalizedMessage(n).isEmpty()) << loc.LanguageName().toStdString() << " message " << n;
      // Called with two arguments, every message formats (unused arguments are allowed).
      EXPECT_FALSE(loc.LocalizedMessage(n, {"1", "2"}).startsWith("Error in localized message"))
          << loc.LanguageName().toStdString() << " message " << n;
    }
    EXPECT_EQ(LanguageNames(loc).size(), kLanguageCount) << loc.LanguageName().toStdString();
  }
}

TEST(LocalizeIniData, SameKeysAndPlaceholdersInEveryLanguage) {
  TIniFile ini(DataFolder() + "Localize.ini");
  for (const char* window :
       {"frmTwinex", "frmNewEntry", "frmImportFiles", "frmExportProject", "frmExportProject Import"}) {
    for (const char* kind : {"Interface", "Hints", "Messages"}) {
      auto section = [&](const char* lang) { return QString("%1 %2 %3").arg(lang, window, kind); };
      QStringList english = ini.ReadSection(section("English"));
      // Only the main window has messages.
      if (QString(window) != "frmTwinex" && QString(kind) == "Messages") continue;
      EXPECT_FALSE(english.isEmpty()) << section("English").toStdString();
      for (const int code : kInterfaceLanguages) {
        const QByteArray name = TLocalizeClass::LanguageNameOf(code).toLatin1();
        const char* lang = name.constData();
        QStringList keys = ini.ReadSection(section(lang));
        EXPECT_EQ(keys, english) << section(lang).toStdString();
        for (const QString& key : english) {
          const QString en = ini.ReadString(section("English"), key, {});
          const QString v = ini.ReadString(section(lang), key, {});
          EXPECT_FALSE(v.isEmpty()) << section(lang).toStdString() << " " << key.toStdString();
          EXPECT_EQ(v.count("%s"), en.count("%s")) << section(lang).toStdString() << " " << key.toStdString();
          EXPECT_EQ(v.count("\\n"), en.count("\\n")) << section(lang).toStdString() << " " << key.toStdString();
          EXPECT_EQ(v.count('|'), en.count('|')) << section(lang).toStdString() << " " << key.toStdString();
          // At most one access key per caption ("&&" is a literal ampersand).
          QString stripped = v;
          stripped.remove("&&");
          EXPECT_LE(stripped.count('&'), 1) << section(lang).toStdString() << " " << key.toStdString();
        }
      }
    }
  }
}

// The project file dialogs' filter; the exchange formats' filters are checked with their records
// (tests/exchange/exchange_formats_test.cpp).
TEST(LocalizeIniData, FiltersComeInDescriptionPatternPairs) {
  for (const int code : kInterfaceLanguages) {
    TLocalizeClass loc(code, DataFolder(), "frmTwinex");
    for (int n : {msgProjectFilter}) {
      const QStringList parts = loc.LocalizedMessage(n).split('|');
      ASSERT_EQ(parts.size() % 2, 0) << n;
      for (int i = 1; i < parts.size(); i += 2)
        EXPECT_TRUE(QRegularExpression("^\\*(\\.[a-z0-9]+)?(;\\*\\.[a-z0-9]+)*$").match(parts[i]).hasMatch())
            << n << " " << parts[i].toStdString();
    }
  }
}

}  // namespace
}  // namespace twinlex
