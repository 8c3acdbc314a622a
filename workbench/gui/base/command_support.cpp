// An event hook on a widget, and menus frozen for a command and put back afterwards.
#include "workbench/gui/base/command_support.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace twinlex {

// The hook is created as a child of the watched object, so it is destroyed with it, and destroying
// a QObject removes it from the filters it was installed on.
TEventHook::TEventHook(QObject* watched, std::function<bool(QEvent*)> handler)
    : QObject(watched), handler_(std::move(handler)) {
  watched->installEventFilter(this);
}

bool TEventHook::eventFilter(QObject* watched, QEvent* event) {
  // Only events of the object it watches reach the handler; an empty handler, or one returning
  // false, lets the event go on.
  if (watched == parent() && handler_ && handler_(event)) return true;
  return QObject::eventFilter(watched, event);
}

namespace {
// Records every action with its enabled state as found, depth first, going down into submenus so
// that their actions and shortcuts are frozen too.
void Collect(QMenu* menu, std::vector<std::pair<QPointer<QAction>, bool>>& actions) {
  for (QAction* action : menu->actions()) {
    actions.emplace_back(action, action->isEnabled());
    if (QMenu* sub = action->menu()) Collect(sub, actions);
  }
}
}  // namespace

TMenuFreeze::TMenuFreeze(const std::vector<QMenu*>& menus) {
  for (QMenu* menu : menus) {
    // The menu's own action comes first, so the entry showing the menu in its bar or parent menu
    // is disabled and put back as well.
    TFrozen f{menu, {{QPointer<QAction>(menu->menuAction()), menu->menuAction()->isEnabled()}}};
    Collect(menu, f.actions);
    // Actions are disabled only after their state is recorded, so an action that was already
    // disabled stays disabled after Restore.
    for (const auto& entry : f.actions) entry.first->setEnabled(false);
    frozen_.push_back(std::move(f));
  }
}

TMenuFreeze::~TMenuFreeze() {
  while (!frozen_.empty()) Restore(frozen_.back().menu);
}

void TMenuFreeze::Restore(QMenu* menu) {
  const auto it = std::find_if(frozen_.begin(), frozen_.end(), [&](const TFrozen& f) { return f.menu == menu; });
  if (it == frozen_.end()) return;
  // A QPointer turns null when its action is deleted during the command, so deleted actions are
  // skipped.
  for (const auto& [action, enabled] : it->actions)
    if (action) action->setEnabled(enabled);
  frozen_.erase(it);
}

void TMenuFreeze::Keep(QMenu* menu) {
  // Only the record is dropped and no action is touched, so the menu stays as the command left it
  // and the destructor will not restore it. Restore and Keep do nothing for a menu that is not
  // frozen.
  std::erase_if(frozen_, [&](const TFrozen& f) { return f.menu == menu; });
}

}  // namespace twinlex
