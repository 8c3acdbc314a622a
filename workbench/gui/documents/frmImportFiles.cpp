// TfrmImportFiles: the "Import files to extract" dialog's pages and lists, adding files one by one or a folder
// at a time under the import rules, reordering and removing rows, and reporting refused paths.
#include "workbench/gui/documents/frmImportFiles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "workbench/core/documents/converter_run.h"
#include "workbench/core/documents/import_files.h"
#include "workbench/core/documents/translation_memory.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/vcl_widgets.h"

namespace twinlex {

namespace {

// Builds one of the dialog's flat lists: one column per heading, no tree decoration, one row
// selected at a time, rows of equal height, and the last column filling the width (lstTM undoes
// this for its Type column).
QTreeWidget* MakeList(QWidget* parent, const char* name, int tag, const QStringList& heads) {
  auto* list = NameComponent(new QTreeWidget(parent), name, tag);
  list->setColumnCount(static_cast<int>(heads.size()));
  list->setHeaderLabels(heads);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformRowHeights(true);
  list->header()->setStretchLastSection(true);
  // A path too long for the column loses its beginning: the file name and the folders just above it, where two
  // files of one name differ, stay in sight; the row's hint shows the whole path.
  list->setTextElideMode(Qt::ElideLeft);
  return list;
}

// The index of the list's selected row, or -1 when there is no current item or the current item is
// not selected; deleting and moving act on this index only. The const_cast is there because
// indexOfTopLevelItem takes a non-const item.
int SelectedRow(const QTreeWidget* list) {
  const QTreeWidgetItem* item = list->currentItem();
  return item != nullptr && item->isSelected() ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

}  // namespace

// The rows live in four string lists (memories as two parallel lists of paths and types), and each
// widget is rebuilt from them by Refill after every change. SetLists fills them, and the accessors
// read them back after exec.
TfrmImportFiles::TfrmImportFiles(TFolders folders, std::shared_ptr<IMessageBoxes> boxes,
                                 std::shared_ptr<IFileDialogs> dialogs, QWidget* parent)
    : QDialog(parent), folders_(std::move(folders)), boxes_(std::move(boxes)), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("frmImportFiles"));
  setWindowTitle(QStringLiteral("Import files to extract"));
  // Custom flags with only the title hint: the window keeps its title bar without the usual
  // title-bar buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(640, 420);
  auto* top = new QVBoxLayout(this);
  PageControl1 = NameComponent(new QTabWidget(this), "PageControl1", 0);
  top->addWidget(PageControl1, 1);

  // An icon-only button with its name, tag and hint; autoDefault is off, so a focused list button
  // does not take Enter from OK.
  auto button = [this](QWidget* parent, const char* name, int tag, QStyle::StandardPixmap icon, const char* hint) {
    auto* b = NameComponent(new QPushButton(style()->standardIcon(icon), QString(), parent), name, tag);
    b->setAutoDefault(false);
    SetHint(b, QString::fromLatin1(hint));
    return b;
  };

  // A list with its row of buttons under it.
  auto column = [](QBoxLayout* into, QTreeWidget* list, std::initializer_list<QPushButton*> buttons) {
    auto* box = new QVBoxLayout;
    box->addWidget(list, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons) row->addWidget(b);
    row->addStretch();
    box->addLayout(row);
    into->addLayout(box, 1);
  };

