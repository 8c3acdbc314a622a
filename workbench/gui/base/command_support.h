#pragma once
// Small pieces the areas' controllers share: an event hook on a widget and freezing menus for the length of a
// command.
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QEvent;
class QMenu;

namespace twinlex {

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

}  // namespace twinlex
