// The table of exchange formats, walked by every test here with one row per format: each record's stored number
// keeps its meaning through the options file and the definition dialog's format box, its file-dialog texts exist in
// every interface language, its writer writes the bytes of its row, and its reader reads the file back.
#include <gtest/gtest.h>

#include <QDir>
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

using testing::TTempFolder;
using testing::Utf16LeFile;

// What the format's reader gives back of the file its writer wrote.
enum class TBack { Records, Nothing, NoReader };

// One row per format; a new format adds its row here and nowhere else in the tests.
struct TFormatRow {
  int number;        // what options files hold
  const char* name;  // what the definition dialog shows for it
  // The file whose bytes are pinned: empty for the file at the target, else the scratch file in the temporary
  // folder that the office producer reads.
  const char* pinned;
  // Those bytes for the golden term base written with kGoldenDefinition (fixed columns: the format's own).
  std::string bytes;
  TBack back;
  const char* mark;  // what the import puts before the history of an entry it reads
};

// The golden definition: entries, a context, an attribute before and after the target entry, and a name outside
// the twenty; tags with quotes and separators.
const std::vector<ExportDefPair> kGoldenDefinition = {
    {"Source Entry", "English", 0}, {"Source Context", "Ctx", 0}, {"Subject", "Sub", 0}, {"Remark", "Re\"m;", 0},
    {"Target Entry", "French", 0},  {"History", "His", 0},        {"Note", "N\tB", 0}};

const std::vector<TFormatRow>& FormatRows() {
  // The word-processor export's field lines: an entry's (tag and value bold), any other field's.
  auto word = [](std::u16string_view tag, std::u16string_view value, bool entry) {
    return u"<b><font size=\"12.0pts\" face=\"Courier New\" color=\"purple\">[" + std::u16string(tag) +
           (entry ? u"]</font>" : u"]</b></font>") +
           u"<font size=\"12.0pts\" face=\"Times New Roman\" color=\"black\">&#32&#09" + std::u16string(value) +
           (entry ? u"</b><p>\r\n" : u"<p>\r\n");
  };
  const std::u16string wordEnd =
      u"<b><font size=\"12.0pts\" face=\"Courier New\" color=\"purple\">[~]</b></font><p><br></p>\r\n";
  auto wordEntry = [&](std::u16string_view source, std::u16string_view context, std::u16string_view subject,
                       std::u16string_view target, std::u16string_view history, std::u16string_view note) {
    return word(u"English", source, true) + word(u"Ctx", context, false) + word(u"Sub", subject, false) +
           word(u"Re\"m;", u"", false) + word(u"French", target, true) + word(u"His", history, false) +
           word(u"N\tB", note, false) + wordEnd;
  };
  static const std::vector<TFormatRow> rows = {
      {0, "HTML", "",
       Utf16LeFile(u"<p>\r\n<B>English</B> abort<BR>\r\n<B>French</B> abandon<BR>\r\n<HR>\r\n"
                   u"<p>\r\n<B>English</B> file transfer<BR>\r\n<B>Ctx</B>  * Start the file transfer.<BR>\r\n"
                   u"<B>Sub</B> IT<BR>\r\n<B>French</B> transfert de fichier<BR>\r\n<B>His</B> Ann 2009/05/01<BR>\r\n"
                   u"<HR>\r\n"
                   u"<p>\r\n<B>English</B> R&amp;D \"x\"; y&lt;z&gt;\tw<BR>\r\n<B>Ctx</B> a=b<BR>\r\n"
                   u"<B>French</B> \u00E9\U0001D11E\r\nq<BR>\r\n<B>N\tB</B> n\u00AB1\u00BB<BR>\r\n<HR>\r\n"),
       TBack::Nothing, ""},
      {1, "Trados MultiTerm 5.5", "",
       Utf16LeFile(u"**\r\n<English>abort\r\n<Sub>\r\n<French>abandon\r\n<His>\r\n<N\tB>\r\n"
                   u"**\r\n<English>file transfer\r\n<Ctx> * Start the file transfer.\r\n<Sub>IT\r\n"
                   u"<French>transfert de fichier\r\n<His>Ann 2009/05/01\r\n<N\tB>\r\n"
                   u"**\r\n<English>R&D \"x\"; y<z>\tw\r\n<Ctx>a=b\r\n<Sub>\r\n<French>\u00E9\U0001D11E  q\r\n"
                   u"<His>\r\n<N\tB>n\u00AB1\u00BB\r\n"),
       TBack::Records, ""},
      {2, "Veltrane Vornex", "terms.htm",
       Utf16LeFile(u"<HTML>\r\n" + wordEntry(u"abort", u"", u"", u"abandon", u"", u"") +
                   wordEntry(u"file transfer", u" * Start the file transfer.", u"IT", u"transfert de fichier",
                             u"Ann 2009/05/01", u"") +
                   wordEntry(u"R&D \"x\"; y<z>\tw", u"a=b", u"", u"\u00E9\U0001D11E  q", u"", u"n\u00AB1\u00BB") +
                   u"</HTML>\r\n"),
       TBack::Records, "[I] "},
      {3, "Comma Delimited", "",
       Utf16LeFile(u"\"English\";\"Ctx\";\"Sub\";\"Re\"\"m;\";\"French\";\"His\";\"N\tB\"\r\n"
                   u"\"abort\";\"\";\"\";\"\";\"abandon\";\"\";\"\"\r\n"
                   u"\"file transfer\";\" * Start the file transfer.\";\"IT\";\"\";\"transfert de fichier\";"
                   u"\"Ann 2009/05/01\";\"\"\r\n"
                   u"\"R&D \"\"x\"\"; y<z>\tw\";\"a=b\";\"\";\"\";\"\u00E9\U0001D11E  q\";\"\";\"n\u00AB1\u00BB\"\r\n"),
       TBack::Records, "[I] "},
      {4, "Trados MultiTerm iX", "",
       Utf16LeFile(u"<?xml version='1.0' encoding='UTF-16' ?><mtf>\r\n"
                   u"<conceptGrp>\r\n"
                   u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp><term>abort</term>\r\n"
                   u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
                   u"<term>abandon</term>\r\n"
                   u"</termGrp></languageGrp></conceptGrp>\r\n"
                   u"<conceptGrp>\r\n"
                   u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp><term>file transfer</term>\r\n"
                   u"<descripGrp><descrip type=\"Ctx\"> * Start the file transfer.</descrip></descripGrp>\r\n"
                   u"<descripGrp><descrip type=\"Sub\">IT</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
                   u"<term>transfert de fichier</term>\r\n"
                   u"<descripGrp><descrip type=\"His\">Ann 2009/05/01</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp></conceptGrp>\r\n"
                   u"<conceptGrp>\r\n"
                   u"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp>"
                   u"<term>R&amp;D \"x\"; y&lt;z&gt;\tw</term>\r\n"
                   u"<descripGrp><descrip type=\"Ctx\">a=b</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp><languageGrp><language type=\"French\" lang=\"FR\"/><termGrp>"
                   u"<term>\u00E9\U0001D11E\r\nq</term>\r\n"
                   u"<descripGrp><descrip type=\"N\tB\">n\u00AB1\u00BB</descrip></descripGrp>\r\n"
                   u"</termGrp></languageGrp></conceptGrp>\r\n"
                   u"</mtf>\r\n"),
       TBack::NoReader, ""},
      {5, "Microsoft Excel", "Twinex.txt",
       Utf16LeFile(u"English\tCtx\tSub\tRe\"m;\tFrench\tHis\tN B\r\n"
                   u"abort\t\t\t\tabandon\t\t\r\n"
                   u"file transfer\t * Start the file transfer.\tIT\t\ttransfert de fichier\tAnn 2009/05/01\t\r\n"
                   u"R&D \"x\"; y<z> w\ta=b\t\t\t\u00E9\U0001D11E  q\t\tn\u00AB1\u00BB\r\n"),
       TBack::NoReader, ""},
      {6, "Trados WinAlign", "", Utf16LeFile(u""), TBack::NoReader, ""},
      {7, "PROMT", "", Utf16LeFile(u"#format=1.0\r\nKey\tTranslation\tPartOfSpeech\tOutProp\tOutComment\r\n"),
       TBack::NoReader, ""},
  };
  return rows;
}

