// The widget tree of the main window: pages, menus, actions and status bar, each component under its name
// and with its localisation tag and designed text.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <tuple>
#include <QStyle>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "workbench/core/main_layout.h"
#include "workbench/gui/frmTwinex.h"
#include "workbench/gui/guard.h"
#include "workbench/gui/localize_window.h"
#include "workbench/gui/pictures.h"
#include "workbench/gui/variant_popup.h"
#include "workbench/gui/vcl_widgets.h"

namespace twinlex {

namespace {
// Sets the object name from a Latin-1 C string and the localisation tag, then returns the same
// pointer with its own type, so a new widget can be named and tagged inside the expression that
// creates it.
template <typename W>
W* Named(W* w, const char* name, int tag) {
  w->setObjectName(QString::fromLatin1(name));
  SetTag(w, tag);
  return w;
}
// Builds a parented label whose caption goes through SetVclCaption instead of the QLabel
// constructor text.
QLabel* MakeLabel(QWidget* parent, const char* name, int tag, const QString& caption) {
  auto* l = Named(new QLabel(parent), name, tag);
  SetVclCaption(l, caption);
  return l;
}
// The hint is only applied when it is not empty, so buttons built without a hint get no SetHint
// call.
QPushButton* MakeButton(QWidget* parent, const char* name, int tag, const QString& caption, const QString& hint = {}) {
  auto* b = Named(new QPushButton(caption, parent), name, tag);
  if (!hint.isEmpty()) SetHint(b, hint);
  return b;
}
// An icon-only (bitmap) button: the picture stands for the caption, which stays empty.
QPushButton* MakeIconButton(QWidget* parent, const char* name, int tag, const QIcon& icon, const QString& hint) {
  // Delegates to MakeButton with an empty caption and then adds the icon at a fixed 20x20 size.
  auto* b = MakeButton(parent, name, tag, QString(), hint);
  b->setIcon(icon);
  b->setIconSize(QSize(20, 20));
  return b;
}
// Takes the icon from the widget's current style, so the same StandardPixmap can look different
// under another style.
QIcon Standard(QWidget* w, QStyle::StandardPixmap p) { return w->style()->standardIcon(p); }
// A small picture of a few characters, for commands the style has no picture for.
QIcon TextIcon(const QString& text) {
  // The 40x40 pixmap is filled transparent before drawing. Otherwise its contents are undefined
  // and the icon would show garbage around the glyph. The text is drawn bold at 22 pixels, centred
  // in the whole pixmap.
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
// The text argument becomes the initial contents of the edit. The option boxes on the Tools page
// use it for their defaults, such as "2" or "90".
QLineEdit* MakeEdit(QWidget* parent, const char* name, int tag, const QString& text = {}) {
  auto* e = Named(new QLineEdit(text, parent), name, tag);
  return e;
}
QCheckBox* MakeCheck(QWidget* parent, const char* name, int tag, const QString& caption, bool checked) {
  auto* c = Named(new QCheckBox(caption, parent), name, tag);
  c->setChecked(checked);
  return c;
}
// Creates a flat, read-only, row-selecting tree view and its item model. The model is returned
// through the reference argument and has the view as parent, so it is deleted with the view. The
// column count comes from heads. Widths are applied by index, so columns past the end of widths
// keep the default width. For example, three headings with {300, 87, 87} give 300, 87 and 87
// pixels.
QTreeView* MakeListView(QWidget* parent, const char* name, int tag, QStandardItemModel*& model,
                        const QStringList& heads, const QList<int>& widths) {
  auto* v = Named(new QTreeView(parent), name, tag);
  model = new QStandardItemModel(0, static_cast<int>(heads.size()), v);
  model->setHorizontalHeaderLabels(heads);
  v->setModel(model);
  v->setRootIsDecorated(false);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setSortingEnabled(false);
  for (int i = 0; i < widths.size(); ++i) v->setColumnWidth(i, widths[i]);
  return v;
}
}  // namespace

// Builds the whole window in one pass: window frame, the four tab pages in tab order (Documents,
// Extraction, TermBase, Tools & Config.), then the menu bar and the status bar. Each page builder
// appends its own tab, so the call order here fixes the order of the tabs.
void TfrmTwinex::BuildForm() {
  setObjectName(QStringLiteral("frmTwinex"));
  setWindowTitle(ApplicationTitle());
  setWindowIcon(AppIcon());
  // The flags list title, system menu, minimize and close hints but no maximize hint, so the frame
  // offers no maximize button. The window starts 36 pixels taller than its minimum height.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setMinimumSize(1024, 730);
  resize(1024, 766);

  // Tag 0 is set by Named and then the tag property is cleared on the next line, so the tab widget
  // ends up with no tag property at all.
  ui.pcTwinexMain = Named(new QTabWidget(this), "pcTwinexMain", 0);
  ui.pcTwinexMain->setProperty(kTagProperty, QVariant());  // the page control itself has no caption
  setCentralWidget(ui.pcTwinexMain);
  BuildDocumentsPage();
  BuildAlignerPage();
  BuildTermBasePage();
  BuildToolsPage();
  BuildMenu();

  // Three fixed-width label panels (100, 200 and 50 pixels) are added left to right. The first two
  // are centred and the last keeps the default alignment. Plain-text format keeps any status
  // message from being read as rich text.
  ui.StatusBar1 = new QStatusBar(this);
  ui.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  const int widths[3] = {100, 200, 50};
  for (int i = 0; i < 3; ++i) {
    ui.StatusPanels[i] = new QLabel(ui.StatusBar1);
    ui.StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    ui.StatusPanels[i]->setFixedWidth(widths[i]);
    ui.StatusPanels[i]->setTextFormat(Qt::PlainText);
    if (i < 2) ui.StatusPanels[i]->setAlignment(Qt::AlignCenter);
    ui.StatusBar1->addWidget(ui.StatusPanels[i]);
  }
  setStatusBar(ui.StatusBar1);

  // The default extension is given without a leading dot.
  OpenTextFile.defaultExt = QStringLiteral("txt");
}

// The page is a vertical layout holding Panel1. Panel1 itself has no layout: the splitter and the
// Extract button are children placed by hand. Each splitter side has a vertical layout and stays
// at least 100 pixels wide.
void TfrmTwinex::BuildDocumentsPage() {
  ui.tsDocuments = Named(new QWidget, "tsDocuments", 1);
  auto* page = new QVBoxLayout(ui.tsDocuments);
  page->setContentsMargins(4, 4, 4, 4);
  // Panel1 holds the splitter and the Extract button, placed in proportion to the panel (PlaceDocumentsPanel).
  ui.Panel1 = new QWidget(ui.tsDocuments);
  ui.Panel1->setObjectName(QStringLiteral("Panel1"));
  page->addWidget(ui.Panel1);
  auto* splitter = new QSplitter(Qt::Horizontal, ui.Panel1);
  ui.Splitter1 = splitter;
  splitter->setObjectName(QStringLiteral("Splitter1"));
  // Non-collapsible children plus the 100-pixel minimum widths keep both document views visible
  // however far the handle is dragged.
  splitter->setChildrenCollapsible(false);
  auto* left = new QWidget(splitter);
  auto* right = new QWidget(splitter);
  left->setMinimumWidth(100);
  right->setMinimumWidth(100);
  auto* l = new QVBoxLayout(left);
  l->setContentsMargins(0, 0, 2, 0);
  // The "Please Wait" label and the progress bar below start hidden, so at first only the caption
  // and the text view show on each side.
  ui.Label10 = MakeLabel(left, "Label10", 4, QStringLiteral("Source Extraction, Please Wait..."));
  ui.Label10->hide();
  ui.lblSrceDoc = MakeLabel(left, "lblSrceDoc", 2, QStringLiteral("Source Document"));
  ui.strSrceText = Named(new QPlainTextEdit(left), "strSrceText", 15);
  // Read-only with mouse and keyboard selection flags: the user can select text but cannot type
  // into the extracted document.
  ui.strSrceText->setReadOnly(true);
  ui.strSrceText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // No wrapping, so each line of the document stays on one visual line and long lines scroll
  // horizontally.
  ui.strSrceText->setLineWrapMode(QPlainTextEdit::NoWrap);
  ui.prSrce = Named(new QProgressBar(left), "prSrce", 9);
  ui.prSrce->hide();
  l->addWidget(ui.Label10);
  l->addWidget(ui.lblSrceDoc);
  l->addWidget(ui.strSrceText);
  l->addWidget(ui.prSrce);
  auto* r = new QVBoxLayout(right);
  r->setContentsMargins(2, 0, 0, 0);
  ui.lblTrgtDoc = MakeLabel(right, "lblTrgtDoc", 3, QStringLiteral("Target Document"));
  ui.Label11 = MakeLabel(right, "Label11", 5, QStringLiteral("Target Extraction, Please Wait..."));
  ui.Label11->hide();
  ui.strTrgtText = Named(new QPlainTextEdit(right), "strTrgtText", 16);
  ui.strTrgtText->setReadOnly(true);
  ui.strTrgtText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  ui.strTrgtText->setLineWrapMode(QPlainTextEdit::NoWrap);
  // ToolBar1 and every button on it start hidden. The stretch after the buttons packs them to the
  // left.
  ui.ToolBar1 = new QWidget(right);
  ui.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  auto* tb = new QHBoxLayout(ui.ToolBar1);
  tb->setContentsMargins(0, 0, 0, 0);
  ui.btnAddContext = MakeIconButton(ui.ToolBar1, "btnAddContext", 12, Standard(ui.ToolBar1, QStyle::SP_FileIcon),
                                    QStringLiteral("Create new entry with selected text"));
  ui.btnNextContext = MakeButton(ui.ToolBar1, "btnNextContext", 11, QStringLiteral(">>"), QStringLiteral("Next context"));
  ui.btnSlopeSync = MakeButton(ui.ToolBar1, "btnSlopeSync", 13, QStringLiteral("!\u00A1"));
  ui.cmdAddContext = MakeButton(ui.ToolBar1, "cmdAddContext", 14, QStringLiteral("+"), QStringLiteral("Add new context with selected text"));
  // NoFocus means clicking these buttons does not take keyboard focus away from the widget that
  // had it.
  for (QPushButton* b : {ui.btnAddContext, ui.btnNextContext, ui.btnSlopeSync, ui.cmdAddContext}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    tb->addWidget(b);
  }
  tb->addStretch();
  ui.ToolBar1->hide();
  ui.prTrgt = Named(new QProgressBar(right), "prTrgt", 10);
  ui.prTrgt->hide();
  r->addWidget(ui.lblTrgtDoc);
  r->addWidget(ui.Label11);
  r->addWidget(ui.ToolBar1);
  r->addWidget(ui.strTrgtText);
  r->addWidget(ui.prTrgt);
  // The Extract button is parented to Panel1 but is in none of the layouts. Its 110x32 size is set
  // directly, and it starts hidden.
  ui.btnTwinlex = MakeButton(ui.Panel1, "btnTwinlex", 6, QStringLiteral("E&xtract"), QStringLiteral("Start extraction"));
  ui.btnTwinlex->setIcon(Standard(ui.tsDocuments, QStyle::SP_MediaPlay));
  ui.btnTwinlex->resize(110, 32);
  ui.btnTwinlex->hide();
  // In "&Documents" the ampersand marks Alt+D as the tab's mnemonic.
  ui.pcTwinexMain->addTab(ui.tsDocuments, QStringLiteral("&Documents"));
}

void TfrmTwinex::BuildAlignerPage() {
  // Placed by hand: FormResize lays the page out in proportion to the window.
  ui.tsAligner = Named(new QWidget, "tsAligner", 19);
  QWidget* p = ui.tsAligner;
  // The widgets on this page are created without layouts. Their positions come from
  // DesignedAlignerRect in the loop further down.
  ui.lblSrceCulla = MakeLabel(p, "lblSrceCulla", 20, QStringLiteral("Source Extraction"));
  ui.Label5 = MakeLabel(p, "Label5", 21, QStringLiteral("Target Extraction"));
  // Source list columns: Expression 300, Occurence 87 and N-Gram 87 pixels. The target list has
  // the same widths but shows a percentage column second.
  ui.lstSrceCulla = MakeListView(p, "lstSrceCulla", 219, ui.lstSrceCullaModel,
                                 {QStringLiteral("Expression"), QStringLiteral("Occurence"), QStringLiteral("N-Gram")},
                                 {300, 87, 87});
  ui.lstTrgtCulla = MakeListView(p, "lstTrgtCulla", 220, ui.lstTrgtCullaModel,
                                 {QStringLiteral("Expression"), QStringLiteral("%"), QStringLiteral("Occurence")},
                                 {300, 87, 87});
  // Each navigation and edit button shows its keyboard shortcut in its hint. The window actions
  // built in BuildMenu carry the same keys (Ctrl+N, Ctrl+P, Ctrl+L, Ctrl+T, Ctrl+R).
  ui.btnMovePrevious = MakeIconButton(p, "btnMovePrevious", 39, Standard(p, QStyle::SP_ArrowUp),
                                      QStringLiteral("Move to previous source entry (CTRL+P)"));
  ui.btnMoveNext = MakeIconButton(p, "btnMoveNext", 40, Standard(p, QStyle::SP_ArrowDown),
                                  QStringLiteral("Move to next source entry (CTRL+N)"));
  ui.btnFindText = MakeIconButton(p, "btnFindText", 32, Standard(p, QStyle::SP_FileDialogContentsView),
                                  QStringLiteral("Go to specific source extraction entry (CTRL-L)"));
  ui.btnChCase = MakeIconButton(p, "btnChCase", 38, TextIcon(QStringLiteral("Aa")),
                                QStringLiteral("Change Capitalization (CTRL+T)"));
  ui.btnFullText = MakeIconButton(p, "btnFullText", 28, TextIcon(QStringLiteral("\u00B6")),
                                  QStringLiteral("Show entry in context (CTRL+R)"));
  ui.btnRemoveFound = MakeIconButton(p, "btnRemoveFound", 27, Standard(p, QStyle::SP_TrashIcon),
                                     QStringLiteral("Delete source entry (DEL)"));
  ui.btnAccepter = MakeIconButton(
      p, "btnAccepter", 26, Standard(p, QStyle::SP_DialogApplyButton),
      QStringLiteral("Create a TermBase entry with 'Source Selection' and 'Target Selection' (ENTER)"));
  // All seven tool buttons start disabled.
  for (QPushButton* b : {ui.btnMovePrevious, ui.btnMoveNext, ui.btnFindText, ui.btnChCase, ui.btnFullText,
                         ui.btnRemoveFound, ui.btnAccepter})
    b->setEnabled(false);
  ui.Label7 = MakeLabel(p, "Label7", 22, QStringLiteral("&Source Selection"));
  // An editable combo with NoInsert: typed text does not become a new list item when Enter is
  // pressed. At most five items show in the drop-down before it scrolls.
  ui.txtSrce = Named(new QComboBox(p), "txtSrce", 35);
  ui.txtSrce->setEditable(true);
  ui.txtSrce->setInsertPolicy(QComboBox::NoInsert);
  ui.txtSrce->setMaxVisibleItems(5);
  // The variant popup is parented to the combo, not to the page, so the direct-children geometry
  // loop below does not touch it.
  ui.txtSrceVariants = new TVariantPopup(ui.txtSrce);
  // With the buddy set, the label's mnemonic (Alt+S here, Alt+A for the target) moves focus to the
  // field. The caption is applied again once the buddy exists.
  ui.Label7->setBuddy(ui.txtSrce);
  SetVclCaption(ui.Label7, QStringLiteral("&Source Selection"));
  ui.Label8 = MakeLabel(p, "Label8", 23, QStringLiteral("T&arget Selection"));
  ui.txtTrgt = MakeEdit(p, "txtTrgt", 36);
  ui.Label8->setBuddy(ui.txtTrgt);
  SetVclCaption(ui.Label8, QStringLiteral("T&arget Selection"));
  ui.lblNumUnits = MakeLabel(p, "lblNumUnits", 24, QStringLiteral("Translation Units"));
  ui.btnFlagContext = MakeButton(p, "btnFlagContext", 29, QStringLiteral("+"), QStringLiteral("Flag context (+)"));
  ui.btnOnflagContext = MakeButton(p, "btnOnflagContext", 30, QStringLiteral("-"), QStringLiteral("Remove flag (+)"));
  // The context view is read-only but selectable. Its vertical scroll bar is always shown and its
  // horizontal one never, so the text wraps to the width and the view keeps the same width whether
  // or not the text overflows.
  ui.stContext = Named(new QTextEdit(p), "stContext", 37);
  ui.stContext->setReadOnly(true);
  ui.stContext->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  ui.stContext->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui.stContext->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The batch label and progress bar start hidden.
  ui.lblBatchProgress = MakeLabel(p, "lblBatchProgress", 25, QStringLiteral("Batch Function in Progress"));
  ui.lblBatchProgress->hide();
  ui.prBatchFunction = Named(new QProgressBar(p), "prBatchFunction", 31);
  ui.prBatchFunction->hide();
  // Only direct children of the page are moved, and only those for which DesignedAlignerRect
  // returns a non-null rectangle. Any other child keeps the geometry Qt gave it.
  for (QWidget* w : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect designed = DesignedAlignerRect(w->objectName());
    if (!designed.isNull()) w->setGeometry(designed);
  }
  // Enter on the page is the default button's key.
  for (QShortcut** key : {&ui.returnKey, &ui.enterKey}) {
    *key = new QShortcut(QKeySequence(key == &ui.returnKey ? Qt::Key_Return : Qt::Key_Enter), p);
    (*key)->setContext(Qt::WidgetWithChildrenShortcut);
    connect(*key, &QShortcut::activated, this, GuardedSlot(options_.boxes, [this] { DefaultButtonKey(); }));
  }
  // The tab is added and then disabled at once, so the user cannot switch to it right after the
  // window is built.
  ui.pcTwinexMain->addTab(ui.tsAligner, QStringLiteral("Ext&raction"));
  ui.pcTwinexMain->setTabEnabled(ui.pcTwinexMain->indexOf(ui.tsAligner), false);
}

// The page is split left and right with stretch 1:2: search and entry list on the left, the record
// card and its buttons on the right.
void TfrmTwinex::BuildTermBasePage() {
  ui.tsScanFiche = Named(new QWidget, "tsScanFiche", 41);
  QWidget* page = ui.tsScanFiche;
  auto* h = new QHBoxLayout(page);
  // Left: search box, entry list and position.
  auto* left = new QVBoxLayout;
  auto* search = new QHBoxLayout;
  ui.lblb = MakeLabel(page, "lblb", 42, QStringLiteral("Search:"));
  ui.txtGoTo = MakeEdit(page, "txtGoTo", 45);
  ui.lblb->setBuddy(ui.txtGoTo);
  SetVclCaption(ui.lblb, QStringLiteral("Search:"));
  search->addWidget(ui.lblb);
  // Stretch factor 1 lets the search edit take all the row width the label leaves free.
  search->addWidget(ui.txtGoTo, 1);
  left->addLayout(search);
  ui.lstAllFiche = Named(new QListWidget(page), "lstAllFiche", 44);
  left->addWidget(ui.lstAllFiche, 1);
  ui.lblEntries = MakeLabel(page, "lblEntries", 43, QStringLiteral("Number of entries: 0"));
  {
    // A green WindowText colour in the label's own palette colours only the entry count.
    QPalette green = ui.lblEntries->palette();
    green.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));
    ui.lblEntries->setPalette(green);
  }
  left->addWidget(ui.lblEntries);
  h->addLayout(left, 1);

