// Term base exchange: export and import definitions, exports in every format and imports. The commands live
// in the core (exchange_commands.h); the window lends them its dialogs, boxes, cursor and the TermBase page (its
// interface) through the adapter below.
#include "workbench/gui/exchange/exchange_controller.h"

#include <QAction>

#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/exchange/office_producer.h"
#include "workbench/gui/base/child_run.h"

namespace twinlex {

namespace {

// The window's part in the exchange commands.
class TExchangeWindow : public IExchangeWindow {
 public:
  TExchangeWindow(TRoom& room, TExchangeController& exchange, ITermList& termList)
      : room_(room), exchange_(exchange), termList_(termList), options_(room.options) {}

  const TLocalizeClass& Localizer() const override { return *room_.localizer; }

  std::optional<TDefinitionChoice> RunDefinitionDialog(bool exportMode) override {
    return exchange_.ExportDefinitionDialog().Execute(exportMode);
  }

  // The window's save dialog sdExport, which asks before an existing file is replaced.
  QString AskSaveFile(const TExchangeFileRequest& r) override {
    room_.saveFile.title = r.Title;
    room_.saveFile.filter = r.Filter;
    room_.saveFile.initialDir = r.InitialDir;
    room_.saveFile.defaultExt = r.DefaultExt;
    room_.saveFile.fileName = r.FileName;
    return Storable(options_.dialogs->SaveFile(room_.saveFile));
  }

  // The window's open dialog OpenTextFile (its default extension stays as designed).
  QString AskOpenFile(const TExchangeFileRequest& r) override {
    room_.openTextFile.title = r.Title;
    room_.openTextFile.filter = r.Filter;
    room_.openTextFile.initialDir = r.InitialDir;
    room_.openTextFile.fileName = r.FileName;
    return Storable(options_.dialogs->OpenFile(room_.openTextFile));
  }

  void ShowBox(TExchangeBox kind, const QString& text) override {
    switch (kind) {
      case TExchangeBox::Plain: options_.boxes->Plain(text); break;
      case TExchangeBox::Warning: options_.boxes->Warning(text, TMsgButtons::OK); break;
      case TExchangeBox::Information: options_.boxes->Info(text, TMsgButtons::OK); break;
    }
  }

  bool AskYesNo(const QString& text) override {
    return options_.boxes->Confirm(text, TMsgButtons::YesNo) == TModalResult::Yes;
  }

  void SetHourGlass(bool busy) override { options_.screen->SetCursor(busy ? TCursor::HourGlass : TCursor::Default); }

  void ShowEntriesRead(int count) override { termList_.ShowEntriesRead(count); }

  void TermBasePageShow() override { termList_.RefreshTermList(); }
  void ShowTermBasePage() override {
    termList_.ShowTermBasePage();
    TermBasePageShow();
  }
  void ClearTermList() override { termList_.ClearEntryList(); }

 private:
  // A chosen path goes on only when the workbench's line files (options, converter commands, office scratch
  // files) can carry it; otherwise message 81 says so and the command ends as if cancelled.
  QString Storable(const QString& path) {
    if (path.isEmpty() || ValidateStorablePath(path)) return path;
    options_.boxes->Warning(room_.localizer->LocalizedMessage(msgRefusedPath, {path}), TMsgButtons::OK);
    return {};
  }

  TRoom& room_;
  TExchangeController& exchange_;
  ITermList& termList_;
  const TStartupOptions& options_;
};

}  // namespace

TExchangeController::TExchangeController(TRoom& room, ITermList& termList)
    : TRoomController(room), termList_(termList) {}
TExchangeController::~TExchangeController() = default;

void TExchangeController::Connect() {
  connect(ui.mnuTerminoExportAll, &QAction::triggered, this, Slot([this] { mnuTerminoExportAllClick(); }));
  connect(ui.mnuTerminoImportAll, &QAction::triggered, this, Slot([this] { mnuTerminoImportAllClick(); }));
  connect(ui.mnuClearTermino, &QAction::triggered, this, Slot([this] { mnuClearTerminoClick(); }));
}

TExportDefinitionDialog& TExchangeController::ExportDefinitionDialog() {
  if (!exportDefinitionDialog_)
    exportDefinitionDialog_ = std::make_unique<TExportDefinitionDialog>(options_.folders, options_.boxes, &Window());
  return *exportDefinitionDialog_;
}

IExchangeWindow& TExchangeController::ExchangeWindow() {
  if (!exchangeWindow_) exchangeWindow_ = std::make_unique<TExchangeWindow>(room_, *this, termList_);
  return *exchangeWindow_;
}

TExchangeEnvironment TExchangeController::ExchangeEnvironment() {
  TExchangeEnvironment env;
  // The temporary folder stays empty: the commands take the private one (GetTempFolder) when a format needs it.
  env.Office = &DefaultOfficeProducer();
  // The word-processor import converts the document with the converter of the path options.
  env.Convert = [this](const QString& document, const QString& textFile) {
    std::shared_ptr<IScreen> screen = options_.screen;
    RunConverter(document, textFile,
                 TConverterSetup{ws.folders.FVornexPath, ws.folders.FMonvornPath,
                                 [screen](const std::string& path, const std::vector<std::string>& args,
                                          const std::string& workingFolder) {
                                   return RunChildWhilePainting(*screen, path, args, workingFolder);
                                 }});
  };
  return env;
}

void TExchangeController::mnuTerminoExportAllClick() {
  TermBaseExport(ws, *FIniFile, ExchangeWindow(), ExchangeEnvironment());
}

void TExchangeController::mnuTerminoImportAllClick() {
  TermBaseImport(ws, *FIniFile, ExchangeWindow(), ExchangeEnvironment());
}

void TExchangeController::mnuClearTerminoClick() { EmptyTermBase(ws.project, ExchangeWindow()); }

}  // namespace twinlex
