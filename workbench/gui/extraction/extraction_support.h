#pragma once
// Small pieces the Extraction and Context areas of the main window share: an event hook on a widget, freezing
// menus for the length of a command, and a progress bar that clamps what an engine or a batch sends it.
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

#include "workbench/core/extraction/pairing.h"

class QAction;
class QEvent;
class QMenu;
class QProgressBar;

namespace twinlex {

class TToolsPage;

// The ranking of the target candidates as the Tools page sets it (txtMinOcc, txtMaxMatch).
TRankSettings RankSettingsOf(const TToolsPage& tools);

// Calls handler for every event of the widget (or object) it watches; the event goes no further when the
// handler returns true.
class TEventHook : public QObject {
  Q_OBJECT
 public:
  TEventHook(QObject* watched, std::function<bool(QEvent*)> handler);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(QEvent*)> handler_;
};

// Disables menus together with every action in them (submenus included, so that no shortcut of theirs runs)
// and puts each one back as it was: one menu with Restore, the others when the freeze ends, except those
// Keep leaves as they are now.
class TMenuFreeze {
 public:
  explicit TMenuFreeze(const std::vector<QMenu*>& menus);
  ~TMenuFreeze();
  TMenuFreeze(const TMenuFreeze&) = delete;
  TMenuFreeze& operator=(const TMenuFreeze&) = delete;
  void Restore(QMenu* menu);
  void Keep(QMenu* menu);

 private:
  struct TFrozen {
    QMenu* menu;
    std::vector<std::pair<QPointer<QAction>, bool>> actions;  // the menu's own action first
  };
  std::vector<TFrozen> frozen_;
};

// The bar's maximum, then its position, kept inside the bar: a maximum below 1 shows an empty bar (never
// Qt's busy bar), a position beyond the maximum a full one.
void SetClampedProgress(QProgressBar* bar, int position, int maximum);

}  // namespace twinlex
