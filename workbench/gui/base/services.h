#pragma once
// The services the workbench's forms use, as seams: message boxes, the screen (cursor, message pumping, pauses,
// size), file dialogs and the desktop's "open". main() passes the Qt implementations; tests pass scripted ones.
#include <QDate>
#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "workbench/core/settings/user_folders.h"
#include "workbench/core/workspace/scanner.h"

class QMessageBox;
class QObject;
class QWidget;

namespace twinlex {

class INewEntryDialog;

// Answers of a message box (the class library's modal results).
enum class TModalResult { None = 0, OK = 1, Cancel = 2, Yes = 6, No = 7 };
enum class TMsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class TMsgKind { Plain, Warning, Confirmation, Information, Error };

// The titles of the warning, confirmation and information boxes in the interface language; an empty one is
// English ("Warning", "Confirm", "Information").
struct TBoxKindTitles {
  QString warning;
  QString confirmation;
  QString information;
};

class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  // A box of that kind with that text (plain text, never rich text) and buttons; returns the answer. Plain and
  // Error boxes have one OK button.
  virtual TModalResult Show(TMsgKind kind, const QString& text, TMsgButtons buttons) = 0;
  // The window gives the titles of the interface language at start and at every change of the language.
  virtual void SetKindTitles(const TBoxKindTitles& titles) { (void)titles; }

  void Plain(const QString& text) { Show(TMsgKind::Plain, text, TMsgButtons::OK); }
  TModalResult Warning(const QString& text, TMsgButtons b) { return Show(TMsgKind::Warning, text, b); }
  TModalResult Confirm(const QString& text, TMsgButtons b) { return Show(TMsgKind::Confirmation, text, b); }
  TModalResult Info(const QString& text, TMsgButtons b) { return Show(TMsgKind::Information, text, b); }
  void Error(const QString& text) { Show(TMsgKind::Error, text, TMsgButtons::OK); }
};

// The screen cursor holds one value at a time (not a stack).
enum class TCursor { Default, HourGlass, AppStart };

class IScreen {
 public:
  virtual ~IScreen() = default;
  virtual void SetCursor(TCursor cursor) = 0;
  virtual TCursor Cursor() const = 0;
  virtual void ProcessMessages() = 0;
  // Whether a loop that pumps after every step of its own (the batch creation) pumps now: at most once per
  // interval, so that the window stays responsive and repaints at a steady rate however fast the steps go.
  // Always by default.
  virtual bool PumpDue(int milliseconds) {
    (void)milliseconds;
    return true;
  }
  virtual void Pause(int milliseconds) = 0;  // no messages are processed during the pause
  virtual QSize ScreenSize() const = 0;
};

// File dialogs. Filters are in the system's form "description|*.a;*.b|description|*.c".
struct TFileDialogRequest {
  QString title;
  QString filter;
  QString initialDir;
  QString defaultExt;  // without the dot
  QString fileName;
};

class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  // The chosen path, or an empty text when the user cancelled.
  virtual QString OpenFile(const TFileDialogRequest& request) = 0;
  virtual QStringList OpenFiles(const TFileDialogRequest& request) = 0;
  // Asks before overwriting an existing file.
  virtual QString SaveFile(const TFileDialogRequest& request) = 0;
  // A multi-selection open dialog whose files must exist; filterIndex receives the filter in effect when it
  // closed, counted from 1. An empty list when the user cancelled.
  virtual QStringList OpenFilesWithFilter(const TFileDialogRequest& request, int& filterIndex) = 0;
  // A folder picker that opens on FolderPickerStart(); the chosen folder, or an empty text when cancelled.
  virtual QString ChooseFolder(const QString& title) = 0;
};

// Opening a document with the desktop's handler, not waited for.
class IShell {
 public:
  virtual ~IShell() = default;
  // Asks the desktop to open the document and returns at once. When no desktop program opens it (the opener is
  // missing or cannot be started, or it ends with a failure), failed is called later from the event loop of
  // receiver's thread; never once receiver is gone.
  virtual void OpenDocument(const QString& path, QObject* receiver, std::function<void()> failed) = 0;
};

