// The Terminology commands Export, Import and Empty TermBase: choosing the file, writing or reading it in the
// definition's format and reporting the count, with the window reached only through IExchangeWindow.
#include "workbench/core/exchange/exchange_commands.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "common/folders.h"

#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/formats.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

namespace {

// The hourglass while a command works, and FLoading where the command sets it; both restored however the
// command ends.
class TBusy {
 public:
  TBusy(IExchangeWindow& window, TBusyFlags* loading = nullptr) : window_(window), loading_(loading) {
    if (loading_ != nullptr) loading_->BeginLoading();
    window_.SetHourGlass(true);
  }
  ~TBusy() { End(); }
  void EndCursor() {
    if (cursorEnded_) return;
    cursorEnded_ = true;
    window_.SetHourGlass(false);
  }
  void End() {
    EndCursor();
    if (loading_ != nullptr) loading_->EndLoading();
  }

 private:
  IExchangeWindow& window_;
  TBusyFlags* loading_;
  bool cursorEnded_ = false;
};

// The folder of a path with its trailing '/'.
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(u'/') + 1); }

QString TempFolderOf(const TExchangeEnvironment& env) {
  return env.TempFolder.isEmpty() ? QString::fromStdString(common::PrivateTempFolder()) : env.TempFolder;
}

QString Message(IExchangeWindow& window, int number, const QStringList& args = {}) {
  return window.Localizer().LocalizedMessage(number, args);
}

// Refuses a target path that the export's line files cannot carry; true when the path may be used.
bool PathAccepted(IExchangeWindow& window, const QString& path) {
  if (ExportPathCarriable(path)) return true;
  window.ShowBox(TExchangeBox::Warning, Message(window, msgPathRefused, {path}));
  return false;
}

TExchangeFileRequest SaveRequest(IExchangeWindow& window, const TWorkspace& ws, int format) {
  const TExportFileChoice choice = ExportFileChoice(format);
  TExchangeFileRequest r;
  r.Title = choice.TitleMessage != 0 ? Message(window, choice.TitleMessage) : QString();
  r.Filter = Message(window, choice.FilterMessage);
  r.InitialDir = ws.folders.StartDir(ws.folders.FLastExportPath);
  r.DefaultExt = choice.DefaultExt;
  r.FileName = choice.FileName;
  return r;
}

// A format that carries no entry (WinAlign, PROMT): no entry is read; the file is written and message 41
// reports it.
int ExportFixedFormat(TWorkspace& ws, IExchangeWindow& window, int format) {
  const QString path = window.AskSaveFile(SaveRequest(window, ws, format));
  if (path.isEmpty() || !PathAccepted(window, path)) return -1;
  TBusy busy(window);
  MakeTermBaseWriter(format)->Write(path, TExportContext{});
  ws.folders.FLastExportPath = FolderOf(path);
  busy.End();
  window.ShowBox(TExchangeBox::Plain, Message(window, msgWinAlignPromtDone));
  return 0;
}

}  // namespace

int TermBaseExport(TWorkspace& ws, TIniFile& ini, IExchangeWindow& window, const TExchangeEnvironment& env) {
  const std::optional<TDefinitionChoice> choice = window.RunDefinitionDialog(true);
  TExchangeFieldLists lists;
  if (!choice || !EditExportDefinition(ini, *choice, ws, lists)) return -1;

  const int format = ini.ReadInteger(kExportFilterSection, QStringLiteral("Format"), -1);
  const TExchangeFormat* record = ExchangeFormat(format);
  if (record == nullptr) return -1;
  if (!record->CarriesEntries) return ExportFixedFormat(ws, window, format);
  const int count = ini.ReadInteger(kExportFilterSection, QStringLiteral("Count"), 0);
  if (count == 0 && record->ChoosesFields()) return -1;
  std::unique_ptr<TTermBaseWriter> writer = record->MakeWriter(*record);

  TSQLTerm& store = ws.project.EnsureTermBase();
  lists.ExportFormat = format;
  lists.ExportFields = ExportDefinition(*record, ReadDefinitionItems(ini, kExportFilterSection, count));

  const QString path = window.AskSaveFile(SaveRequest(window, ws, format));
  if (path.isEmpty() || !PathAccepted(window, path)) return -1;
  TBusy busy(window);
  const int counter = writer->Write(path, TExportContext{&store, TempFolderOf(env), env.Office, lists.ExportFields});
  ws.folders.FLastExportPath = FolderOf(path);
  busy.End();
  window.ShowBox(TExchangeBox::Information,
                 Message(window, msgExportDone, {QString::number(counter), QStringLiteral("0")}));
  return counter;
}