const TFormatRow* RowOf(int number) {
  for (const TFormatRow& row : FormatRows())
    if (row.number == number) return &row;
  return nullptr;
}

// The fixture term base with one more entry whose terms hold markup, quotes, separators, a line break and
// characters outside Latin-1.
std::unique_ptr<TSQLTerm> GoldenTermBase() {
  auto store = testing::FixtureTermBase();
  TTermRecord r = testing::Entry(QString::fromUtf8("R&D \"x\"; y<z>\tw"), QString::fromUtf8("é\xF0\x9D\x84\x9E\r\nq"));
  r.Note = QString::fromUtf8("n«1»");
  r.SrceCtx = "a=b";
  if (store->InsertTerm(r) != 0) throw std::runtime_error("insert");
  return store;
}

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
  for (const int code : {0, 1, 5}) {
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
  auto store = GoldenTermBase();
  for (const TExchangeFormat& f : ExchangeFormats()) {
    SCOPED_TRACE(f.Name);
    const TFormatRow* row = RowOf(f.Number);
    ASSERT_NE(row, nullptr);
    const QString path = dir / (QString::number(f.Number) + "/terms." + f.Extension);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    TExportContext context{f.CarriesEntries ? store.get() : nullptr, temp.Path(), nullptr,
                           ExportDefinition(f, kGoldenDefinition)};
    EXPECT_EQ(MakeTermBaseWriter(f.Number)->Write(path, context), f.CarriesEntries ? 3 : 0);
    const QString pinned = *row->pinned == 0 ? path : temp / row->pinned;
    EXPECT_EQ(testing::FileBytes(pinned), row->bytes);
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

}  // namespace
}  // namespace twinlex
