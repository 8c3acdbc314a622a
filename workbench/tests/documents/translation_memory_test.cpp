// Translation memories: TMX read with libxml2 (never fetching, never expanding), Trados text exports turned into
// RTF halves, the small RTF reader of the panes, and the whole import into the workspace.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/text.h"
#include "common/textfile.h"
#include "workbench/core/documents/rtf_text.h"
#include "workbench/core/documents/translation_memory.h"
#include "workbench/core/project/project_file.h"
#include "workbench/tests/support/documents_support.h"

namespace twinlex {
namespace {

using common::U16;
using testing::Exists;
using testing::ReadBytes;
using testing::TRecordingUi;
using testing::TWorkbenchFolder;
using testing::Utf16File;
using testing::Utf8Lines;
using testing::WriteBytes;

// Wraps the given units in a minimal TMX 1.4 document; the optional doctype goes between the XML
// declaration and the root element.
std::string Tmx(const std::string& body, const std::string& doctype = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype +
         "<tmx version=\"1.4\">\n<header srclang=\"en\" datatype=\"plaintext\"/>\n<body>\n" + body +
         "</body>\n</tmx>\n";
}

// Builds a unit with two tuv elements, en and fr by default; both texts go in unescaped, so
// callers can pass entities, CDATA or inline tags.
std::string Tu(const std::string& a, const std::string& b, const char* la = "en", const char* lb = "fr") {
  return std::string("<tu><tuv xml:lang=\"") + la + "\"><seg>" + a + "</seg></tuv><tuv xml:lang=\"" + lb + "\"><seg>" +
         b + "</seg></tuv></tu>\n";
}

// Converts UTF-16 lines to UTF-8 so that gtest can print both sides of a failed comparison.
std::vector<std::string> Utf8(const std::vector<std::u16string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(common::Utf16ToUtf8(l));
  return out;
}

TEST(ReadTmxBytes, UnitsInDocumentOrderFirstTwoTuvWhateverTheirLanguages) {
  // Five units: a plain pair; a lone tuv, which is skipped; a pair in reversed languages, still
  // taken first as source; a unit whose first tuv has no seg, skipped whole; and a pair with
  // entities, CDATA and an inline ph tag, whose text is kept while the tag is dropped.
  const std::string tmx = Tmx(Tu("Hello.", "Bonjour.") + "<tu><tuv xml:lang=\"en\"><seg>Lonely.</seg></tuv></tu>\n" +
                              Tu("Chien.", "Dog.", "fr", "en") +
                              "<tu><tuv xml:lang=\"en\"><note>no seg</note></tuv><tuv><seg>x</seg></tuv></tu>\n" +
                              Tu("A &amp; B &lt;C&gt; &#233;t&#xE9;", "<![CDATA[x < y]]> <ph>{\\b}</ph>z"));
  TMemoryHalves halves;
  TTmxError error;
  ASSERT_TRUE(ReadTmxBytes(tmx, halves, error)) << error.reason.toStdString();
  EXPECT_EQ(Utf8(halves.source), (std::vector<std::string>{"Hello.", "Chien.", "A & B <C> été"}));
  EXPECT_EQ(Utf8(halves.target), (std::vector<std::string>{"Bonjour.", "Dog.", "x < y {\\b}z"}));
}

TEST(ReadTmxBytes, ASegmentRunningOverLinesBecomesOneLine) {
  TMemoryHalves halves;
  TTmxError error;
  // After XML line-end normalisation each break becomes one space and the segment's ends are
  // trimmed: the leading break and blanks go, and the inner CR LF leaves a space beside the blank
  // that follows, giving two spaces.
  ASSERT_TRUE(ReadTmxBytes(Tmx(Tu("\n  First line,\r\n second line.\n", "Une\rligne") + Tu("Next.", "Suivant.")),
                           halves, error));
  EXPECT_EQ(Utf8(halves.source), (std::vector<std::string>{"First line,  second line.", "Next."}));
  EXPECT_EQ(Utf8(halves.target), (std::vector<std::string>{"Une ligne", "Suivant."}));
  // Unicode line and paragraph separators also become single spaces.
  EXPECT_EQ(OneLineSegment(u"a\u2028b\u2029c"), u"a b c");
}

TEST(ReadTmxBytes, UtfSixteenFilesAreRead) {
  std::string utf8 = Tmx(Tu("Straße", "rue"));
  // The declaration is changed to UTF-16 to match the bytes built below.
  utf8.replace(utf8.find("UTF-8"), 5, "UTF-16");
  std::string bytes = "\xFF\xFE";
  // The FF FE byte order mark comes first, then each UTF-16 unit low byte first; ß is a single
  // unit, so one unit per character.
  for (char16_t c : U16(utf8)) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  TMemoryHalves halves;
  TTmxError error;
  ASSERT_TRUE(ReadTmxBytes(bytes, halves, error)) << error.reason.toStdString();
  EXPECT_EQ(Utf8(halves.source), (std::vector<std::string>{"Straße"}));
}

TEST(ReadTmxBytes, AMalformedFileGivesItsLineReasonAndSourceLine) {
  // The seg opened on the fourth line is never closed.
  const std::string tmx = "<?xml version=\"1.0\"?>\n<tmx>\n<body>\n<tu><tuv><seg>a</tuv></tu>\n</body>\n</tmx>\n";
  TMemoryHalves halves;
  TTmxError error;
  EXPECT_FALSE(ReadTmxBytes(tmx, halves, error));
  // Lines are counted from 1; sourceText is that line without its line break, and no halves are
  // kept from a file that fails.
  EXPECT_EQ(error.line, 4);
  EXPECT_TRUE(error.reason.contains("seg")) << error.reason.toStdString();
  EXPECT_EQ(error.sourceText, QStringLiteral("<tu><tuv><seg>a</tuv></tu>"));
  EXPECT_TRUE(halves.source.empty());
}

TEST(ReadTmxBytes, AnExternalEntityIsNeverFetched) {
  TWorkbenchFolder folder;
  const QString secret = folder.Root() + "secret.txt";
  WriteBytes(secret, "TOP-SECRET");
  // One entity names a file in the test folder and the other a local web address; the reader may
  // refuse the file or keep both references literally, but it never fetches them.
  const std::string doctype = "<!DOCTYPE tmx [<!ENTITY e SYSTEM \"file://" + secret.toStdString() +
                              "\"><!ENTITY h SYSTEM \"http://127.0.0.1:9/x\">]>\n";
  TMemoryHalves halves;
  TTmxError error;
  const bool read = ReadTmxBytes(Tmx(Tu("Before &e; after", "&h;"), doctype), halves, error);
  // Literal text is checked only when the file reads; the loop below checks in either case that
  // the file's contents never appear.
  if (read) {
    EXPECT_EQ(Utf8(halves.source), (std::vector<std::string>{"Before &e; after"}));
    EXPECT_EQ(Utf8(halves.target), (std::vector<std::string>{"&h;"}));
  }
  for (const auto& l : halves.source) EXPECT_EQ(common::Utf16ToUtf8(l).find("TOP-SECRET"), std::string::npos);
  // A document type naming tmx14.dtd is neither loaded nor needed.
  halves = {};
  EXPECT_TRUE(ReadTmxBytes(Tmx(Tu("a", "b"), "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"), halves, error));
}

TEST(ReadTmxBytes, AnEntityBombIsRefusedOrReadLiterally) {
  // Each of the twelve levels refers ten times to the level below, so expanding l12 would produce
  // 10^12 copies of the 30-character l0 text.
  std::string doctype = "<!DOCTYPE tmx [<!ENTITY l0 \"lollollollollollollollollollol\">";
  for (int i = 1; i <= 12; ++i) {
    doctype += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) doctype += "&l" + std::to_string(i - 1) + ";";
    doctype += "\">";
  }
  doctype += "]>\n";
  TMemoryHalves halves;
  TTmxError error;
  // Either outcome passes: the reference kept literally, or a refusal with a reason and no halves.
  if (ReadTmxBytes(Tmx(Tu("&l12;", "x"), doctype), halves, error)) {
    EXPECT_EQ(Utf8(halves.source), (std::vector<std::string>{"&l12;"}));
  } else {
    EXPECT_FALSE(error.reason.isEmpty());
    EXPECT_TRUE(halves.source.empty());
  }
  // An entity that is not declared at all is an error of the file.
  EXPECT_FALSE(ReadTmxBytes(Tmx(Tu("&nowhere;", "x")), halves, error));
}

TEST(TradosTmToRtf, HalvesAlternateBoldAndPlainByteForByte) {
  // Pairs alternate bold and plain, counted over kept pairs only: a pair with an empty target is
  // dropped without taking a turn, as is the last unit, which has no target line.
  const std::vector<std::string> exported = {
      "<RTF Preamble>",
      "<FontTable>",
      "{\\fonttbl{\\f1 Arial;}}",
      "<StyleSheet>",
      "{\\stylesheet{\\s0 Normal;}}",
      "</RTF Preamble>",
      "<TrU>",
      "<Seg L=EN-US>One.",
      "<Seg L=FR-FR>Un.",
      "</TrU>",
      "<TrU>",
      "<Seg L=EN-US>Two is",
      "  a longer one.",
      "<Seg L=FR-FR>Deux.",
      "</TrU>",
      "<TrU>",
      "<Seg L=EN-US>Dropped.",
      "<Seg L=FR-FR>",
      "</TrU>",
      "<TrU>",
      "<Seg L=EN-US>Three \\'e9.",
      "<Seg L=FR-FR>Trois.",
      "</TrU>",
      "<TrU>",
      "<Seg L=EN-US>Four.",
      "<Seg L=FR-FR>Quatre.",
      "</TrU>",
      "<TrU>",
      "<Seg L=EN-US>No target line",
  };
  std::vector<std::u16string> lines;
  for (const auto& l : exported) lines.push_back(U16(l));
  // found is true only when a preamble was seen.
  const TTradosHalves halves = TradosTmToRtf(lines);
  ASSERT_TRUE(halves.found);
  // The header is a fixed colour table followed by the preamble's font table and stylesheet lines;
  // the marker lines themselves are not copied.
  const std::string header =
      "{\\rtf1 {\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue255;}"
      "{\\fonttbl{\\f1 Arial;}}{\\stylesheet{\\s0 Normal;}}";
  // A continuation line is trimmed and joined with one space, RTF escapes such as \'e9 are kept
  // byte for byte, and a lone closing brace ends each half.
  EXPECT_EQ(common::EncodeUtf16LeLines(halves.source),
            Utf16File({header, "{{\\b One.}\\par}", "{Two is a longer one.\\par}", "{{\\b Three \\'e9.}\\par}",
                       "{Four.\\par}", "}"}));
  EXPECT_EQ(common::EncodeUtf16LeLines(halves.target),
            Utf16File({header, "{{\\b Un.}\\par}", "{Deux.\\par}", "{{\\b Trois.}\\par}", "{Quatre.\\par}", "}"}));
  // The panes show one line per pair.
  std::u16string rtf;
  // Joining the lines with CR LF and reading them back gives one plain line per pair, with \'e9
  // read as é.
  for (const auto& l : halves.source) rtf += l + u"\r\n";
  EXPECT_EQ(RtfToText(rtf).text, U16("One.\r\nTwo is a longer one.\r\nThree é.\r\nFour.\r\n"));
}

TEST(TradosTmToRtf, WithoutAPreambleNothingIsWritten) {
  // Without a preamble no half is produced.
  EXPECT_FALSE(TradosTmToRtf({u"<TrU>", u"<Seg L=EN>a", u"<Seg L=FR>b", u"</TrU>"}).found);
  // A preamble that is never closed runs to the end: a header, no pair.
  const TTradosHalves open = TradosTmToRtf({u"<rtf preamble>", u"{\\fonttbl}", u"<Seg L=EN>a", u"<Seg L=FR>b"});
  ASSERT_TRUE(open.found);
  EXPECT_EQ(open.source.size(), 2u);
  EXPECT_EQ(open.source.back(), u"}");
}

TEST(RtfToText, ReadsWhatTheHalvesAndTheirSegmentsHold) {
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1 {\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}Plain\\par}", "Plain\r\n"},
      {"{\\rtf1 caf\\'e9\\par}", "café\r\n"},
      {"{\\rtf1\\ansicpg1251 \\'e4\\'e0\\par}", "да\r\n"},
      {"{\\rtf1 \\u8364?5 \\uc2\\u8364xy!\\par}", "€5 €!\r\n"},
      {"{\\rtf1 a\\tab b\\line c\\~d\\-e\\_f\\par}", "a\tb c\u00A0de\u2011f\r\n"},
      {"{\\rtf1 \\{x\\} \\\\ {\\*\\comment hidden}{\\info{\\title T}}shown\\par}", "{x} \\ shown\r\n"},
      {"{\\rtf1 one\\par two\\par}", "one\r\ntwo\r\n"},
      {"{\\rtf1 unclosed {group", "unclosed group"},
      {"}}}{\\rtf1 x\\par", "x\r\n"},
  };
  // Compared in UTF-8 so failures print readably.
  for (const Case& c : cases) EXPECT_EQ(common::Utf16ToUtf8(RtfToText(U16(c.rtf)).text), c.text) << c.rtf;
}

