// The Qt implementations of the services: message boxes, the screen (cursor, message pumping, pauses, size),
// file dialogs, with the file filters turned into Qt's, and the desktop's opener.
#include "workbench/gui/base/services.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <optional>
#include <string>

#include "common/process.h"

namespace twinlex {

QString VclFilterToQt(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    out.append(parts[i] + QStringLiteral(" (") + patterns.trimmed() + u')');
  }
  return out.join(QStringLiteral(";;"));
}

int TitleBarWidth(const QString& title) {
  // Window managers draw the title in a bold face, some larger than the application's; beside it stand the
  // window's icon and its buttons.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.2);
  constexpr int kIconAndButtons = 150;
  return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtons;
}

std::unique_ptr<QMessageBox> MakeMessageBox(const QString& applicationTitle, TMsgKind kind, const QString& text,
                                            TMsgButtons buttons, QWidget* parent, const TBoxKindTitles& kindTitles) {
  auto title = [](const QString& localised, const char* english) {
    return localised.isEmpty() ? QString::fromLatin1(english) : localised;
  };
  auto owned = std::make_unique<QMessageBox>(parent);
  QMessageBox& box = *owned;
  box.setTextFormat(Qt::PlainText);
  // Messages carry CR LF line breaks; a plain-text label wants LF.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box.setText(shown);
  switch (kind) {
    case TMsgKind::Plain: box.setWindowTitle(applicationTitle); break;
    case TMsgKind::Warning:
      box.setWindowTitle(title(kindTitles.warning, "Warning"));
      box.setIcon(QMessageBox::Warning);
      break;
    case TMsgKind::Confirmation:
      box.setWindowTitle(title(kindTitles.confirmation, "Confirm"));
      box.setIcon(QMessageBox::Question);
      break;
    case TMsgKind::Information:
      box.setWindowTitle(title(kindTitles.information, "Information"));
      box.setIcon(QMessageBox::Information);
      break;
    case TMsgKind::Error:
      box.setWindowTitle(applicationTitle);
      box.setIcon(QMessageBox::Critical);
      break;
  }
  QMessageBox::StandardButtons std = QMessageBox::Ok;
  if (kind != TMsgKind::Plain && kind != TMsgKind::Error) {
    switch (buttons) {
      case TMsgButtons::OK: std = QMessageBox::Ok; break;
      case TMsgButtons::OKCancel: std = QMessageBox::Ok | QMessageBox::Cancel; break;
      case TMsgButtons::YesNo: std = QMessageBox::Yes | QMessageBox::No; break;
      case TMsgButtons::YesNoCancel: std = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
  }
  box.setStandardButtons(std);
  // A short text makes a narrow box, whose title bar would cut the title: the box is at least as wide as the
  // title bar needs (a message box takes its size from its layout, so the room is an item of the layout).
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  return owned;
}

TModalResult TQtMessageBoxes::Show(TMsgKind kind, const QString& text, TMsgButtons buttons) {
  const std::unique_ptr<QMessageBox> box =
      MakeMessageBox(title_, kind, text, buttons, QApplication::activeWindow(), kindTitles_);
  switch (box->exec()) {
    case QMessageBox::Ok: return TModalResult::OK;
    case QMessageBox::Yes: return TModalResult::Yes;
    case QMessageBox::No: return TModalResult::No;
    case QMessageBox::Cancel: return TModalResult::Cancel;
    default: return TModalResult::Cancel;
  }
}

void TQtScreen::SetCursor(TCursor cursor) {
  // One value, not a stack: drop every override, then set the new one.
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  cursor_ = cursor;
  if (cursor == TCursor::HourGlass) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (cursor == TCursor::AppStart) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

void TQtScreen::ProcessMessages() { QCoreApplication::processEvents(); }

bool TQtScreen::PumpDue(int milliseconds) {
  if (sincePump_.isValid() && sincePump_.elapsed() < milliseconds) return false;
  sincePump_.start();
  return true;
}

void TQtScreen::Pause(int milliseconds) {
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QSize TQtScreen::ScreenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize();
}

namespace {
void Prepare(QFileDialog& dialog, const TFileDialogRequest& r) {
  dialog.setWindowTitle(r.title);
  if (!r.filter.isEmpty()) dialog.setNameFilter(VclFilterToQt(r.filter));
  if (!r.initialDir.isEmpty()) dialog.setDirectory(r.initialDir);
  if (!r.defaultExt.isEmpty()) dialog.setDefaultSuffix(r.defaultExt);
  if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
}
}  // namespace

QString TQtFileDialogs::OpenFile(const TFileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QStringList TQtFileDialogs::OpenFiles(const TFileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString TQtFileDialogs::SaveFile(const TFileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow());
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QStringList TQtFileDialogs::OpenFilesWithFilter(const TFileDialogRequest& request, int& filterIndex) {
  QFileDialog dialog(QApplication::activeWindow());
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setOption(QFileDialog::ReadOnly);
  filterIndex = 1;
  if (dialog.exec() != QDialog::Accepted) return {};
  filterIndex = std::max(1, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1);
  return dialog.selectedFiles();
}

QString FolderPickerStart() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

QString TQtFileDialogs::ChooseFolder(const QString& title) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, FolderPickerStart(),
                                           QFileDialog::ShowDirsOnly);
}

namespace {
// One run of the desktop's opener, a child of the object that wants its outcome and gone with it. Its end is seen
// through a descriptor of the process in the event loop. When this object goes first, the opener runs on and
// is reaped in the background (the Program's destructor releases it).
class TOpenerRun : public QObject {
 public:
  TOpenerRun(QObject* receiver, std::function<void()> failed) : QObject(receiver), failed_(std::move(failed)) {
    setObjectName(QStringLiteral("documentOpener"));
  }
  ~TOpenerRun() override {
    delete notifier_;  // before the descriptor it watches is closed
    if (fd_ >= 0) ::close(fd_);
  }
  TOpenerRun(const TOpenerRun&) = delete;
  TOpenerRun& operator=(const TOpenerRun&) = delete;

  void Start(const QString& path) {
    const std::string opener = common::FindProgram("xdg-open");
    if (opener.empty() || !program_.Start(opener, {"xdg-open", QFile::encodeName(path).toStdString()})) {
      QMetaObject::invokeMethod(
          this, [this] { Finish(-1); }, Qt::QueuedConnection);
      return;
    }
    fd_ = program_.EndDescriptor();
    if (fd_ < 0) {
      // A system without process descriptors: the outcome is not known, as with any opener that was started.
      deleteLater();
      return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
      if (const std::optional<int> code = program_.Poll()) Finish(*code);
    });
  }

 private:
  void Finish(int exitCode) {
    // The descriptor stays readable, and failed may run a nested event loop (a message box): the end is taken once.
    if (notifier_ != nullptr) notifier_->setEnabled(false);
    const std::function<void()> failed = std::move(failed_);
    deleteLater();
    if (exitCode != 0) failed();
  }

  std::function<void()> failed_;
  common::Program program_;
  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};
}  // namespace

void TQtShell::OpenDocument(const QString& path, QObject* receiver, std::function<void()> failed) {
  (new TOpenerRun(receiver, std::move(failed)))->Start(path);
}

TStartupOptions MakeQtServices(const QString& programFolder, const QStringList& arguments) {
  TStartupOptions o;
  o.folders = UserFolders(programFolder);
  o.arguments = arguments;
  o.boxes = std::make_shared<TQtMessageBoxes>(ApplicationTitle());
  o.screen = std::make_shared<TQtScreen>();
  o.dialogs = std::make_shared<TQtFileDialogs>();
  o.shell = std::make_shared<TQtShell>();
  o.scannerFactory = RegistryScannerFactory();
  return o;
}

}  // namespace twinlex
