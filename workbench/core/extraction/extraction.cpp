// Extract (btnTwinlexClick): aligning when needed, the two engines' scans of the document texts, reading their
// results and opening the project, with the window's steps going through IExtractionUi.
#include "workbench/core/extraction/extraction.h"

#include <utility>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/documents/document_commands.h"

namespace twinlex {
namespace {

// Routes a wrapper's progress events to the window for a scope, then puts the previous handler back.
class TProgressRoute {
 public:
  TProgressRoute(TScanner& wrapper, TSide side, IExtractionUi& ui)
      : wrapper_(wrapper), previous_(std::move(wrapper.OnProgressEvent)) {
    wrapper_.OnProgressEvent = [side, &ui](int meter, int max) { ui.ScanProgress(side, meter, max); };
  }
  ~TProgressRoute() { wrapper_.OnProgressEvent = std::move(previous_); }
  TProgressRoute(const TProgressRoute&) = delete;
  TProgressRoute& operator=(const TProgressRoute&) = delete;

 private:
  TScanner& wrapper_;
  std::function<void(int, int)> previous_;
};

// One side of RunEngines from the choice of its language to its scan.
void ScanSide(TWorkspace& ws, const TExtractSettings& settings, TSide side, cullaro::IScanner& engine,
              IExtractionUi& ui) {
  const bool source = side == TSide::Source;
  const QString& text = source ? ws.documents.SourceText : ws.documents.TargetText;
  int lang = source ? settings.SourceLangBox : settings.TargetLangBox;
  if (settings.GuessLanguages) {
    std::int32_t guessed = 0;
    TScanner::Check(engine.DetectLanguage(ToU16(text), &guessed));
    lang = guessed;
  }
  (source ? ws.documents.FSourceLang : ws.documents.FTargetLang) = lang;
  const QString name = LanguageNameOf(settings.LanguageNames, lang);
  (source ? ws.documents.FSourceLangName : ws.documents.FTargetLangName) = name;
  ui.AppendToDocLabel(side, QStringLiteral(", ") + name);
  // StopListPath goes through the dispatch interface, by name.
  try {
    comlite::InvokeByName(static_cast<comlite::IDispatch*>(&engine), u"StopListPath", comlite::InvokeKind::PropertyPut,
                          {ToU16(ws.folders.FAppDir + QStringLiteral("StopList.txt"))});
  } catch (const comlite::ComError& e) {
    throw EOleException(e.what());
  }
  TScanner::Check(engine.LoadStopList(lang));
  TScanner::Check(engine.ScanText(ToU16(text)));
}

}  // namespace

QString LanguageNameOf(const QStringList& languageNames, int code) {
  return code >= 0 && code < languageNames.size() ? languageNames[code] : QString();
}

TExtractSettings TExtractSettings::FromControls(const TOptionControls& controls, const QStringList& languageNames) {
  TExtractSettings s;
  s.MinWord = BoxInt(controls.txtMinWord, 2);
  s.MaxWord = BoxInt(controls.txtMaxWord, 8);
  s.GuessLanguages = controls.chkGuessLang;
  s.SourceLangBox = controls.cmbSrceLang;
  s.TargetLangBox = controls.cmbTrgtLang;
  s.Read.MinOcc = BoxInt(controls.txtMinOcc, 2);
  s.Read.DeltaExtraction = controls.chkDeltaExtraction;
  s.LanguageNames = languageNames;
  return s;
}

void RunEngines(TWorkspace& ws, const TExtractSettings& settings, int minWords, int maxWords, IExtractionUi& ui) {
  cullaro::IScanner& source = EngineOf(ws.scSrce, ws.FSourceEngine);
  cullaro::IScanner& target = EngineOf(ws.scTrgt, ws.FTargetEngine);
  TScanner::Check(source.put_ScanMinSize(minWords));
  // German target text: single words are candidates too (compounds). The language is the one held before this
  // run; what this run detects counts from the next one.
  TScanner::Check(target.put_ScanMinSize(ws.documents.FTargetLang == cullaro::DE ? 1 : minWords));
  TScanner::Check(source.put_ScanMaxSize(maxWords));
  TScanner::Check(target.put_ScanMaxSize(maxWords));
  ui.ShowScanWait(TSide::Source, true);
  TScanner::Check(source.put_ScanFlags(cullaro::BUILD_PNG_LIST));
  TScanner::Check(target.put_ScanFlags(cullaro::BUILD_PNG_LIST));
  {
    TProgressRoute route(ws.scSrce, TSide::Source, ui);
    ScanSide(ws, settings, TSide::Source, source, ui);
  }
  ui.ShowScanWait(TSide::Source, false);
  ui.ShowScanWait(TSide::Target, true);
  {
    TProgressRoute route(ws.scTrgt, TSide::Target, ui);
    ScanSide(ws, settings, TSide::Target, target, ui);
  }
  ui.ShowScanWait(TSide::Target, false);
}

bool btnTwinlexClick(TWorkspace& ws, const TExtractSettings& settings, IExtractionUi& ui) {
  ws.documents.FSourceLength = static_cast<int>(ws.documents.SourceText.size());
  ws.documents.FTargetLength = static_cast<int>(ws.documents.TargetText.size());
  if (ws.documents.FSourceLength == 0 || ws.documents.FTargetLength == 0) return false;
  ws.project.busy.BeginLoading();
  bool reading = false;
  // The result databases are removed when the extraction ends, read or not.
  struct RemoveResults {
    common::TRunFiles& files;
    ~RemoveResults() { files.RemoveAll(); }
  } removeResults{ws.FResultFiles};
  try {
    ui.ExtractionStarting();
    if (ws.alignment.FUnitCount() == 0 && !ui.AlignDocuments()) {
      // Without a single aligned unit no pair could ever be scored: the extraction ends before the scans.
      ws.project.busy.EndLoading();
      ui.ExtractionFailed();
      return false;
    }
    RunEngines(ws, settings, settings.MinWord, settings.MaxWord, ui);
    reading = true;
    LoadEngineResults(ws, settings.Read, ui);
    ui.ShowExtractionPage();
    ws.project.MarkChanged();
    ws.project.FProjectOpen = true;
    ui.ExtractionFinished();
    ws.project.busy.EndLoading();
  } catch (...) {
    ws.project.busy.EndLoading();
    // Whatever was read is dropped, views first; the alignment stays as it is.
    if (reading) {
      try {
        ui.ClearCandidateViews();
      } catch (...) {
      }
      ws.candidates.ClearCandidates();
    }
    // Both objects drop their result databases and lists; their own failures add nothing to the first error.
    for (auto [wrapper, object] :
         {std::pair{&ws.scSrce, &ws.FSourceEngine}, std::pair{&ws.scTrgt, &ws.FTargetEngine}}) {
      cullaro::IScanner* engine = wrapper->Connected() ? wrapper->Get() : object->Get();
      if (engine != nullptr) engine->Clear();
    }
    try {
      ui.ExtractionFailed();
    } catch (...) {
    }
    throw;
  }
  return true;
}

std::optional<bool> ExtractButtonVisible(const TWorkspace& ws) {
  return ExtractButtonVisible(ws.project.busy.IsLoading(), ws.project.FProjectOpen, ws.documents.SourceText,
                              ws.documents.TargetText);
}

}  // namespace twinlex