TEST(RtfToText, BoldRunsFollowTheGroups) {
  // Bold runs count UTF-16 units of the plain text: "One\r\n" and "Two\r\n" take five each, so Thé
  // starts at 10 and is three long.
  const TRtfText t = RtfToText(u"{\\rtf1 {{\\b One}\\par}{Two\\par}{{\\b Th\\'e9}\\par}}");
  EXPECT_EQ(t.text, U16("One\r\nTwo\r\nThé\r\n"));
  ASSERT_EQ(t.bold.size(), 2u);
  EXPECT_EQ(t.bold[0].start, 0);
  EXPECT_EQ(t.bold[0].length, 3);
  EXPECT_EQ(t.bold[1].start, 10);
  EXPECT_EQ(t.bold[1].length, 3);
  // Only text beginning with the brace, backslash and rtf counts as RTF.
  EXPECT_TRUE(IsRtfText(u"{\\rtf1 x}"));
  EXPECT_FALSE(IsRtfText(u"{rtf"));
}

class ImportMemoryTest : public ::testing::Test {
 protected:
  // Prepare sets the workspace up in the test folders before each test.
  ImportMemoryTest() { folder.Prepare(ws); }
  // Writes the memory into the documents folder and returns its path.
  QString Memory(const QString& name, const std::string& bytes) {
    const QString path = folder.Docs() + name;
    WriteBytes(path, bytes);
    return path;
  }
  void Import() { ImportTranslationMemory(ws, folder.Context(ui), 0); }
  TWorkbenchFolder folder;
  TWorkspace ws;
  TRecordingUi ui;
};