// The folder the folder picker opens on: the user's desktop folder, or the home folder when there is none.
QString FolderPickerStart();

// "desc|*.a;*.b|desc2|*.c" → "desc (*.a *.b);;desc2 (*.c)".
QString VclFilterToQt(const QString& filter);

// The width a window needs for its title bar to show the whole title.
int TitleBarWidth(const QString& title);
// The Qt message box of a kind, with its text as plain text and its buttons (Plain and Error boxes: OK), at
// least TitleBarWidth of its title wide. Plain and Error boxes take the application's title, the others the
// title of their kind. The buttons' texts are Qt's, in the language of Qt's installed translation.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& applicationTitle, TMsgKind kind, const QString& text,
                                            TMsgButtons buttons, QWidget* parent = nullptr,
                                            const TBoxKindTitles& kindTitles = {});

// The Qt implementations.
class TQtMessageBoxes : public IMessageBoxes {
 public:
  explicit TQtMessageBoxes(QString applicationTitle) : title_(std::move(applicationTitle)) {}
  TModalResult Show(TMsgKind kind, const QString& text, TMsgButtons buttons) override;
  void SetKindTitles(const TBoxKindTitles& titles) override { kindTitles_ = titles; }

 private:
  QString title_;
  TBoxKindTitles kindTitles_;
};

class TQtScreen : public IScreen {
 public:
  void SetCursor(TCursor cursor) override;
  TCursor Cursor() const override { return cursor_; }
  void ProcessMessages() override;
  bool PumpDue(int milliseconds) override;
  void Pause(int milliseconds) override;
  QSize ScreenSize() const override;

 private:
  TCursor cursor_ = TCursor::Default;
  QElapsedTimer sincePump_;  // since PumpDue last said yes (monotonic)
};

class TQtFileDialogs : public IFileDialogs {
 public:
  QString OpenFile(const TFileDialogRequest& request) override;
  QStringList OpenFiles(const TFileDialogRequest& request) override;
  QString SaveFile(const TFileDialogRequest& request) override;
  QStringList OpenFilesWithFilter(const TFileDialogRequest& request, int& filterIndex) override;
  QString ChooseFolder(const QString& title) override;
};

// The desktop's opener, xdg-open as PATH finds it at each request, started with the document's path. Its end is
// watched from the event loop by a child of the receiver named "documentOpener", which goes once the outcome is
// taken. The workbench never ends the opener, and it is reaped when it ends, also when the receiver is gone by
// then.
class TQtShell : public IShell {
 public:
  void OpenDocument(const QString& path, QObject* receiver, std::function<void()> failed) override;
};

// What the main form needs from its surroundings. Every pointer must be set; MakeQtServices fills them with
// the Qt implementations.
struct TStartupOptions {
  // The program folder and the user's folders; tests give one folder of their own, which stands for all.
  TFolders folders;
  int splashPauseMs = 3000;  // the start-up pause
  QStringList arguments;     // the command line without the program
  std::shared_ptr<IMessageBoxes> boxes;
  std::shared_ptr<IScreen> screen;
  std::shared_ptr<IFileDialogs> dialogs;
  std::shared_ptr<IShell> shell;
  // Creates the engine objects; the default goes through the class registry.
  TScannerFactory scannerFactory;
  // The new-entry dialog; the main window creates the real one when none is given.
  std::shared_ptr<INewEntryDialog> newEntryDialog;
  // Today's local date, for history stamps; empty: the system clock.
  std::function<QDate()> today;
};

// The application title, kept as our own text (never Qt's application display name, which Qt would append
// to every window title).
inline const QString& ApplicationTitle() {
  static const QString title = QStringLiteral("Twinlex 2009");
  return title;
}

// The Qt services, with the user's folders (UserFolders) beside the program folder.
TStartupOptions MakeQtServices(const QString& programFolder, const QStringList& arguments);

}  // namespace twinlex
