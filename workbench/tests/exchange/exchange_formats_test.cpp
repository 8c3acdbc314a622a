// The table of exchange formats: every record's stored number keeps its meaning through the options file and the
// definition dialog's format box, and every format's writer makes its file, which its reader reads back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <set>

#include "workbench/core/exchange/definition_editor.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/formats.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/exchange_fixture.h"

namespace twinlex {
namespace {

using testing::TTempFolder;

// The numbers options files hold today, with the format each stands for.
const std::pair<int, const char*> kStoredNumbers[] = {{0, "HTML"},
                                                      {1, "Trados MultiTerm 5.5"},
                                                      {2, "Veltrane Vornex"},
                                                      {3, "Comma Delimited"},
                                                      {4, "Trados MultiTerm iX"},
                                                      {5, "Microsoft Excel"},
                                                      {6, "Trados WinAlign"},
                                                      {7, "PROMT"}};

TEST(ExchangeFormats, StoredNumbersKeepTheirFormats) {
  ASSERT_EQ(ExchangeFormats().size(), std::size(kStoredNumbers));
  for (const auto& [number, name] : kStoredNumbers) {
    const TExchangeFormat* f = ExchangeFormat(number);
    ASSERT_NE(f, nullptr) << number;
    EXPECT_EQ(f->Number, number);
    EXPECT_STREQ(f->Name, name);
  }
  EXPECT_EQ(ExchangeFormat(-1), nullptr);
  EXPECT_EQ(ExchangeFormat(8), nullptr);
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
      EXPECT_EQ(shown.FieldControlsEnabled(), f.CarriesEntries);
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

// Every format's writer makes a file with its record's extension; where the format imports, its reader reads
// the file back to the records written (the history gaining the format's import mark), or to none where the
// import reads nothing. A new format gets its row in this table.
TEST(ExchangeFormats, EachWriterMakesItsFileAndItsReaderReadsItBack) {
  enum class TBack { Records, Nothing, NoReader };
  struct Expect {
    int number;
    TBack back;
    QString mark;
  };
  const Expect expected[] = {{xfHtml, TBack::Nothing, ""},          {xfMultiTermText, TBack::Records, ""},
                             {xfVornex, TBack::Records, "[I] "},    {xfCsv, TBack::Records, "[I] "},
                             {xfMultiTermXml, TBack::NoReader, ""}, {xfExcel, TBack::NoReader, ""},
                             {xfWinAlign, TBack::NoReader, ""},     {xfPromt, TBack::NoReader, ""}};
  ASSERT_EQ(ExchangeFormats().size(), std::size(expected));
  TTempFolder dir, temp;
  auto source = testing::FixtureTermBase();
  const std::vector<ExportDefPair> definition = {{"Source Entry", "English", 0},
                                                 {"Target Entry", "French", 0},
                                                 {"Source Context", "Ctx", 0},
                                                 {"Subject", "Sub", 0},
                                                 {"Note", "N", 0},
                                                 {"History", "His", 0}};
  for (const Expect& e : expected) {
    const TExchangeFormat* f = ExchangeFormat(e.number);
    ASSERT_NE(f, nullptr);
    SCOPED_TRACE(f->Name);
    const TExportFileChoice choice = ExportFileChoice(f->Number);
    EXPECT_EQ(choice.DefaultExt, QString::fromLatin1(f->Extension));
    EXPECT_EQ(choice.FileName, "TermBase1." + choice.DefaultExt);
    EXPECT_NE(choice.FilterMessage, 0);
    EXPECT_NE(choice.TitleMessage, 0);

    const QString path = dir / (QString::number(f->Number) + "/terms." + f->Extension);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    TExportContext context{f->CarriesEntries ? source.get() : nullptr, temp.Path(), nullptr, definition};
    EXPECT_EQ(MakeTermBaseWriter(f->Number)->Write(path, context), f->CarriesEntries ? 2 : 0);
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).suffix(), f->Extension);

    const TExchangeFormat* imported = ImportFormat(f->Number);
    EXPECT_EQ(imported != nullptr, e.back != TBack::NoReader);
    EXPECT_EQ(MakeTermBaseReader(f->Number) != nullptr, e.back != TBack::NoReader);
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
    if (e.back == TBack::Nothing) {
      EXPECT_TRUE(entries.isEmpty());
      continue;
    }
    EXPECT_EQ(entries, QStringList({"abort|abandon||||",
                                    "file transfer|transfert de fichier| * Start the file "
                                    "transfer.|IT||" +
                                        e.mark + "Ann 2009/05/01"}));
  }
}

}  // namespace
}  // namespace twinlex
