// The table of exchange formats, walked by every test here with one row per format (FormatRows() of
// tests/exchange_fixture.cpp): each record's stored number keeps its meaning through the options file and the
// definition dialog's format box, its file-dialog texts exist in every interface language, its writer writes the
// bytes of its row, its reader reads the file back, and the user guide describes it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "workbench/core/exchange/definition_editor.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/formats.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/exchange_fixture.h"

namespace twinlex {
namespace {

using testing::FormatRows;
using testing::RowOf;
using testing::TBack;
using testing::TFormatRow;
using testing::TTempFolder;

// Every record has its row under its number and name, and every row its record: the numbers that options files
// hold keep the formats they stand for. No other number has a record.
TEST(ExchangeFormats, StoredNumbersKeepTheirFormats) {
  int highest = -1;
  for (const TExchangeFormat& f : ExchangeFormats()) {
    const TFormatRow* row = RowOf(f.Number);
    ASSERT_NE(row, nullptr) << "format " << f.Number << " (" << f.Name << ") has no row in FormatRows()";
    EXPECT_STREQ(f.Name, row->name);
    highest = std::max(highest, f.Number);
  }
  std::set<int> numbers;
  for (const TFormatRow& row : FormatRows()) {
    EXPECT_TRUE(numbers.insert(row.number).second) << row.number;
    const TExchangeFormat* f = ExchangeFormat(row.number);
    ASSERT_NE(f, nullptr) << row.number;
    EXPECT_EQ(f->Number, row.number);
  }
  EXPECT_EQ(ExchangeFormat(-1), nullptr);
  EXPECT_EQ(ExchangeFormat(highest + 1), nullptr);
}

// Each record's number, chosen in the definition dialog, is written under "Format" and selects the same record
// (and the same row of the format box) when the dialog shows the section again.
TEST(ExchangeFormats, EachNumberRoundTripsThroughTheOptionsKey) {
  TTempFolder dir;
  TIniFile ini(dir / "Twinex.ini");
  for (const TExchangeFormat& f : ExchangeFormats()) {
    SCOPED_TRACE(f.Name);
    for (const bool exportMode : {true, false}) {
      if (!exportMode && f.MakeReader == nullptr) continue;
      TDefinitionEditorModel chosen(exportMode);
      chosen.PickFormat(f.Number);
      ASSERT_EQ(chosen.Format(), f.Number);
      ASSERT_EQ(chosen.Add(0), "");
      const TDefinitionChoice choice = chosen.Confirm(ini);
      TWorkspace ws;
      TExchangeFieldLists lists;
      if (exportMode)
        EditExportDefinition(ini, choice, ws, lists);
      else
        EditImportDefinition(ini, choice, ws, lists);
      const QString section = exportMode ? kExportFilterSection : kImportFilterSection;
      EXPECT_EQ(ini.ReadInteger(section, "Format", -1), f.Number);
      EXPECT_EQ(ReadDefinition(ini, section).Format, f.Number);

      TDefinitionEditorModel shown(exportMode);
      shown.Load(ini);
      EXPECT_EQ(shown.Format(), f.Number);
      ASSERT_GE(shown.FormatRow(), 0);
      EXPECT_EQ(shown.FormatNames().value(shown.FormatRow()), QString::fromLatin1(f.Name));
      EXPECT_EQ(shown.FormatAt(shown.FormatRow()), f.Number);
      EXPECT_EQ(shown.HeaderVisible(), f.HeaderChoice);
      EXPECT_EQ(shown.FieldControlsEnabled(), f.ChoosesFields());
    }
  }
  // The import offers exactly the formats with a reader.
  std::set<int> importable;
  for (const TExchangeFormat& f : ExchangeFormats())
    if (f.MakeReader != nullptr) importable.insert(f.Number);
  const TDefinitionEditorModel import(false);
  ASSERT_EQ(import.FormatNames().size(), static_cast<qsizetype>(importable.size()));
  for (int row = 0; row < import.FormatNames().size(); ++row) EXPECT_TRUE(importable.count(import.FormatAt(row)));
}

// The save dialog's title and filter of every format, and the open dialog's filter where it is a message, exist in
// every interface language; a filter is pairs of a description and patterns. They are the format's own: none of
// them is a message that the window shows for anything else.
TEST(ExchangeFormats, EachFormatsDialogTextsInEveryLanguage) {
  const QRegularExpression patterns("^\\*(\\.[a-z0-9]+)?(;\\*\\.[a-z0-9]+)*$");
  const QList<int>& windowMessages = MainWindowMessageNumbers();
  for (const int code : kInterfaceLanguages) {
    const TLocalizeClass loc(code, testing::DataFolder(), "frmTwinex");
    for (const TExchangeFormat& f : ExchangeFormats()) {
      SCOPED_TRACE(std::string(f.Name) + " in " + loc.LanguageName().toStdString());
      EXPECT_FALSE(loc.LocalizedMessage(f.TitleMessage).isEmpty());
      std::vector<int> filters = {f.FilterMessage};
      if (f.MakeReader != nullptr && f.ImportFilter == nullptr) filters.push_back(f.ImportFilterMessage);
      for (const int n : filters) {
        const QStringList parts = loc.LocalizedMessage(n).split('|');
        ASSERT_EQ(parts.size() % 2, 0) << n;
        for (int i = 1; i < parts.size(); i += 2) EXPECT_TRUE(patterns.match(parts[i]).hasMatch()) << n;
      }
      filters.push_back(f.TitleMessage);
      for (const int n : filters) EXPECT_FALSE(windowMessages.contains(n)) << n;
    }
  }
}

// Every format's writer writes the bytes of its row: the encoding, the line ends, the lines around the entries and
// the entries themselves, for a definition of every kind of field and values that need care in every format.
TEST(ExchangeFormats, EachWriterWritesTheBytesOfItsRow) {
  TTempFolder dir, temp;
  auto store = testing::GoldenTermBase();
  for (const TExchangeFormat& f : ExchangeFormats()) {
    SCOPED_TRACE(f.Name);
    const TFormatRow* row = RowOf(f.Number);
    ASSERT_NE(row, nullptr);
    const QString path = dir / (QString::number(f.Number) + "/terms." + f.Extension);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // An office format's scratch file is pinned as its producer read it.
    testing::TRecordingOffice office;
    TExportContext context{f.CarriesEntries ? store.get() : nullptr, temp.Path(), &office,
                           ExportDefinition(f, testing::GoldenDefinition())};
    EXPECT_EQ(MakeTermBaseWriter(f.Number)->Write(path, context), f.CarriesEntries ? 3 : 0);
    EXPECT_EQ(*row->pinned == 0 ? testing::FileBytes(path) : office.scratch[row->pinned], row->bytes);
  }
}

// Every format's writer makes a file with its record's extension; where the format imports, its reader reads
// the file back to the records written (the history gaining the format's import mark), or to none where the
// import reads nothing.
TEST(ExchangeFormats, EachWriterMakesItsFileAndItsReaderReadsItBack) {
  TTempFolder dir, temp;
  auto source = testing::FixtureTermBase();
  const std::vector<ExportDefPair> definition = {{"Source Entry", "English", 0},
                                                 {"Target Entry", "French", 0},
                                                 {"Source Context", "Ctx", 0},
                                                 {"Subject", "Sub", 0},
                                                 {"Note", "N", 0},
                                                 {"History", "His", 0}};
  for (const TExchangeFormat& format : ExchangeFormats()) {
    const TExchangeFormat* f = &format;
    SCOPED_TRACE(f->Name);
    const TFormatRow* row = RowOf(f->Number);
    ASSERT_NE(row, nullptr);
    const TExportFileChoice choice = ExportFileChoice(f->Number);
    EXPECT_EQ(choice.DefaultExt, QString::fromLatin1(f->Extension));
    EXPECT_EQ(choice.FileName, "TermBase1." + choice.DefaultExt);
    EXPECT_NE(choice.FilterMessage, 0);
    EXPECT_NE(choice.TitleMessage, 0);

    const QString path = dir / (QString::number(f->Number) + "/terms." + f->Extension);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    TExportContext context{f->CarriesEntries ? source.get() : nullptr, temp.Path(), nullptr,
                           ExportDefinition(*f, definition)};
    EXPECT_EQ(MakeTermBaseWriter(f->Number)->Write(path, context), f->CarriesEntries ? 2 : 0);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).suffix(), f->Extension);

