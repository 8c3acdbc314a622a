// Applying a window's localised title, captions, column heads and hints to its tagged components, and making
// the localizer of a window or dialog in the interface language.
#include "workbench/gui/base/localize_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include "workbench/gui/base/vcl_widgets.h"

namespace twinlex {

// Components selects objects by whether this property is present, so an object never given a tag
// is never localised.
void SetTag(QObject* object, int tag) { object->setProperty(kTagProperty, tag); }

namespace {
// The components of a window with a tag, in creation order.
QList<QObject*> Components(QWidget* window) {
  QList<QObject*> out;
  // findChildren searches all descendants, not only direct children, so controls nested in panels
  // and actions owned by menus are found too.
  for (QObject* o : window->findChildren<QObject*>()) {
    if (o->property(kTagProperty).isValid()) out.append(o);
  }
  return out;
}

// The tab widget that shows a page, and the page's index, when the widget is a tab sheet.
QTabWidget* TabOf(QWidget* page, int& index) {
  // A QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
  // grandparent. indexOf then confirms that the widget really is one of its pages.
  auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
  if (stack == nullptr) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
  if (tabs == nullptr) return nullptr;
  index = tabs->indexOf(page);
  return index >= 0 ? tabs : nullptr;
}

void SetColumnHeads(QAbstractItemView* view, const QString& value) {
  QAbstractItemModel* model = view->model();
  if (model == nullptr) return;
  // With three heads on a two-column model, only the first two are set.
  const QStringList heads = TLocalizeClass::SplitColumnHeads(value);
  // Lines beyond the last column have no column to go to and are dropped.
  for (int i = 0; i < heads.size() && i < model->columnCount(); ++i) model->setHeaderData(i, Qt::Horizontal, heads[i]);
}
}  // namespace

void LocalizeInterface(QWidget* window, const TLocalizeClass& localizer) {
  const QString title = localizer.Title();
  if (!title.isEmpty()) window->setWindowTitle(title);
  for (QObject* o : Components(window)) {
    // An empty caption from the localiser is skipped, so the component keeps the text it has.
    const QString text = localizer.Caption(o->property(kTagProperty).toInt());
    if (text.isEmpty()) continue;
    // Item views are tested first, so they take column heads and not a widget's text. A widget of
    // any other kind reaches the last branch, and it changes something only when the widget is a
    // tab page.
    if (auto* view = qobject_cast<QAbstractItemView*>(o)) {
      SetColumnHeads(view, text);
    } else if (auto* label = qobject_cast<QLabel*>(o)) {
      SetVclCaption(label, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
      button->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
      menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(o)) {
      action->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
      group->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(o)) {
      int index = -1;
      if (QTabWidget* tabs = TabOf(widget, index)) tabs->setTabText(index, text);
    }
  }
}

void LocalizeHints(QWidget* window, const TLocalizeClass& localizer) {
  for (QObject* o : Components(window)) {
    // List views take no hint.
    if (qobject_cast<QAbstractItemView*>(o) != nullptr) continue;
    const QString hint = localizer.Hint(o->property(kTagProperty).toInt());
    if (hint.isEmpty()) continue;
    // A menu's hint goes on its menuAction, the entry that shows the menu in its bar or parent
    // menu.
    if (auto* menu = qobject_cast<QMenu*>(o)) {
      SetHint(menu->menuAction(), hint);
    } else if (auto* action = qobject_cast<QAction*>(o)) {
      SetHint(action, hint);
    } else if (qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o) || qobject_cast<QGroupBox*>(o)) {
      SetHint(static_cast<QWidget*>(o), hint);
    } else if (auto* widget = qobject_cast<QWidget*>(o)) {
      int index = -1;
      if (QTabWidget* tabs = TabOf(widget, index)) {
        // A tab's tooltip is the text before the first '|': "Terms|Edits the term base" gives
        // "Terms". A hint without a bar is used whole.
        const qsizetype bar = hint.indexOf(u'|');
        tabs->setTabToolTip(index, bar < 0 ? hint : hint.left(bar));
      }
    }
  }
}

std::unique_ptr<TLocalizeClass> CreateLocalizer(int languageCode, const QString& programFolder, QWidget* window,
                                                const QString& windowName) {
  // An empty windowName falls back to the window's objectName, which is the section name the
  // localiser reads.
  auto localizer = std::make_unique<TLocalizeClass>(languageCode, programFolder,
                                                    windowName.isEmpty() ? window->objectName() : windowName);
  // Captions are applied before hints; both read the same tagged components.
  LocalizeInterface(window, *localizer);
  LocalizeHints(window, *localizer);
  return localizer;
}

std::unique_ptr<TLocalizeClass> LocalizeDialog(const TIniFile& options, const QString& programFolder, QWidget* dialog,
                                               const QString& windowName) {
  try {
    // When the key is missing, language code 0 is used.
    const int language = options.ReadInteger(QStringLiteral("Options"), QStringLiteral("Language"), 0);
    return CreateLocalizer(language, programFolder, dialog, windowName);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace twinlex
