#pragma once
// Making the workbench's widgets: each component gets its name (objectName), its localisation tag and its
// designed caption or hint, so that localisation and tests find it by name.
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyle>

#include "workbench/gui/base/localize_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class QWidget;

namespace twinlex {

template <typename W>
W* Named(W* w, const char* name, int tag) {
  w->setObjectName(QString::fromLatin1(name));
  SetTag(w, tag);
  return w;
}
QLabel* MakeLabel(QWidget* parent, const char* name, int tag, const QString& caption);
QPushButton* MakeButton(QWidget* parent, const char* name, int tag, const QString& caption, const QString& hint = {});
// An icon-only (bitmap) button: the picture stands for the caption, which stays empty.
QPushButton* MakeIconButton(QWidget* parent, const char* name, int tag, const QIcon& icon, const QString& hint);
QIcon StandardIcon(QWidget* w, QStyle::StandardPixmap p);
// A small picture of a few characters, for commands the style has no picture for.
QIcon TextIcon(const QString& text);
QLineEdit* MakeEdit(QWidget* parent, const char* name, int tag, const QString& text = {});
QCheckBox* MakeCheck(QWidget* parent, const char* name, int tag, const QString& caption, bool checked);
// A read-only list view with one row per item and the given column heads and widths; view is the view to set up
// (a plain QTreeView when null).
QTreeView* MakeListView(QWidget* parent, const char* name, int tag, QStandardItemModel*& model,
                        const QStringList& heads, const QList<int>& widths, QTreeView* view = nullptr);

}  // namespace twinlex