  // Right: the record card with its buttons.
  auto* right = new QVBoxLayout;
  // The group box gets a bold font and a maroon WindowText colour for its title. The rows widget
  // further down sets both back so that the fields inside do not inherit them.
  ui.fraFiche = Named(new QGroupBox(page), "fraFiche", 46);
  {
    QFont bold = ui.fraFiche->font();
    bold.setBold(true);
    ui.fraFiche->setFont(bold);
    QPalette maroon = ui.fraFiche->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    ui.fraFiche->setPalette(maroon);
  }
  auto* card = new QVBoxLayout(ui.fraFiche);
  ui.lblSource = MakeLabel(ui.fraFiche, "lblSource", 47, QStringLiteral("Source Item"));
  card->addWidget(ui.lblSource);
  // The source edit shares the card with the source label and starts hidden. Showing it in place
  // of the label can switch the card between display and editing.
  ui.txtChSource = MakeEdit(ui.fraFiche, "txtChSource", 106);
  ui.txtChSource->hide();
  card->addWidget(ui.txtChSource);
  ui.ScrollBox1 = Named(new QScrollArea(ui.fraFiche), "ScrollBox1", 48);
  // Resizable contents make the rows widget follow the scroll area's width, so only vertical
  // scrolling is needed once the fields outgrow the card.
  ui.ScrollBox1->setWidgetResizable(true);
  card->addWidget(ui.ScrollBox1, 1);
  // The rows widget is created without a parent. setWidget at the end of this method hands it to
  // the scroll area.
  auto* rows = new QWidget;
  QFont plain = rows->font();
  plain.setBold(false);
  rows->setFont(plain);
  // A black WindowText colour and a non-bold font undo what the group box would otherwise pass
  // down to every field label.
  QPalette black = rows->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  rows->setPalette(black);
  auto* g = new QGridLayout(rows);
  // The target heading spans all six grid columns in row 0, bold and navy. Its hidden edit sits
  // below it in row 1, so the field rows start at row 2.
  ui.lblTarget = MakeLabel(rows, "lblTarget", 68, QString());
  {
    QFont bold = ui.lblTarget->font();
    bold.setBold(true);
    ui.lblTarget->setFont(bold);
    QPalette navy = ui.lblTarget->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    ui.lblTarget->setPalette(navy);
  }
  g->addWidget(ui.lblTarget, 0, 0, 1, 6);
  ui.txtChTarget = MakeEdit(rows, "txtChTarget", 97);
  ui.txtChTarget->hide();
  g->addWidget(ui.txtChTarget, 1, 0, 1, 6);
  // One record-card field: a caption label, a value label and, if editor is not null, a hidden
  // line edit in the same cell as the value.
  struct Field {
    const char* caption;
    int captionTag;
    const char* text;
    const char* value;
    int valueTag;
    const char* editor;  // null: none
    int editorTag;
  };
  // Two columns: each right row stands on the line of its left neighbour.
  const Field leftColumn[] = {
      {"lblSSY", 83, "Source Syn.:", "lblASourceSynonym", 82, "txtChASourceSynonym", 98},
      {"lblSUB", 67, "Subject:", "lblASubject", 81, "txtChASubject", 96},
      {"lblDOM", 65, "Domain:", "lblADomain", 69, "txtChADomain", 94},
      {"lblDES", 63, "Description:", "lblADescription", 80, "txtChADescription", 89},
      {"lblSOU", 62, "Source:", "lblASource", 70, "txtChASource", 90},
      {"lblTRA", 61, "Translator:", "lblATranslator", 71, "txtChATranslator", 91},
  };
  // Entry i of this array shares a grid row with entry i of the left column, in columns 3 and 4.
  const Field rightColumn[] = {
      {"lblTSY", 84, "Target Syn.:", "lblATargetSynonym", 85, "txtChATargetSynonym", 99},
      {"lblCLI", 66, "Client:", "lblAClient", 73, "txtChAClient", 95},
      {"lblPOS", 64, "POS:", "lblAPOS", 74, "txtChAPOS", 93},
      {"lblGEN", 59, "Gender:", "lblAGender", 75, "txtChAGender", 86},
      {"lblPRO", 58, "Project:", "lblAProject", 76, "txtChAProject", 87},
      {"lblDEP", 57, "Department:", "lblADepartment", 77, "txtChADepartment", 88},
  };
  const Field fullWidth[] = {
      {"lblNOT", 60, "Note:", "lblANote", 72, "txtChANote", 92},
      {"lblSrcDoc", 56, "Source Document:", "lblSourceDocument", 55, nullptr, 0},
      {"lblTrgDoc", 54, "Target Document:", "lblTargetDocument", 53, nullptr, 0},
      {"lblHistory", 52, "History:", "lblHistoryItem", 51, nullptr, 0},
  };
  // The caption goes in the given column. The value label and the optional editor both take the
  // next column over span columns. Because they share a cell, showing one and hiding the other
  // swaps a field between display and editing without moving anything.
  auto addField = [&](const Field& f, int row, int column, int span) {
    g->addWidget(MakeLabel(rows, f.caption, f.captionTag, QString::fromLatin1(f.text)), row, column);
    auto* value = MakeLabel(rows, f.value, f.valueTag, QString());
    g->addWidget(value, row, column + 1, 1, span);
    if (f.editor != nullptr) {
      QLineEdit* editor = MakeEdit(rows, f.editor, f.editorTag);
      editor->hide();
      g->addWidget(editor, row, column + 1, 1, span);
    }
  };
  // Rows 2 to 7 hold the paired columns. Left fields use columns 0 and 1, right fields columns 3
  // and 4, and column 2 is an empty gap. The four full-width fields then take rows 8 to 11 and
  // span columns 1 to 4.
  int row = 2;
  for (int i = 0; i < 6; ++i, ++row) {
    addField(leftColumn[i], row, 0, 1);
    addField(rightColumn[i], row, 3, 1);
  }
  for (const Field& f : fullWidth) addField(f, row++, 0, 4);
  // Each context gets a caption row across all six columns, then a row holding a word-wrapped
  // value label and a hidden plain-text memo in the same cell. This adds four rows: source caption
  // 12, source value 13, target caption 14, target value 15, leaving row at 16.
  for (auto [caption, captionTag, text, value, valueTag, memo, memoTag] :
       {std::tuple{"lblSrceContext", 50, "Source Context:", "lblSC0", 78, "txtSC0", 100},
        std::tuple{"lblTrgtContext", 49, "Target Context:", "lblTC0", 79, "txtTC0", 101}}) {
    g->addWidget(MakeLabel(rows, caption, captionTag, QString::fromLatin1(text)), row++, 0, 1, 6);
    auto* v = MakeLabel(rows, value, valueTag, QString());
    v->setWordWrap(true);
    g->addWidget(v, row, 0, 1, 6);
    auto* m = Named(new QPlainTextEdit(rows), memo, memoTag);
    m->hide();
    g->addWidget(m, row++, 0, 1, 6);
    (memoTag == 100 ? ui.txtSC0 : ui.txtTC0) = m;
  }
  // Only the value columns 1 and 4 stretch. The 16-pixel minimum on column 2 keeps a gap between
  // the two halves.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(4, 1);
  g->setColumnMinimumWidth(2, 16);
  // The stretch goes on the empty row after the last field, so extra height collects below the
  // fields instead of spreading them apart.
  g->setRowStretch(row, 1);
  ui.ScrollBox1->setWidget(rows);
  right->addWidget(ui.fraFiche, 1);
  auto* buttons = new QHBoxLayout;
  ui.btnPrev = MakeIconButton(page, "btnPrev", 102, Standard(page, QStyle::SP_ArrowLeft), QStringLiteral("Previous entry"));
  ui.btnNext = MakeIconButton(page, "btnNext", 103, Standard(page, QStyle::SP_ArrowRight), QStringLiteral("Next entry"));
  ui.btnLookInContext = MakeIconButton(page, "btnLookInContext", 104, TextIcon(QStringLiteral("\u00B6")),
                                       QStringLiteral("Show entry in context"));
  ui.btnSuppriFiche = MakeIconButton(page, "btnSuppriFiche", 105, Standard(page, QStyle::SP_TrashIcon),
                                     QStringLiteral("Delete current entry"));
  // The four record buttons are packed to the left by the stretch that follows them.
  for (QPushButton* b : {ui.btnPrev, ui.btnNext, ui.btnLookInContext, ui.btnSuppriFiche}) buttons->addWidget(b);
  buttons->addStretch();
  right->addLayout(buttons);
  h->addLayout(right, 2);
  ui.pcTwinexMain->addTab(ui.tsScanFiche, QStringLiteral("Term&Base"));
}

