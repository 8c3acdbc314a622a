// Localising real Qt windows: captions, column heads, hints and titles from Localize.ini, and the main window's
// language switch.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/textfile.h"
#include "workbench/core/extraction/candidate_models.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/gui/base/localize_window.h"
#include "workbench/gui/base/qt_translations.h"
#include "workbench/gui/shell/frmTwinex.h"
#include "workbench/tests/support/fake_services.h"
#include "workbench/tests/support/window_test.h"

namespace twinlex {
namespace {

using testing::EnsureApplication;

// A small window with one component of each kind the localiser handles.
struct TestForm {
  QWidget window;
  QTabWidget* tabs;
  QWidget* sheet;
  QGroupBox* group;
  QMenu* menu;
  QAction* item;
  QTreeView* list;
  QStandardItemModel* model;
  QLabel* plain;
  QLabel* withBuddy;
  QLabel* zeroA;
  QLabel* zeroB;
  QCheckBox* check;
  QLineEdit* edit;

  // SetTag gives each component the key it is looked up by in Localize.ini. zeroA and zeroB share
  // tag 0. The edit's tag 9 has a text in the fixture that must not be applied.
  TestForm() {
    window.setObjectName("frmTest");
    window.setWindowTitle("Designed title");
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QMenuBar(&window);
    menu = bar->addMenu("Designed menu");
    SetTag(menu, 3);
    item = menu->addAction("Designed item");
    SetTag(item, 4);
    tabs = new QTabWidget(&window);
    sheet = new QWidget;
    SetTag(sheet, 1);
    tabs->addTab(sheet, "Designed sheet");
    group = new QGroupBox("Designed group", sheet);
    SetTag(group, 2);
    list = new QTreeView(&window);
    // Three columns with heads h0..h2, so the test can see which heads a localiser replaced.
    model = new QStandardItemModel(0, 3, list);
    model->setHorizontalHeaderLabels({"h0", "h1", "h2"});
    list->setModel(model);
    SetTag(list, 5);
    plain = new QLabel("Designed plain", &window);
    SetTag(plain, 6);
    edit = new QLineEdit("typed", &window);
    SetTag(edit, 9);
    withBuddy = new QLabel("Designed buddy", &window);
    withBuddy->setBuddy(edit);
    SetTag(withBuddy, 7);
    check = new QCheckBox("Designed check", &window);
    SetTag(check, 8);
    zeroA = new QLabel("zero a", &window);
    zeroB = new QLabel("zero b", &window);
    SetTag(zeroA, 0);
    SetTag(zeroB, 0);
    for (QWidget* w : {static_cast<QWidget*>(bar), static_cast<QWidget*>(tabs), static_cast<QWidget*>(list),
                       static_cast<QWidget*>(plain), static_cast<QWidget*>(edit), static_cast<QWidget*>(withBuddy),
                       static_cast<QWidget*>(check), static_cast<QWidget*>(zeroA), static_cast<QWidget*>(zeroB)})
      layout->addWidget(w);
  }
  // The horizontal head text of every column of the model.
  QStringList Heads() const {
    QStringList h;
    for (int i = 0; i < model->columnCount(); ++i) h << model->headerData(i, Qt::Horizontal).toString();
    return h;
  }
};

// Sections are "<Language> frmTest Interface" and "<Language> frmTest Hints", keyed by tag or
// Title. Text is single-byte Latin-1, as the expected "Titre été" shows. A literal backslash-n
// separates column heads, and '|' splits a hint into tooltip and status tip. The upper-case
// English header still matches, and German gives five heads for a three-column list.
const char kFixture[] =
    "[French frmTest Interface]\r\n"
    "Title=Titre \xE9t\xE9\r\n"
    "1=Feuille\r\n2=Groupe\r\n3=&Menu\r\n4=\xC9l\xE9ment\r\n5=Terme\\nFr\xE9quence\\nN-gramme\r\n"
    "6=Fich && dossier &x\r\n7=&Nom\\nlong\r\n8=Case\r\n9=never\r\n0=Z\xE9ro\r\n"
    "[French frmTest Hints]\r\n"
    "1=Aide feuille\r\n2=Court|Long texte\r\n4=Aide \xE9l\xE9ment|Barre d'\xE9tat\r\n5=no hint for lists\r\n"
    "6=Aide label\r\n8=Aide case\r\n"
    "[ENGLISH FRMTEST INTERFACE]\r\n"
    "Title=\r\n1=Sheet\r\n5=Term\r\n"
    "[English frmTest Hints]\r\n"
    "[German frmTest Interface]\r\n"
    "5=A\\nB\\nC\\nD\\nE\r\n";

// Each test writes the fixture as Localize.ini into its own temporary folder; folder_ keeps its
// trailing '/'.
class GuiLocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    folder_ = dir_.path() + u'/';
    common::WriteFileBytes((folder_ + "Localize.ini").toStdString(), kFixture);
  }
  QTemporaryDir dir_;
  QString folder_;
};

