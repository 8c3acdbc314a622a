// Widget helpers: captions with access keys, hints split into tooltip and status tip, digit-only boxes, combo
// items replaced keeping the index, menus switched with their shortcuts, the filter for leaving a box and
// progress bars kept inside their range.
#include "workbench/gui/base/vcl_widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace twinlex {

// With a buddy the caption goes in unchanged and the label handles the '&' itself. Otherwise the
// loop strips the markers, so "Save && &Close" shows "Save & Close" and a lone '&' at the end
// vanishes.
void SetVclCaption(QLabel* label, const QString& caption) {
  label->setTextFormat(Qt::PlainText);
  if (label->buddy() != nullptr) {
    label->setText(caption);
    return;
  }
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    shown += caption[i];
  }
  label->setText(shown);
}

namespace {
// Only the first '|' splits: "Open|Open a project" gives the tooltip "Open" and the status tip
// "Open a project". Without a bar, both parts are the whole hint.
std::pair<QString, QString> SplitHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  if (bar < 0) return {hint, hint};
  return {hint.left(bar), hint.mid(bar + 1)};
}
}  // namespace

void SetHint(QWidget* widget, const QString& hint) {
  const auto [shortHint, longHint] = SplitHint(hint);
  widget->setToolTip(shortHint);
  widget->setStatusTip(longHint);
}

void SetHint(QAction* action, const QString& hint) {
  const auto [shortHint, longHint] = SplitHint(hint);
  action->setToolTip(shortHint);
  action->setStatusTip(longHint);
}

void MakeNumericBox(QLineEdit* box, int maxDigits) {
  // A maxDigits of 4 gives "[0-9]{0,4}", while zero or a negative count allows any number of
  // digits. The validator is parented to the box, so it is deleted with it.
  const QString pattern = maxDigits > 0 ? QStringLiteral("[0-9]{0,%1}").arg(maxDigits) : QStringLiteral("[0-9]*");
  box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
}

void ReplaceComboItems(QComboBox* box, const QStringList& items) {
  if (items.isEmpty()) return;
  const int index = box->currentIndex();
  // Blocking keeps clear and addItems from emitting index changes, and restoring the earlier state
  // leaves an outer blocker in force. An index of 5 with three new items becomes -1, which means
  // no selection.
  const bool blocked = box->blockSignals(true);
  box->clear();
  box->addItems(items);
  box->setCurrentIndex(index < items.size() ? index : -1);
  box->blockSignals(blocked);
}

void SetMenuEnabled(QMenu* menu, bool enabled) {
  menu->setEnabled(enabled);
  menu->menuAction()->setEnabled(enabled);
  for (QAction* action : menu->actions()) {
    // Remember each item's own state while the menu is off.
    if (!enabled) {
      action->setProperty("enabledBeforeMenuOff", action->isEnabled());
      action->setEnabled(false);
    } else {
      // An action with no saved state counts as enabled. The property is cleared so that a later
      // disable starts fresh.
      const QVariant before = action->property("enabledBeforeMenuOff");
      action->setEnabled(before.isValid() ? before.toBool() : true);
      action->setProperty("enabledBeforeMenuOff", QVariant());
    }
  }
}

// Parented to the widget, the filter is deleted together with it.
TExitFilter::TExitFilter(QWidget* widget, std::function<void()> onExit) : QObject(widget), onExit_(std::move(onExit)) {
  widget->installEventFilter(this);
}

bool TExitFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    switch (static_cast<QFocusEvent*>(event)->reason()) {
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::MouseFocusReason:
      case Qt::ShortcutFocusReason:
      // Focus lost for any other reason, such as a popup or window deactivation, calls nothing,
      // and the event is passed on in every case.
      case Qt::OtherFocusReason: onExit_(); break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void SetClampedProgress(QProgressBar* bar, int position, int maximum) {
  // A maximum of 0 gives the range 0..1 and the value 0, never Qt's busy range 0..0. A maximum of
  // 10 with a position of 15 shows 10, and a position of -3 shows 0.
  const int top = std::max(maximum, 1);
  bar->setRange(0, top);
  bar->setValue(std::clamp(maximum < 1 ? 0 : position, 0, top));
}

}  // namespace twinlex