    const TExchangeFormat* imported = ImportFormat(f->Number);
    EXPECT_EQ(imported != nullptr, row->back != TBack::NoReader);
    EXPECT_EQ(MakeTermBaseReader(f->Number) != nullptr, row->back != TBack::NoReader);
    if (imported == nullptr) continue;
    TSQLTerm back(":memory:", true);
    back.CreateTables();
    TExchangeFieldLists lists;
    for (const ExportDefPair& d : definition) lists.AddImportField(d.FieldName, d.FieldTag);
    TImportContext read;
    read.Store = &back;
    read.Fields = lists.ImportFields;
    read.Header = true;
    read.TempFolder = temp.Path();
    read.Convert = [&](const QString& document, const QString& textFile) {
      ASSERT_GE(testing::RunConverterProgram(PLAINORU_PROGRAM, document, textFile, temp.Path()), 0);
    };
    imported->MakeReader()->Read(path, read);
    QStringList entries;
    for (int id = 0; id < back.NextId(); ++id)
      if (auto r = back.SelectTerm(id))
        entries.append(QStringList{r->SrceTerm, r->TrgtTerm, r->SrceCtx, r->Subject, r->Note, r->His}.join(u'|'));
    if (row->back == TBack::Nothing) {
      EXPECT_TRUE(entries.isEmpty());
      continue;
    }
    EXPECT_EQ(entries, QStringList({"abort|abandon||||",
                                    "file transfer|transfert de fichier| * Start the file "
                                    "transfer.|IT||" +
                                        QString::fromLatin1(row->mark) + "Ann 2009/05/01"}));
  }
}