// Code 1 reads the French sections, and creating the localiser applies them to the window at once.
TEST_F(GuiLocalizeTest, FrenchSetsEveryKindOfComponent) {
  TestForm f;
  auto loc = CreateLocalizer(1, folder_, &f.window);
  EXPECT_EQ(f.window.windowTitle(), QString::fromUtf8("Titre été"));
  EXPECT_EQ(f.tabs->tabText(0), "Feuille");
  EXPECT_EQ(f.group->title(), "Groupe");
  EXPECT_EQ(f.menu->title(), "&Menu");
  EXPECT_EQ(f.item->text(), QString::fromUtf8("Élément"));
  // The backslash-n separators in key 5 give one head per column.
  EXPECT_EQ(f.Heads(), (QStringList{"Terme", QString::fromUtf8("Fréquence"), "N-gramme"}));
  EXPECT_EQ(f.plain->text(), "Fich & dossier x");  // no buddy: access-key marks dropped, "&&" is '&'
  EXPECT_EQ(f.withBuddy->text(), "&Nom\\nlong");   // buddy keeps the mark; backslash-n stays in captions
  EXPECT_EQ(f.plain->textFormat(), Qt::PlainText);
  EXPECT_EQ(f.check->text(), "Case");
  EXPECT_EQ(f.edit->text(), "typed");                     // edits are left alone
  EXPECT_EQ(f.zeroA->text(), QString::fromUtf8("Zéro"));  // tag 0 reaches every captioned tag-0 component
  EXPECT_EQ(f.zeroB->text(), QString::fromUtf8("Zéro"));
  // Hints: tooltip is the short part, status tip the long one; list views take none.
  EXPECT_EQ(f.tabs->tabToolTip(0), "Aide feuille");
  EXPECT_EQ(f.group->toolTip(), "Court");
  EXPECT_EQ(f.group->statusTip(), "Long texte");
  EXPECT_EQ(f.item->toolTip(), QString::fromUtf8("Aide élément"));
  EXPECT_EQ(f.item->statusTip(), QString::fromUtf8("Barre d'état"));
  // Tag 5 has a hint line, yet the tree view's tooltip stays empty.
  EXPECT_EQ(f.list->toolTip(), "");
  EXPECT_EQ(f.plain->toolTip(), "Aide label");
  EXPECT_EQ(f.check->toolTip(), "Aide case");
}

// A second localiser on the same window changes only what its language has a non-empty text for.
TEST_F(GuiLocalizeTest, MissingTextsKeepTheCurrentCaptions) {
  TestForm f;
  CreateLocalizer(1, folder_, &f.window);
  // English lacks most keys and has an empty title: the French captions stay.
  auto en = CreateLocalizer(0, folder_, &f.window);
  // English is code 0, and its sections are found although their header is in upper case.
  EXPECT_EQ(en->LanguageCode(), 0);
  EXPECT_EQ(f.window.windowTitle(), QString::fromUtf8("Titre été"));
  EXPECT_EQ(f.tabs->tabText(0), "Sheet");
  EXPECT_EQ(f.group->title(), "Groupe");
  // "5=Term" holds one line, so only the first head changes and the others keep their French text.
  EXPECT_EQ(f.Heads(), (QStringList{"Term", QString::fromUtf8("Fréquence"), "N-gramme"}));  // fewer lines
  EXPECT_EQ(f.group->toolTip(), "Court");
}

