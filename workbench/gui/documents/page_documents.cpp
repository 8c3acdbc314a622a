// TDocumentsPage: building the Documents page, showing canonical texts in its two views (with bold runs) and
// carrying selections between the views and the canonical positions.
#include "workbench/gui/documents/page_documents.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include "workbench/core/settings/main_layout.h"
#include "workbench/gui/base/widget_factory.h"

namespace twinlex {

namespace {
// Builds one of the two document views: the user can select text with mouse or keyboard but cannot
// edit it, so the text changes only through ShowText and ShowPane.
QPlainTextEdit* MakeDocumentView(QWidget* parent, const char* name, int tag) {
  auto* view = Named(new QPlainTextEdit(parent), name, tag);
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Long paragraphs wrap at the view's width; positions and units are counted on the text's own lines, never
  // on the view's wrapped lines.
  view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  return view;
}
}  // namespace

// The page is a vertical layout: the toolbar at index 0, the row of wait labels at index 1, then
// Panel1 taking all the stretch. Panel1 has no layout of its own, so the splitter and the Extract
// button inside it are placed by hand in PlacePanel.
TDocumentsPage::TDocumentsPage(QWidget* parent) : QWidget(parent) {
  Named(this, "tsDocuments", 1);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(4, 4, 4, 4);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  page->addWidget(Panel1, 1);
  Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  // Panes cannot be collapsed, and each keeps at least 100 pixels of width, so neither view can be
  // dragged out of sight.
  Splitter1->setChildrenCollapsible(false);
  auto* left = new QWidget(Splitter1);
  auto* right = new QWidget(Splitter1);
  left->setMinimumWidth(100);
  right->setMinimumWidth(100);

  auto* l = new QVBoxLayout(left);
  l->setContentsMargins(0, 0, 2, 0);
  // Label10 and Label11 are children of the page, not of a pane, because they go into the wait row
  // above both panes.
  Label10 = MakeLabel(this, "Label10", 4, QStringLiteral("Source Extraction, Please Wait..."));
  Label10->hide();
  lblSrceDoc = MakeLabel(left, "lblSrceDoc", 2, QStringLiteral("Source Document"));
  strSrceText = MakeDocumentView(left, "strSrceText", 15);
  prSrce = Named(new QProgressBar(left), "prSrce", 9);
  prSrce->hide();
  l->addWidget(lblSrceDoc);
  l->addWidget(strSrceText);
  l->addWidget(prSrce);

  auto* r = new QVBoxLayout(right);
  r->setContentsMargins(2, 0, 0, 0);
  lblTrgtDoc = MakeLabel(right, "lblTrgtDoc", 3, QStringLiteral("Target Document"));
  Label11 = MakeLabel(this, "Label11", 5, QStringLiteral("Target Extraction, Please Wait..."));
  Label11->hide();
  strTrgtText = MakeDocumentView(right, "strTrgtText", 16);
  // The toolbar stands above both panes, so that it moves them down together: line n of the source stays beside
  // line n of the target.
  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  auto* tb = new QHBoxLayout(ToolBar1);
  tb->setContentsMargins(0, 0, 0, 0);
  btnAddContext = MakeIconButton(ToolBar1, "btnAddContext", 12, StandardIcon(ToolBar1, QStyle::SP_FileIcon),
                                 QStringLiteral("Create new entry with selected text"));
  btnNextContext = MakeButton(ToolBar1, "btnNextContext", 11, QStringLiteral(">>"), QStringLiteral("Next context"));
  btnSlopeSync = MakeButton(ToolBar1, "btnSlopeSync", 13, QStringLiteral("!\u00A1"));
  cmdAddContext = MakeButton(ToolBar1, "cmdAddContext", 14, QStringLiteral("+"),
                             QStringLiteral("Add new context with selected text"));
  for (QPushButton* b : {btnAddContext, btnNextContext, btnSlopeSync, cmdAddContext}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    tb->addWidget(b);
  }
  tb->addStretch();
  ToolBar1->hide();
  page->insertWidget(0, ToolBar1);
  // The wait labels stand above the panes too (the source's over the left half, the target's over the right):
  // one shown alone moves neither pane.
  auto* waits = new QHBoxLayout;
  // A long wait text (a document's name) is cut at its half, never widening the window.
  for (QLabel* label : {Label10, Label11}) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  waits->addWidget(Label10, 1);
  waits->addWidget(Label11, 1);
  page->insertLayout(1, waits);
  prTrgt = Named(new QProgressBar(right), "prTrgt", 10);
  prTrgt->hide();
  r->addWidget(lblTrgtDoc);
  r->addWidget(strTrgtText);
  r->addWidget(prTrgt);

  // The Extract button is a child of Panel1 but in no layout; its fixed 110 by 32 size stays, and
  // only its position is set, by PlacePanel.
  btnTwinlex = MakeButton(Panel1, "btnTwinlex", 6, QStringLiteral("E&xtract"), QStringLiteral("Start extraction"));
  btnTwinlex->setIcon(StandardIcon(this, QStyle::SP_MediaPlay));
  btnTwinlex->resize(110, 32);
  btnTwinlex->hide();
  // Panel1 has no layout, so nothing would follow its resizes; the filter calls PlacePanel on each
  // one.
  Panel1->installEventFilter(this);
}

bool TDocumentsPage::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed, never consumed: the base result is returned, so Panel1 still
  // handles its own resize.
  if (watched == Panel1 && event->type() == QEvent::Resize) PlacePanel();
  return QWidget::eventFilter(watched, event);
}

