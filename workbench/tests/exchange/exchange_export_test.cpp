// Term base exports: every text format byte for byte on the fixture term base, the field rules, escaping,
// the temporary files of the office exports and the real documents they give.
#include <gtest/gtest.h>

#include "common/process.h"
#include "platform/office/tests/ooxml_reader.h"
#include "workbench/core/exchange/export_all.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/fields.h"
#include "workbench/core/exchange/formats.h"
#include "workbench/core/exchange/office_producer.h"
#include "workbench/tests/exchange_fixture.h"

namespace twinlex {
namespace {

using testing::DefinitionD;
using testing::FileBytes;
using testing::FixtureTermBase;
using testing::TTempFolder;
using testing::Utf16LeFile;

// Writes the export with the definition fields (by default the fixture's definition D).
int Export(int format, TSQLTerm* store, const QString& path, const QString& temp = {},
           IOfficeProducer* office = nullptr, std::vector<ExportDefPair> fields = DefinitionD()) {
  return MakeTermBaseWriter(format)->Write(path, TExportContext{store, temp, office, std::move(fields)});
}

TEST(TermBaseExport, EmptyTermBase) {
  TTempFolder dir;
  TSQLTerm store(":memory:", true);
  store.CreateTables();
  const std::pair<int, const char16_t*> cases[] = {
      {xfHtml, u""},
      {xfMultiTermText, u""},
      {xfCsv, u"\"English\";\"Subject\";\"French\"\r\n"},
      {xfMultiTermXml, u"<?xml version='1.0' encoding='UTF-16' ?><mtf>\r\n</mtf>\r\n"}};
  for (const auto& [format, text] : cases) {
    EXPECT_EQ(Export(format, &store, dir / "e.txt"), 0) << format;
    EXPECT_EQ(FileBytes(dir / "e.txt"), Utf16LeFile(text)) << format;
  }
}

TEST(TermBaseExport, OnlyCurrentEntriesInSourceTermOrder) {
  TSQLTerm store(":memory:", true);
  store.CreateTables();
  TTermRecord r(0, 1);
  for (const char* term : {"beta", "Alpha", "gamma", "delta"}) {
    r.SrceTerm = term;
    store.InsertTerm(r);
  }
  auto edited = store.SelectTerm(0);  // beta → BETA 2
  edited->SrceTerm = "BETA 2";
  store.UpdateTerm(*edited);
  store.DeleteTerm(2);  // gamma
  QStringList lines;
  int counter = 5;
  ExportAll(store, xfCsv, {{"Source Entry", "S", 0}}, lines, counter);
  EXPECT_EQ(lines, QStringList({"\"Alpha\"", "\"BETA 2\"", "\"delta\""}));
  EXPECT_EQ(counter, 8);
}

// The lines of one record in a format, with a one-element definition.
QStringList One(const TTermRecord& r, int format, const QString& name, const QString& tag) {
  return FormatForExport(r, format, {{name, tag, 0}});
}

TEST(FormatForExport, EmptyValuesPerFormat) {
  TTermRecord r(0, 1);
  r.SrceTerm = "abort";
  struct Case {
    int format;
    const char* name;
    QStringList lines;
  } cases[] = {
      {xfHtml, "Target Context", {}},
      {xfHtml, "Target Entry", {"<B>TC</B> <BR>"}},
      {xfMultiTermText, "Target Context", {}},
      {xfMultiTermText, "Subject", {"<TC>"}},
      {xfCsv, "Target Context", {"\"\""}},
      {xfExcel, "Target Context", {""}},
      // No term group was opened: only the concept group is closed.
      {xfMultiTermXml, "Target Context", {"</conceptGrp>"}},
      {xfVornex, "Target Context", {vornex::A + "TC" + vornex::C + "<p>"}},
      {xfVornex, "Target Entry", {vornex::A + "TC" + vornex::B + "</b><p>"}},
      {xfVornex, "History", {vornex::A + "TC" + vornex::C + "<p>"}},
      {xfHtml, "Other", {}},
      {xfCsv, "Other", {"\"\""}},
      {xfVornex, "Other", {}},
      {xfWinAlign, "Source Entry", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(One(r, c.format, c.name, "TC"), c.lines) << c.format << " " << c.name;

  // In the word-processor export a name outside the vocabulary gives its tag line only after an attribute.
  EXPECT_EQ(FormatForExport(r, xfVornex, {{"Other", "O", 0}, {"Note", "N", 0}, {"Other", "P", 0}}),
            QStringList({vornex::A + "N" + vornex::C + "<p>", vornex::A + "P" + vornex::E}));
  EXPECT_EQ(FormatForExport(r, xfExcel, {{"Source Entry", "S", 0}, {"Other", "O", 0}, {"Note", "N", 0}}),
            QStringList({"abort\t\t"}));
}

// Every exchange field of the table reaches the entries of every format with entries, read from its column of the
// store, and the fields with an "[ATT] " key are the exports' attributes: MultiTerm 5.5 text writes an attribute's
// tag line also when its value is empty, any other field's only with a value; the word-processor export writes
// the tag line of a name outside the vocabulary only after an attribute.
TEST(FormatForExport, EveryFieldReachesEveryFormatAndTheTaggedOnesAreAttributes) {
  for (const TEntryFieldInfo& field : kEntryFields) {
    if (field.ExchangeName == nullptr) continue;
    SCOPED_TRACE(field.ExchangeName);
    const QString name = QString::fromLatin1(field.ExchangeName);
    TSQLTerm store(":memory:", true);
    ASSERT_EQ(store.CreateTables(), 0);
    TTermRecord r(0, 1);
    r.SrceTerm = "s";
    r.*field.Text = QString::fromUtf8("vé");
    ASSERT_EQ(store.InsertTerm(r), 0);
    for (const TExchangeFormat& f : ExchangeFormats()) {
      if (!f.CarriesEntries) continue;
      QStringList lines;
      int counter = 0;
      ExportAll(store, f.Number, {{"Source Entry", "S", 0}, {name, "T", 0}}, lines, counter);
      EXPECT_EQ(counter, 1) << f.Name;
      EXPECT_TRUE(lines.join(u'\n').contains(QString::fromUtf8("vé"))) << f.Name;
    }
    const bool attribute = field.TagKey != nullptr;
    const TTermRecord empty(0, 1);
    EXPECT_EQ(One(empty, xfMultiTermText, name, "T"), attribute ? QStringList{"<T>"} : QStringList{});
    EXPECT_EQ(FormatForExport(empty, xfVornex, {{name, "T", 0}, {"Other", "O", 0}}).size(), attribute ? 2 : 1);
  }
}

// The history is written as the translator is: the stamp right after the tag's TAB, with no blank of its own.
TEST(FormatForExport, WordProcessorHistoryLineIsLaidOutAsTheTranslatorLine) {
  TTermRecord r(0, 1);
  r.User = QStringLiteral("Élodie 2024/05/14");
  r.His = r.User;
  const QStringList lines = FormatForExport(r, xfVornex, {{"Translator", "T", 0}, {"History", "T", 0}});
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[1], vornex::A + "T" + vornex::C + QStringLiteral("Élodie 2024/05/14<p>"));
}

TEST(FormatForExport, WordProcessorLineOfTheSourceEntry) {
  EXPECT_EQ(One(testing::FileTransfer(), xfVornex, "Source Entry", "English"),
            QStringList({"<b><font size=\"12.0pts\" face=\"Courier New\" color=\"purple\">[English]</font><font "
                         "size=\"12.0pts\" face=\"Times New Roman\" color=\"black\">&#32&#09file transfer</b><p>"}));
}

TEST(FormatForExport, MarkupAndSeparatorsInsideValues) {
  TTermRecord r(0, 1);
  r.SrceTerm = "a<b&c>\"d\";e";
  r.TrgtTerm = QString("x\u000By\ty\r\nz") + QChar(0xD800);
  r.Note = "1\u2028**";
  const QString t = "T\"<&";
  struct Case {
    int format;
    const char* name;
    QString line;
  } cases[] = {
      {xfHtml, "Source Entry", "<B>T\"&lt;&amp;</B> a&lt;b&amp;c&gt;\"d\";e<BR>"},
      {xfMultiTermXml, "Source Entry",
       "<languageGrp><language type=\"T&quot;&lt;&amp;\" lang=\"T&quot;\"/><termGrp><term>a&lt;b&amp;c&gt;\"d\";e"
       "</term>"},
      // The first term group of the entry closes none before it.
      {xfMultiTermXml, "Target Entry",
       "<languageGrp><language type=\"T&quot;&lt;&amp;\" lang=\"T&quot;\"/><termGrp>"
       "<term>xy\ty\r\nz</term>"},
      {xfCsv, "Source Entry", "\"a<b&c>\"\"d\"\";e\""},
      {xfCsv, "Target Entry", QString("\"x\u000By\ty  z") + QChar(0xD800) + "\""},
      {xfExcel, "Target Entry", QString("x\u000By y  z") + QChar(0xD800)},
      {xfMultiTermText, "Note", "<T\"<&>1 **"},
      {xfMultiTermText, "Target Entry", QString("<T\"<&>x\u000By\ty  z") + QChar(0xD800)},
  };
  for (const Case& c : cases) EXPECT_EQ(One(r, c.format, c.name, t).value(0), c.line) << c.format << " " << c.name;
}

TEST(FormatForExport, LanguageOfTheTermGroups) {
  TTermRecord r(0, 1);
  r.SrceTerm = "s";
  r.TrgtTerm = "t";
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Source Entry", "English", "EN"}, {"Target Entry", "français", "FR"}, {"Source Entry", "éa", "ÉA"},
      {"Target Entry", "éa", "éA"},      {"Source Entry", "e", "E"},         {"Target Entry", "", ""}};
  for (const auto& [name, tag, lang] : cases) {
    const QString line = One(r, xfMultiTermXml, name, tag).value(0);
    EXPECT_TRUE(line.contains(QStringLiteral("lang=\"%1\"").arg(lang)))
        << name << " " << tag << " " << line.toStdString();
  }
}

TEST(ExportHelpers, LanguageTags) {
  const char* tags[] = {"[ENG]", "[FRA]", "[ESP]", "[ITA]", "[POR]", "[DEU]", "[SVE]", "[RUS]"};
  for (int code = 0; code < 8; ++code) EXPECT_EQ(ExportLanguageTag(code), tags[code]);
  EXPECT_EQ(ExportLanguageTag(9), "[ENG]");
  EXPECT_EQ(ExportLanguageTag(-1), "[ENG]");
}

TEST(TermBaseExport, MultiTermXmlIsWellFormedWhateverTheTagsAndValues) {
  TTempFolder dir;
  TSQLTerm store(":memory:", true);
  store.CreateTables();
  TTermRecord r(0, 1);
  r.SrceTerm = QString("v\u000Bt<&>\u0001") + QChar(0xDC00) + QChar(0xFFFF);
  r.TrgtTerm = "\"quoted\"";
  r.Note = "n";
  store.InsertTerm(r);
  Export(xfMultiTermXml, &store, dir / "x.xml", {}, nullptr,
         {{"Source Entry", "\"<&", 0}, {"Note", "a\"b", 0}, {"Target Entry", "French", 0}});
  EXPECT_EQ(office::testing::XmlError(FileBytes(dir / "x.xml")), "");
  if (!common::FindProgram("xmllint").empty()) {
    EXPECT_EQ(common::RunProgram(common::FindProgram("xmllint"), {"xmllint", "--noout", (dir / "x.xml").toStdString()}),
              0);
  }
}

// Every entry the term base can hold gives well-formed XML whatever the definition: empty terms and attributes,
// the target before the source, an entry field twice. Checked in-process and with xmllint when it is there.
TEST(TermBaseExport, MultiTermXmlIsWellFormedForEveryEntryAndDefinition) {
  auto record = [](const char* source, const char* target, const char* note) {
    TTermRecord r(0, 1);
    r.SrceTerm = source;
    r.TrgtTerm = target;
    r.Note = note;
    return r;
  };
  const std::vector<TTermRecord> records = {record("", "cible", "n"), record("source", "", ""), record("", "", ""),
                                            record("", "", "only a note"), record("both", "les deux", "n")};
  const std::vector<std::vector<const char*>> definitions = {
      {"Source Entry", "Note", "Target Entry"},
      {"Target Entry", "Source Entry"},
      {"Note", "Source Entry", "Target Entry", "Note"},
      {"Source Entry", "Source Entry", "Target Entry", "Target Entry"},
      {"Note"},
  };
  TTempFolder dir;
  const std::string xmllint = common::FindProgram("xmllint");
  for (size_t d = 0; d < definitions.size(); ++d) {
    TSQLTerm store(":memory:", true);
    store.CreateTables();
    for (const TTermRecord& r : records) store.InsertTerm(r);
    TExchangeFieldLists lists;
    for (const char* name : definitions[d]) lists.AddExportField(name, QString(name).left(2));
    const QString path = dir / QStringLiteral("d%1.xml").arg(d);
    EXPECT_EQ(Export(xfMultiTermXml, &store, path, {}, nullptr, lists.ExportFields), static_cast<int>(records.size()));
    EXPECT_EQ(office::testing::XmlError(FileBytes(path)), "") << d;
    if (!xmllint.empty()) {
      EXPECT_EQ(common::RunProgram(xmllint, {"xmllint", "--noout", path.toStdString()}), 0) << d;
    }
  }
  // The usual definition keeps its lines: an entry with both terms is written as before; one without its source
  // term opens only the target's group, one without either term is an empty concept group.
  std::vector<ExportDefPair> usual = {{"Source Entry", "English", 0}, {"Target Entry", "French", 0}};
  const QString target = "<languageGrp><language type=\"French\" lang=\"FR\"/><termGrp><term>cible</term>";
  EXPECT_EQ(FormatForExport(record("", "cible", ""), xfMultiTermXml, usual),
            QStringList({target, "</termGrp></languageGrp></conceptGrp>"}));
  EXPECT_EQ(FormatForExport(record("", "", ""), xfMultiTermXml, usual), QStringList({"</conceptGrp>"}));
  EXPECT_EQ(FormatForExport(record("s", "cible", ""), xfMultiTermXml, usual),
            QStringList({"<languageGrp><language type=\"English\" lang=\"EN\"/><termGrp><term>s</term>",
                         "</termGrp></languageGrp>" + target, "</termGrp></languageGrp></conceptGrp>"}));
}

// The office formats write their scratch files (the bytes of their rows in FormatRows()) into the private
// temporary folder and hand them to their producers with the target.
TEST(OfficeExport, TemporaryFilesHandedToTheProducers) {
  TTempFolder temp, out;
  auto store = testing::GoldenTermBase();
  const std::vector<ExportDefPair>& golden = testing::GoldenDefinition();
  testing::TRecordingOffice office;
  // The scratch files hold a copy of the entries: none stays once the producer is done.
  auto scratchLeft = [&temp] {
    return QDir(temp.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  };
  EXPECT_EQ(Export(xfExcel, store.get(), out / "Termes é.xlsx", temp.Path(), &office, golden), 3);
  EXPECT_EQ(office.calls, QStringList({"book " + temp.Path()}));
  EXPECT_EQ(office.scratch["TwinexPath.BT"], (out / "Termes é.xlsx").toStdString() + "\r\n");
  EXPECT_EQ(office.scratch["Twinex.txt"], testing::RowOf(xfExcel)->bytes);
  EXPECT_EQ(scratchLeft(), QStringList());

  EXPECT_EQ(Export(xfVornex, store.get(), out / "terms.docx", temp.Path(), &office, golden), 3);
  EXPECT_EQ(office.calls.value(1), "doc " + temp.Path() + "terms.htm -> " + (out / "terms.docx"));
  EXPECT_EQ(office.scratch["terms.htm"], testing::RowOf(xfVornex)->bytes);
  EXPECT_EQ(scratchLeft(), QStringList());

  // An empty term base: the wrapper lines only, the header line only; the producers still run.
  TSQLTerm empty(":memory:", true);
  empty.CreateTables();
  const std::vector<ExportDefPair> sourceOnly = {{"Source Entry", "English", 0}};
  EXPECT_EQ(Export(xfVornex, &empty, out / "x.y.doc", temp.Path(), &office, sourceOnly), 0);
  EXPECT_EQ(office.calls.value(2), "doc " + temp.Path() + "x.y.htm -> " + (out / "x.y.doc"));
  EXPECT_EQ(office.scratch["x.y.htm"], Utf16LeFile(u"<HTML>\r\n</HTML>\r\n"));
  EXPECT_EQ(Export(xfExcel, &empty, out / "e.xlsx", temp.Path(), &office, sourceOnly), 0);
  EXPECT_EQ(office.scratch["Twinex.txt"], Utf16LeFile(u"English\r\n"));

  // A producer that fails leaves no scratch file either; the failure goes on to the command.
  office.fail = true;
  for (const int format : {xfExcel, xfVornex}) {
    EXPECT_THROW(Export(format, store.get(), out / "failed.out", temp.Path(), &office, golden), std::runtime_error)
        << format;
    EXPECT_EQ(scratchLeft(), QStringList()) << format;
  }
}

TEST(OfficeExport, RealDocumentAndWorkbook) {
  TTempFolder temp, out;
  auto store = FixtureTermBase();
  const std::vector<ExportDefPair> fields = {{"Source Entry", "English", 0},
                                             {"Target Entry", "French", 0},
                                             {"History", "His", 0},
                                             {"Source Context", "Ctx", 0}};
  EXPECT_EQ(Export(xfVornex, store.get(), out / "terms.docx", temp.Path(), nullptr, fields), 2);
  const auto paragraphs = office::testing::ReadDocxParagraphs((out / "terms.docx").toStdString());
  std::vector<std::string> texts;
  for (const auto& p : paragraphs) texts.push_back(p.Text());
  // The history's value starts right after the TAB, as every other value does.
  EXPECT_EQ(texts, (std::vector<std::string>{"[English] \tabort", "[French] \tabandon", "[His] \t", "[Ctx] \t", "[~]",
                                             "[English] \tfile transfer", "[French] \ttransfert de fichier",
                                             "[His] \tAnn 2009/05/01", "[Ctx] \t * Start the file transfer.", "[~]"}));
  EXPECT_TRUE(paragraphs[5].runs[1].bold);
  EXPECT_FALSE(paragraphs[7].runs[1].bold);
  EXPECT_EQ(paragraphs[5].runs[0].colour, "800080");

  EXPECT_EQ(Export(xfExcel, store.get(), out / "terms.xlsx", temp.Path(), nullptr, fields), 2);
  const auto rows = office::testing::ReadXlsxRows((out / "terms.xlsx").toStdString());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][3].text, "Ctx");
  EXPECT_TRUE(rows[0][0].bold);
  EXPECT_EQ(rows[2][2].text, "Ann 2009/05/01");
  EXPECT_TRUE(rows[2][2].string);
  EXPECT_FALSE(rows[2][2].bold);
  EXPECT_EQ(rows[1].size(), 2u);  // no history, no context: empty cells
}

TEST(TermBaseExport, AFileThatCannotBeWrittenIsAnError) {
  TTempFolder temp;
  auto store = FixtureTermBase();
  for (const TExchangeFormat& f : ExchangeFormats())
    EXPECT_THROW(Export(f.Number, store.get(), temp / "missing/out.x", temp.Path()), std::runtime_error) << f.Name;
}

// The shared writer writes the text form of the record it is handed: the byte-order mark and UTF-16LE, or UTF-8
// without a mark; CR LF or LF after every line, the last one included.
TEST(TermBaseExport, TheRecordsEncodingAndLineEnds) {
  TTempFolder dir;
  auto store = FixtureTermBase();
  TExchangeFormat tabs = *ExchangeFormat(xfExcel);  // one line of TAB-separated values per entry
  const std::vector<ExportDefPair> fields = {{"Source Entry", "Quelle \u00E9", 0}, {"Target Entry", "Ziel", 0}};
  const TExportContext context{store.get(), {}, nullptr, fields};
  const struct {
    TTextForm form;
    std::string bytes;
  } cases[] = {
      {{TTextEncoding::Utf8, TLineEnd::Lf},
       "Quelle \xC3\xA9\tZiel\nabort\tabandon\nfile transfer\ttransfert de fichier\n"},
      {{TTextEncoding::Utf8, TLineEnd::CrLf},
       "Quelle \xC3\xA9\tZiel\r\nabort\tabandon\r\nfile transfer\ttransfert de fichier\r\n"},
      {{TTextEncoding::Utf16Le, TLineEnd::Lf},
       Utf16LeFile(u"Quelle \u00E9\tZiel\nabort\tabandon\nfile transfer\ttransfert de fichier\n")},
  };
  for (const auto& c : cases) {
    tabs.Text = c.form;
    EXPECT_EQ(WriteEntryFile(dir / "t.txt", context, tabs, {ExportHeaderLine(xfExcel, fields)}, {}), 2);
    EXPECT_EQ(FileBytes(dir / "t.txt"), c.bytes);
    WriteLines(dir / "l.txt", {"a", QString::fromUtf8("\xC3\xA9")}, c.form);
    EXPECT_EQ(FileBytes(dir / "l.txt"), EncodeLines({"a", QString::fromUtf8("\xC3\xA9")}, c.form));
  }
  EXPECT_EQ(EncodeLines({"a", ""}, {TTextEncoding::Utf8, TLineEnd::Lf}), "a\n\n");
  EXPECT_EQ(EncodeLines({}, {TTextEncoding::Utf8, TLineEnd::Lf}), "");
  EXPECT_EQ(EncodeLines({}, {}), "\xFF\xFE");
}

// A format with fixed columns writes them under their own names, whatever the chosen definition holds; a format
// whose fields the user chooses writes the chosen ones.
TEST(TermBaseExport, FixedColumnsTakeThePlaceOfTheChosenFields) {
  static constexpr int kColumns[] = {efTargetEntry, efSubject};
  TExchangeFormat fixed = *ExchangeFormat(xfCsv);
  fixed.FixedFields = kColumns;
  EXPECT_FALSE(fixed.ChoosesFields());
  const std::vector<ExportDefPair> chosen = DefinitionD();
  const std::vector<ExportDefPair> written = ExportDefinition(fixed, chosen);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].FieldName, "Target Entry");
  EXPECT_EQ(written[0].FieldTag, "Target Entry");
  EXPECT_EQ(written[1].FieldName, "Subject");
  EXPECT_EQ(written[1].FieldTag, "Subject");
  EXPECT_TRUE(ExchangeFormat(xfCsv)->ChoosesFields());
  EXPECT_EQ(ExportDefinition(*ExchangeFormat(xfCsv), chosen).size(), chosen.size());
  EXPECT_FALSE(ExchangeFormat(xfPromt)->ChoosesFields());  // no entries, no fields
}

TEST(TermBaseExport, DialogChoicesPerFormat) {
  EXPECT_EQ(ExportFileChoice(xfVornex).FileName, "TermBase1.docx");
  EXPECT_EQ(ExportFileChoice(xfExcel).DefaultExt, "xlsx");
  EXPECT_EQ(ExportFileChoice(xfCsv).TitleMessage, 84);  // titled like every other export
  EXPECT_EQ(ExportFileChoice(xfPromt).TitleMessage, 42);
  EXPECT_EQ(ExportFileChoice(xfWinAlign).FilterMessage, 37);
  EXPECT_TRUE(ExportPathCarriable("/home/u/Terms é*|.csv"));
  EXPECT_FALSE(ExportPathCarriable("/home/u/a\nb.csv"));
  EXPECT_FALSE(ExportPathCarriable(QString("/tmp/a") + QChar(0x1F)));
  EXPECT_EQ(VornexTempFile("/t/", "/d/terms.doc"), "/t/terms.htm");
  EXPECT_EQ(VornexTempFile("/t/", "/d.x/terms"), "/t/terms.htm");
}

}  // namespace
}  // namespace twinlex
