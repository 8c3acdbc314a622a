// Figures for the documents that come into the workbench (run by hand; prints milliseconds):
//   documents_bench tmx [UNITS]           imports a generated TMX memory of UNITS units (default 100000): parse,
//                                         halves written, warehouse copies, pane texts, units; then reads the
//                                         same file with `xmllint --stream` (the floor) when it is installed
//   documents_bench pair SOURCE TARGET    adds both documents (or lists of documents, separated by ',') and aligns them
//   with the real plainoru and vornUC7
//                                         of this program's folder, and splits the time into the programs' share
//                                         and the workbench's own (command files, reading outputs, joining,
//                                         splitting, units, pane texts), in wall time and in processor time (the
//                                         latter holds on a busy machine)
// The panes are filled into plain-text views as the window's document panes are (view text, lines grouped into
// blocks).
#include <sys/resource.h>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "common/folders.h"
#include "common/process.h"
#include "common/textfile.h"
#include "workbench/bench/bench_support.h"
#include "workbench/core/base/text_positions.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/documents/translation_memory.h"

namespace {

using namespace twinlex::bench;

// Processor time (user and system) in ms of this process and of its ended children: the programs' and the
// workbench's shares of the work, whatever else the machine runs meanwhile.
struct TProcessorTimes {
  double self = 0, children = 0;
};
double RusageMs(int who) {
  rusage r{};
  getrusage(who, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}
TProcessorTimes ProcessorTimes() { return {RusageMs(RUSAGE_SELF), RusageMs(RUSAGE_CHILDREN)}; }
TProcessorTimes Since(const TProcessorTimes& start) {
  const TProcessorTimes now = ProcessorTimes();
  return {now.self - start.self, now.children - start.children};
}

class TPaneUi : public twinlex::IDocumentsUi {
 public:
  void ShowDocumentsPage() override {}
  void BeginWait(const QString&) override {}
  void EndWait() override {}
  void ShowPane(twinlex::TSide side, const twinlex::TPaneText& pane) override {
    const double start = CpuMs();
    QPlainTextEdit& view = side == twinlex::TSide::Source ? source : target;
    view.setUndoRedoEnabled(false);
    twinlex::TCrLfMap map(pane.text);
    view.setPlainText(map.TakeViewText());
    paneMs += CpuMs() - start;
  }
  void SetDocumentLabel(twinlex::TSide, const QString&) override {}
  void ShowWaitText(const QString&) override {}
  void ProcessMessages() override { QCoreApplication::processEvents(); }
  void ShowMessage(const QString& text) override { std::fprintf(stderr, "message: %s\n", text.toUtf8().constData()); }
  QPlainTextEdit source, target;
  double paneMs = 0;
};

struct TBench {
  QTemporaryDir dir;
  QString app = dir.path() + "/app/";
  twinlex::TWorkspace ws;
  TPaneUi ui;
  twinlex::TLocalizeClass localizer{0, app, "frmTwinex"};
  double childMs = 0;
  TBench() {
    std::filesystem::create_directories((app + "Documents_Warehouse").toStdString());
    std::filesystem::create_directories((app + "int").toStdString());
    std::filesystem::create_directories((dir.path() + "/temp").toStdString());
    ws.folders.FAppDir = app;
    ws.folders.FMonvornPath = app.chopped(1);
    ws.folders.FVornexPath = QString::fromStdString(common::ExcludeTrailingDelimiter(common::ProgramFolder()));
  }
  twinlex::TDocumentsContext Context() {
    return twinlex::TDocumentsContext{
        ui, localizer,
        [this](const std::string& path, const std::vector<std::string>& args, const std::string& workingFolder) {
          const auto start = Clock::now();
          const int code = twinlex::RunProgramAndWait(path, args, workingFolder);
          childMs += Ms(Clock::now() - start);
          return code;
        },
        dir.path() + "/temp/"};
  }
};

int Tmx(int units) {
  TBench bench;
  std::string tmx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
      "<tmx version=\"1.4\"><header srclang=\"en\" datatype=\"plaintext\"/><body>\n";
  for (int i = 0; i < units; ++i) {
    const std::string n = std::to_string(i);
    tmx += "<tu tuid=\"" + n + "\"><tuv xml:lang=\"en\"><seg>The file transfer number " + n +
           " has been started &amp; will end soon.</seg></tuv><tuv xml:lang=\"fr\"><seg>Le transfert de fichier "
           "numéro " +
           n + " a commencé et se terminera bientôt.</seg></tuv></tu>\n";
  }
  tmx += "</body></tmx>\n";
  const QString path = bench.dir.path() + "/memory.tmx";
  common::WriteFileBytes(path.toStdString(), tmx);
  bench.ws.documents.FMemories = {path + "|TMX"};
  const auto start = Clock::now();
  const double cpu = CpuMs();
  twinlex::ImportTranslationMemory(bench.ws, bench.Context(), 0);
  const double total = CpuMs() - cpu;
  std::printf(
      "TMX of %d units (%.1f MB): %.0f ms processor time (%.0f ms wall), of which %.0f ms filling the panes; "
      "%d units\n",
      units, static_cast<double>(tmx.size()) / 1e6, total, Ms(Clock::now() - start), bench.ui.paneMs,
      bench.ws.alignment.FUnitCount());
  // The yardstick: the XML library's own streaming reader over the same file, in its processor time.
  const std::string xmllint = common::FindProgram("xmllint");
  if (xmllint.empty()) return 0;
  const double before = RusageMs(RUSAGE_CHILDREN);
  if (common::RunProgram(xmllint, {"xmllint", "--stream", "--noout", path.toStdString()}) != 0) return 1;
  const double floor = RusageMs(RUSAGE_CHILDREN) - before;
  std::printf(
      "xmllint --stream of the same file: %.0f ms processor time; the import is %.1fx that, without the "
      "panes %.1fx\n",
      floor, total / floor, (total - bench.ui.paneMs) / floor);
  return 0;
}

int Pair(const QString& source, const QString& target) {
  TBench bench;
  bench.ws.documents.FSourceDocs = source.split(u',');
  bench.ws.documents.FTargetDocs = target.split(u',');
  const TProcessorTimes cpuStart = ProcessorTimes();
  const auto start = Clock::now();
  twinlex::LoadDocuments(bench.ws, bench.Context());
  const TProcessorTimes cpuLoad = Since(cpuStart);
  const double load = Ms(Clock::now() - start);
  const double loadChild = bench.childMs;
  const auto alignStart = Clock::now();
  const bool aligned = twinlex::AlignDocuments(bench.ws, bench.Context());
  const double align = Ms(Clock::now() - alignStart);
  const TProcessorTimes cpuAll = Since(cpuStart);
  const TProcessorTimes cpuAlign{cpuAll.self - cpuLoad.self, cpuAll.children - cpuLoad.children};
  const double total = load + align;
  std::printf("add: %.0f ms (programs %.0f ms); align: %.0f ms (programs %.0f ms); %s, %d units\n", load, loadChild,
              align, bench.childMs - loadChild, aligned ? "aligned" : "not aligned", bench.ws.alignment.FUnitCount());
  std::printf("workbench's own share: %.0f ms of %.0f ms = %.1f %% (panes %.0f ms)\n", total - bench.childMs, total,
              100.0 * (total - bench.childMs) / total, bench.ui.paneMs);
  auto share = [](const TProcessorTimes& t) { return 100.0 * t.self / (t.self + t.children); };
  std::printf(
      "processor time: add %.0f ms own + %.0f ms programs (%.1f %% own); align %.0f ms own + %.0f ms "
      "programs (%.1f %% own); both %.1f %% own\n",
      cpuLoad.self, cpuLoad.children, share(cpuLoad), cpuAlign.self, cpuAlign.children, share(cpuAlign), share(cpuAll));
  return aligned ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  common::ReuseFreedMemory();  // as the workbench's own start-up does
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "tmx") return Tmx(argc > 2 ? std::atoi(argv[2]) : 100000);
    if (mode == "pair" && argc == 4) return Pair(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "documents_bench: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: documents_bench tmx [UNITS] | documents_bench pair SOURCE TARGET\n");
  return 2;
}
