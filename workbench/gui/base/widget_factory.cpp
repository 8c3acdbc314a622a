// Making labels, buttons, edit boxes, check boxes and list views that carry their name, localisation tag and
// designed caption or hint, and the icons the buttons use.
#include "workbench/gui/base/widget_factory.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include "workbench/gui/base/vcl_widgets.h"

namespace twinlex {

// A new label has no buddy yet, so SetVclCaption strips the '&' markers here. The name and tag are
// set before the caption.
QLabel* MakeLabel(QWidget* parent, const char* name, int tag, const QString& caption) {
  auto* l = Named(new QLabel(parent), name, tag);
  SetVclCaption(l, caption);
  return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int tag, const QString& caption, const QString& hint) {
  auto* b = Named(new QPushButton(caption, parent), name, tag);
  // An empty hint leaves the tooltip and status tip as they are.
  if (!hint.isEmpty()) SetHint(b, hint);
  return b;
}

QPushButton* MakeIconButton(QWidget* parent, const char* name, int tag, const QIcon& icon, const QString& hint) {
  // The caption stays empty, so only the icon shows, drawn at 20×20.
  auto* b = MakeButton(parent, name, tag, QString(), hint);
  b->setIcon(icon);
  b->setIconSize(QSize(20, 20));
  return b;
}

QIcon StandardIcon(QWidget* w, QStyle::StandardPixmap p) { return w->style()->standardIcon(p); }

QIcon TextIcon(const QString& text) {
  // The text is drawn in bold 22-pixel type, centred on a transparent 40×40 pixmap, in one fixed
  // pen colour.
  QPixmap pixmap(40, 40);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(22);
  painter.setFont(font);
  painter.setPen(QColor(0x33, 0x33, 0x66));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
  return QIcon(pixmap);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int tag, const QString& text) {
  return Named(new QLineEdit(text, parent), name, tag);
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, int tag, const QString& caption, bool checked) {
  auto* c = Named(new QCheckBox(caption, parent), name, tag);
  c->setChecked(checked);
  return c;
}

QTreeView* MakeListView(QWidget* parent, const char* name, int tag, QStandardItemModel*& model,
                        const QStringList& heads, const QList<int>& widths, QTreeView* view) {
  // A given view is set up in place; otherwise a new QTreeView is made under parent. The model is
  // parented to the view, so it is deleted with it. It starts with no rows and one column per
  // head, and it is handed back through model.
  auto* v = Named(view != nullptr ? view : new QTreeView(parent), name, tag);
  model = new QStandardItemModel(0, static_cast<int>(heads.size()), v);
  model->setHorizontalHeaderLabels(heads);
  v->setModel(model);
  v->setRootIsDecorated(false);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows are selected whole and cannot be edited in place. Sorting stays off, so rows keep the
  // order in which they were added.
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setSortingEnabled(false);
  // Widths apply by column index, and columns beyond the end of widths keep their default width.
  for (int i = 0; i < widths.size(); ++i) v->setColumnWidth(i, widths[i]);
  return v;
}

}  // namespace twinlex
