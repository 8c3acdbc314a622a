// Figures for a large settings file (run by hand; prints milliseconds and the peak memory):
//   settings_bench [KEYS...] [--file FILE]   for each count of keys (default: 110000 and 1100000), writes a
//                                            Twinex.ini of about that many keys (into FILE's place, default a
//                                            temporary folder) and measures
//     start: the file read as the window's start-up reads it: the interface language, the option boxes, the
//            remembered folders and both exchange definitions;
//     close: every option key written back as closing writes it, most of them missing from the file.
// Then it checks that the written file keeps every line of the old one, in order.
// Most keys are unknown ones in the sections that start-up reads (each of them searched through, listed and
// tested for keys), a tenth of them repeating a name in another letter case.
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/textfile.h"
#include "workbench/bench/bench_support.h"
#include "workbench/core/exchange/definitions.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/options.h"

namespace {

using namespace twinlex::bench;

std::string SettingsText(size_t keys) {
  std::string text;
  text.reserve(keys * 40 + 4096);
  const char* sections[] = {"Options", "Attributes", "PathOption", "Export Filter", "Import Filter"};
  text += "; settings of a long use\r\n[Options]\r\nLanguage=1\r\nMinimum Match Value=30\r\n";
  size_t key = 0;
  for (int s = 0; key < keys; s = (s + 1) % 5) {
    if (s > 0 || key > 0) text += std::string("\r\n; section ") + sections[s] + "\r\n[" + sections[s] + "]\r\n";
    if (s == 3 || s == 4)
      text += "Format=3\r\nCount=2\r\nItem0=Source Entry==English\r\nItem1=Target Entry==French\r\n";
    for (size_t i = 0; i < 20000 && key < keys; ++i, ++key) {
      const std::string name = "Unknown Key " + std::to_string(key);
      text += name + "=some value " + std::to_string(key) + "\r\n";
      if (key % 10 == 0) text += "UNKNOWN key " + std::to_string(key) + "=the same name\r\n";
    }
  }
  return text;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Every line of before is in after, in the same order (after holds the written keys besides).
bool KeepsEveryLine(const std::string& before, const std::string& after) {
  const std::vector<std::string_view> old = LinesOf(before), now = LinesOf(after);
  size_t i = 0;
  for (size_t j = 0; j < now.size() && i < old.size(); ++j)
    if (now[j] == old[i]) ++i;
  return i == old.size();
}

void Run(size_t keys, const QString& file, const QString& folder) {
  using namespace twinlex;
  const std::string text = SettingsText(keys);
  common::WriteFileBytes(file.toStdString(), text);
  const long before = PeakKb();

  const Clock::time_point start = Clock::now();
  const double startCpu = CpuMs();
  TIniFile ini(file);
  const int language = ReadUiLanguage(ini);
  TOptionControls controls;
  ReadOptionControls(ini, controls);
  const TPathOptions paths = ReadPathOptions(ini, folder + u'/');
  const TExchangeDefinition exportDef = ReadDefinition(ini, kExportFilterSection);
  const TExchangeDefinition importDef = ReadDefinition(ini, kImportFilterSection);
  const Clock::duration read = Clock::now() - start;
  const double readCpu = CpuMs() - startCpu;

  const Clock::time_point closing = Clock::now();
  const double closingCpu = CpuMs();
  WriteOptions(ini, controls, language, paths);
  const Clock::duration write = Clock::now() - closing;
  const double writeCpu = CpuMs() - closingCpu;

  std::string written;
  common::ReadFileBytes(file.toStdString(), written);
  const bool kept = KeepsEveryLine(text, written);
  const bool complete = TIniFile(file).ReadSection(QStringLiteral("PathOption")).contains("LastTerminoImportPath");
  std::printf(
      "%zu keys (%lld bytes): start reads %.0f ms (processor %.0f ms), close writes %.0f ms (processor %.0f ms); "
      "every old line kept in order: %s, option keys written: %s; peak memory %ld MB (%ld MB before reading); "
      "language %d, %zu + %zu definition items\n",
      keys, static_cast<long long>(QFile(file).size()), Ms(read), readCpu, Ms(write), writeCpu, kept ? "yes" : "NO",
      complete ? "yes" : "NO", PeakKb() / 1024, before / 1024, language, exportDef.Items.size(),
      importDef.Items.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<size_t> counts;
  QString file;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--file") == 0 && i + 1 < argc)
      file = QString::fromLocal8Bit(argv[++i]);
    else
      counts.push_back(std::strtoul(argv[i], nullptr, 10));
  }
  if (counts.empty()) counts = {110000, 1100000};
  QTemporaryDir dir;
  if (file.isEmpty()) file = dir.path() + QStringLiteral("/Twinex.ini");
  for (size_t keys : counts) Run(keys, file, dir.path());
  return 0;
}
