// Term base imports: the three readers on the cases of the import tables, the word-processor import through a
// converter, and the round trips export → import, including the real converter on the real document.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdlib>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/export_format.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/tests/exchange_fixture.h"

namespace twinlex {
namespace {

using testing::Entry;
using testing::FixtureTermBase;
using testing::TTempFolder;

// A store with an import definition of (name, tag) pairs, and the context to read into it.
struct TImportFixture {
  TImportFixture(std::initializer_list<std::pair<QString, QString>> defs) : store(":memory:", true) {
    store.CreateTables();
    TExchangeFieldLists lists;
    for (const auto& [name, tag] : defs) lists.AddImportField(name, tag);
    context.Store = &store;
    context.Fields = lists.ImportFields;
    context.SrceLang = 2;
    context.TrgtLang = 5;
  }
  // The current entries as "source|target|history", in id order.
  QStringList Entries() {
    QStringList out;
    for (int id = 0; id < store.NextId(); ++id)
      if (auto r = store.SelectTerm(id)) out.append(r->SrceTerm + '|' + r->TrgtTerm + '|' + r->His);
    return out;
  }
  TSQLTerm store;
  TImportContext context;
};

TEST(ImportTaggedText, RecordsAndTags) {
  struct Case {
    QStringList lines;
    QStringList entries;
  } cases[] = {
      {{"**", "<English>dog", "<French>chien", "**", "<English>cat"}, {"dog|chien|", "cat||"}},
      {{"<english>dog", "<French>chien", "**", "<French>only"}, {}},
      // Lines before the first "**" form a record; the end of the file ends the last one.
      {{"<English>first", "**", "<English>second", "<History>[I] h"}, {"first||", "second||[I] h"}},
      // The first element in definition order wins, and cuts by its own tag wherever it stands.
      {{"**", "<English>a<French>b"}, {"a<French>b||"}},
      {{"**", "<English>dog", "x<French>chien"}, {"dog|>chien|"}},
      {{"**", "<French>b<English>a"}, {"<English>a||"}},
      {{"**", "<<English>x", "a<b<French>y"}, {">x|ch>y|"}},
      // A later line of the same field replaces the earlier value.
      {{"**", "<English>one", "<English>two", "<Unknown>u"}, {"two||"}},
  };
  for (const Case& c : cases) {
    TImportFixture f(
        {{"Source Entry", "English"}, {"Target Entry", "French"}, {"History", "History"}, {"Not a field", "Unknown"}});
    ImportTaggedText(c.lines, f.context);
    EXPECT_EQ(f.Entries(), c.entries) << c.lines.join(" / ").toStdString();
  }
  TImportFixture f({{"Source Entry", "English"}});
  ImportTaggedText({"<English>dog"}, f.context);
  auto r = f.store.SelectTerm(0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->SrceLang, 2);
  EXPECT_EQ(r->TrgtLang, 5);
}

TEST(SplitCsvLine, QuotedAndPlainValues) {
  const std::pair<QString, QStringList> cases[] = {
      {"\"dog\";\"chien\";\"2009/05/01\"", {"dog", "chien", "2009/05/01"}},
      {"\"a\";\"b\";", {"a", "b"}},
      {"", {}},
      {";", {""}},
      {"\"\";\"x\"", {"", "x"}},
      {"\"a\";;\"c\"", {"a", "", "c"}},
      {"plain;values;here", {"plain", "values", "here"}},
      {"\"a\"\";b\";\"c\"", {"a\";b", "c"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"\"\"\"", {"\""}},
      // Quotes left single inside a value, as older files hold them, stay part of it.
      {"\"say \"hi\" now\";\"x\"", {"say \"hi\" now", "x"}},
      {"\"open;value", {"open;value"}},
      {"mixed\";\"x\"", {"mixed\"", "x"}},
  };
  for (const auto& [line, expected] : cases) {
    QStringList fields{"kept"};
    SplitCsvLine(line, fields);
    EXPECT_EQ(fields, QStringList{"kept"} + expected) << line.toStdString();
  }
}

TEST(ImportCsv, ValuesGoToTheElementsInOrder) {
  struct Case {
    bool header;
    QStringList lines;
    QStringList entries;
  } cases[] = {
      {false, {"\"dog\";\"chien\";\"2009/05/01\""}, {"dog|chien|[I] 2009/05/01"}},
      {true, {"\"dog\";\"chien\";\"2009/05/01\"", "\"cat\";\"chat\";\"\""}, {"cat|chat|"}},
      {false, {"\"dog\";\"chien\""}, {"dog|chien|"}},
      {false, {""}, {"||"}},
      {false, {"\"a\";\"b\";\"c\";\"d\""}, {"a|b|[I] c"}},
  };
  for (const Case& c : cases) {
    TImportFixture f({{"Source Entry", "S"}, {"Target Entry", "T"}, {"History", "H"}});
    f.context.Header = c.header;
    ImportCsv(c.lines, f.context);
    EXPECT_EQ(f.Entries(), c.entries) << c.lines.join(" / ").toStdString();
  }
  // A value beyond a two-element definition is ignored; a name outside the vocabulary stores nothing.
  TImportFixture f({{"Source Entry", "S"}, {"Other", "O"}});
  ImportCsv({"\"a\";\"b\";\"c\""}, f.context);
  EXPECT_EQ(f.Entries(), QStringList({"a||"}));
}

TEST(ImportWordDoc, EntriesAndTheirEnd) {
  const QString tab = "\t";
  struct Case {
    QStringList lines;
    QStringList entries;
  } cases[] = {
      // A missing final "[~]" still stores the entry; lines are trimmed.
      {{"[English] \tdog", "  [French] \tchien  ", "[~]", "[English] \tcat"}, {"dog|chien|", "cat||"}},
      // An empty line after "[~]" ends the import even when more entries follow.
      {{"[English] \tdog", "[~]", "", "[English] \tcat", "[~]"}, {"dog||"}},
      {{"", "[English] \tdog"}, {}},
      // Empty lines inside an entry are ignored; values never leak into the next entry.
      {{"[English] \tdog", "", "[French] \tchien", "[~]", "[English] \tcat", "[~]"}, {"dog|chien|", "cat||"}},
      // History gets the import mark; its own blank stays: two blanks.
      {{"[English] \tdog", "[His] \t v", "[~]"}, {"dog||[I]  v"}},
      // No source entry: not stored. A name outside the vocabulary fills the source entry.
      {{"[French] \tchien", "[~]", "[Other] \tby number", "[~]"}, {"by number||"}},
      // Tags compare with case; a tag without the blank and TAB is no field line.
      {{"[english] \tdog", "[English]\tdog", "[English] \t[French] \tx", "[~]"}, {"[French] \tx||"}},
  };
  for (const Case& c : cases) {
    TImportFixture f(
        {{"Source Entry", "English"}, {"Target Entry", "French"}, {"History", "His"}, {"Not a field", "Other"}});
    ImportWordDocLines(c.lines, f.context);
    EXPECT_EQ(f.Entries(), c.entries) << c.lines.join(" / ").toStdString();
  }
}

// Values are taken as the store keeps them before an entry is decided on: U+0000 removed (a source term of
// U+0000 alone is none, so the entry is not stored, as one without a source term), a lone surrogate as U+FFFD
// and never joined with the next character.
TEST(ImportTextEntry, NulAndLoneSurrogatesInTheThreeReaders) {
  const QString nul2(2, QChar(u'\0'));
  const QString lone = QStringLiteral("lone") + QChar(0xD800) + u'x';
  const QString low = QChar(0xDC00) + QStringLiteral("t");
  const QString kept = QStringLiteral("lone\uFFFDx||");
  struct Case {
    int format;
    QStringList lines;
    QStringList entries;
  } cases[] = {
      {1, {"**", "<English>" + nul2, "<French>chien", "**", "<English>" + lone}, {kept}},
      {1, {"**", "<English>d" + nul2 + "og", "<French>" + low}, {QStringLiteral("dog|\uFFFDt|")}},
      {2, {"[English] \t" + nul2, "[French] \tchien", "[~]", "[English] \t" + lone, "[~]"}, {kept}},
      {2, {"[English] \td" + nul2 + "og", "[French] \t" + low, "[~]"}, {QStringLiteral("dog|\uFFFDt|")}},
      // Every line of the semicolon-separated file is an entry: one whose source was U+0000 has an empty one.
      {3,
       {"\"" + lone + "\";\"a" + nul2 + "b\"", "\"" + nul2 + "\";\"" + low + "\""},
       {QStringLiteral("lone\uFFFDx|ab|"), QStringLiteral("|\uFFFDt|")}},
  };
  for (const Case& c : cases) {
    TImportFixture f({{"Source Entry", "English"}, {"Target Entry", "French"}});
    if (c.format == 1) ImportTaggedText(c.lines, f.context);
    if (c.format == 2) ImportWordDocLines(c.lines, f.context);
    if (c.format == 3) ImportCsv(c.lines, f.context);
    EXPECT_EQ(f.Entries(), c.entries) << c.format << ": " << c.lines.join(" / ").toStdString();
  }
  // The same through a file in UTF-16 with its byte-order mark.
  TTempFolder dir;
  testing::WriteBytes(dir / "lone.csv", testing::Utf16LeFile(ToU16("\"" + lone + "\";\"cible\"\r\n")));
  TImportFixture f({{"Source Entry", "English"}, {"Target Entry", "French"}});
  EXPECT_EQ(MakeTermBaseReader(3)->Read(dir / "lone.csv", f.context), 1);
  EXPECT_EQ(f.Entries(), QStringList({QStringLiteral("lone\uFFFDx|cible|")}));
}

TEST(ImportWordDoc, ProgressEveryHundredSourceEntriesAndInsertFailures) {
  TImportFixture f({{"Source Entry", "E"}});
  QStringList lines;
  for (int i = 0; i < 250; ++i) lines << QStringLiteral("[E] \tterm%1").arg(i) << "[~]";
  std::vector<int> shown;
  f.context.EntriesRead = [&](int n) { shown.push_back(n); };
  EXPECT_EQ(ImportWordDocLines(lines, f.context), 250);
  EXPECT_EQ(shown, (std::vector<int>{100, 200}));

  // A store that refuses every insert: each code is reported and the import goes on.
  TSQLTerm broken(":memory:", true);  // no table
  TImportContext context;
  context.Store = &broken;
  context.Fields = {{"Source Entry", "E", 0}};
  std::vector<int> codes;
  context.InsertFailed = [&](int code) { codes.push_back(code); };
  EXPECT_EQ(ImportWordDocLines({"[E] \ta", "[~]", "[E] \tb"}, context), 0);
  EXPECT_EQ(codes, (std::vector<int>{1, 1}));
}

TEST(ImportWordDoc, LinesSplitAtCrLfOnly) {
  EXPECT_EQ(SplitCrLfLines("a\r\nb\rc\nd\r\n\r\ne"), QStringList({"a", "bc\nd", "", "e"}));
  EXPECT_EQ(SplitCrLfLines("a\r\n"), QStringList({"a"}));
  EXPECT_TRUE(SplitCrLfLines("").isEmpty());
}

TEST(ImportWordDoc, TheConvertedTextLivesInThePrivateFolderOnly) {
  TTempFolder docs, temp;
  const QString doc = docs / "terms.docx";
  testing::WriteBytes(doc, "document");
  testing::WriteBytes(doc + ".def", "the user's own file");
  testing::WriteBytes(temp / "terms.docx.def", "[English] \tstale\r\n");
  TImportFixture f({{"Source Entry", "English"}});
  f.context.TempFolder = temp.Path();
  QString convertedTo;
  f.context.Convert = [&](const QString& document, const QString& textFile) {
    EXPECT_EQ(document, doc);
    // A text left from before is gone when the converter runs.
    EXPECT_FALSE(QFile::exists(textFile));
    convertedTo = textFile;
    testing::WriteBytes(textFile, "[English] \tch\xC3\xA8vre\r\n[~]\r\n");
  };
  EXPECT_EQ(MakeTermBaseReader(2)->Read(doc, f.context), 1);
  EXPECT_EQ(convertedTo, temp / "terms.docx.def");
  EXPECT_EQ(f.Entries(), QStringList({"chèvre||"}));
  EXPECT_FALSE(QFile::exists(convertedTo));
  EXPECT_EQ(testing::FileBytes(doc + ".def"), "the user's own file");

  // A converter that wrote nothing: the import fails with the file's name, and reads nothing stale.
  testing::WriteBytes(temp / "terms.docx.def", "[English] \tstale\r\n");
  f.context.Convert = [](const QString&, const QString&) {};
  EXPECT_THROW(MakeTermBaseReader(2)->Read(doc, f.context), std::runtime_error);
  EXPECT_EQ(f.Entries().size(), 1);
}

TEST(ImportReaders, FilesAndFormats) {
  TTempFolder dir;
  TImportFixture f({{"Source Entry", "English"}});
  EXPECT_THROW(MakeTermBaseReader(1)->Read(dir / "missing.txt", f.context), std::runtime_error);
  EXPECT_EQ(MakeTermBaseReader(0)->Read(dir / "missing.htm", f.context), 0);
  EXPECT_EQ(MakeTermBaseReader(4), nullptr);
  // A UTF-8 file without a mark and a UTF-16BE file with one read alike.
  testing::WriteBytes(dir / "a.txt", "**\r\n<English>\xC3\xA9t\xC3\xA9\r\n");
  testing::WriteBytes(dir / "b.txt", std::string("\xFE\xFF\0<\0E\0n\0g\0l\0i\0s\0h\0>\0x", 22));
  MakeTermBaseReader(1)->Read(dir / "a.txt", f.context);
  MakeTermBaseReader(1)->Read(dir / "b.txt", f.context);
  EXPECT_EQ(f.Entries(), QStringList({"été||", "x||"}));
}

// A file's lines end at CR LF, LF or CR only: U+2028 (and U+2029, U+0085) inside a value stay in it, so that a
// semicolon-separated value is not split into two entries nor a MultiTerm value cut short.
TEST(ImportReaders, LinesEndOnlyAtCrLfLfOrCr) {
  TTempFolder dir;
  const std::string ls = "\xE2\x80\xA8", ps = "\xE2\x80\xA9", nel = "\xC2\x85";
  testing::WriteBytes(dir / "t.csv", "\"a" + ls + "b\";\"x" + ps + "y\"\r\n\"c\";\"d\"\n\"e\"\r\"f" + nel + "g\"\n");
  TImportFixture csv({{"Source Entry", ""}, {"Target Entry", ""}});
  EXPECT_EQ(MakeTermBaseReader(3)->Read(dir / "t.csv", csv.context), 4);
  EXPECT_EQ(csv.Entries(),
            QStringList({QStringLiteral("a\u2028b|x\u2029y|"), "c|d|", "e||", QStringLiteral("f\u0085g||")}));

  testing::WriteBytes(dir / "t.txt", "**\r\n<English>one" + ls + "two\r\n<French>un\r**\n<English>2\n");
  TImportFixture multiTerm({{"Source Entry", "English"}, {"Target Entry", "French"}});
  EXPECT_EQ(MakeTermBaseReader(1)->Read(dir / "t.txt", multiTerm.context), 2);
  EXPECT_EQ(multiTerm.Entries(), QStringList({QStringLiteral("one\u2028two|un|"), "2||"}));
}

// A file is read a piece at a time: wherever a piece ends (inside CR LF, right after a CR, in the middle of a long
// line), its lines are those of its whole text.
TEST(ImportReaders, AFileReadInPiecesGivesTheLinesOfItsWholeText) {
  TTempFolder dir;
  const std::string bytes = "first\r\nsecond\rthird\n\r\n\n" + std::string(50, 'x') + "\r\r\nlast";
  for (const std::string& text : {bytes, bytes + "\r\n", bytes + "\r", std::string("\r\n"), std::string()}) {
    testing::WriteBytes(dir / "t.txt", text);
    QStringList whole;
    QString line;
    for (TTextLines lines(common::DecodeTextBytes(text)); lines.Next(line);) whole.append(line);
    for (size_t block = 1; block <= 9; ++block) {
      QStringList pieces;
      TTextLines lines(std::make_unique<common::TTextFileDecoder>((dir / "t.txt").toStdString(), block));
      while (lines.Next(line)) pieces.append(line);
      EXPECT_EQ(pieces, whole) << "block " << block << ": " << text;
      EXPECT_EQ(lines.Number(), whole.size());
    }
  }
}

// A value longer than the term base takes (a damaged or hostile file) ends the import with an error that names
// its line; the entries before it stay, nothing after it is read.
TEST(ImportReaders, AValueOfAbsurdLengthEndsTheImportAtItsLine) {
  TTempFolder dir;
  const std::string term(static_cast<size_t>(kMaxTermLength) + 1, 'x');
  const std::string context(static_cast<size_t>(kMaxJoinedLength) + 1, 'c');
  struct Case {
    int format;
    std::string text;
    const char* line;
  } cases[] = {
      {3, "\"a\";\"\"\n\"" + term + "\"\n\"b\"\n", "Line 2 "},
      {3, "\"a\"\n\"b\";\"" + context + "\"\n\"c\"\n", "Line 2 "},
      {1, "**\n<S>a\n**\n<S>" + term + "\n**\n<S>b\n", "Line 4 "},
      {1, "**\n<S>a\n**\n<S>b\n<C>" + context + "\n", "Line 5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing::WriteBytes(dir / "big.txt", c.text);
    TImportFixture f({{"Source Entry", "S"}, {"Source Context", "C"}});
    try {
      MakeTermBaseReader(c.format)->Read(dir / "big.txt", f.context);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
    EXPECT_EQ(f.Entries(), QStringList({"a||"}));
  }
  // Just within the bounds is imported.
  testing::WriteBytes(dir / "fits.csv", "\"" + term.substr(1) + "\";\"" + context.substr(1) + "\"\n");
  TImportFixture f({{"Source Entry", ""}, {"Source Context", ""}});
  EXPECT_EQ(MakeTermBaseReader(3)->Read(dir / "fits.csv", f.context), 1);
}

// Export in a format, then import the file back with the same fields under the same tags.
QStringList RoundTrip(int format, const std::vector<ExportDefPair>& defs, TSQLTerm& source, const QString& path,
                      const TConvertDocument& convert = {}, const QString& temp = {}) {
  TExchangeFieldLists lists;
  for (const ExportDefPair& d : defs) lists.AddExportField(d.FieldName, d.FieldTag);
  MakeTermBaseWriter(format)->Write(path, TExportContext{&source, temp, nullptr, lists.ExportFields});
  TImportFixture f({});
  for (const ExportDefPair& d : defs) lists.AddImportField(d.FieldName, d.FieldTag);
  f.context.Fields = lists.ImportFields;
  f.context.Header = true;
  f.context.TempFolder = temp;
  f.context.Convert = convert;
  MakeTermBaseReader(format == xfVornex ? 2 : format)->Read(path, f.context);
  QStringList out;
  for (int id = 0; id < f.store.NextId(); ++id) {
    auto r = f.store.SelectTerm(id);
    if (!r) continue;
    out.append(QStringList{r->SrceTerm, r->TrgtTerm, r->SrceCtx, r->Subject, r->Note, r->His}.join(u'|'));
  }
  return out;
}

std::vector<ExportDefPair> FullDefinition() {
  return {{"Source Entry", "English", 0},
          {"Target Entry", "French", 0},
          {"Source Context", "Ctx", 0},
          {"Subject", "Sub", 0},
          {"Note", "N", 0},
          {"History", "His", 0}};
}

std::unique_ptr<TSQLTerm> RoundTripTermBase() {
  auto store = FixtureTermBase();
  TTermRecord r = Entry("quote \"x\"; and \";", "<b>&amp; é 😀");
  r.Note = "a\";b";
  store->InsertTerm(r);
  return store;
}

// Every value at the bound its writers keep (value_limits.h) comes back from each format that carries it; only
// the history gains the import mark of the format.
TEST(RoundTrip, ValuesAtTheirBoundsComeBackInEveryFormat) {
  TTempFolder dir, temp;
  auto store = FixtureTermBase();
  TTermRecord r(0, 1);
  r.SrceTerm = QString(kMaxTermLength, u's');
  r.TrgtTerm = QString(kMaxTermLength, u't');
  r.SrceCtx = " * " + QString(kMaxJoinedLength - 3, u'c');
  r.Subject = QString(kMaxValueLength, u'b');
  r.Note = QString(kMaxValueLength, u'n');
  r.His = QString(kMaxTranslatorLength, u'a') + " 2009/05/01; " +
          QString(kMaxOwnHistoryLength - kMaxTranslatorLength - 13, u'h');
  ASSERT_EQ(r.His.size(), kMaxOwnHistoryLength);
  store->InsertTerm(r);
  const auto convert = [&](const QString& document, const QString& textFile) {
    ASSERT_GE(testing::RunConverterProgram(PLAINORU_PROGRAM, document, textFile, temp.Path()), 0);
  };
  const QString values = QStringList{r.SrceTerm, r.TrgtTerm, r.SrceCtx, r.Subject, r.Note}.join(u'|') + u'|';
  struct Case {
    int format;
    const char* file;
    QString mark;
  } cases[] = {{xfMultiTermText, "t.txt", ""}, {xfCsv, "t.csv", "[I] "}, {xfVornex, "t.docx", "[I] "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QStringList entries = RoundTrip(c.format, FullDefinition(), *store, dir / c.file, convert, temp.Path());
    const QStringList found = entries.filter(QRegularExpression("^s"));
    ASSERT_EQ(found.size(), 1);
    const QString& back = found[0];
    EXPECT_EQ(back.size(), values.size() + c.mark.size() + r.His.size());
    EXPECT_TRUE(back == values + c.mark + r.His) << back.left(80).toStdString();
  }
}

// Each format gives back the records it wrote: quotes, semicolons, markup and characters outside the basic plane
// unchanged; History gains only the format's import mark (an empty one stays empty).
TEST(RoundTrip, EachFormatGivesTheSameRecords) {
  TTempFolder dir, temp;
  auto store = RoundTripTermBase();
  const auto convert = [&](const QString& document, const QString& textFile) {
    ASSERT_GE(testing::RunConverterProgram(PLAINORU_PROGRAM, document, textFile, temp.Path()), 0);
  };
  struct Case {
    int format;
    const char* file;
    QString mark;
    bool throughConverter;  // a word-processor document, read by the converter run
  } cases[] = {
      {xfMultiTermText, "t.txt", "", false}, {xfCsv, "t.csv", "[I] ", false}, {xfVornex, "terms.docx", "[I] ", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QStringList back = c.throughConverter
                                 ? RoundTrip(c.format, FullDefinition(), *store, dir / c.file, convert, temp.Path())
                                 : RoundTrip(c.format, FullDefinition(), *store, dir / c.file);
    EXPECT_EQ(back, QStringList({"abort|abandon||||",
                                 "file transfer|transfert de fichier| * Start the file transfer.|IT||" + c.mark +
                                     "Ann 2009/05/01",
                                 "quote \"x\"; and \";|<b>&amp; é 😀|||a\";b|"}));
  }
}

}  // namespace
}  // namespace twinlex
