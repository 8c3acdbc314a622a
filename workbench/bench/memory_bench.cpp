// Peak memory of reading projects and term base imports against the size of the file (run by hand):
//   memory_bench make KIND MEGABYTES FILE   writes a file of about MEGABYTES of that kind
//   memory_bench read KIND FILE             reads it as the workbench does and prints the time and how far the
//                                           peak memory grew while reading, also as a multiple of the file size
// Kinds: project-path (one document path of the whole size), project-term (one term of the whole size),
// project-entries (many ordinary entries), csv (semicolon-separated import), multiterm (MultiTerm text import).
// Each reading runs in a process of its own, so that the peak belongs to it.
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/textfile.h"
#include "workbench/bench/bench_support.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/workspace/workspace.h"

namespace {

using namespace twinlex;
using namespace twinlex::bench;

class TNoConverter : public IDocumentConverter {
 public:
  TResult ConvertDocument(const QString&, int64_t, QString&) override { return TResult::Skipped; }
};

// UTF-16LE lines with byte-order mark, as projects are written.
class TUtf16File {
 public:
  explicit TUtf16File(const std::string& path) : writer_(path, common::TFileWriter::TMode::Plain) {
    writer_.Append("\xFF\xFE");
  }
  void Line(const std::string& ascii) {
    std::string& b = writer_.Buffer();
    for (char c : ascii + "\r\n") {
      b += c;
      b += '\0';
    }
    writer_.Flushed();
  }
  void Commit() { writer_.Commit(); }

 private:
  common::TFileWriter writer_;
};

void Make(const std::string& kind, size_t megabytes, const std::string& path) {
  const size_t bytes = megabytes << 20;
  if (kind == "project-path" || kind == "project-term") {
    TUtf16File f(path);
    const std::string huge(bytes / 2, 'x');
    if (kind == "project-path") {
      f.Line("Source=/" + huge + "CoSource=");
      f.Line("Target=CoSource=");
      f.Line("Fiches=0");
    } else {
      f.Line("Source=CoSource=");
      f.Line("Target=CoSource=");
      f.Line("Fiches=5");
      f.Line("************NEW ONE**************");
      f.Line("[SOU] " + huge);
      f.Line("[LSO] 0");
      f.Line("[SRC] ");
      f.Line("[TRC] ");
    }
    for (const char* key : {"MT=0", "DS=0", "DC=0", "PS=0", "PC=0"}) f.Line(key);
    f.Commit();
  } else if (kind == "project-entries") {
    const size_t entryBytes = 2 * 260;
    const size_t entries = bytes / entryBytes;
    TUtf16File f(path);
    f.Line("Source=CoSource=");
    f.Line("Target=CoSource=");
    f.Line("Fiches=" + std::to_string(entries * 9));
    for (size_t i = 0; i < entries; ++i) {
      const std::string n = std::to_string(i);
      f.Line("************NEW ONE**************");
      f.Line("[SOU] source term " + n);
      f.Line("[LSO] 0");
      f.Line("[TAR] target term " + n);
      f.Line("[LTA] 1");
      f.Line("****ATT****");
      f.Line("[ATT] Sub: subject");
      f.Line("[SRC]  * a context in which the source term " + n + " stands, as a sentence of the document.");
      f.Line("[TRC]  * the context of the target term " + n + ", a sentence of the translation.");
    }
    for (const char* key : {"MT=0", "DS=0", "DC=0", "PS=0", "PC=0"}) f.Line(key);
    f.Commit();
  } else {
    common::TFileWriter f(path, common::TFileWriter::TMode::Plain);
    for (size_t i = 0, written = 0; written < bytes; ++i) {
      const std::string n = std::to_string(i);
      const std::string record =
          kind == "csv" ? "\"source term " + n + "\";\"target term " + n + "\";\"a note\"\r\n"
                        : "**\r\n<English>source term " + n + "\r\n<French>target term " + n + "\r\n<Note>a note\r\n";
      f.Append(record);
      written += record.size();
    }
    f.Commit();
  }
}

int Read(const std::string& kind, const std::string& path) {
  const long before = PeakKb();
  const Clock::time_point start = Clock::now();
  QString outcome;
  if (kind.rfind("project", 0) == 0) {
    TWorkspace ws;
    TNoConverter converter;
    const TProjectLoadResult r = LoadProject(ws, QString::fromStdString(path), converter);
    outcome =
        r.Status == TProjectStatus::Loaded
            ? QStringLiteral("loaded, %1 entries").arg(ws.project.FTermBase ? ws.project.FTermBase->EntryCount() : 0)
            : QStringLiteral("refused: ") + r.Error.left(120);
  } else {
    TSQLTerm store(QStringLiteral(":memory:"), true);
    store.CreateTables();
    TExchangeFieldLists lists;
    lists.AddImportField(QStringLiteral("Source Entry"), QStringLiteral("English"));
    lists.AddImportField(QStringLiteral("Target Entry"), QStringLiteral("French"));
    lists.AddImportField(QStringLiteral("Note"), QStringLiteral("Note"));
    TImportContext context;
    context.Store = &store;
    context.Fields = lists.ImportFields;
    try {
      const int n = MakeTermBaseReader(kind == "csv" ? 3 : 1)->Read(QString::fromStdString(path), context);
      outcome = QStringLiteral("imported %1 entries").arg(n);
    } catch (const std::exception& e) {
      outcome = QStringLiteral("refused: ") + QString::fromStdString(e.what()).left(120);
    }
  }
  const double ms = Ms(Clock::now() - start);
  const double fileMb = static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / (1 << 20);
  const double grewMb = static_cast<double>(PeakKb() - before) / 1024;
  std::printf("%-16s %7.1f MB file: %8.0f ms, peak grew %7.1f MB (%.1fx the file); %s\n", kind.c_str(), fileMb, ms,
              grewMb, grewMb / fileMb, qPrintable(outcome));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 5) {
    Make(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4]);
    return 0;
  }
  if (mode == "read" && argc == 4) return Read(argv[2], argv[3]);
  std::fprintf(stderr, "usage: memory_bench make KIND MEGABYTES FILE | memory_bench read KIND FILE\n");
  return 2;
}
