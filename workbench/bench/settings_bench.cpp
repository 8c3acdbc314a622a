// Figures for a large settings file (run by hand; prints milliseconds and the peak memory):
//   settings_bench [MEGABYTES] [FILE]   writes a Twinex.ini of about MEGABYTES (default 10) into FILE's place (default:
//                                       a temporary folder) and reads it as the window's start-up does: the
//                                       interface language, the option boxes, the remembered folders and both
//                                       exchange definitions; then writes the options back as closing does.
// Most keys are unknown ones in the sections that start-up reads (each of them searched through, listed and
// tested for keys), a tenth of them repeating a name in another letter case.
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/textfile.h"
#include "workbench/bench/bench_support.h"
#include "workbench/core/exchange/definitions.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/options.h"

namespace {

using namespace twinlex::bench;

std::string SettingsText(size_t megabytes) {
  const size_t target = megabytes << 20;
  std::string text;
  text.reserve(target + 4096);
  const char* sections[] = {"Options", "Attributes", "PathOption", "Export Filter", "Import Filter"};
  text += "[Options]\r\nLanguage=1\r\nMinimum Match Value=30\r\n";
  size_t key = 0;
  for (int s = 0; text.size() < target; s = (s + 1) % 5) {
    if (s > 0 || key > 0) text += std::string("[") + sections[s] + "]\r\n";
    if (s == 3 || s == 4)
      text += "Format=3\r\nCount=2\r\nItem0=Source Entry==English\r\nItem1=Target Entry==French\r\n";
    for (size_t i = 0; i < 20000 && text.size() < target; ++i, ++key) {
      const std::string name = "Unknown Key " + std::to_string(key);
      text += name + "=some value " + std::to_string(key) + "\r\n";
      if (key % 10 == 0) text += "UNKNOWN key " + std::to_string(key) + "=the same name\r\n";
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace twinlex;
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
  QTemporaryDir dir;
  const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path() + QStringLiteral("/Twinex.ini");
  common::WriteFileBytes(file.toStdString(), SettingsText(megabytes));
  const long before = PeakKb();

  const Clock::time_point start = Clock::now();
  const double startCpu = CpuMs();
  TIniFile ini(file);
  const int language = ReadUiLanguage(ini);
  TOptionControls controls;
  ReadOptionControls(ini, controls);
  const TPathOptions paths = ReadPathOptions(ini, dir.path() + u'/');
  const TExchangeDefinition exportDef = ReadDefinition(ini, kExportFilterSection);
  const TExchangeDefinition importDef = ReadDefinition(ini, kImportFilterSection);
  const Clock::duration read = Clock::now() - start;
  const double readCpu = CpuMs() - startCpu;

  const Clock::time_point closing = Clock::now();
  const double closingCpu = CpuMs();
  WriteOptions(ini, controls, language, paths);
  const Clock::duration write = Clock::now() - closing;
  const double writeCpu = CpuMs() - closingCpu;

  std::printf(
      "settings file %zu MB (%lld bytes): start-up reads %.0f ms (processor %.0f ms), close writes %.0f ms "
      "(processor %.0f ms), peak memory %ld MB "
      "(%ld MB before reading); language %d, %zu + %zu definition items\n",
      megabytes, static_cast<long long>(QFile(file).size()), Ms(read), readCpu, Ms(write), writeCpu, PeakKb() / 1024,
      before / 1024, language, exportDef.Items.size(), importDef.Items.size());
  return 0;
}