  // File pairs: the source list beside the target list.
  TabSheet1 = NameComponent(new QWidget, "TabSheet1", 1);
  PageControl1->addTab(TabSheet1, QStringLiteral("File Pairs"));
  auto* pairs = new QHBoxLayout(TabSheet1);
  lstSrceDoc = MakeList(TabSheet1, "lstSrceDoc", 4, {QStringLiteral("Source Files")});
  btnAddSrceDoc = button(TabSheet1, "btnAddSrceDoc", 8, QStyle::SP_DialogOpenButton, "Add a source document.");
  btnAddSourceDir = button(TabSheet1, "btnAddSourceDir", 9, QStyle::SP_DirIcon, "Add an entire source directory.");
  btnDeleteSrce =
      button(TabSheet1, "btnDeleteSrce", 10, QStyle::SP_TrashIcon, "Remove selected item from Source Files.");
  column(pairs, lstSrceDoc, {btnAddSrceDoc, btnAddSourceDir, btnDeleteSrce});
  lstTrgtDoc = MakeList(TabSheet1, "lstTrgtDoc", 5, {QStringLiteral("Target Files")});
  btnAddTrgtDoc = button(TabSheet1, "btnAddTrgtDoc", 11, QStyle::SP_DialogOpenButton, "Add a target document.");
  btnAddTargetDir = button(TabSheet1, "btnAddTargetDir", 12, QStyle::SP_DirIcon, "Add an entire target directory.");
  btnDeleteTrgt =
      button(TabSheet1, "btnDeleteTrgt", 13, QStyle::SP_TrashIcon, "Remove selected item from Target Files.");
  btnMoveUp = button(TabSheet1, "btnMoveUp", 14, QStyle::SP_ArrowUp, "Moves selected Target Files one row up.");
  btnMoveDown = button(TabSheet1, "btnMoveDown", 15, QStyle::SP_ArrowDown, "Moves selected Target Files one row down.");
  column(pairs, lstTrgtDoc, {btnAddTrgtDoc, btnAddTargetDir, btnDeleteTrgt, btnMoveUp, btnMoveDown});

  // Translation memories: path and type.
  TabSheet2 = NameComponent(new QWidget, "TabSheet2", 2);
  PageControl1->addTab(TabSheet2, QStringLiteral("Translation Memories"));
  lstTM = MakeList(TabSheet2, "lstTM", 6, {QStringLiteral("Translation Memory File"), QStringLiteral("Type")});
  // The path column takes the spare width and the Type column keeps its own.
  lstTM->header()->setStretchLastSection(false);
  lstTM->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  btnAddTM = button(TabSheet2, "btnAddTM", 16, QStyle::SP_DialogOpenButton, "Add a Translation Memory to list.");
  btnDeleteTM =
      button(TabSheet2, "btnDeleteTM", 17, QStyle::SP_TrashIcon, "Remove selected Translation Memory from list.");
  column(new QVBoxLayout(TabSheet2), lstTM, {btnAddTM, btnDeleteTM});

  // Bitexts.
  TabSheet3 = NameComponent(new QWidget, "TabSheet3", 3);
  PageControl1->addTab(TabSheet3, QStringLiteral("Bitexts"));
  lstBitextes = MakeList(TabSheet3, "lstBitextes", 7, {QStringLiteral("Bitexts Files")});
  btnAddBT = button(TabSheet3, "btnAddBT", 18, QStyle::SP_DialogOpenButton, "Add a bitext to list.");
  btnBrowseBT = button(TabSheet3, "btnBrowseBT", 19, QStyle::SP_DirIcon, "Add a an entire bitext directory to list.");
  btnDeleteBT = button(TabSheet3, "btnDeleteBT", 20, QStyle::SP_TrashIcon, "Remove selected bitext from list.");
  column(new QVBoxLayout(TabSheet3), lstBitextes, {btnAddBT, btnBrowseBT, btnDeleteBT});

