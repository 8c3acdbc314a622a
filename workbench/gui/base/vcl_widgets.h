#pragma once
// Small helpers that give Qt widgets the behaviour the workbench relies on: captions with access keys shown as
// plain text, hints split into tooltip and status tip, digit-only option boxes, the "left the box" event,
// replacing a drop-down list's items without losing its index, switching a menu with its shortcuts, and a
// progress bar that clamps what an engine or a batch sends it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QWidget;

namespace twinlex {

// A label caption: plain text; '&' marks the access key when the label has a buddy, otherwise a single '&' is
// dropped and "&&" shows one '&'.
void SetVclCaption(QLabel* label, const QString& caption);
// A hint "short|long": the tooltip is the short part, the status tip the long part (the whole hint without '|').
void SetHint(QWidget* widget, const QString& hint);
void SetHint(QAction* action, const QString& hint);
// Digits only, at most maxDigits of them when typed or pasted (0: no limit). Text set by the program is kept
// as it is, as the system's character limit applies to typing only.
void MakeNumericBox(QLineEdit* box, int maxDigits);
// Replaces the items of a drop-down list and keeps its item index. An empty list keeps the current items.
void ReplaceComboItems(QComboBox* box, const QStringList& items);
// Enables or disables a menu together with every action in it, so that disabled items' shortcuts are dead too.
void SetMenuEnabled(QMenu* menu, bool enabled);
// The bar's maximum, then its position, kept inside the bar: a maximum below 1 shows an empty bar (never
// Qt's busy bar), a position beyond the maximum a full one.
void SetClampedProgress(QProgressBar* bar, int position, int maximum);

// Calls onExit when the widget loses the focus to another control of the window (Tab, Backtab, a click, a
// shortcut or a programmatic focus change), not when a popup opens or the application is deactivated.
class TExitFilter : public QObject {
  Q_OBJECT
 public:
  TExitFilter(QWidget* widget, std::function<void()> onExit);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onExit_;
};

}  // namespace twinlex