// The halves are written beside the memory as UTF-16 lines, with copies in the warehouse that the
// workspace lists; the unit with one tuv is skipped, so two units remain; the panes get memory
// colours, and one wait is shown and ended.
TEST_F(ImportMemoryTest, AUnitWithOneTuvIsSkippedAndTheHalvesAreUtf16Lines) {
  const QString m =
      Memory("mem.tmx", Tmx(Tu("One.", "Un.") + "<tu><tuv><seg>Lone.</seg></tuv></tu>" + Tu("Three.", "Trois.")));
  ws.documents.FMemories = {m + "|TMX"};
  Import();
  EXPECT_EQ(ReadBytes(folder.Docs() + "mem_Srce.txt"), Utf16File({"One.", "Three."}));
  EXPECT_EQ(ReadBytes(folder.Docs() + "mem_Trgt.txt"), Utf16File({"Un.", "Trois."}));
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{folder.Warehouse() + "mem_Srce.txt"}));
  EXPECT_EQ(ws.documents.FTargetTexts, (QStringList{folder.Warehouse() + "mem_Trgt.txt"}));
  EXPECT_EQ(ReadBytes(ws.documents.FTargetTexts[0]), Utf16File({"Un.", "Trois."}));
  EXPECT_EQ(ws.alignment.FUnitCount(), 2);
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("One.\r\nThree.\r\n"));
  ASSERT_EQ(ui.sourcePanes.size(), 1u);
  EXPECT_TRUE(ui.sourcePanes[0].memoryColours);
  EXPECT_EQ(ui.waitTexts, (QStringList{"Memory wait"}));
  EXPECT_EQ(ui.waitsEnded, 1);
  // Again: new warehouse copies, the halves beside the memory rewritten.
  Import();
  // The earlier warehouse copy is kept, and the new one takes the 0 suffix.
  EXPECT_EQ(ws.documents.FSourceTexts.back(), folder.Warehouse() + "mem_Srce0.txt");
}

