// How long the TermBase page holds the window up for an entry at the bounds a file may give (run by hand,
// offscreen or on a display; prints milliseconds of each step and the longest):
//   card_freeze_bench [ENTRIES [TERM [VALUE]]]
//       ENTRIES entries in the list (default 1000), each term TERM characters long (default: as long as a term
//       may be), the shown entry with every other text VALUE characters long (default: as long as a value may be).
// Each step is what the window does at once between two looks at its events: fill the entry list, show the
// entry on the card and lay the page out, light a row under the mouse (its hint), open a field's editor.
// Texts are measured twice: words of five letters, and one word without a blank (no place to wrap).
// Then the source context's editor is opened over contexts of 64 Ki to 1 Mi characters (the most a context may
// hold), of words and as one word, each on a card of its own.
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "common/process.h"
#include "workbench/bench/bench_support.h"
#include "workbench/core/termbase/card_edit.h"
#include "workbench/core/termbase/card_fields.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/gui/termbase/page_termbase.h"
#include "workbench/gui/termbase/record_card_view.h"

namespace {

using namespace twinlex;
using namespace twinlex::bench;

QString Text(qsizetype length, bool words) {
  QString text;
  text.reserve(length);
  for (qsizetype i = 0; i < length; ++i)
    text += (words && i % 6 == 5) ? QChar(u' ') : QChar(static_cast<char16_t>(u'a' + i % 26));
  return text;
}

double worst = 0;

void Step(const char* name, const std::function<void()>& step, QWidget& window) {
  const double start = CpuMs();
  const Clock::time_point wall = Clock::now();
  step();
  window.grab();  // lays out and paints what the step changed
  QApplication::processEvents();
  const double ms = Ms(Clock::now() - wall);
  worst = std::max(worst, ms);
  std::printf("  %-44s %8.0f ms (processor %.0f ms)\n", name, ms, CpuMs() - start);
}

// The TermBase page in a window of the default size, shown, with its record card.
struct TShownCard {
  QWidget window;
  TTermBasePage* page = new TTermBasePage(&window);
  TRecordCardView view{page, &window};
  TShownCard() {
    window.resize(1100, 800);
    page->resize(window.size());
    window.show();
    QApplication::processEvents();
  }
};

void Measure(int entries, bool words, qsizetype termLength, qsizetype valueLength) {
  std::printf("%s:\n", words ? "texts of words" : "texts without a blank");
  TShownCard shown;
  QWidget& window = shown.window;
  TTermBasePage* page = shown.page;
  TRecordCardView& view = shown.view;

  TTermRecord record(0, 1);
  const QString term = Text(termLength, words), value = Text(valueLength, words);
  record.SrceTerm = record.TrgtTerm = term;
  for (QString TTermRecord::*member :
       {&TTermRecord::SrceCtx, &TTermRecord::TrgtCtx, &TTermRecord::SrceSyn, &TTermRecord::TrgtSyn,
        &TTermRecord::Subject, &TTermRecord::Domain, &TTermRecord::Desc, &TTermRecord::Note, &TTermRecord::SrcePath,
        &TTermRecord::TrgtPath, &TTermRecord::His})
    record.*member = value;

  TWorkspace ws;
  for (int i = 0; i < entries; ++i) {
    TTermRecord entry = record;
    entry.SrceTerm = QString::number(i) + term;  // one row each
    ws.project.EnsureTermBase().InsertTerm(entry);
  }
  TRecordCardModel list(ws, [](int, const QStringList&) { return QString(); });
  Step(
      "nothing (lay out and paint the page)", [] {}, window);
  Step(
      "fill the entry list",
      [&] {
        list.Rebuild();
        page->lstAllFiche->setModel(&list);
      },
      window);
  Step(
      "show the first entry on the card",
      [&] {
        list.Select(0);
        view.ShowDisplay(list.Display());
      },
      window);
  Step(
      "light the source context's row", [&] { view.Light(TCardField::SrceCtx); }, window);
  Step(
      "light the target term's row", [&] { view.Light(TCardField::TrgtTerm); }, window);
  Step(
      "open the source context's editor",
      [&] {
        const TCardField field = TCardField::SrceCtx;
        view.OpenEditor(field, OpenEditor(field, list.Display().Text(field), record.SrceTerm, record.TrgtTerm));
      },
      window);
  Step(
      "close it", [&] { view.CloseEditor(TCardField::SrceCtx); }, window);
  Step(
      "open the target term's editor",
      [&] {
        const TCardField field = TCardField::TrgtTerm;
        view.OpenEditor(field, OpenEditor(field, list.Display().Text(field), record.SrceTerm, record.TrgtTerm));
      },
      window);
}

// Opens the source context's editor over a context of the given length.
void MeasureContextEditor(qsizetype length, bool words) {
  TShownCard shown;
  QWidget& window = shown.window;
  TRecordCardView& view = shown.view;

  TTermRecord record(0, 1);
  record.SrceTerm = QStringLiteral("term");
  record.TrgtTerm = QStringLiteral("terme");
  record.SrceCtx = Text(length, words);
  const TCardDisplay display = CardDisplay(record);
  view.ShowDisplay(display);
  window.grab();
  QApplication::processEvents();
  char name[64];
  std::snprintf(name, sizeof name, "%s, %lld characters", words ? "words" : "one word", static_cast<long long>(length));
  Step(
      name,
      [&] {
        const TCardField field = TCardField::SrceCtx;
        view.OpenEditor(field, OpenEditor(field, display.Text(field), record.SrceTerm, record.TrgtTerm));
      },
      window);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  common::ReuseFreedMemory();  // as the workbench's own start-up does
  QApplication app(argc, argv);
  const int entries = argc > 1 ? std::atoi(argv[1]) : 1000;
  const qsizetype termLength = argc > 2 ? std::atoll(argv[2]) : kMaxTermLength;
  const qsizetype valueLength = argc > 3 ? std::atoll(argv[3]) : kMaxValueLength;
  std::printf("%d entries, terms of %lld characters, other values of %lld\n", entries,
              static_cast<long long>(termLength), static_cast<long long>(valueLength));
  Measure(entries, true, termLength, valueLength);
  Measure(entries, false, termLength, valueLength);
  std::printf("open the source context's editor over a context of:\n");
  for (const bool words : {true, false})
    for (qsizetype length = qsizetype{64} << 10; length <= kMaxJoinedLength; length *= 2)
      MeasureContextEditor(length, words);
  std::printf("longest step %.0f ms, peak memory %ld MB\n", worst, PeakKb() / 1024);
  return 0;
}
