#pragma once
// Logic of the main window that needs no widgets: the proportional layout of the Extraction page, the place of
// the Extract button, and the Next/Previous row rules.
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "workbench/core/settings/entry_attributes.h"  // the attribute code tables, which lived here first

namespace twinlex {

// Rounds to the nearest integer, halves to even (as the layout and the scores round).
int RoundHalfEven(long double value);

// One control of the Extraction page: the values the layout sets; a missing value keeps the designed one.
struct TLayoutItem {
  const char* name;
  std::optional<int> left, top, width, height;
};

// The Extraction page laid out for a window whose outer size is width x height (design: 1024 x 768): every
// horizontal value becomes Round(width * v / 1024), every vertical value Round(height * v / 768).
std::vector<TLayoutItem> AlignerLayout(int width, int height);
// Applies an item to a designed rectangle.
QRect ApplyLayoutItem(const TLayoutItem& item, const QRect& designed);
// The designed rectangles of the Extraction page's controls (at 1024 x 768), by component name.
QRect DesignedAlignerRect(const QString& name);
// The Extract button's top-left inside its panel of the given size.
QPoint ExtractButtonPosition(int panelWidth, int panelHeight);

// The row Next or Previous moves to, or -1 when the command does nothing (batch running, no row selected for
// Next, first or last row, empty list).
int NextRowIndex(int selected, int rowCount, bool batchRunning);
int PreviousRowIndex(int selected, int rowCount, bool batchRunning);

}  // namespace twinlex