// Both memories feed one pair of halves, in list order, named after the first and written only
// beside it; the labels list every memory's file name.
TEST_F(ImportMemoryTest, TwoMemoriesAreReadInOrderAndNamedAfterTheFirst) {
  QDir(folder.Docs()).mkpath("b");
  const QString a = Memory("A.tmx", Tmx(Tu("a1", "A1") + Tu("a2", "A2")));
  const QString b = Memory("b/B.tmx", Tmx(Tu("b1", "B1")));
  ws.documents.FMemories = {a + "|TMX", b + "|TMX"};
  Import();
  EXPECT_EQ(ReadBytes(folder.Docs() + "A_Srce.txt"), Utf16File({"a1", "a2", "b1"}));
  EXPECT_FALSE(Exists(folder.Docs() + "b/B_Srce.txt"));
  EXPECT_EQ(ui.sourceLabel, QStringLiteral("Doc - A.tmx, B.tmx"));
  EXPECT_EQ(ui.targetLabel, QStringLiteral("Target - A.tmx, B.tmx"));
  EXPECT_EQ(ws.alignment.FUnitCount(), 3);
}

TEST_F(ImportMemoryTest, AParseErrorShowsTwoMessagesAndWritesNothing) {
  const QString a = Memory("A.tmx", Tmx(Tu("a1", "A1")));
  // The unescaped '&' on the second file's second line makes the import stop.
  const QString b = Memory("B.txt", "<TrU>\n<Seg L=EN>x & y\n");  // a Trados export read as TMX
  ws.documents.FMemories = {a + "|TMX", b + "|Trados"};
  ws.documents.SourceText = QStringLiteral("kept\r\n");
  Import();
  // The first message begins with the line number and the second repeats the line; nothing is
  // written, the workspace keeps its text and lists, and every wait that began has ended.
  ASSERT_EQ(ui.messages.size(), 2);
  EXPECT_TRUE(ui.messages[0].startsWith("2: ")) << ui.messages[0].toStdString();
  EXPECT_EQ(ui.messages[1], QStringLiteral("<Seg L=EN>x & y"));
  EXPECT_FALSE(Exists(folder.Docs() + "A_Srce.txt"));
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("kept\r\n"));
  EXPECT_TRUE(ws.documents.FSourceTexts.isEmpty());
  EXPECT_EQ(ui.waits, ui.waitsEnded);
}

