// The Extraction page's proportional layout from its designed rectangles, the Extract button's place and the
// Next/Previous row rules.
#include "workbench/core/settings/main_layout.h"

#include <cmath>

namespace twinlex {

// std::nearbyintl rounds in the current floating-point mode, which by default is to nearest with
// halves to even: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(long double value) { return static_cast<int>(std::nearbyintl(value)); }

namespace {

struct TDesigned {
  const char* name;
  int left, top, width, height;
};

// The Extraction page at its design size of 1024 x 768.
constexpr TDesigned kDesigned[] = {
    {"lblSrceCulla", 7, 4, 490, 17},      {"Label5", 511, 4, 486, 17},           {"lstSrceCulla", 7, 22, 490, 218},
    {"lstTrgtCulla", 511, 22, 486, 218},  {"btnMovePrevious", 219, 251, 33, 25}, {"btnMoveNext", 255, 251, 33, 25},
    {"btnFindText", 305, 251, 33, 25},    {"btnChCase", 341, 251, 33, 25},       {"btnFullText", 377, 251, 33, 25},
    {"btnRemoveFound", 426, 251, 33, 25}, {"btnAccepter", 462, 251, 35, 25},     {"Label7", 7, 272, 200, 17},
    {"Label8", 511, 272, 200, 17},        {"txtSrce", 7, 294, 490, 24},          {"txtTrgt", 511, 294, 490, 24},
    {"lblNumUnits", 7, 340, 400, 17},     {"btnFlagContext", 443, 328, 25, 25},  {"btnOnflagContext", 471, 328, 25, 25},
    {"stContext", 7, 357, 995, 282},      {"lblBatchProgress", 7, 649, 160, 17}, {"prBatchFunction", 169, 648, 830, 17},
};

}  // namespace

std::vector<TLayoutItem> AlignerLayout(int width, int height) {
  // The product is taken in long double before dividing, so the fraction survives until rounding
  // and width * v cannot overflow int; at width 1280, x(169) is 211.25, which rounds to 211.
  auto x = [width](int v) { return RoundHalfEven(static_cast<long double>(width) * v / 1024); };
  auto y = [height](int v) { return RoundHalfEven(static_cast<long double>(height) * v / 768); };
  // An empty optional keeps the designed value: stContext keeps its left of 7, Label5 moves only
  // sideways, and lstSrceCulla keeps its left and top while its size follows the window.
  return {
      {"prBatchFunction", x(169), y(648), x(830), {}},
      {"lblBatchProgress", x(7), y(649), {}, {}},
      {"lblNumUnits", x(7), y(340), {}, {}},
      {"stContext", {}, y(357), x(995), y(282)},
      {"btnFlagContext", x(443), y(328), {}, {}},
      {"btnOnflagContext", x(471), y(328), {}, {}},
      {"txtTrgt", x(511), y(294), x(490), {}},
      {"Label8", x(511), y(272), {}, {}},
      {"btnAccepter", x(462), y(251), {}, {}},
      {"btnRemoveFound", x(426), y(251), {}, {}},
      {"btnFullText", x(377), y(251), {}, {}},
      {"btnChCase", x(341), y(251), {}, {}},
      {"btnFindText", x(305), y(251), {}, {}},
      {"btnMoveNext", x(255), y(251), {}, {}},
      {"btnMovePrevious", x(219), y(251), {}, {}},
      {"Label7", x(7), y(272), {}, {}},
      {"txtSrce", {}, y(294), x(490), {}},
      {"Label5", x(511), {}, {}, {}},
      {"lstSrceCulla", {}, {}, x(490), y(218)},
      {"lstTrgtCulla", x(511), {}, x(486), y(218)},
  };
}

// Each given field of the item wins and each missing one takes the designed value; the name is not
// checked, so the caller pairs the item with the same control's rectangle.
QRect ApplyLayoutItem(const TLayoutItem& item, const QRect& designed) {
  return QRect(item.left.value_or(designed.left()), item.top.value_or(designed.top()),
               item.width.value_or(designed.width()), item.height.value_or(designed.height()));
}

// A linear, case-sensitive search of kDesigned; an unknown name gives a null QRect.
QRect DesignedAlignerRect(const QString& name) {
  for (const TDesigned& d : kDesigned)
    if (name == QLatin1String(d.name)) return QRect(d.left, d.top, d.width, d.height);
  return {};
}

// Each coordinate is a fixed fraction of the panel's size, rounded half to even: a 1009 x 670
// panel gives (451, 617), a 2018 x 1340 panel (902, 1234).
QPoint ExtractButtonPosition(int panelWidth, int panelHeight) {
  return QPoint(RoundHalfEven(static_cast<long double>(panelWidth) * 451 / 1009),
                RoundHalfEven(static_cast<long double>(panelHeight) * 617 / 670));
}

int NextRowIndex(int selected, int rowCount, bool batchRunning) {
  // With 5 rows, selected 3 gives 4 and selected 4 gives -1; selected -1 gives row 0, while values
  // below -1 give -1.
  if (batchRunning || rowCount <= 0 || selected >= rowCount - 1 || selected < -1) return -1;
  return selected + 1;
}

int PreviousRowIndex(int selected, int rowCount, bool batchRunning) {
  // With 5 rows, selected 1 gives 0; selected 0, -1 or any index at or past rowCount gives -1.
  if (batchRunning || rowCount <= 0 || selected <= 0 || selected >= rowCount) return -1;
  return selected - 1;
}

}  // namespace twinlex
