#pragma once
// Every entry point from Qt (slot, event handler) runs through GuardedSlot: an exception is shown through the
// message-box service and never escapes into Qt. TApplication::notify is the last resort. Flags and the cursor
// are put back by guards on every path.
#include <QApplication>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "workbench/gui/base/services.h"

namespace twinlex {

// Runs fn; an exception is shown as an error box with its text. Returns false when fn threw.
bool RunGuarded(IMessageBoxes& boxes, const std::function<void()>& fn);

// Calls f with the signal's arguments when it takes them, otherwise with none.
template <typename F, typename... Args>
void CallWithArgumentsOrNone(const F& f, Args&&... args) {
  if constexpr (std::is_invocable_v<const F&, Args...>)
    f(std::forward<Args>(args)...);
  else
    f();
}

// A callable for connect(): runs f(args...) guarded. The choice between f(args...) and f() is made in a template
// of its own: in the nested lambda, clang would check the branch not taken as well.
template <typename F>
auto GuardedSlot(std::shared_ptr<IMessageBoxes> boxes, F f) {
  return [boxes = std::move(boxes), f = std::move(f)](auto&&... args) {
    RunGuarded(*boxes, [&] { CallWithArgumentsOrNone(f, std::forward<decltype(args)>(args)...); });
  };
}

// The application object: catches what an event handler let through and shows it.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
  // Where notify shows an escaped exception (the main form sets it; default: standard error).
  static void SetErrorSink(std::shared_ptr<IMessageBoxes> boxes);
};

// Sets a flag for a scope and restores its previous value.
class TFlagGuard {
 public:
  explicit TFlagGuard(bool& flag, bool value = true) : flag_(flag), old_(flag) { flag_ = value; }
  ~TFlagGuard() { flag_ = old_; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// Sets the screen cursor for a scope and sets it back to the default at its end, on every path.
class TCursorGuard {
 public:
  TCursorGuard(IScreen& screen, TCursor cursor) : screen_(screen) { screen_.SetCursor(cursor); }
  ~TCursorGuard() { screen_.SetCursor(TCursor::Default); }
  TCursorGuard(const TCursorGuard&) = delete;
  TCursorGuard& operator=(const TCursorGuard&) = delete;

 private:
  IScreen& screen_;
};

}  // namespace twinlex