// Code 7 has no sections and gives LanguageCode -1, and every designed caption stays.
TEST_F(GuiLocalizeTest, UnsupportedCodeKeepsTheDesignAndSurplusHeadsAreDropped) {
  TestForm f;
  auto loc = CreateLocalizer(7, folder_, &f.window);
  EXPECT_EQ(loc->LanguageCode(), -1);
  EXPECT_EQ(f.window.windowTitle(), "Designed title");
  EXPECT_EQ(f.tabs->tabText(0), "Designed sheet");
  EXPECT_EQ(f.Heads(), (QStringList{"h0", "h1", "h2"}));
  // German's five heads meet three columns: the first three are used, the other two are dropped
  // and no column is added.
  CreateLocalizer(5, folder_, &f.window);
  EXPECT_EQ(f.Heads(), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(f.model->columnCount(), 3);
}

// A program folder with the shipped Localize.ini.
class MainWindowTest : public testing::WindowTest {
 protected:
  // NewForm comes from WindowTest with the shipped Localize.ini; FormCreate must run before the
  // window is localised.
  std::unique_ptr<TfrmTwinex> Start() {
    auto form = NewForm();
    form->FormCreate();
    return form;
  }
};

// The options file starts the window in French. Each Language item relabels tabs, menus, heads and
// labels, checks its own item and writes its code to Twinex.ini.
TEST_F(MainWindowTest, SwitchingFrenchEnglishGermanRelabelsTheWindow) {
  common::WriteFileBytes((folder_ + "Twinex.ini").toStdString(), "[Options]\r\nLanguage=1\r\n");
  auto form = Start();
  auto& ui = form->Pages();
  const int tools = ui.pcTwinexMain->indexOf(ui.tsTools);
  struct Expect {
    QAction* item;
    const char* tab;
    const char* menu;
    const char* head;
    const char* label;
  };
  // Each switch shows the Documents page again, even after the Tools page was made current.
  auto check = [&](const Expect& e) {
    EXPECT_EQ(ui.pcTwinexMain->tabText(0), QString::fromUtf8(e.tab));
    EXPECT_EQ(ui.mnuProjets->title(), QString::fromUtf8(e.menu));
    EXPECT_EQ(ui.tsAligner->lstSrceCullaModel->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8(e.head));
    EXPECT_EQ(form->findChild<QLabel*>("Label29")->text(), QString::fromUtf8(e.label));
    EXPECT_TRUE(e.item->isChecked());
    EXPECT_EQ(ui.pcTwinexMain->currentWidget(), ui.tsDocuments);
  };
  EXPECT_EQ(form->UiLanguage(), 1);
  check({ui.mnuFrench, "&Documents", "&Projet", "Occurrences", "Nombre minimal de mots"});
  EXPECT_EQ(form->findChild<QPushButton*>("btnMoveNext")->toolTip(),
            QString::fromUtf8("Terme source suivant (Ctrl+N)"));

  ui.pcTwinexMain->setCurrentIndex(tools);
  // A source language other than the default, to see that a switch keeps the chosen index.
  ui.tsTools->cmbSrceLang->setCurrentIndex(3);
  ui.mnuEnglish->trigger();
  check({ui.mnuEnglish, "&Documents", "&Project", "Occurrences", "Minimum number of words"});
  EXPECT_FALSE(ui.mnuFrench->isChecked());
  // English is written as 0, and German as 5 below.
  EXPECT_EQ(TIniFile(folder_ + "Twinex.ini").ReadInteger("Options", "Language", -1), 0);

  ui.mnuGerman->trigger();
  check({ui.mnuGerman, "&Dokumente", "&Projekt", "Häufigkeit", "Mindestanzahl Wörter"});
  EXPECT_EQ(TIniFile(folder_ + "Twinex.ini").ReadInteger("Options", "Language", -1), 5);
  // The language boxes take the new names at once, keeping their index, so that the status bar's language pair
  // of the next project is in the new language before the Tools page is shown; showing it changes nothing.
  EXPECT_EQ(ui.tsTools->cmbSrceLang->currentIndex(), 3);
  EXPECT_EQ(ui.tsTools->cmbSrceLang->currentText(), "Italienisch");
  EXPECT_EQ(ui.tsTools->cmbTrgtLang->currentText(), QString::fromUtf8("Französisch"));
  ui.pcTwinexMain->setCurrentIndex(tools);
  EXPECT_EQ(ui.tsTools->cmbSrceLang->currentIndex(), 3);
  EXPECT_EQ(ui.tsTools->cmbSrceLang->currentText(), "Italienisch");
  EXPECT_TRUE(services_.boxes->shown.empty());
}

// What Qt's own widgets say in the language of the moment: a message box's standard buttons and the labels and
// buttons of Qt's file dialog, access keys left out.
struct TQtTexts {
  QStringList boxButtons;  // Yes, No, Cancel
  QStringList dialog;      // Look in, File name, Files of type, then the buttons of an open and a save dialog
};

// Removes every '&', so a doubled one disappears too.
QString NoAccessKey(QString text) { return text.remove(u'&'); }

// Reads Qt's own texts from a live message box and a file dialog, each made in the language of the
// moment.
TQtTexts QtTexts() {
  TQtTexts texts;
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
    texts.boxButtons << NoAccessKey(box.button(b)->text());
  QFileDialog dialog;
  // The non-native dialog is built from Qt widgets, so its labels and button box can be found by
  // object name.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
    const QLabel* label = dialog.findChild<QLabel*>(name);
    // A label that cannot be found gives an empty entry, so the comparison fails instead of the
    // test crashing.
    texts.dialog << (label != nullptr ? NoAccessKey(label->text()) : QString());
  }
  // The accept mode swaps Open for Save in the button box, so the buttons are read once for each
  // mode.
  for (QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    dialog.setAcceptMode(mode);
    const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    if (buttons == nullptr) continue;
    for (QDialogButtonBox::StandardButton b :
         {mode == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save, QDialogButtonBox::Cancel})
      texts.dialog << (buttons->button(b) != nullptr ? NoAccessKey(buttons->button(b)->text()) : QString());
  }
  return texts;
}