TEST_F(ImportMemoryTest, TheProgramFoldersDtdIsCopiedBesideAMemoryThatLacksOne) {
  // The program folder's tmx14.dtd is copied beside A.tmx, while the copy already in has/ keeps
  // its own bytes.
  WriteBytes(folder.AppDir() + "tmx14.dtd", "<!-- dtd -->");
  QDir(folder.Docs()).mkpath("has");
  WriteBytes(folder.Docs() + "has/tmx14.dtd", "mine");
  const QString a = Memory("A.tmx", Tmx(Tu("a", "b"), "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"));
  const QString b = Memory("has/B.tmx", Tmx(Tu("c", "d")));
  ws.documents.FMemories = {a + "|TMX", b + "|TMX"};
  Import();
  EXPECT_EQ(ReadBytes(folder.Docs() + "tmx14.dtd"), "<!-- dtd -->");
  EXPECT_EQ(ReadBytes(folder.Docs() + "has/tmx14.dtd"), "mine");
  EXPECT_EQ(ws.alignment.FUnitCount(), 2);
}

TEST_F(ImportMemoryTest, ATradosMemoryIsConvertedIntoRtfHalves) {
  // The export is converted to RTF halves beside it, here with only a font table after the colour
  // table; other.tmx is never written, yet the import ends with the export's two units and the
  // labels name both files.
  const QString m = Memory("export.txt", Utf8Lines({"<RTF Preamble>", "{\\fonttbl{\\f1 Arial;}}", "</RTF Preamble>",
                                                    "<TrU>", "<Seg L=EN-US>Hello.", "<Seg L=FR-FR>Bonjour.", "</TrU>",
                                                    "<TrU>", "<Seg L=EN-US>Bye.", "<Seg L=FR-FR>Salut.", "</TrU>"}));
  ws.documents.FMemories = {m + "|Trados", folder.Docs() + "other.tmx|TMX"};
  Import();
  const std::string header =
      "{\\rtf1 {\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue255;}{\\fonttbl{\\f1 "
      "Arial;}}";
  EXPECT_EQ(ReadBytes(folder.Docs() + "export_Srce.rtf"),
            Utf16File({header, "{{\\b Hello.}\\par}", "{Bye.\\par}", "}"}));
  // The RTF halves are stored under .txt names; the converted export stays in the warehouse too.
  EXPECT_EQ(ws.documents.FSourceTexts, (QStringList{folder.Warehouse() + "export_Srce.txt"}));
  // The export itself is copied into the warehouse beside the halves.
  EXPECT_TRUE(Exists(folder.Warehouse() + "export.txt"));
  EXPECT_EQ(ws.documents.SourceText, QStringLiteral("Hello.\r\nBye.\r\n"));
  EXPECT_EQ(ws.alignment.FUnitCount(), 2);
  ASSERT_EQ(ui.sourcePanes.size(), 1u);
  ASSERT_EQ(ui.sourcePanes[0].boldRuns.size(), 1u);
  // The one bold run is Hello., six units long.
  EXPECT_EQ(ui.sourcePanes[0].boldRuns[0].length, 6);
  EXPECT_EQ(ui.sourceLabel, QStringLiteral("Doc - export.txt, other.tmx"));
}

