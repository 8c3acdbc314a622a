#pragma once
// Applies a TLocalizeClass to a window: the title, then every component that carries the dynamic property
// "tag" (its localisation tag), in the window's component order. Labels, buttons, check boxes, menus and menu
// items, group boxes, tab sheets and list views (column heads) take captions; the same kinds but list views
// take hints. Other kinds are left alone, and a missing text leaves the caption it has.
#include <QString>
#include <memory>

#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"

class QObject;
class QWidget;

namespace twinlex {

inline constexpr const char* kTagProperty = "tag";

// Gives an object its localisation tag.
void SetTag(QObject* object, int tag);
// Gives a component its name and its localisation tag; returns it.
template <typename W>
W* NameComponent(W* component, const char* name, int tag) {
  component->setObjectName(QString::fromLatin1(name));
  SetTag(component, tag);
  return component;
}

void LocalizeInterface(QWidget* window, const TLocalizeClass& localizer);
void LocalizeHints(QWidget* window, const TLocalizeClass& localizer);
// Creates a localiser for the window and localises it at once. The window name is its objectName unless one is
// given (a window that reads further sections in one of its modes names them "<window> <mode>").
std::unique_ptr<TLocalizeClass> CreateLocalizer(int languageCode, const QString& programFolder, QWidget* window,
                                                const QString& windowName = QString());
// A dialog's localiser at its showing: the language of the options file's "Options/Language"; an unreadable
// options or localisation file gives none and leaves the captions the dialog has.
std::unique_ptr<TLocalizeClass> LocalizeDialog(const TIniFile& options, const QString& programFolder, QWidget* dialog,
                                               const QString& windowName = QString());

}  // namespace twinlex