// Qt's own texts follow the interface language as the rest does: its translation is installed at the start in
// the language of the options file and switched by the Language menu; English takes it away. The warning,
// confirmation and information boxes take their titles from Localize.ini.
TEST_F(MainWindowTest, QtsOwnTextsAndTheBoxTitlesFollowTheInterfaceLanguage) {
  // Skips when Qt's French or German translation files are not installed, since no expectation
  // could hold without them.
  const QString folder = TQtTranslations::Folder();
  for (const char* file : {"/qtbase_fr.qm", "/qtbase_de.qm"})
    if (!QFile::exists(folder + file))
      GTEST_SKIP() << "Qt's translations are not installed (" << (folder + file).toStdString()
                   << "; Debian package qt6-translations-l10n)";
  const TQtTexts english{{"Yes", "No", "Cancel"},
                         {"Look in:", "File name:", "Files of type:", "Open", "Cancel", "Save", "Cancel"}};
  const TQtTexts french{
      {"Oui", "Non", "Annuler"},
      {"Voir dans :", "Nom de fichier :", "Fichiers de type :", "Ouvrir", "Annuler", "Enregistrer", "Annuler"}};
  const TQtTexts german{
      {"Ja", "Nein", "Abbrechen"},
      {"Suchen in:", "Dateiname:", "Dateien des Typs:", "Öffnen", "Abbrechen", "Speichern", "Abbrechen"}};
  // Compares joined strings so that a failure shows whole lists.
  auto expect = [](const TQtTexts& want, const char* language) {
    SCOPED_TRACE(language);
    const TQtTexts shown = QtTexts();
    EXPECT_EQ(shown.boxButtons.join(" | ").toStdString(), want.boxButtons.join(" | ").toStdString());
    EXPECT_EQ(shown.dialog.join(" | ").toStdString(), want.dialog.join(" | ").toStdString());
  };
  // Checks that the box service was given the localiser's warning, confirmation and information
  // titles, then returns the title a warning box built with them shows.
  auto titles = [&](const TfrmTwinex& form) {
    const TBoxKindTitles given = services_.boxes->kindTitles;
    const TLocalizeClass& loc = *form.Localizer();
    EXPECT_EQ(given.warning.toStdString(), loc.LocalizedMessage(msgWarningTitle).toStdString());
    EXPECT_EQ(given.confirmation.toStdString(), loc.LocalizedMessage(msgConfirmTitle).toStdString());
    EXPECT_EQ(given.information.toStdString(), loc.LocalizedMessage(msgInformationTitle).toStdString());
    return MakeMessageBox(ApplicationTitle(), TMsgKind::Warning, "?", TMsgButtons::YesNo, nullptr, given)
        ->windowTitle()
        .toStdString();
  };

  // German at the start, from the options file.
  common::WriteFileBytes((folder_ + "Twinex.ini").toStdString(), "[Options]\r\nLanguage=5\r\n");
  {
    auto form = Start();
    expect(german, "German at the start");
    EXPECT_EQ(titles(*form), "Warnung");
    form->Pages().mnuFrench->trigger();
    expect(french, "French");
    EXPECT_EQ(titles(*form), "Avertissement");
    form->Pages().mnuGerman->trigger();
    expect(german, "German");
    form->Pages().mnuEnglish->trigger();
    expect(english, "English");
    EXPECT_EQ(titles(*form), "Warning");
    // A plain box keeps the application's title in every language.
    form->Pages().mnuFrench->trigger();
    // Even in French, a plain box has the application's title, not a localised one.
    EXPECT_EQ(
        MakeMessageBox(ApplicationTitle(), TMsgKind::Plain, "?", TMsgButtons::OK, nullptr, services_.boxes->kindTitles)
            ->windowTitle()
            .toStdString(),
        "Twinlex 2009");
  }
  // The window's translation goes with the window.
  expect(english, "after the window");
}