// The RTF halves stored in the warehouse read back as the import showed them: a project saved after the import
// opens with the same plain text, bold lines, segments and units, and writes the same file again.
TEST_F(ImportMemoryTest, AProjectOfATradosMemoryReopensWithThePlainTextItShowed) {
  // Three pairs, so the first and third are bold.
  const QString m =
      Memory("export.txt",
             Utf8Lines({"<RTF Preamble>", "{\\fonttbl{\\f1 Arial;}}", "</RTF Preamble>", "<TrU>", "<Seg L=EN-US>Hello.",
                        "<Seg L=FR-FR>Bonjour.", "</TrU>", "<TrU>", "<Seg L=EN-US>Bye now.", "<Seg L=FR-FR>Salut.",
                        "</TrU>", "<TrU>", "<Seg L=EN-US>See you.", "<Seg L=FR-FR>A plus.", "</TrU>"}));
  ws.documents.FMemories = {m + "|Trados"};
  Import();
  ASSERT_EQ(ws.alignment.FUnitCount(), 3);
  ASSERT_EQ(ui.sourcePanes.size(), 1u);
  const QString project = folder.Docs() + "memory.pst";
  SaveProject(ws, project);

  // Fails the test if loading tries to convert any document, so the reopened texts must come from
  // the stored halves.
  struct TNoConversion : IDocumentConverter {
    TResult ConvertDocument(const QString& document, int64_t, QString&) override {
      ADD_FAILURE() << "converted " << document.toStdString();
      return TResult::Skipped;
    }
  } none;
  TWorkspace reopened;
  folder.Prepare(reopened);
  const TProjectLoadResult r = LoadProject(reopened, project, none);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_EQ(reopened.documents.SourceText, QStringLiteral("Hello.\r\nBye now.\r\nSee you.\r\n"));
  EXPECT_EQ(reopened.documents.TargetText, ws.documents.TargetText);
  EXPECT_FALSE(r.Reconverted);
  // Turns runs into start and length pairs so vectors of them can be compared.
  auto runs = [](const std::vector<TTextRun>& bold) {
    std::vector<std::pair<int, int>> pairs;
    for (const TTextRun& run : bold) pairs.emplace_back(run.start, run.length);
    return pairs;
  };
  EXPECT_EQ(runs(r.SourceBold), runs(ui.sourcePanes[0].boldRuns));
  // Hello.\r\n takes 8 units and Bye now.\r\n takes 10, so the bold See you. starts at 18 and is 8
  // long.
  EXPECT_EQ(runs(r.SourceBold), (std::vector<std::pair<int, int>>{{0, 6}, {18, 8}}));
  EXPECT_EQ(EncodeProject(reopened), EncodeProject(ws));  // the same texts, segments and units
}