// Builds six group boxes, each with its own layout and its defaults set as initial text or check
// state. A final loop makes the numeric option boxes digit-only, and the groups are then laid out
// on one page grid.
void TfrmTwinex::BuildToolsPage() {
  ui.tsTools = Named(new QWidget, "tsTools", 107);
  auto* grid = new QGridLayout(ui.tsTools);

  // Extraction options.
  ui.grpCullaOptions = Named(new QGroupBox(QStringLiteral("Extraction Options"), ui.tsTools), "grpCullaOptions", 108);
  {
    auto* g = new QGridLayout(ui.grpCullaOptions);
    QWidget* p = ui.grpCullaOptions;
    // Defaults: 2 to 8 words per expression, and at least 2 occurrences.
    ui.txtMinWord = MakeEdit(p, "txtMinWord", 114, QStringLiteral("2"));
    ui.txtMaxWord = MakeEdit(p, "txtMaxWord", 115, QStringLiteral("8"));
    ui.txtMinOcc = MakeEdit(p, "txtMinOcc", 116, QStringLiteral("2"));
    ui.cmbSrceLang = Named(new QComboBox(p), "cmbSrceLang", 119);
    ui.cmbTrgtLang = Named(new QComboBox(p), "cmbTrgtLang", 120);
    // Both language combos get the same list, in the same order.
    QStringList designed = DesignedLanguageNames();
    ui.cmbSrceLang->addItems(designed);
    ui.cmbTrgtLang->addItems(designed);
    g->addWidget(MakeLabel(p, "Label29", 109, QStringLiteral("Minimum Number of Words")), 0, 0);
    g->addWidget(ui.txtMinWord, 0, 1);
    g->addWidget(MakeLabel(p, "Label30", 110, QStringLiteral("Maximum Number of Words")), 1, 0);
    g->addWidget(ui.txtMaxWord, 1, 1);
    g->addWidget(MakeLabel(p, "Label31", 111, QStringLiteral("Minimum Occurrence")), 2, 0);
    g->addWidget(ui.txtMinOcc, 2, 1);
    ui.chkDeltaExtraction = MakeCheck(p, "chkDeltaExtraction", 117, QStringLiteral("Use Delta Extraction"), false);
    ui.chkGuessLang = MakeCheck(p, "chkGuessLang", 118, QStringLiteral("Guess Languages"), false);
    g->addWidget(ui.chkDeltaExtraction, 3, 0, 1, 2);
    g->addWidget(ui.chkGuessLang, 4, 0, 1, 2);
    g->addWidget(MakeLabel(p, "Label27", 112, QStringLiteral("Source Language")), 5, 0);
    g->addWidget(ui.cmbSrceLang, 5, 1);
    g->addWidget(MakeLabel(p, "Label28", 113, QStringLiteral("Target Language")), 6, 0);
    g->addWidget(ui.cmbTrgtLang, 6, 1);
  }

  // About.
  ui.GroupBox4 = Named(new QGroupBox(QStringLiteral("About Twinlex 2009"), ui.tsTools), "GroupBox4", 121);
  {
    auto* v = new QVBoxLayout(ui.GroupBox4);
    v->addWidget(MakeLabel(ui.GroupBox4, "lbl1", 122, QStringLiteral("Twinlex - Version 2009, Build 3")));
    v->addWidget(MakeLabel(ui.GroupBox4, "Label34", 123, QStringLiteral("Bilingual terminology extraction")));
    // Tag 124 is set by Named and cleared on the next line, so the panel carries no tag property.
    auto* logoPanel = Named(new QFrame(ui.GroupBox4), "Panel2", 124);
    logoPanel->setProperty(kTagProperty, QVariant());
    logoPanel->setFrameShape(QFrame::StyledPanel);
    auto* lp = new QHBoxLayout(logoPanel);
    lp->setContentsMargins(2, 2, 2, 2);
    ui.imgLogo = new QLabel(logoPanel);
    ui.imgLogo->setObjectName(QStringLiteral("Image1"));
    // The logo is drawn at 48x48, inside a panel capped at 64 pixels high with 2-pixel margins.
    ui.imgLogo->setPixmap(LogoPicture(48, 48));
    lp->addWidget(ui.imgLogo);
    auto* memo = new QPlainTextEdit(logoPanel);
    ui.mmoAdresse = memo;
    memo->setObjectName(QStringLiteral("mmoAdresse"));
    SetTag(memo, 126);
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("The Twinlex project\nSource and target terms side by side,\n"
                                      "in context, into one term base."));
    // Read-only, frameless and with a transparent background, the memo reads as part of the panel.
    // Its 56-pixel height cap keeps it within the panel's 64.
    memo->setMaximumHeight(56);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));  // part of the panel
    logoPanel->setMaximumHeight(64);
    lp->addWidget(memo, 1);
    v->addWidget(logoPanel);
  }

  // Batch function.
  ui.GroupBox5 = Named(new QGroupBox(QStringLiteral("Batch Function"), ui.tsTools), "GroupBox5", 129);
  {
    auto* g = new QGridLayout(ui.GroupBox5);
    QWidget* p = ui.GroupBox5;
    // Defaults: a minimum match of 90 percent and 2 occurrences.
    ui.txtSeuilBatch = MakeEdit(p, "txtSeuilBatch", 133, QStringLiteral("90"));
    ui.txtMinOccBatch = MakeEdit(p, "txtMinOccBatch", 135, QStringLiteral("2"));
    ui.btnOkBatch = MakeButton(p, "btnOkBatch", 134, QStringLiteral("GO"), QStringLiteral("Start the batch process"));
    // Each pointer is cast to QWidget* because the braced list needs one element type and the
    // three members are of different widget classes. All three batch controls start disabled.
    for (QWidget* w : {static_cast<QWidget*>(ui.txtSeuilBatch), static_cast<QWidget*>(ui.txtMinOccBatch),
                       static_cast<QWidget*>(ui.btnOkBatch)})
      w->setEnabled(false);
    g->addWidget(MakeLabel(p, "Label9", 130, QStringLiteral("Minimum Match Value")), 0, 0);
    g->addWidget(ui.txtSeuilBatch, 0, 1);
    g->addWidget(MakeLabel(p, "Label36", 131, QStringLiteral("%")), 0, 2);
    g->addWidget(MakeLabel(p, "Label37", 132, QStringLiteral("Minimum Occurrence")), 1, 0);
    g->addWidget(ui.txtMinOccBatch, 1, 1);
    g->addWidget(ui.btnOkBatch, 2, 1);
  }

  // Terminology creation options.
  ui.grpFuncOptions = Named(new QGroupBox(QStringLiteral("Terminology Creation Options"), ui.tsTools), "grpFuncOptions", 136);
  {
    auto* v = new QVBoxLayout(ui.grpFuncOptions);
    QWidget* p = ui.grpFuncOptions;
    // Defaults: delete after add, go to first, save document names and add contexts start checked.
    // Lower-case conversion and asking for attributes start unchecked.
    ui.chkDeleteAdd = MakeCheck(p, "chkDeleteAdd", 137, QStringLiteral("Delete After Add"), true);
    ui.chkGotoFirst = MakeCheck(p, "chkGotoFirst", 138, QStringLiteral("Goto First After Add"), true);
    ui.chkKeepLower = MakeCheck(p, "chkKeepLower", 139, QStringLiteral("Convert Entries to Lower Case"), false);
    ui.chkKeepDocName = MakeCheck(p, "chkKeepDocName", 140, QStringLiteral("Save Document Names"), true);
    ui.chkAddContext = MakeCheck(p, "chkAddContext", 141, QStringLiteral("Automatically Add Contexts"), true);
    ui.chkAskAttrib = MakeCheck(p, "chkAskAttrib", 142, QStringLiteral("Ask for Attributes on Add"), false);
    for (QCheckBox* c : {ui.chkDeleteAdd, ui.chkGotoFirst, ui.chkKeepLower, ui.chkKeepDocName, ui.chkAddContext,
                         ui.chkAskAttrib})
      v->addWidget(c);
  }

  // Term record attributes.
  ui.grpAttributes = Named(new QGroupBox(QStringLiteral("Terminology Record Attributes"), ui.tsTools), "grpAttributes", 143);
  {
    auto* g = new QGridLayout(ui.grpAttributes);
    QWidget* p = ui.grpAttributes;
    // One attribute row: the label name, its caption, the edit name and the member that receives
    // the new edit.
    struct Row {
      const char* label;
      const char* caption;
      const char* edit;
      QLineEdit** field;
    };
    const Row rows[] = {
        {"lblAttSubject", "Subject", "txtAttSubject", &ui.txtAttSubject},
        {"lblAttDomain", "Domain", "txtAttDomain", &ui.txtAttDomain},
        {"lblAttDesc", "Description", "txtAttDesc", &ui.txtAttDesc},
        {"lblAttSource", "Source", "txtAttSource", &ui.txtAttSource},
        {"lblAttTranslator", "Translator", "txtAttTranslator", &ui.txtAttTranslator},
        {"lblAttNote", "Note", "txtAttNote", &ui.txtAttNote},
        {"lblAttClient", "Client", "txtAttClient", &ui.txtAttClient},
        {"lblAttPOS", "POS", "txtAttPOS", &ui.txtAttPOS},
        {"lblAttGender", "Gender", "txtAttGender", &ui.txtAttGender},
        {"lblAttProject", "Project", "txtAttProject", &ui.txtAttProject},
        {"lblAttDpt", "Department", "txtAttDpt", &ui.txtAttDpt},
    };
    // The eleven rows fill two label/edit column pairs of six rows each. Row index is i % 6 and
    // the pair is i / 6. For example i = 7 (Client) goes to row 1, label in column 2 and edit in
    // column 3, with label tag 144 + 7 = 151 and edit tag 155 + 7 = 162. The second pair has only
    // five rows.
    for (int i = 0; i < 11; ++i) {
      g->addWidget(MakeLabel(p, rows[i].label, 144 + i, QString::fromLatin1(rows[i].caption)), i % 6, (i / 6) * 2);
      *rows[i].field = MakeEdit(p, rows[i].edit, 155 + i);
      g->addWidget(*rows[i].field, i % 6, (i / 6) * 2 + 1);
    }
  }

  // Information display options.
  ui.GroupBox1 = Named(new QGroupBox(QStringLiteral("Information Display Options"), ui.tsTools), "GroupBox1", 166);
  {
    auto* g = new QGridLayout(ui.GroupBox1);
    QWidget* p = ui.GroupBox1;
    // Defaults: a minimum match of 25 percent, at most 5 matches and 5 contexts.
    ui.txtSeuil = MakeEdit(p, "txtSeuil", 171, QStringLiteral("25"));
    ui.txtMaxMatch = MakeEdit(p, "txtMaxMatch", 172, QStringLiteral("5"));
    ui.txtMaxContext = MakeEdit(p, "txtMaxContext", 173, QStringLiteral("5"));
    ui.chkShowForms = MakeCheck(p, "chkShowForms", 174, QStringLiteral("Automatically Show Multiple Forms"), false);
    g->addWidget(MakeLabel(p, "Label12", 167, QStringLiteral("Minimum Match Value")), 0, 0);
    g->addWidget(ui.txtSeuil, 0, 1);
    g->addWidget(MakeLabel(p, "Label26", 168, QStringLiteral("%")), 0, 2);
    g->addWidget(MakeLabel(p, "Label38", 169, QStringLiteral("Maximum Number of Matches")), 1, 0);
    g->addWidget(ui.txtMaxMatch, 1, 1);
    g->addWidget(MakeLabel(p, "lblContextExport", 170, QStringLiteral("Maximum Number of Contexts")), 2, 0);
    g->addWidget(ui.txtMaxContext, 2, 1);
    g->addWidget(ui.chkShowForms, 3, 0, 1, 3);
  }

  // Runs after every group is built, because OptionBox looks up edits created above. Each listed
  // box is limited to its own digit count and to 60 pixels wide.
  for (const auto& info : OptionBoxes()) {
    QLineEdit* box = OptionBox(info.box);
    MakeNumericBox(box, info.maxDigits);
    box->setMaximumWidth(60);
  }

  // Extraction options span rows 0 and 1 in column 0, beside display options and batch.
  // Terminology options and About share row 2, and the attribute group spans both columns in row
  // 3. Row 4 is empty and takes all spare height, keeping the groups at the top.
  grid->addWidget(ui.grpCullaOptions, 0, 0, 2, 1);
  grid->addWidget(ui.GroupBox1, 0, 1);
  grid->addWidget(ui.GroupBox5, 1, 1);
  grid->addWidget(ui.grpFuncOptions, 2, 0);
  grid->addWidget(ui.GroupBox4, 2, 1);
  grid->addWidget(ui.grpAttributes, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  // "&&" shows as a single ampersand, while "&o" makes Alt+O the tab mnemonic.
  ui.pcTwinexMain->addTab(ui.tsTools, QStringLiteral("T&ools && Config."));
}

