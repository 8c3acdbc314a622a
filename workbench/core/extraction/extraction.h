#pragma once
// Extract: aligns the two documents when they are not aligned yet, has the two engine objects scan the canonical
// texts of the document views, reads their results into the candidate lists and opens the project. The steps
// that belong to the window (labels, bars, menus, cursor, pages) go through IExtractionUi, in the order they
// happen.
#include <QString>
#include <QStringList>
#include <optional>

#include "workbench/core/extraction/engine_results.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/workspace/alignment.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

struct TExtractSettings {
  int MinWord = 2;              // txtMinWord
  int MaxWord = 8;              // txtMaxWord
  bool GuessLanguages = false;  // chkGuessLang
  int SourceLangBox = 0;        // item index of cmbSrceLang
  int TargetLangBox = 1;        // item index of cmbTrgtLang
  TReadSettings Read;           // txtMinOcc, chkDeltaExtraction
  QStringList LanguageNames;    // the lines of message 76, by language code

  // The settings as the Tools page holds them (an empty or unreadable box counts as its designed value).
  static TExtractSettings FromControls(const TOptionControls& controls, const QStringList& languageNames);
};

// What the window does for an extraction. Every call happens on the GUI thread, inside btnTwinlexClick.
class IExtractionUi : public ICandidateViews {
 public:
  // FLoading is set. Hide the Extract button, disable the menus Files, Project, Terminology and Edit with their
  // actions (the window also refuses to close while FLoading is set), set the application-start cursor.
  virtual void ExtractionStarting() = 0;
  // Aligns the documents (called only while FUnitCount is 0); throws when the alignment fails; false when no
  // pair survived (the user has been told).
  virtual bool AlignDocuments() = 0;
  // The wait label and the progress bar of a side: shown before the side's scan (the source label captioned
  // with message 5, the target label keeping its caption) and hidden after it; repaint them.
  virtual void ShowScanWait(TSide side, bool visible) = 0;
  // A progress event of a side's engine: the bar's maximum, then its position, then process pending events.
  virtual void ScanProgress(TSide side, int meter, int max) = 0;
  // The document label of a side gets suffix (", " and the language name) appended to its caption.
  virtual void AppendToDocLabel(TSide side, const QString& suffix) = 0;
  // The results are read: enable and show the Extraction page; when the source list has rows select row 0 and
  // run its click handler; give the source list the focus.
  virtual void ShowExtractionPage() = 0;
  // The project is open: freeze the extraction options group, default cursor, show the Documents page's
  // context buttons and tool bar, enable the menus Project, Terminology and Edit again (Files stays disabled).
  virtual void ExtractionFinished() = 0;
  // The extraction failed (FLoading already cleared, lists emptied, engines cleared): default cursor, hide both
  // wait labels and bars, enable the four menus, apply the Extract button rule (ExtractButtonVisible). The
  // error is rethrown to the caller afterwards, which shows it.
  virtual void ExtractionFailed() = 0;
};

// The Extract command. Does nothing and returns false when either document text is empty. On an error the
// state is restored (see IExtractionUi::ExtractionFailed) and the error is rethrown.
bool btnTwinlexClick(TWorkspace& ws, const TExtractSettings& settings, IExtractionUi& ui);

// Configures both engine objects and scans both texts, in the engines' required order. Throws EOleException.
void RunEngines(TWorkspace& ws, const TExtractSettings& settings, int minWords, int maxWords, IExtractionUi& ui);

// The Extract button rule, run on each change of a document text: nothing while FLoading or FProjectOpen is set
// (nullopt); otherwise visible exactly when both texts hold something.
std::optional<bool> ExtractButtonVisible(const TWorkspace& ws);

// The localised name of a language code: its line of message 76, empty outside the lines.
QString LanguageNameOf(const QStringList& languageNames, int code);

}  // namespace twinlex