TEST_F(ImportMemoryTest, ATradosExportWithoutPreambleEndsWithMessage54EvenBesideOldHalves) {
  // Halves of an earlier import lie beside the memory; they must not be taken for this one's.
  WriteBytes(folder.Docs() + "export_Srce.rtf", Utf16File({"{\\rtf1 old}"}));
  WriteBytes(folder.Docs() + "export_Trgt.rtf", Utf16File({"{\\rtf1 old}"}));
  const QString m = Memory("export.txt", Utf8Lines({"<TrU>", "<Seg L=EN-US>Hello.", "<Seg L=FR-FR>Bonjour."}));
  ws.documents.FMemories = {m + "|Trados"};
  Import();
  // The export has no preamble, so the import ends with this message alone and takes nothing, the
  // stale halves included.
  EXPECT_EQ(ui.messages, (QStringList{"No source half"}));
  EXPECT_TRUE(ws.documents.FSourceTexts.isEmpty());
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_EQ(ui.waits, ui.waitsEnded);
}

// A link standing at the name of a half (a memory unpacked beside others' files) is never written through: the
// file it names keeps its bytes, the link stays, a message names it and the import changes nothing.
TEST_F(ImportMemoryTest, ALinkAtTheNameOfAHalfIsRefusedWithAMessage) {
  const QString tmx = Memory("mem.tmx", Tmx(Tu("One.", "Un.")));
  const QString trados = Memory("export.txt", Utf8Lines({"<RTF Preamble>", "</RTF Preamble>", "<TrU>",
                                                         "<Seg L=EN-US>Hello.", "<Seg L=FR-FR>Bonjour.", "</TrU>"}));
  // Two memory types, each with its source and target half names, give four cases.
  struct Case {
    QString memory, half;
  } cases[] = {{tmx + "|TMX", "mem_Srce.txt"},
               {tmx + "|TMX", "mem_Trgt.txt"},
               {trados + "|Trados", "export_Srce.rtf"},
               {trados + "|Trados", "export_Trgt.rtf"}};
  const QString victim = folder.Root() + "victim.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half.toStdString());
    // Each case rewrites the linked file, clears the messages and resets the source text, so no
    // case depends on the one before.
    WriteBytes(victim, "precious");
    const QString link = folder.Docs() + c.half;
    // Any leftover file is removed first, since QFile::link does not replace an existing name.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(victim, link));
    ws.documents.FMemories = {c.memory};
    ws.documents.SourceText = QStringLiteral("kept\r\n");
    ui.messages.clear();
    Import();
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), victim);
    EXPECT_EQ(ui.messages, QStringList{"Link: " + link});
    EXPECT_EQ(ws.documents.SourceText, QStringLiteral("kept\r\n"));
    EXPECT_TRUE(ws.documents.FSourceTexts.isEmpty());
    EXPECT_EQ(ws.alignment.FUnitCount(), 0);
    EXPECT_EQ(ui.waits, ui.waitsEnded);
    // The link is removed so the next case starts without it.
    QFile::remove(link);
  }
}

}  // namespace
}  // namespace twinlex
