// Help through the window with the desktop's real shell: the opener is a script of the test, found as xdg-open
// on PATH, that fails, succeeds, is killed, cannot be started or is missing; Help returns while it runs; the
// opener outlives a window that is gone before it ends, and no opener is left behind as a zombie.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>
#include <string>

#include "common/tests/process_state.h"
#include "common/textfile.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex {
namespace {

constexpr int kOutcomeWaitMs = 30000;  // a bound for a loaded machine, never reached when all goes well

class HelpGuideOpenerTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    bin_ = folder_ + "bin/";
    ASSERT_TRUE(QDir().mkpath(bin_));
    guide_ = folder_ + "Twinlex User Guide.pdf";
    common::WriteFileBytes(guide_.toStdString(), "%PDF-1.4\n");
  }

  // The window with the desktop's real shell.
  std::unique_ptr<TfrmTwinex> StartWithDesktopShell() {
    TStartupOptions options = services_.Options(folder_);
    options.shell = std::make_shared<TQtShell>();
    auto form = std::make_unique<TfrmTwinex>(options);
    form->FormCreate();
    return form;
  }

  // The opener: xdg-open in bin_, which notes its process id and its arguments (one a line) beside itself, then
  // runs body. An empty body: no opener at all.
  void WriteOpener(const std::string& body, const std::string& interpreter = "/bin/sh") {
    QFile::remove(bin_ + "xdg-open");
    QFile::remove(bin_ + "pid");
    QFile::remove(bin_ + "argv");
    if (body.empty()) return;
    const std::string script = "#!" + interpreter +
                               "\nPATH=/usr/bin:/bin\ndir=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$dir/argv\"\n"
                               "echo $$ > \"$dir/pid.part\" && mv \"$dir/pid.part\" \"$dir/pid\"\n" +
                               body + "\n";
    common::WriteFileBytes((bin_ + "xdg-open").toStdString(), script);
    QFile::setPermissions(bin_ + "xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // Help from the menu, with bin_ alone on PATH while it runs (the opener is looked up then).
  void Help(TfrmTwinex& form) {
    const QByteArray saved = qgetenv("PATH");
    qputenv("PATH", bin_.toLocal8Bit());
    form.Pages().Help1->trigger();
    qputenv("PATH", saved);
  }

  // The window's run of the opener, until its outcome has been taken.
  static QObject* OpenerRun(TfrmTwinex& form) {
    return form.findChild<QObject*>(QStringLiteral("documentOpener"), Qt::FindDirectChildrenOnly);
  }

  // The opener's process id, once it has noted it.
  std::optional<pid_t> OpenerPid() const {
    std::string text;
    if (!common::ReadFileBytes((bin_ + "pid").toStdString(), text) || text.empty()) return std::nullopt;
    return static_cast<pid_t>(std::stol(text));
  }

  std::string Note(const char* name) const {
    std::string text;
    common::ReadFileBytes((bin_ + name).toStdString(), text);
    return text;
  }

  QString NoViewerMessage() const {
    return "No program is set up to open PDF documents, so the user guide cannot be shown. It is here:\r\n" + guide_;
  }

  QString bin_;
  QString guide_;
};

TEST_F(HelpGuideOpenerTest, TheOpenersOutcomeDecidesWhetherTheGuideIsNamed) {
  struct Case {
    const char* what;
    std::string body;         // empty: no xdg-open on PATH
    std::string interpreter;  // of the script
    bool named;               // the message naming the guide is shown
  } cases[] = {
      {"fails", "exit 3", "/bin/sh", true},
      {"succeeds", "exit 0", "/bin/sh", false},
      {"is killed", "kill -KILL $$", "/bin/sh", true},
      {"cannot be started", "exit 0", "/nonexistent/sh", true},
      {"is missing", "", "/bin/sh", true},
  };
  auto form = StartWithDesktopShell();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services_.boxes->shown.clear();
    WriteOpener(c.body, c.interpreter);
    Help(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OpenerRun(*form) == nullptr; }, kOutcomeWaitMs));
    if (c.named) {
      ASSERT_EQ(services_.boxes->shown.size(), 1u);
      EXPECT_EQ(services_.boxes->shown[0].kind, TMsgKind::Plain);
      EXPECT_EQ(services_.boxes->shown[0].text, NoViewerMessage());
    } else {
      EXPECT_TRUE(services_.boxes->shown.empty());
    }
    if (c.interpreter == "/bin/sh" && !c.body.empty()) {
      EXPECT_EQ(Note("argv"), guide_.toStdString() + "\n");  // one argument, spaces and all
      const std::optional<pid_t> pid = OpenerPid();
      ASSERT_TRUE(pid.has_value());
      EXPECT_EQ(proctest::ProcessState(*pid), 0);  // reaped, no zombie
    }
  }
}

TEST_F(HelpGuideOpenerTest, HelpReturnsWhileTheOpenerRunsAndTellsItsFailureWhenItEnds) {
  // The opener ends only once the test has seen Help return; it gives up (successfully) after a while, so a Help
  // that waited for it would show nothing.
  WriteOpener(
      "i=0; while [ ! -e \"$dir/release\" ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done\n"
      "[ -e \"$dir/release\" ] && exit 3; exit 0");
  auto form = StartWithDesktopShell();
  Help(*form);
  EXPECT_NE(OpenerRun(*form), nullptr);
  EXPECT_TRUE(services_.boxes->shown.empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return OpenerPid().has_value(); }, kOutcomeWaitMs));
  const char state = proctest::ProcessState(*OpenerPid());
  EXPECT_TRUE(state != 0 && state != 'Z') << state;  // still running
  common::WriteFileBytes((bin_ + "release").toStdString(), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !services_.boxes->shown.empty(); }, kOutcomeWaitMs));
  ASSERT_EQ(services_.boxes->shown.size(), 1u);
  EXPECT_EQ(services_.boxes->shown[0].text, NoViewerMessage());
}

TEST_F(HelpGuideOpenerTest, AnOpenerOutlivesTheWindowAndIsReapedWithoutReportingToIt) {
  WriteOpener(
      "i=0; while [ ! -e \"$dir/release\" ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done\n"
      ": > \"$dir/finished\"; exit 3");
  auto form = StartWithDesktopShell();
  Help(*form);
  ASSERT_TRUE(QTest::qWaitFor([&] { return OpenerPid().has_value(); }, kOutcomeWaitMs));
  const pid_t pid = *OpenerPid();
  form.reset();
  const char state = proctest::ProcessState(pid);
  EXPECT_TRUE(state != 0 && state != 'Z') << state;  // not ended with the window
  common::WriteFileBytes((bin_ + "release").toStdString(), "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return proctest::ProcessState(pid) == 0; }, kOutcomeWaitMs));  // ended and reaped
  EXPECT_TRUE(QFile::exists(bin_ + "finished"));  // it did its work to the end
  QCoreApplication::processEvents();
  EXPECT_TRUE(services_.boxes->shown.empty());
}

}  // namespace
}  // namespace twinlex
