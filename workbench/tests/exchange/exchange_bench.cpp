// Benchmarks of the term base exchange on 100,000 records with contexts: every export format (the office
// formats including their producers) and the three imports (the word-processor import including the converter,
// whose processor time is its own process's: the CPU column is the workbench's share), and the reading of an
// import's lines alone. The yardstick of the imports is SQLite's own shell importing the same rows
// (BM_SqliteShellImport, when sqlite3 is installed).
// Run: build/bin/exchange_bench (the converter is found beside it). On a shared machine, pin it to one processor
// (taskset -c 3 build/bin/exchange_bench) and compare the imports with the shell of the same run.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/folders.h"
#include "common/process.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/import_readers.h"

namespace {

using namespace twinlex;
constexpr int kRecords = 100000;

std::vector<ExportDefPair> Definition() {
  return {{"Source Entry", "English", 0}, {"Target Entry", "French", 0}, {"Source Context", "SCtx", 0},
          {"Target Context", "TCtx", 0},  {"Subject", "Subject", 0},     {"Source Path", "SPath", 0},
          {"History", "History", 0}};
}

// The term base, made once.
TSQLTerm& Store() {
  static std::unique_ptr<TSQLTerm> store = [] {
    auto s = std::make_unique<TSQLTerm>(":memory:", true);
    s->CreateTables();
    TTermRecord r(0, 1);
    for (int i = 0; i < kRecords; ++i) {
      r.SrceTerm = QStringLiteral("source term %1").arg(i * 7919 % kRecords);
      r.TrgtTerm = QStringLiteral("terme cible %1").arg(i);
      r.SrceCtx = QStringLiteral(" * Start the file transfer before the %1th backup & check <the> log.").arg(i);
      r.TrgtCtx = QStringLiteral(" * Lancez le transfert de fichier avant la %1e sauvegarde.").arg(i);
      r.SrcePath = QStringLiteral("manual_%1.doc").arg(i % 40);
      r.Subject = QStringLiteral("IT");
      r.His = QStringLiteral("Ann 2009/05/01");
      s->InsertTerm(r);
    }
    return s;
  }();
  return *store;
}

QTemporaryDir& Dir() {
  static QTemporaryDir dir;
  return dir;
}

QString PathOf(int format) {
  static const char* names[] = {"t.htm", "t.txt", "t.docx", "t.csv", "t.xml", "t.xlsx"};
  return Dir().path() + u'/' + QString::fromLatin1(names[format]);
}

void BM_Export(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  TSQLTerm& store = Store();
  const QString temp = QString::fromStdString(common::PrivateTempFolder());
  for (auto _ : state) {
    const int n =
        MakeTermBaseWriter(format)->Write(PathOf(format), TExportContext{&store, temp, nullptr, Definition()});
    if (n != kRecords) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_Export)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunConverter(const QString& document, const QString& textFile) {
  const std::string program = common::ProgramFolder() + "plainoru";
  const std::string cmd = (Dir().path() + "/plainort.cmd").toStdString();
  const std::string text = "ENTREE=" + document.toStdString() + "\r\nSORTIE=" + textFile.toStdString() +
                           "\r\nERR=" + Dir().path().toStdString() +
                           "/plainort.err\r\nMONVORN=" + Dir().path().toStdString() + "\r\n";
  FILE* f = std::fopen(cmd.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  common::RunProgram(program, {"plainoru", cmd});
}

void BM_Import(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const int exportFormat = format == 2 ? 2 : format;
  TSQLTerm& source = Store();
  const QString temp = QString::fromStdString(common::PrivateTempFolder());
  MakeTermBaseWriter(exportFormat)->Write(PathOf(exportFormat), TExportContext{&source, temp, nullptr, Definition()});
  for (auto _ : state) {
    TSQLTerm store(":memory:", true);
    store.CreateTables();
    TExchangeFieldLists lists;
    for (const ExportDefPair& d : Definition()) lists.AddImportField(d.FieldName, d.FieldTag);
    TImportContext context;
    context.Store = &store;
    context.Fields = lists.ImportFields;
    context.Header = true;
    context.TempFolder = temp;
    context.Convert = RunConverter;
    const int n = MakeTermBaseReader(format)->Read(PathOf(exportFormat), context);
    if (n != kRecords) state.SkipWithError("wrong count");
  }
}
BENCHMARK(BM_Import)->Arg(1)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reading of the comma-separated import alone: the file's lines (0), and each split into its values (1).
void BM_ReadImportLines(benchmark::State& state) {
  TSQLTerm& source = Store();
  const QString temp = QString::fromStdString(common::PrivateTempFolder());
  MakeTermBaseWriter(3)->Write(PathOf(3), TExportContext{&source, temp, nullptr, Definition()});
  for (auto _ : state) {
    TTextLines lines = ReadImportLines(PathOf(3));
    QString line;
    QStringList values;
    int64_t units = 0;
    while (lines.Next(line)) {
      units += line.size();
      if (state.range(0) == 1) {
        values.clear();
        SplitCsvLine(line, values);
      }
    }
    benchmark::DoNotOptimize(units);
  }
}
BENCHMARK(BM_ReadImportLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// SQLite's shell: ".import" of the rows of the semicolon-separated export, as UTF-8 (the shell reads no UTF-16),
// into a table of the definition's columns, in memory. Real time of the child process.
void BM_SqliteShellImport(benchmark::State& state) {
  const std::string shell = common::FindProgram("sqlite3");
  if (shell.empty()) {
    state.SkipWithError("sqlite3 is not installed");
    return;
  }
  TSQLTerm& source = Store();
  const QString temp = QString::fromStdString(common::PrivateTempFolder());
  MakeTermBaseWriter(3)->Write(PathOf(3), TExportContext{&source, temp, nullptr, Definition()});
  QFile in(PathOf(3));
  if (!in.open(QIODevice::ReadOnly)) return state.SkipWithError("no export");
  const QByteArray utf16 = in.readAll();
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData() + 2), (utf16.size() - 2) / 2);
  const QString csv = Dir().path() + "/t8.csv";
  QFile out(csv);
  if (!out.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write");
  out.write(text.toUtf8());
  out.close();
  for (auto _ : state) {
    const int rc =
        common::RunProgram(shell, {"sqlite3", "-csv", "-separator", ";",
                                   ":memory:", ".import " + csv.toStdString() + " t", "SELECT count(*) FROM t;"});
    if (rc != 0) state.SkipWithError("sqlite3 failed");
  }
}
BENCHMARK(BM_SqliteShellImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
