#pragma once
// The Terminology commands Export, Import and Empty TermBase, without widgets. The window implements
// IExchangeWindow (dialogs, boxes, cursor, the TermBase page) and calls the command functions from its menu
// handlers; everything else happens here.
#include <QString>
#include <optional>

#include "workbench/core/exchange/definitions.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"

namespace twinlex {

class IOfficeProducer;
class TWorkspace;
class TProjectPart;

// A file dialog's settings: title and filter texts as they are shown (filter in the form "desc|*.a;*.b").
struct TExchangeFileRequest {
  QString Title;
  QString Filter;
  QString InitialDir;
  QString DefaultExt;  // without the dot
  QString FileName;
};

enum class TExchangeBox { Plain, Warning, Information };

// What the commands need from the main window.
class IExchangeWindow {
 public:
  virtual ~IExchangeWindow() = default;
  // The window's localiser (message texts).
  virtual const TLocalizeClass& Localizer() const = 0;
  // Shows the definition dialog (TfrmExportProject) modally in export or import mode; the choice, or nothing when
  // the dialog was closed without OK. The dialog has already written its section on OK.
  virtual std::optional<TDefinitionChoice> RunDefinitionDialog(bool exportMode) = 0;
  // The save dialog (asking before an existing file is replaced) and the open dialog; empty when cancelled.
  virtual QString AskSaveFile(const TExchangeFileRequest& request) = 0;
  virtual QString AskOpenFile(const TExchangeFileRequest& request) = 0;
  // A message box with one OK button.
  virtual void ShowBox(TExchangeBox kind, const QString& text) = 0;
  // A confirmation box with Yes and No; true for Yes.
  virtual bool AskYesNo(const QString& text) = 0;
  virtual void SetHourGlass(bool busy) = 0;
  // lblEntries shows the number of entries read so far, then the window is repainted.
  virtual void ShowEntriesRead(int count) = 0;
  // tsScanFicheShow: refills the TermBase list lstAllFiche when FTermListStale is set.
  virtual void TermBasePageShow() = 0;
  // Shows the TermBase tab (tsScanFiche) and runs TermBasePageShow.
  virtual void ShowTermBasePage() = 0;
  // Empties lstAllFiche.
  virtual void ClearTermList() = 0;
};

// Where the commands find the program's surroundings.
struct TExchangeEnvironment {
  QString TempFolder;                 // the private temporary folder, trailing '/' (empty: the user's own)
  IOfficeProducer* Office = nullptr;  // null: DefaultOfficeProducer()
  TConvertDocument Convert;           // the converter run, for the word-processor import
};

// Terminology > Export. Returns the number of exported entries, or -1 when nothing was written (cancelled,
// no definition, a refused path). Throws std::runtime_error when a file cannot be written; message 39 is then
// not shown.
int TermBaseExport(TWorkspace& workspace, TIniFile& ini, IExchangeWindow& window, const TExchangeEnvironment& env);
// Terminology > Import. Returns the number of entries it added, which message 73 reported, or -1 when nothing was
// read. An import that stored an entry marks the project changed. Throws std::runtime_error when the file cannot be
// read (entries stored before stay).
int TermBaseImport(TWorkspace& workspace, TIniFile& ini, IExchangeWindow& window, const TExchangeEnvironment& env);
// Terminology > Empty TermBase: with a project open, asks message 46 first. True when the term base was emptied;
// an open project is then changed.
bool EmptyTermBase(TProjectPart& project, IExchangeWindow& window);

// The new message of the exchange commands: a path (export target, word-processor document to import) holding
// a line break or another control character, which the line files on its way cannot carry.
inline constexpr int msgPathRefused = 100;  // %s path; warning, OK

}  // namespace twinlex
