// Term base exchange: export and import definitions, exports in every format and imports. The commands live
// in the core (exchange_commands.h); the window lends them its dialogs, boxes, cursor and TermBase page through
// the adapter below.
#include <QAction>
#include <QLabel>
#include <QListView>

#include "workbench/core/documents/converter_run.h"
#include "workbench/core/exchange/office_producer.h"
#include "workbench/core/termbase/record_card.h"
#include "workbench/core/base/storable_path.h"
#include "workbench/gui/frmTwinex.h"

namespace twinlex {

namespace {

// The window's part in the exchange commands.
class TExchangeWindow : public IExchangeWindow {
 public:
  TExchangeWindow(TfrmTwinex& form, const TStartupOptions& options) : form_(form), options_(options) {}

  const TLocalizeClass& Localizer() const override { return *form_.FLocalizer; }

  std::optional<TDefinitionChoice> RunDefinitionDialog(bool exportMode) override {
    return form_.ExportDefinitionDialog().Execute(exportMode);
  }

  // The window's save dialog sdExport, which asks before an existing file is replaced.
  QString AskSaveFile(const TExchangeFileRequest& r) override {
    form_.sdExport.title = r.Title;
    form_.sdExport.filter = r.Filter;
    form_.sdExport.initialDir = r.InitialDir;
    form_.sdExport.defaultExt = r.DefaultExt;
    form_.sdExport.fileName = r.FileName;
    return Storable(options_.dialogs->SaveFile(form_.sdExport));
  }

  // The window's open dialog OpenTextFile (its default extension stays as designed).
  QString AskOpenFile(const TExchangeFileRequest& r) override {
    form_.OpenTextFile.title = r.Title;
    form_.OpenTextFile.filter = r.Filter;
    form_.OpenTextFile.initialDir = r.InitialDir;
    form_.OpenTextFile.fileName = r.FileName;
    return Storable(options_.dialogs->OpenFile(form_.OpenTextFile));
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

  void ShowEntriesRead(int count) override {
    form_.ui.tsScanFiche->lblEntries->setText(QString::number(count));
    form_.repaint();
  }

  void TermBasePageShow() override { form_.tsScanFicheShow(); }
  void ShowTermBasePage() override {
    form_.ShowPage(form_.ui.tsScanFiche);
    TermBasePageShow();
  }
  int TermListCount() const override { return form_.cardModel->rowCount(); }
  void ClearTermList() override { form_.ClearEntryList(); }

 private:
  // A chosen path goes on only when the workbench's line files (options, converter commands, office scratch
  // files) can carry it; otherwise message 81 says so and the command ends as if cancelled.
  QString Storable(const QString& path) {
    if (path.isEmpty() || ValidateStorablePath(path)) return path;
    options_.boxes->Warning(form_.FLocalizer->LocalizedMessage(msgRefusedPath, {path}), TMsgButtons::OK);
    return {};
  }

  TfrmTwinex& form_;
  const TStartupOptions& options_;
};

}  // namespace

void TfrmTwinex::ConnectExchange() {
  auto slot = [this](auto f) { return GuardedSlot(options_.boxes, f); };
  connect(ui.mnuTerminoExportAll, &QAction::triggered, this, slot([this] { mnuTerminoExportAllClick(); }));
  connect(ui.mnuTerminoImportAll, &QAction::triggered, this, slot([this] { mnuTerminoImportAllClick(); }));
  connect(ui.mnuClearTermino, &QAction::triggered, this, slot([this] { mnuClearTerminoClick(); }));
}

TExportDefinitionDialog& TfrmTwinex::ExportDefinitionDialog() {
  if (!exportDefinitionDialog_)
    exportDefinitionDialog_ = std::make_unique<TExportDefinitionDialog>(options_.folders, options_.boxes, this);
  return *exportDefinitionDialog_;
}

IExchangeWindow& TfrmTwinex::ExchangeWindow() {
  if (!exchangeWindow_) exchangeWindow_ = std::make_unique<TExchangeWindow>(*this, options_);
  return *exchangeWindow_;
}

TExchangeEnvironment TfrmTwinex::ExchangeEnvironment() {
  TExchangeEnvironment env;
  // The temporary folder stays empty: the commands take the private one (GetTempFolder) when a format needs it.
  env.Office = &DefaultOfficeProducer();
  // The word-processor import converts the document with the converter of the path options.
  env.Convert = [this](const QString& document, const QString& textFile) {
    RunConverter(document, textFile, TConverterSetup{ws.folders.FVornexPath, ws.folders.FMonvornPath});
  };
  return env;
}

void TfrmTwinex::mnuTerminoExportAllClick() { TermBaseExport(ws, *FIniFile, ExchangeWindow(), ExchangeEnvironment()); }

void TfrmTwinex::mnuTerminoImportAllClick() { TermBaseImport(ws, *FIniFile, ExchangeWindow(), ExchangeEnvironment()); }

void TfrmTwinex::mnuClearTerminoClick() { EmptyTermBase(ws.project, ExchangeWindow()); }

}  // namespace twinlex
