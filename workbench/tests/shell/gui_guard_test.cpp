// The error guard, the cursor and menu helpers and the file-dialog filter form.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

#include "workbench/gui/base/guard.h"
#include "workbench/gui/base/services.h"
#include "workbench/gui/base/vcl_widgets.h"
#include "workbench/tests/support/fake_services.h"

namespace twinlex {
namespace {

// GuardedSlot catches what its callable throws and shows it as an Error box with the exception's
// text. The exception does not reach the emission, so the second connection still runs. It accepts
// callables with and without clicked's bool argument.
TEST(Guard, AnExceptionInASlotIsShownNotRaised) {
  testing::EnsureApplication();
  auto boxes = std::make_shared<testing::TScriptedMessageBoxes>();
  QPushButton button;
  int after = 0;
  QObject::connect(&button, &QPushButton::clicked, &button,
                   GuardedSlot(boxes, [] { throw std::runtime_error("Cannot create file /x/y.pst"); }));
  QObject::connect(&button, &QPushButton::clicked, &button, GuardedSlot(boxes, [&](bool) { ++after; }));
  button.click();
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(boxes->shown[0].text, "Cannot create file /x/y.pst");
  EXPECT_EQ(after, 1);  // the other handlers still ran
}

// An object whose event handler lets an exception out.
class Throwing : public QObject {
 public:
  // Throws only for QEvent::User; every other event goes to QObject as usual.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("escaped");
    return QObject::event(e);
  }
};

// The application object catches an exception that escapes an event handler. sendEvent then
// returns false and the text goes to the sink set with SetErrorSink. The sink is cleared
// afterwards so that later tests do not report into this test's list.
TEST(Guard, TheApplicationCatchesWhatAHandlerLetsThrough) {
  testing::EnsureApplication();
  ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
  auto boxes = std::make_shared<testing::TScriptedMessageBoxes>();
  TApplication::SetErrorSink(boxes);
  Throwing object;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
  TApplication::SetErrorSink(nullptr);
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].text, "escaped");
}

// RunGuarded returns false when the callable throws. TFlagGuard holds the flag true and
// TCursorGuard holds the hourglass only for their lifetime, so unwinding puts both back.
TEST(Guard, FlagsAndCursorAreRestoredOnTheErrorPath) {
  testing::EnsureApplication();
  testing::TScriptedMessageBoxes boxes;
  testing::TFakeScreen screen;
  bool loading = false;
  EXPECT_FALSE(RunGuarded(boxes, [&] {
    TFlagGuard flag(loading);
    TCursorGuard cursor(screen, TCursor::HourGlass);
    EXPECT_TRUE(loading);
    EXPECT_EQ(screen.Cursor(), TCursor::HourGlass);
    throw std::runtime_error("boom");
  }));
  EXPECT_FALSE(loading);
  EXPECT_EQ(screen.Cursor(), TCursor::Default);
  EXPECT_EQ(boxes.shown.at(0).text, "boom");
}

// A second SetCursor replaces the override cursor rather than stacking it; AppStart shows as
// Qt::BusyCursor, and a single Default removes the override entirely.
TEST(Screen, TheCursorHoldsOneValue) {
  testing::EnsureApplication();
  TQtScreen screen;
  screen.SetCursor(TCursor::HourGlass);
  screen.SetCursor(TCursor::AppStart);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  screen.SetCursor(TCursor::Default);  // one reset is enough, however often it was set
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(screen.Cursor(), TCursor::Default);
}

// Without a buddy, "&&" becomes '&', a lone '&' is dropped and the text is plain, so tags show
// literally; with a buddy the '&' stays as the access-key mark.
TEST(VclWidgets, LabelCaptions) {
  testing::EnsureApplication();
  QLabel label;
  SetVclCaption(&label, "<b>Tools && Config.</b> &x");
  EXPECT_EQ(label.text(), "<b>Tools & Config.</b> x");
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  QLineEdit buddy;
  label.setBuddy(&buddy);
  SetVclCaption(&label, "&Source");
  EXPECT_EQ(label.text(), "&Source");
}

// Disabling the menu disables each of its actions; enabling it gives each back the state it had,
// so "Off" stays disabled.
TEST(VclWidgets, ADisabledMenuDisablesItsShortcuts) {
  testing::EnsureApplication();
  QMenu menu;
  QAction* open = menu.addAction("Open");
  QAction* off = menu.addAction("Off");
  off->setEnabled(false);
  SetMenuEnabled(&menu, false);
  EXPECT_FALSE(open->isEnabled());
  SetMenuEnabled(&menu, true);
  EXPECT_TRUE(open->isEnabled());
  EXPECT_FALSE(off->isEnabled());  // its own state comes back
}

// Each "name|patterns" pair becomes "name (patterns)" and pairs are joined with ";;"; a ';'
// between patterns becomes a space, and text without '|' gives an empty filter.
TEST(Services, FileDialogFilters) {
  EXPECT_EQ(VclFilterToQt("Twinlex projects|*.pst|All files|*"), "Twinlex projects (*.pst);;All files (*)");
  EXPECT_EQ(VclFilterToQt("HTML files|*.htm;*.html"), "HTML files (*.htm *.html)");
  EXPECT_EQ(VclFilterToQt("odd"), "");
}

// A box with a short text is still as wide as its title bar needs: the title in a bold face and beside it the
// window's icon and three buttons.
TEST(Services, AMessageBoxWithAShortTextShowsItsWholeTitle) {
  testing::EnsureApplication();
  // The title bar's font, made bold as the box's title is measured.
  QFont bold = QApplication::font("QMdiSubWindowTitleBar");
  bold.setBold(true);
  for (TMsgKind kind : {TMsgKind::Plain, TMsgKind::Information, TMsgKind::Error}) {
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QStringLiteral("Twinlex 2009"), kind, "OK.", TMsgButtons::OK);
    box->show();
    // 4 * 24 allows 24 pixels each for the icon and the three title-bar buttons beside the bold
    // title.
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 4 * 24)
        << box->windowTitle().toStdString();
    EXPECT_EQ(box->text(), "OK.");
    box->hide();
  }
}

}  // namespace
}  // namespace twinlex
