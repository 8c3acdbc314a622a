#pragma once
// Test seams for the workbench's forms: message boxes answered from a script and logged, a screen that records
// the cursor and never pauses, file dialogs answered from a script, a shell that records what it was asked.
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "workbench/gui/base/services.h"
#include "workbench/gui/termbase/frmNewEntry.h"

namespace twinlex::testing {

// Creates the one QApplication of a test program (offscreen platform) when there is none yet, and registers the
// built engine in a class registry of the test program's own (COMLITE_REGISTRY).
void EnsureApplication();
void EnsureEngineRegistered();
QString EngineRegistryFile();

struct TShownBox {
  TMsgKind kind;
  QString text;
  TMsgButtons buttons;
};

class TScriptedMessageBoxes : public IMessageBoxes {
 public:
  TModalResult Show(TMsgKind kind, const QString& text, TMsgButtons buttons) override;
  void SetKindTitles(const TBoxKindTitles& titles) override { kindTitles = titles; }
  TBoxKindTitles kindTitles;  // the titles last given
  // Answers given in order; when none is left, OK (or Yes for Yes/No boxes) is given.
  std::deque<TModalResult> answers;
  std::vector<TShownBox> shown;
};

class TFakeScreen : public IScreen {
 public:
  void SetCursor(TCursor cursor) override {
    cursor_ = cursor;
    cursors.push_back(cursor);
  }
  TCursor Cursor() const override { return cursor_; }
  void ProcessMessages() override {
    ++processed;
    if (onProcessMessages) onProcessMessages();
  }
  void Pause(int milliseconds) override {
    pauses.push_back(milliseconds);
    if (onPause) onPause();
  }
  QSize ScreenSize() const override { return size; }

  QSize size{1280, 1024};
  std::vector<TCursor> cursors;
  std::vector<int> pauses;
  int processed = 0;
  // Runs at every pumping, as the user's events would arrive then (a key press, a click).
  std::function<void()> onProcessMessages;
  // Runs at every pause (the start-up's, while the splash is up).
  std::function<void()> onPause;

 private:
  TCursor cursor_ = TCursor::Default;
};

class TScriptedFileDialogs : public IFileDialogs {
 public:
  QString OpenFile(const TFileDialogRequest& request) override;
  QStringList OpenFiles(const TFileDialogRequest& request) override;
  QString SaveFile(const TFileDialogRequest& request) override;
  QStringList OpenFilesWithFilter(const TFileDialogRequest& request, int& filterIndex) override;
  // A folder picker takes the next answer too (its first path); its request holds the title only.
  QString ChooseFolder(const QString& title) override;
  std::deque<QStringList> answers;  // each dialog takes the next answer; empty list = cancelled
  std::deque<int> filterIndexes;    // each OpenFilesWithFilter takes the next filter index; 1 when none is left
  std::vector<TFileDialogRequest> requests;
};

// Records what it is asked to open; when it does not open documents, it tells the failure later, from the event
// loop, as the desktop's opener does when it ends.
class TRecordingShell : public IShell {
 public:
  void OpenDocument(const QString& path, QObject* receiver, std::function<void()> failed) override {
    opened.append(path);
    if (!opens) QMetaObject::invokeMethod(receiver, std::move(failed), Qt::QueuedConnection);
  }
  QStringList opened;
  bool opens = true;  // false: as if no desktop program could open documents
};

// The new-entry dialog without its modal loop: the real dialog is filled and read back as it would be, the
// test may change its boxes in between (edit), and the answer comes from a script (OK when none is left).
class TScriptedNewEntryDialog : public INewEntryDialog {
 public:
  void Create() override;
  bool Exec(TNewEntryData& data) override;
  TfrmNewEntry& Dialog();
  std::deque<bool> answers;
  std::function<void(TfrmNewEntry&)> edit;
  std::vector<TNewEntryData> shown;  // what each showing was given
  int executed = 0;

 private:
  std::unique_ptr<TfrmNewEntry> dialog_;
};

// Start-up options over fakes, in a program folder of the test's own.
struct TFakeServices {
  std::shared_ptr<TScriptedMessageBoxes> boxes = std::make_shared<TScriptedMessageBoxes>();
  std::shared_ptr<TFakeScreen> screen = std::make_shared<TFakeScreen>();
  std::shared_ptr<TScriptedFileDialogs> dialogs = std::make_shared<TScriptedFileDialogs>();
  std::shared_ptr<TRecordingShell> shell = std::make_shared<TRecordingShell>();
  std::shared_ptr<TScriptedNewEntryDialog> newEntry = std::make_shared<TScriptedNewEntryDialog>();
  QStringList arguments;           // the command line
  TScannerFactory scannerFactory;  // empty: the engine registered for the tests
  std::function<QDate()> today;    // empty: the system clock
  TStartupOptions Options(const QString& programFolder) const;
};

}  // namespace twinlex::testing
