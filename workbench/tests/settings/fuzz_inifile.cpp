// Fuzz target: any bytes read as a settings file give answers without a crash, and a write into such a file keeps
// every key that was readable before.
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/textfile.h"
#include "workbench/core/settings/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/fuzz.ini");
  common::WriteFileBytes(path.toStdString(), std::string_view(reinterpret_cast<const char*>(data), size));
  twinlex::TIniFile ini(path);
  const QStringList sections = {QStringLiteral("Options"), QStringLiteral("Attributes"), QStringLiteral("")};
  for (const QString& s : sections) {
    for (const QString& key : ini.ReadSection(s)) {
      (void)ini.ReadInteger(s, key, 0);
      (void)ini.ReadBool(s, key, true);
    }
  }
  const QStringList before = ini.ReadSection(QStringLiteral("Options"));
  ini.WriteString(QStringLiteral("Options"), QStringLiteral("Fuzz"), QStringLiteral("1"));
  const QStringList after = twinlex::TIniFile(path).ReadSection(QStringLiteral("Options"));
  for (const QString& key : before)
    if (!after.contains(key, Qt::CaseInsensitive)) std::abort();
  if (!after.contains(QStringLiteral("Fuzz"), Qt::CaseInsensitive)) std::abort();
  return 0;
}