void TDocumentsPage::ShowText(TSide side, const QString& canonical, const QColor& colour) {
  TCrLfMap& map = side == TSide::Source ? sourceMap_ : targetMap_;
  // The map is rebuilt from the new canonical text before the view is filled, so later ToView and
  // ToCanonical calls match what the view holds. An invalid colour falls back to black.
  map = TCrLfMap(canonical);
  QPlainTextEdit* view = View(side);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Text, colour.isValid() ? colour : QColor(Qt::black));
  view->setPalette(palette);
  view->setPlainText(map.TakeViewText());
  view->moveCursor(QTextCursor::Start);
}

void TDocumentsPage::ShowPane(TSide side, const QString& canonical, const std::vector<TTextRun>& boldRuns,
                              bool memoryColours) {
  // Without memory colours the colour stays invalid, which ShowText turns into black. With them,
  // the source is maroon (0x80, 0, 0) and the target navy (0, 0, 0x80).
  const QColor colour = !memoryColours ? QColor() : side == TSide::Source ? QColor(0x80, 0, 0) : QColor(0, 0, 0x80);
  ShowText(side, canonical, colour);
  if (boldRuns.empty()) return;
  const TCrLfMap& map = Map(side);
  QTextCursor cursor(View(side)->document());
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  // All bold runs are merged inside one edit block, so the document treats the whole formatting as
  // a single edit.
  cursor.beginEditBlock();
  for (const auto& [start, length] : boldRuns) {
    // Runs come as canonical start and length; both ends are translated through the map
    // separately, because a run that crosses a line break does not cover the same number of view
    // positions as canonical ones.
    cursor.setPosition(map.ToView(start));
    cursor.setPosition(map.ToView(start + length), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(bold);
  }
  cursor.endEditBlock();
}

void TDocumentsPage::SelectRange(TSide side, int canonicalStart, int length) {
  const TCrLfMap& map = Map(side);
  QPlainTextEdit* view = View(side);
  QTextCursor cursor(view->document());
  const int start = map.ToView(canonicalStart);
  cursor.setPosition(start);
  // Anchor at the start, then extend to the end with KeepAnchor, so the range is selected.
  // ensureCursorVisible then scrolls the view to it.
  cursor.setPosition(map.ToView(canonicalStart + length), QTextCursor::KeepAnchor);
  view->setTextCursor(cursor);
  view->ensureCursorVisible();
}

std::pair<int, int> TDocumentsPage::Selection(TSide side) const {
  const TCrLfMap& map = Map(side);
  const QTextCursor cursor = View(side)->textCursor();
  // selectionStart and selectionEnd are ordered whichever way the user dragged. Both are turned
  // into canonical positions before subtracting, so the length is in canonical units.
  const int start = map.ToCanonical(cursor.selectionStart());
  return {start, map.ToCanonical(cursor.selectionEnd()) - start};
}

void TDocumentsPage::PlacePanel() {
  const QSize size = Panel1->size();
  // ExtractButtonPosition gives the button's spot for the panel's size. The splitter fills the
  // panel above it, with 6 pixels to spare but never under 100. A button at y 400 gives a splitter
  // 394 high; a button at y 50 still gives 100, and the splitter then reaches over the button.
  const QPoint button = ExtractButtonPosition(size.width(), size.height());
  btnTwinlex->move(button);
  Splitter1->setGeometry(0, 0, size.width(), qMax(100, button.y() - 6));
}

}  // namespace twinlex