  auto* closing = new QHBoxLayout;
  closing->addStretch();
  btnCancel = NameComponent(
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancel"), this),
      "btnCancel", 21);
  SetHint(btnCancel, QStringLiteral("Cancel and close."));
  btnAccept = NameComponent(
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this), "btnAccept", 22);
  SetHint(btnAccept, QStringLiteral("Accept and close."));
  btnCancel->setAutoDefault(false);
  // OK is the default button, so Enter accepts the dialog wherever the focus is among the other
  // buttons.
  btnAccept->setAutoDefault(true);
  btnAccept->setDefault(true);
  closing->addWidget(btnCancel);
  closing->addWidget(btnAccept);
  top->addLayout(closing);

  connect(btnAddSrceDoc, &QPushButton::clicked, this, &TfrmImportFiles::btnAddSrceDocClick);
  connect(btnAddTrgtDoc, &QPushButton::clicked, this, &TfrmImportFiles::btnAddTrgtDocClick);
  connect(btnAddTM, &QPushButton::clicked, this, &TfrmImportFiles::btnAddTMClick);
  connect(btnAddBT, &QPushButton::clicked, this, &TfrmImportFiles::btnAddBTClick);
  connect(btnAddSourceDir, &QPushButton::clicked, this, &TfrmImportFiles::btnAddSourceDirClick);
  connect(btnAddTargetDir, &QPushButton::clicked, this, &TfrmImportFiles::btnAddTargetDirClick);
  connect(btnBrowseBT, &QPushButton::clicked, this, &TfrmImportFiles::btnBrowseBTClick);
  connect(btnDeleteSrce, &QPushButton::clicked, this, &TfrmImportFiles::btnDeleteSrceClick);
  connect(btnDeleteTrgt, &QPushButton::clicked, this, &TfrmImportFiles::btnDeleteTrgtClick);
  connect(btnDeleteTM, &QPushButton::clicked, this, &TfrmImportFiles::btnDeleteTMClick);
  connect(btnDeleteBT, &QPushButton::clicked, this, &TfrmImportFiles::btnDeleteBTClick);
  connect(btnMoveUp, &QPushButton::clicked, this, &TfrmImportFiles::btnMoveUpClick);
  connect(btnMoveDown, &QPushButton::clicked, this, &TfrmImportFiles::btnMoveDownClick);
  // accept and reject end the exec in EditImportFiles with its result.
  connect(btnAccept, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmImportFiles::~TfrmImportFiles() = default;

// FormShow runs before the base handling, on every showing, so the options file is read again and
// the dialog is localised each time it opens.
void TfrmImportFiles::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// Opens the options file afresh; ReportRefused later reads the language from it. The previous
// localiser is released before the new one is made.
void TfrmImportFiles::FormShow() {
  iniFile_ = std::make_unique<TIniFile>(folders_.OptionsFile());
  localizer_.reset();
  localizer_ = LocalizeDialog(*iniFile_, folders_.program, this);
}

// Replaces every row with the given lists. Each memory entry is split into a path and a type,
// appended at the same index, so both memory lists keep one length. All four widgets are rebuilt
// with no row selected.
void TfrmImportFiles::SetLists(const QStringList& sourceDocs, const QStringList& targetDocs,
                               const QStringList& memories, const QStringList& bitexts) {
  sourceDocs_ = sourceDocs;
  targetDocs_ = targetDocs;
  bitexts_ = bitexts;
  memoryPaths_.clear();
  memoryTypes_.clear();
  for (const QString& entry : memories) {
    const TMemoryEntry m = SplitMemoryEntry(entry);
    memoryPaths_.append(m.path);
    memoryTypes_.append(m.type);
  }
  for (QTreeWidget* list : {lstSrceDoc, lstTrgtDoc, lstTM, lstBitextes}) Refill(list, -1);
}

// Joins each path with the type at the same index; value(i) yields an empty string if the types
// run short.
QStringList TfrmImportFiles::Memories() const {
  QStringList out;
  for (qsizetype i = 0; i < memoryPaths_.size(); ++i)
    out.append(JoinMemoryEntry(memoryPaths_[i], memoryTypes_.value(i)));
  return out;
}

// The rows behind a widget; any list other than the first three maps to the bitexts. For lstTM
// only the paths are returned, so callers that add or remove rows must keep memoryTypes_ in step.
QStringList& TfrmImportFiles::RowsOf(QTreeWidget* list) {
  if (list == lstSrceDoc) return sourceDocs_;
  if (list == lstTrgtDoc) return targetDocs_;
  if (list == lstTM) return memoryPaths_;
  return bitexts_;
}

// Rebuilds the widget from its rows in one batch; lstTM gets a second column from memoryTypes_ at
// the same index. The tooltip is wrapped in qt tags with the path escaped, so characters such as <
// show as written.
void TfrmImportFiles::Refill(QTreeWidget* list, int selected) {
  const QStringList& rows = RowsOf(list);
  list->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(rows.size());
  for (qsizetype i = 0; i < rows.size(); ++i) {
    QStringList columns{rows[i]};
    if (list == lstTM) columns.append(memoryTypes_.value(i));
    auto* item = new QTreeWidgetItem(columns);
    // Plain text, whatever characters the path holds.
    item->setToolTip(0, QStringLiteral("<qt>") + rows[i].toHtmlEscaped() + QStringLiteral("</qt>"));
    items.append(item);
  }
  list->addTopLevelItems(items);
  // A selection index outside the rebuilt rows, -1 included, leaves no row selected.
  if (selected >= 0 && selected < list->topLevelItemCount()) {
    list->setCurrentItem(list->topLevelItem(selected));
    list->topLevelItem(selected)->setSelected(true);
  }
}

// The shared import rule adds the folder's matching files to the rows, collects the refused ones
// and gives the count this method returns. The widget is rebuilt only when rows were added,
// keeping the selected index read from the widget before it is cleared; refused paths are then
// reported.
int TfrmImportFiles::AddFilesByMask(const QString& folder, const QString& mask, QTreeWidget* list) {
  QStringList& rows = RowsOf(list);
  const qsizetype before = rows.size();
  QStringList refused;
  const int count = twinlex::AddFilesByMask(folder, mask, rows, &refused);
  if (list == lstTM) {
    // Rows added by a folder take the first filter's type.
    while (memoryTypes_.size() < rows.size()) memoryTypes_.append(MemoryTypeOfFilter(1));
  }
  if (rows.size() != before) Refill(list, SelectedRow(list));
  ReportRefused(refused);
  return count;
}

// filterIndex starts at 1 and comes back as the filter the user picked; for lstTM each row
// actually added takes that filter's type. Example: two files chosen under "Trados Translation
// Memory" (filter 2) add two rows typed MemoryTypeOfFilter(2). The next dialog opens in the first
// chosen file's folder, even when every file was refused; outcomes other than Added and Refused
// are neither typed nor reported.
void TfrmImportFiles::AddChosen(QTreeWidget* list, const QString& title, const QString& filter) {
  TFileDialogRequest request;
  request.title = title;
  request.filter = filter;
  // The open dialog starts in the documents folder, then where the last files were chosen.
  request.initialDir = chosenFolder_.isEmpty() ? folders_.documents : chosenFolder_;
  int filterIndex = 1;
  const QStringList files = dialogs_->OpenFilesWithFilter(request, filterIndex);
  if (!files.isEmpty()) chosenFolder_ = FolderOf(files.front());
  QStringList& rows = RowsOf(list);
  const qsizetype before = rows.size();
  QStringList refused;
  for (const QString& file : files) {
    const TAddOutcome outcome = AddChosenFile(file, rows);
    if (outcome == TAddOutcome::Refused) refused.append(file);
    if (outcome == TAddOutcome::Added && list == lstTM) memoryTypes_.append(MemoryTypeOfFilter(filterIndex));
  }
  if (rows.size() != before) Refill(list, SelectedRow(list));
  ReportRefused(refused);
}

// A cancelled folder chooser returns an empty string and adds nothing; the count of added files is
// not used here.
void TfrmImportFiles::AddFolder(QTreeWidget* list, const QString& title, const QString& mask) {
  const QString folder = dialogs_->ChooseFolder(title);
  if (!folder.isEmpty()) AddFilesByMask(folder, mask, list);
}

// Nothing is shown when no path was refused or there are no message boxes. The language comes from
// the options file once the dialog has been shown, and is 0 before; the refused paths go one per
// line, and an empty localised message falls back to the English text.
void TfrmImportFiles::ReportRefused(const QStringList& paths) {
  if (paths.isEmpty() || !boxes_) return;
  const int language = iniFile_ ? iniFile_->ReadInteger(QStringLiteral("Options"), QStringLiteral("Language"), 0) : 0;
  const TLocalizeClass messages(language, folders_.program, QStringLiteral("frmTwinex"));
  QString text = messages.LocalizedMessage(msgRefusedPath, {paths.join(QStringLiteral("\r\n"))});
  if (text.isEmpty()) text = QStringLiteral("These paths cannot be used:\r\n") + paths.join(QStringLiteral("\r\n"));
  boxes_->Plain(text);
}

// The matching type is removed at the same index so paths and types stay paired; afterwards no row
// is selected.
void TfrmImportFiles::DeleteSelected(QTreeWidget* list) {
  const int row = SelectedRow(list);
  if (row < 0) return;
  RowsOf(list).removeAt(row);
  if (list == lstTM) memoryTypes_.removeAt(row);
  Refill(list, -1);
}

void TfrmImportFiles::btnAddSrceDocClick() {
  AddChosen(lstSrceDoc, QStringLiteral("Select Source File(s)"), QStringLiteral("All Files|*.*"));
}
void TfrmImportFiles::btnAddTrgtDocClick() {
  AddChosen(lstTrgtDoc, QStringLiteral("Select Target File(s)"), QStringLiteral("All Files|*.*"));
}
// The filter order decides the memory type: TMX files chosen under the first filter, Trados files
// under the second.
void TfrmImportFiles::btnAddTMClick() {
  AddChosen(lstTM, QStringLiteral("Select Translation Memory File(s)"),
            QStringLiteral("TMX Translation Memory|*.tmx|Trados Translation Memory|*.txt"));
}
void TfrmImportFiles::btnAddBTClick() {
  AddChosen(lstBitextes, QStringLiteral("Select Bitext File(s)"), QStringLiteral("Vornex Bitext|*_BT.HTM"));
}
// Folder adds use *.* for documents and *_BT.HTM for bitexts; memories have no folder button.
void TfrmImportFiles::btnAddSourceDirClick() {
  AddFolder(lstSrceDoc, QStringLiteral("Select Source Directory..."), QStringLiteral("*.*"));
}
void TfrmImportFiles::btnAddTargetDirClick() {
  AddFolder(lstTrgtDoc, QStringLiteral("Select Target Directory..."), QStringLiteral("*.*"));
}
void TfrmImportFiles::btnBrowseBTClick() {
  AddFolder(lstBitextes, QStringLiteral("Select Bitexts Directory..."), QStringLiteral("*_BT.HTM"));
}
void TfrmImportFiles::btnDeleteSrceClick() { DeleteSelected(lstSrceDoc); }
void TfrmImportFiles::btnDeleteTrgtClick() { DeleteSelected(lstTrgtDoc); }
void TfrmImportFiles::btnDeleteTMClick() { DeleteSelected(lstTM); }
void TfrmImportFiles::btnDeleteBTClick() { DeleteSelected(lstBitextes); }

// Only the target list can be reordered. A negative result from MoveRowUp leaves the list
// untouched; otherwise the moved row is selected again at its new index and the list gets the
// focus back, so further clicks or keys act on the same row.
void TfrmImportFiles::btnMoveUpClick() {
  const int row = MoveRowUp(targetDocs_, SelectedRow(lstTrgtDoc));
  if (row < 0) return;
  Refill(lstTrgtDoc, row);
  lstTrgtDoc->setFocus();
}

void TfrmImportFiles::btnMoveDownClick() {
  const int row = MoveRowDown(targetDocs_, SelectedRow(lstTrgtDoc));
  if (row < 0) return;
  Refill(lstTrgtDoc, row);
  lstTrgtDoc->setFocus();
}

// Fills the dialog from the workspace's four lists and runs it modally. Only an accepted dialog
// writes all four lists back, memories as joined path and type entries; a cancelled one leaves the
// workspace unchanged, and its edited rows are replaced at the next SetLists.
bool EditImportFiles(TfrmImportFiles& dialog, TWorkspace& ws) {
  dialog.SetLists(ws.documents.FSourceDocs, ws.documents.FTargetDocs, ws.documents.FMemories, ws.documents.FBitexts);
  if (dialog.exec() != QDialog::Accepted) return false;
  ws.documents.FSourceDocs = dialog.SourceDocs();
  ws.documents.FTargetDocs = dialog.TargetDocs();
  ws.documents.FBitexts = dialog.Bitexts();
  ws.documents.FMemories = dialog.Memories();
  return true;
}

}  // namespace twinlex