// Builds the menu bar with two helpers, then creates five window-wide keyboard actions that are in
// no menu.
void TfrmTwinex::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("mnuPrincipal"));
  // A null parent adds the menu straight to the bar; otherwise it becomes a submenu of parent.
  auto menu = [&](QMenu* parent, const char* name, int tag, const QString& caption) {
    QMenu* m = parent != nullptr ? parent->addMenu(caption) : bar->addMenu(caption);
    Named(m, name, tag);
    return m;
  };
  // A shortcut is only set when one is passed, so items built without one keep none.
  auto item = [&](QMenu* parent, const char* name, int tag, const QString& caption,
                  const QKeySequence& shortcut = {}) {
    QAction* a = parent->addAction(caption);
    Named(a, name, tag);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
  };
  ui.mnuFichiers = menu(nullptr, "mnuFichiers", 177, QStringLiteral("&Files"));
  ui.mnuImportFiles = item(ui.mnuFichiers, "mnuImportFiles", 217, QStringLiteral("&Import Files to Extract..."),
                           QKeySequence(Qt::CTRL | Qt::Key_I));
  ui.mnuEdit = menu(nullptr, "mnuEdit", 184, QStringLiteral("&Edit"));
  ui.mnuEditUndo = item(ui.mnuEdit, "mnuEditUndo", 185, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  ui.mnuProjets = menu(nullptr, "mnuProjets", 186, QStringLiteral("&Project"));
  ui.mnuOuvrirProjet = item(ui.mnuProjets, "mnuOuvrirProjet", 187, QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
  ui.mnuSaveProject = item(ui.mnuProjets, "mnuSaveProject", 188, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  ui.mnuFermerProjet = item(ui.mnuProjets, "mnuFermerProjet", 189, QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4));
  // The separator is named and tagged through Named, then its tag property is cleared like the tab
  // widget's.
  Named(ui.mnuProjets->addSeparator(), "N1", 212)->setProperty(kTagProperty, QVariant());
  ui.mnuLanguage = menu(ui.mnuProjets, "mnuLanguage", 213, QStringLiteral("Language"));
  ui.mnuEnglish = item(ui.mnuLanguage, "mnuEnglish", 214, QStringLiteral("English"));
  ui.mnuFrench = item(ui.mnuLanguage, "mnuFrench", 215, QStringLiteral("French"));
  ui.mnuGerman = item(ui.mnuLanguage, "mnuGerman", 216, QStringLiteral("German"));
  // The three language items are each made checkable, with English checked. They are not in an
  // action group here.
  for (QAction* a : {ui.mnuEnglish, ui.mnuFrench, ui.mnuGerman}) a->setCheckable(true);
  ui.mnuEnglish->setChecked(true);
  ui.mnuTerminology = menu(nullptr, "mnuTerminology", 190, QStringLiteral("&Terminology"));
  ui.mnuTerminoImport = item(ui.mnuTerminology, "mnuTerminoImport", 191, QStringLiteral("Import &Twinlex"));
  // The export submenu's entries and the submenu's own action are hidden, and the action is also
  // disabled.
  ui.mnuTerminoExport = menu(ui.mnuTerminology, "mnuTerminoExport", 192, QStringLiteral("Export"));
  ui.mnuExpMultiTerm = item(ui.mnuTerminoExport, "mnuExpMultiTerm", 193, QStringLiteral("Trados MultiTerm"));
  ui.mnuExpVornex = item(ui.mnuTerminoExport, "mnuExpVornex", 194, QStringLiteral("Veltrane Vornex"));
  ui.mnuExpHTML = item(ui.mnuTerminoExport, "mnuExpHTML", 195, QStringLiteral("HTML"));
  ui.mnuExpPromt = item(ui.mnuTerminoExport, "mnuExpPromt", 196, QStringLiteral("PROMT"));
  for (QAction* a : {ui.mnuExpMultiTerm, ui.mnuExpVornex, ui.mnuExpHTML, ui.mnuExpPromt}) a->setVisible(false);
  ui.mnuTerminoExport->menuAction()->setVisible(false);
  ui.mnuTerminoExport->menuAction()->setEnabled(false);
  // Both define items are created and then hidden.
  ui.mnuTerminoDefineExport = item(ui.mnuTerminology, "mnuTerminoDefineExport", 197, QStringLiteral("&Define Export"));
  ui.mnuTerminoDefineImport = item(ui.mnuTerminology, "mnuTerminoDefineImport", 198, QStringLiteral("Define I&mport"));
  ui.mnuTerminoDefineExport->setVisible(false);
  ui.mnuTerminoDefineImport->setVisible(false);
  ui.mnuTerminoExportAll = item(ui.mnuTerminology, "mnuTerminoExportAll", 199, QStringLiteral("&Export"));
  ui.mnuTerminoImportAll = item(ui.mnuTerminology, "mnuTerminoImportAll", 200, QStringLiteral("&Import"));
  ui.mnuClearTermino = item(ui.mnuTerminology, "mnuClearTermino", 201, QStringLiteral("Empty &TermBase"));
  ui.mnuExportBitext = item(ui.mnuTerminology, "mnuExportBitext", 202, QStringLiteral("Export &Bitext"));
  // Help is a plain action placed directly on the menu bar, with no drop-down menu.
  ui.Help1 = bar->addAction(QStringLiteral("&Help"));
  Named(ui.Help1, "Help1", 218);

  // Each action's object name is also its text and its tag property is cleared. WindowShortcut
  // plus addAction on the window make the key work anywhere in the window without the action being
  // in a menu.
  auto action = [&](const char* name, int tag, QKeySequence key) {
    auto* a = new QAction(QString::fromLatin1(name), this);
    Named(a, name, tag);
    a->setProperty(kTagProperty, QVariant());  // their captions are never shown
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
  };
  ui.actMoveNext = action("actMoveNext", 207, QKeySequence(Qt::CTRL | Qt::Key_N));
  ui.actMovePrevious = action("actMovePrevious", 208, QKeySequence(Qt::CTRL | Qt::Key_P));
  ui.actFindText = action("actFindText", 209, QKeySequence(Qt::CTRL | Qt::Key_L));
  ui.actChCase = action("actChCase", 210, QKeySequence(Qt::CTRL | Qt::Key_T));
  ui.actFullText = action("actFullText", 211, QKeySequence(Qt::CTRL | Qt::Key_R));
}

}  // namespace twinlex