int TermBaseImport(TWorkspace& ws, TIniFile& ini, IExchangeWindow& window, const TExchangeEnvironment& env) {
  const std::optional<TDefinitionChoice> choice = window.RunDefinitionDialog(false);
  TExchangeFieldLists lists;
  if (!choice || !EditImportDefinition(ini, *choice, ws, lists)) return -1;

  const int format = ini.ReadInteger(kImportFilterSection, QStringLiteral("Format"), -1);
  if (format == -1) return -1;
  const TExchangeFormat* record = ImportFormat(format);
  const int count = ini.ReadInteger(kImportFilterSection, QStringLiteral("Count"), 0);
  if (count == 0) return -1;
  TSQLTerm& store = ws.project.EnsureTermBase();
  lists.ClearImportFields();
  lists.ImportFormat = format;
  for (const ExportDefPair& item : ReadDefinitionItems(ini, kImportFilterSection, count))
    lists.AddImportField(item.FieldName, item.FieldTag);

  TExchangeFileRequest request;
  request.Title = Message(window, msgImportTitle);
  request.InitialDir = ws.folders.FLastTerminoImportPath;
  if (record == nullptr) return -1;
  request.Filter = record->ImportFilter != nullptr ? QString::fromLatin1(record->ImportFilter)
                                                   : Message(window, record->ImportFilterMessage);
  const QString path = window.AskOpenFile(request);
  if (path.isEmpty()) return -1;

  TBusy busy(window, &ws.project.busy);
  if (!QFileInfo(path).isFile()) {
    busy.EndCursor();
    window.ShowBox(TExchangeBox::Warning, Message(window, msgFileMissing, {path}));
    return -1;
  }
  if (record->ImportPathInCommandFile && !PathAccepted(window, path)) return -1;
  ws.folders.FLastTerminoImportPath = FolderOf(path);

  TImportContext context;
  context.Store = &store;
  context.Fields = lists.ImportFields;
  context.SrceLang = ws.documents.FSourceLang;
  context.TrgtLang = ws.documents.FTargetLang;
  context.Header = ini.ReadBool(kImportFilterSection, QStringLiteral("Header"), false);
  context.TempFolder = TempFolderOf(env);
  context.Convert = env.Convert;
  context.EntriesRead = [&window](int n) { window.ShowEntriesRead(n); };
  context.InsertFailed = [&window](int code) { window.ShowBox(TExchangeBox::Plain, QString::number(code)); };
  ws.project.FTermListStale = true;
  // Every entry stored takes the next id, so the ids handed out are the entries this import added, whatever the
  // TermBase list held before (filled, not yet filled after a project was opened, or behind accepted entries).
  const int idsBefore = store.NextId();
  {
    // What the reader stored stays, also when it stops on an error: the project then has a change to save.
    const auto markStored = qScopeGuard([&] {
      if (store.NextId() != idsBefore) ws.project.MarkChanged();
    });
    record->MakeReader()->Read(path, context);
  }

  window.ShowTermBasePage();
  busy.EndCursor();
  const int added = store.NextId() - idsBefore;
  window.ShowBox(TExchangeBox::Plain, Message(window, msgImportDone, {QString::number(added)}));
  busy.End();
  return added;
}

bool EmptyTermBase(TProjectPart& project, IExchangeWindow& window) {
  if (project.FProjectOpen && !window.AskYesNo(Message(window, msgEmptyTermBase))) return false;
  project.ReleaseTermBase();
  window.ClearTermList();
  project.FRecordIndex = -1;
  project.FTermListStale = true;
  window.TermBasePageShow();
  // Without a project nothing is left that closing could lose.
  if (project.FProjectOpen) project.MarkChanged();
  return true;
}

}  // namespace twinlex