// No Twinex.ini is written at the start here; choosing French again after the file is deleted must
// not make it again.
TEST_F(MainWindowTest, PickingTheCurrentLanguageWritesNothing) {
  auto form = Start();
  form->Pages().mnuFrench->trigger();
  ASSERT_TRUE(QFile::remove(folder_ + "Twinex.ini"));
  form->Pages().mnuFrench->trigger();
  EXPECT_FALSE(QFile::exists(folder_ + "Twinex.ini"));
  EXPECT_TRUE(form->Pages().mnuFrench->isChecked());  // the click on the checked item does not uncheck it
  EXPECT_FALSE(form->Pages().mnuEnglish->isChecked());
}

// In the window of its designed size, the batch label shows its whole caption in every interface language, and
// the batch bar stands beside it, not over it.
TEST_F(MainWindowTest, TheBatchCaptionFitsBesideItsBarInEveryLanguage) {
  // The three interface languages: English 0, French 1 and German 5.
  for (const char* language : {"0", "1", "5"}) {
    SCOPED_TRACE(language);
    common::WriteFileBytes((folder_ + "Twinex.ini").toStdString(),
                           std::string("[Options]\r\nLanguage=") + language + "\r\n");
    auto form = Start();
    // The designed size; FormResize is called by hand so that the layout follows it before the
    // measurement.
    form->resize(1024, 766);
    form->FormResize();
    const QLabel* label = form->Pages().tsAligner->lblBatchProgress;
    const QWidget* bar = form->Pages().tsAligner->prBatchFunction;
    ASSERT_FALSE(label->text().isEmpty());
    // The label must be wide enough for its text, end left of the bar and leave the bar more than
    // 400 pixels.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    EXPECT_LT(label->geometry().right(), bar->geometry().left());
    EXPECT_GT(bar->width(), 400);
  }
}

// Every caption and hint of the main window has a text in the three interface languages.
TEST_F(MainWindowTest, LocalizeIniCoversTheMainWindow) {
  auto form = Start();
  TIniFile ini(folder_ + "Localize.ini");
  // Every object with a tag is checked. Its caption depends on its type: a tree view always counts
  // as having heads, and any other widget only as a page of the main tab bar.
  for (QObject* o : form->findChildren<QObject*>()) {
    const QVariant tag = o->property(kTagProperty);
    if (!tag.isValid()) continue;
    QString caption;
    if (auto* l = qobject_cast<QLabel*>(o))
      caption = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
      caption = b->text();
    else if (auto* m = qobject_cast<QMenu*>(o))
      caption = m->title();
    else if (auto* a = qobject_cast<QAction*>(o))
      caption = a->text();
    else if (auto* g = qobject_cast<QGroupBox*>(o))
      caption = g->title();
    else if (qobject_cast<QTreeView*>(o) != nullptr)
      caption = "heads";
    else if (auto* w = qobject_cast<QWidget*>(o)) {
      const int index = form->Pages().pcTwinexMain->indexOf(w);
      if (index >= 0) caption = form->Pages().pcTwinexMain->tabText(index);
    }
    QString hint;
    if (auto* w = qobject_cast<QWidget*>(o)) {
      hint = w->toolTip();
    }
    // An action's tooltip defaults to its text, so a hint counts only when it differs from the
    // text with its '&' marks removed.
    if (auto* a = qobject_cast<QAction*>(o)) {
      hint = a->toolTip() != a->text().remove('&') ? a->toolTip() : QString();
    }
    // LanguageNameOf gives the language word that starts each section name, as in "French
    // frmTwinex Interface".
    for (const int code : kInterfaceLanguages) {
      const QString lang = TLocalizeClass::LanguageNameOf(code);
      const QString key = QString::number(tag.toInt());
      if (!caption.isEmpty()) {
        EXPECT_TRUE(ini.ValueExists(lang + " frmTwinex Interface", key))
            << lang.toStdString() << " caption of " << o->objectName().toStdString();
      }
      if (!hint.isEmpty()) {
        EXPECT_TRUE(ini.ValueExists(lang + " frmTwinex Hints", key))
            << lang.toStdString() << " hint of " << o->objectName().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace twinlex
