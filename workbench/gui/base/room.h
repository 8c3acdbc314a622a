#pragma once
// What the main window lends every area's controller: the page control, menus and status bar it composed
// (TSharedUi), the working state, the services of the start-up options, the interface's localiser and the options file,
// the two shared file dialogs and the window's own page switching. TRoomController is the base of the controllers: each
// owns its area's handlers and connects its own controls, and reaches the window only through TRoom. A controller is
// given its own page by the window; it reaches other areas through area_links.h.
#include <QMainWindow>
#include <QObject>
#include <functional>
#include <memory>
#include <utility>

#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/gui/base/guard.h"
#include "workbench/gui/base/services.h"
#include "workbench/gui/base/status_panel.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace twinlex {

// What several areas drive: the page control, the menu, the actions and the status bar. The pages are not
// here: each controller holds its own.
struct TSharedUi {
  QTabWidget* pcTwinexMain = nullptr;
  QMenu *mnuFichiers = nullptr, *mnuEdit = nullptr, *mnuProjets = nullptr, *mnuLanguage = nullptr,
        *mnuTerminology = nullptr, *mnuTerminoExport = nullptr;
  QAction *mnuImportFiles = nullptr, *mnuEditUndo = nullptr, *mnuOuvrirProjet = nullptr, *mnuSaveProject = nullptr,
          *mnuFermerProjet = nullptr, *mnuEnglish = nullptr, *mnuFrench = nullptr, *mnuGerman = nullptr,
          *mnuTerminoImport = nullptr, *mnuExpMultiTerm = nullptr, *mnuExpVornex = nullptr, *mnuExpHTML = nullptr,
          *mnuExpPromt = nullptr, *mnuTerminoDefineExport = nullptr, *mnuTerminoDefineImport = nullptr,
          *mnuTerminoExportAll = nullptr, *mnuTerminoImportAll = nullptr, *mnuClearTermino = nullptr,
          *mnuExportBitext = nullptr, *Help1 = nullptr;
  QAction *actMoveNext = nullptr, *actMovePrevious = nullptr, *actFindText = nullptr, *actChCase = nullptr,
          *actFullText = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  TStatusPanel* StatusPanels[3] = {nullptr, nullptr, nullptr};
};

// The window's parts shared by the controllers. The localiser is replaced when the interface language changes,
// so the controllers hold the window's pointer to it, not the localiser itself.
struct TRoom {
  QMainWindow& window;
  TSharedUi& ui;
  TWorkspace& ws;
  TStartupOptions& options;
  std::unique_ptr<TLocalizeClass>& localizer;
  std::unique_ptr<TIniFile>& iniFile;
  // The two file dialogs: title, filter and folder are set from messages before each use.
  TFileDialogRequest& openTextFile;  // default extension "txt"
  TFileDialogRequest& saveFile;      // asks before overwriting
  // Shows a page as the program does (no OnChange), firing the pages' hide and show handlers.
  std::function<void(QWidget*)> showPage;
};

// Controllers are owned by the window, which releases them before its working state.
class TRoomController : public QObject {
 public:
  explicit TRoomController(TRoom& room)
      : QObject(nullptr),
        ws(room.ws),
        ui(room.ui),
        options_(room.options),
        FLocalizer(room.localizer),
        FIniFile(room.iniFile),
        OpenTextFile(room.openTextFile),
        sdExport(room.saveFile),
        room_(room) {}

 protected:
  void ShowPage(QWidget* page) { room_.showPage(page); }
  QMainWindow& Window() { return room_.window; }
  void repaint() { room_.window.repaint(); }
  // A Qt slot that runs f inside the error guard (an exception is shown in a message box).
  template <typename F>
  auto Slot(F f) {
    return GuardedSlot(options_.boxes, std::move(f));
  }
  template <typename F>
  void Guarded(F&& f) {
    RunGuarded(*options_.boxes, std::forward<F>(f));
  }

  TWorkspace& ws;
  TSharedUi& ui;
  TStartupOptions& options_;
  std::unique_ptr<TLocalizeClass>& FLocalizer;
  std::unique_ptr<TIniFile>& FIniFile;
  TFileDialogRequest& OpenTextFile;
  TFileDialogRequest& sdExport;
  TRoom& room_;
};

}  // namespace twinlex
