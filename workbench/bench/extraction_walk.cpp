// Walking the source list of a real extraction with the arrow keys, timed (run by hand). The window is started
// over a program folder of its own; the documents named on the command line are converted by plainoru, aligned by
// vornUC7 and scanned by the engine through the Extract button; then Down is pressed on the source list step by
// step, each step timed from the key press to the painted lists and context pane.
//
//   extraction_walk [--steps N] [--batch P] [--accept TERM]... [--select TERM] [--flag] [--hold SECONDS] SOURCE... --
//   TARGET...
//
// --batch P runs the batch creation from 100 % down to P % over the rows and reports entries per second.
// --accept takes TERM with its best target into the term base (the row stays, drawn as present); --select walks
// to the row of TERM after the timing; --flag flags the top context block (as a click on its
// "[~]" line and "+" do); --hold keeps the window shown for a screenshot (QT_QPA_PLATFORM=xcb under Xvfb).
// TWINLEX_BIN_DIR names the program folder of the build (the converter, the aligner, the data files).
#include <time.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/textfile.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"

namespace {

using namespace twinlex;

double Ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

// The CPU time of this thread: the figures stay meaningful on a machine busy with other work.
qint64 ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void Report(const char* what, std::vector<qint64> ns) {
  if (ns.empty()) return;
  std::sort(ns.begin(), ns.end());
  std::printf("%-44s n=%zu  median %.2f ms  p90 %.2f ms  max %.2f ms\n", what, ns.size(), Ms(ns[ns.size() / 2]),
              Ms(ns[ns.size() * 9 / 10]), Ms(ns.back()));
}

int WordCount(const QString& text) {
  int words = 0;
  bool in = false;
  for (QChar c : text) {
    const bool letter = c.isLetterOrNumber();
    if (letter && !in) ++words;
    in = letter;
  }
  return words;
}

void Pump(double seconds) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < seconds * 1000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int steps = 200;
  int batch = -1;
  double hold = 0;
  bool flag = false;
  QString select;
  QStringList sources, targets, accepts;
  bool target = false;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == "--steps" && i + 1 < argc)
      steps = std::atoi(argv[++i]);
    else if (a == "--hold" && i + 1 < argc)
      hold = std::atof(argv[++i]);
    else if (a == "--select" && i + 1 < argc)
      select = QString::fromLocal8Bit(argv[++i]);
    else if (a == "--accept" && i + 1 < argc)
      accepts.append(QString::fromLocal8Bit(argv[++i]));
    else if (a == "--flag")
      flag = true;
    else if (a == "--batch" && i + 1 < argc)
      batch = std::atoi(argv[++i]);
    else if (a == "--")
      target = true;
    else
      (target ? targets : sources).append(QFileInfo(a).absoluteFilePath());
  }
  const char* bin = std::getenv("TWINLEX_BIN_DIR");
  if (sources.isEmpty() || targets.isEmpty() || bin == nullptr) {
    std::fprintf(stderr, "usage: TWINLEX_BIN_DIR=... extraction_walk [options] SOURCE... -- TARGET...\n");
    return 2;
  }
  testing::EnsureApplication();
  QTemporaryDir dir;
  const QString folder = dir.path() + u'/', binDir = QString::fromLocal8Bit(bin) + u'/';
  QDir(dir.path()).mkpath("tmp");
  ::setenv("TMPDIR", (dir.path() + "/tmp").toLocal8Bit().constData(), 1);
  for (const QString& name : QDir(binDir).entryList({"*.txt", "Localize.ini"}, QDir::Files))
    QFile::copy(binDir + name, folder + name);
  common::WriteFileBytes((folder + "Twinex.ini").toStdString(),
                         "[PathOption]\r\nVornexPath=" + std::string(bin) + "\r\n");

  testing::TFakeServices services;
  TStartupOptions options = services.Options(folder);
  options.screen = std::make_shared<TQtScreen>();  // pumping and the cursor as in the program
  TfrmTwinex form(options);
  if (!form.FormCreate()) return 1;
  form.resize(1200, 900);
  form.move(20, 20);
  form.activateWindow();
  TWorkspace& ws = form.Workspace();
  ws.documents.FSourceDocs = sources;
  ws.documents.FTargetDocs = targets;
  QElapsedTimer timer;
  timer.start();
  LoadDocuments(ws, form.Documents().DocumentsContext());
  std::printf("documents converted: %.0f ms; %d and %d words\n", Ms(timer.nsecsElapsed()),
              WordCount(ws.documents.SourceText), WordCount(ws.documents.TargetText));
  timer.restart();
  form.Pages().tsDocuments->btnTwinlex->click();
  std::printf(
      "Extract (alignment, both scans, reading): %.0f ms; %d aligned units, %d source and %d target "
      "candidates, %d source rows\n",
      Ms(timer.nsecsElapsed()), ws.alignment.FUnitCount(), ws.candidates.FSourceCandidates.Count(),
      ws.candidates.FTargetCandidates.Count(), form.Pages().tsAligner->SourceRowCount());
  for (const auto& box : services.boxes->shown) std::printf("box: %s\n", box.text.toUtf8().constData());
  TExtractionPage& page = *form.Pages().tsAligner;
  Pump(0.5);

  // One step: the key press, the ranking, the target list, the pane, and painting all three.
  QTreeView* list = page.lstSrceCulla;
  list->setFocus();
  std::vector<qint64> walk, walkCpu, rank;
  const int rows = page.SourceRowCount();
  for (int s = 0; s < steps && s + 1 < rows; ++s) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    const qint64 cpu = ThreadCpuNs();
    timer.restart();
    QApplication::sendEvent(list, &press);
    list->viewport()->repaint();
    page.lstTrgtCulla->viewport()->repaint();
    page.stContext->viewport()->repaint();
    walk.push_back(timer.nsecsElapsed());
    walkCpu.push_back(ThreadCpuNs() - cpu);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &release);
    // The ranking alone, for the same candidate.
    const int i = ws.candidates.FSourceCandidates.IndexOf(page.lstSrceCullaModel->Caption(page.SelectedSourceRow()));
    timer.restart();
    RankTargets(ws, i, {2, 5});
    rank.push_back(timer.nsecsElapsed());
    form.Extraction().lstSrceCullaClick();  // the lists as the step left them
  }
  Report("Down: key press to painted lists and pane", walk);
  Report("  the same, CPU time of the GUI thread", walkCpu);
  Report("RankTargets alone", rank);

  timer.restart();
  page.lstSrceCullaModel->SortByColumn(0);
  const qint64 byName = timer.nsecsElapsed();
  timer.restart();
  page.lstSrceCullaModel->SortByColumn(1);
  std::printf("sorting %d rows: by name %.1f ms, by occurrences %.1f ms\n", rows, Ms(byName), Ms(timer.nsecsElapsed()));

  page.lstSrceCullaModel->SortByColumn(1);
  auto show = [&](const QString& term) {
    for (int r = 0; r < page.SourceRowCount(); ++r)
      if (page.lstSrceCullaModel->Caption(r) == term) {
        list->setCurrentIndex(page.lstSrceCullaModel->index(r, 0));
        form.Extraction().lstSrceCullaClick();
        return true;
      }
    std::printf("no row %s\n", term.toUtf8().constData());
    return false;
  };
  form.Pages().tsTools->chkDeleteAdd->setChecked(false);
  form.Pages().tsTools->chkGotoFirst->setChecked(false);
  for (const QString& term : accepts)
    if (show(term)) form.Context().btnAccepterClick();
  if (!select.isEmpty()) show(select);
  if (flag) {
    form.Context().ContextPane().SetSelection(1);
    form.Pages().tsTools->chkAddContext->setChecked(false);
    form.ShowPage(form.Pages().tsDocuments);
    form.ShowPage(&page);
    form.Context().btnFlagContextClick();
    list->setFocus();
  }
  if (batch >= 0) {
    form.Pages().tsTools->chkDeleteAdd->setChecked(true);
    form.Pages().tsTools->txtSeuilBatch->setText(QString::number(batch));
    form.Pages().tsTools->txtMinOccBatch->setText("2");
    const int rowsBefore = page.SourceRowCount();
    const qint64 cpu = ThreadCpuNs();
    timer.restart();
    form.Context().btnOkBatchClick();
    const double ms = Ms(timer.nsecsElapsed());
    const double cpuMs = Ms(ThreadCpuNs() - cpu);
    const int entries = ws.project.FTermBase ? ws.project.FTermBase->EntryCount() : 0;
    std::printf("batch down to %d %%: %d rows, %d entries in %.0f ms, %.0f ms CPU (%.0f entries/s; %.0f by CPU)\n",
                batch, rowsBefore, entries, ms, cpuMs, entries * 1000.0 / ms, entries * 1000.0 / cpuMs);
  }
  if (hold > 0) {
    form.show();
    form.raise();
    Pump(hold);
  }
  return 0;
}