// The guide's lines (docs/user-guide.md).
QStringList GuideLines() {
  QFile guide(testing::SourceFile("docs/user-guide.md"));
  if (!guide.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(guide.readAll()).split(u'\n');
}

// The rows of the guide's table of formats (under "### Formats"), each as its trimmed cells, the head left out.
std::vector<QStringList> GuideFormatRows() {
  std::vector<QStringList> rows;
  bool inSection = false;
  for (const QString& line : GuideLines()) {
    if (line.startsWith("#")) inSection = line == "### Formats";
    if (!inSection || !line.startsWith(u'|') || line.startsWith("|---")) continue;
    QStringList cells = line.split(u'|');
    cells = cells.mid(1, cells.size() - 2);
    for (QString& cell : cells) cell = cell.trimmed();
    rows.push_back(cells);
  }
  if (!rows.empty()) rows.erase(rows.begin());
  return rows;
}

// How the guide names a text form other than the one it gives for every text file.
QString TextFormWords(TTextForm form) {
  return QString(form.Encoding == TTextEncoding::Utf8 ? "UTF-8" : "UTF-16") + ", " +
         (form.LineEnd == TLineEnd::Lf ? "LF" : "CR LF") + " line ends";
}

// The guide follows the records: its table of formats has one row per format, under the name the definition
// dialog shows; a text file is written as the guide says for every text file, or its format's row names its text
// form. (The office formats' text form is that of their scratch file, which the user never sees.)
TEST(ExchangeFormats, TheGuideDescribesEveryFormat) {
  const std::vector<QStringList> rows = GuideFormatRows();
  ASSERT_FALSE(rows.empty()) << testing::SourceFile("docs/user-guide.md").toStdString();
  std::set<std::string> inGuide, inTable;
  for (const QStringList& row : rows) inGuide.insert(row.value(0).toStdString());
  for (const TExchangeFormat& f : ExchangeFormats()) inTable.insert(f.Name);
  EXPECT_EQ(inGuide, inTable);
  EXPECT_TRUE(GuideLines().join(u'\n').simplified().contains(
      "Text files are written in UTF-16 with a byte-order mark and Windows line ends (CR LF), unless their row in "
      "the table names another encoding."));
  for (const TExchangeFormat& f : ExchangeFormats()) {
    SCOPED_TRACE(f.Name);
    const TFormatRow* row = RowOf(f.Number);
    ASSERT_NE(row, nullptr);
    const bool textFile = *row->pinned == 0;
    if (!textFile || (f.Text.Encoding == TTextEncoding::Utf16Le && f.Text.LineEnd == TLineEnd::CrLf)) continue;
    for (const QStringList& guideRow : rows) {
      if (guideRow.value(0) != f.Name) continue;
      EXPECT_TRUE(guideRow.join(u'|').contains(TextFormWords(f.Text))) << TextFormWords(f.Text).toStdString();
    }
  }
}

}  // namespace
}  // namespace twinlex
