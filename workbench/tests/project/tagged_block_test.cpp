/*
 * Tests for the tagged term-block format and its callers. ToTaggedLines turns one record into
 * "[TAG] value" lines, and DumpTaggedLines appends a whole store as marker-led entries.
 * ReadTaggedBlock parses a block back from a TProjectLineReader, and ImportProjectTerms loads a
 * UTF-16LE project file into a workspace's term base. Read tests must first read the three header
 * lines and pass the fourth line in as current, as ReadBlock does. Round-trip tests chain the
 * helpers: records go into Store, through a dump, back through ReadBlock, and are compared as
 * sorted Fields lists.
 */
#include "workbench/core/project/tagged_block.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex {
namespace {

using testing::Entry;
using testing::FileTransfer;

// Every text field set, with characters that the block or the project file treat specially.
TTermRecord EveryField() {
  // Language codes 3 and 5 differ from the reader defaults 0 and 1, so a round trip shows they
  // were read back rather than defaulted.
  TTermRecord r(3, 5);
  // Quotes, commas and tag-like text such as "[SOU]" and "****ATT****" inside values check that
  // the reader takes them as data, not as tags or markers.
  r.SrceTerm = QString::fromUtf8("l'eau \"dure\", *CoSource=");
  r.TrgtTerm = QString::fromUtf8("hartes Wasser [SOU] ****ATT****");
  // Holds an accented letter, a CJK character and a character outside the BMP, which UTF-16 stores
  // as a surrogate pair.
  r.SrceCtx = QString::fromUtf8(" * ctx \u00e9\u4e2d\U0001F600");
  r.TrgtCtx = " * [TRC] inside";
  r.SrcePath = "/d/a.doc";
  r.CoSrcePath = "/w/a.txt";
  r.TrgtPath = "/d/b.doc";
  r.CoTrgtPath = "/w/b.txt";
  int n = 0;
  // The attribute at index i gets "vi, " plus its key, for example "v0, Ssy" for the first.
  // AttributesInKeyOrder matches that index against the written line.
  for (const TTaggedAttribute& a : kTaggedAttributes)
    r.*a.Field = QStringLiteral("v%1, ").arg(n++) + QString::fromUtf16(a.Key);
  return r;
}

// The store is an in-memory database; tables must exist before the first InsertTerm.
std::unique_ptr<TSQLTerm> Store(const std::vector<TTermRecord>& records) {
  auto store = std::make_unique<TSQLTerm>(":memory:", true);
  store->CreateTables();
  for (const TTermRecord& r : records) store->InsertTerm(r);
  return store;
}

// The text fields and language codes of a record, for comparisons that ignore id and status.
QStringList Fields(const TTermRecord& r) {
  // Leaves out id and status, which a store assigns, so records can be compared after a dump and a
  // reload.
  QStringList f = {QString::number(r.SrceLang),
                   QString::number(r.TrgtLang),
                   r.SrceTerm,
                   r.TrgtTerm,
                   r.SrceCtx,
                   r.TrgtCtx,
                   r.SrcePath,
                   r.CoSrcePath,
                   r.TrgtPath,
                   r.CoTrgtPath};
  for (const TTaggedAttribute& a : kTaggedAttributes) f << r.*a.Field;
  return f;
}

// Reads a block as the project loader does: three lines before it, the block from line 4.
struct BlockRead {
  std::vector<TTermRecord> records;
  QString current;
  // The reader's line number once the block is read; the first header line is 1.
  int64_t currentLine = 0;
};
// defSrc and defTgt become the language codes of entries that lack "[LSO]" or "[LTA]".
BlockRead ReadBlock(const QStringList& block, int64_t count, int defSrc = 0, int defTgt = 1) {
  // Header values are not parsed here; the count comes in through the count argument instead.
  std::vector<std::u16string> lines = {u"Source=", u"Target=", u"Fiches="};
  for (const QString& l : block) lines.push_back(ToU16(l));
  TProjectLineReader reader = TProjectLineReader::FromFileBytes(common::EncodeUtf16LeLines(lines));
  for (int i = 0; i < 3; ++i) reader.ReadProjectLine();
  BlockRead out;
  // ReadTaggedBlock takes the block's first line already read. Afterwards current holds the line
  // that ended the block.
  out.current = reader.ReadProjectLine();
  ReadTaggedBlock(reader, out.current, count, defSrc, defTgt, [&](const TTermRecord& r) { out.records.push_back(r); });
  out.currentLine = reader.LineNumber();
  return out;
}

// Shows which lines are always written ("[LSO]", "[LTA]", "[SRC]", "[TRC]") and which only when
// non-empty: the terms, the "****ATT****" section and the paths.
TEST(TaggedBlockWriter, LinesOfARecord) {
  struct Case {
    const char* name;
    TTermRecord record;
    QStringList lines;
  } cases[] = {
      {"only the two terms",
       Entry("abort", "abandon"),
       {"[SOU] abort", "[LSO] 0", "[TAR] abandon", "[LTA] 1", "[SRC] ", "[TRC] "}},
      {"E1",
       FileTransfer(),
       {"[SOU] file transfer", "[LSO] 0", "[TAR] transfert de fichier", "[LTA] 1", "****ATT****", "[ATT] Sub: IT",
        "[ATT] His: Ann 2009/05/01", "[SRC]  * Start the file transfer.", "[TRC]  * Lancez le transfert de fichier.",
        "[SRP] a.doc", "[TRP] b.doc"}},
      {"no terms, converted paths",
       [] {
         // No terms at all: the record's lines start at its language codes. Each converted path
         // rides on its path's line after " [CSP] " or " [CTP] ".
         TTermRecord r(2, 7);
         r.SrcePath = "s";
         r.CoSrcePath = "cs";
         r.TrgtPath = "t";
         r.CoTrgtPath = "ct";
         return r;
       }(),
       {"[LSO] 2", "[LTA] 7", "[SRC] ", "[TRC] ", "[SRP] s [CSP] cs", "[TRP] t [CTP] ct"}},
      {"a converted path without its path is not written",
       [] {
         // The converted path is written only as a suffix of the path line, so with no path it is
         // lost.
         TTermRecord r(0, 1);
         r.CoSrcePath = "lost";
         return r;
       }(),
       {"[LSO] 0", "[LTA] 1", "[SRC] ", "[TRC] "}},
      {"line breaks inside values become blanks",
       [] {
         // "\r\n" becomes one blank, and a lone "\r" or "\n" becomes one each. So "x\n\ny" gives
         // "x  y" with two blanks, and " * one\rtwo\r\n" gives " * one two ".
         TTermRecord r = Entry("a\r\nb", "c\nd");
         r.SrceCtx = " * one\rtwo\r\n";
         r.Note = "x\n\ny";
         return r;
       }(),
       {"[SOU] a b", "[LSO] 0", "[TAR] c d", "[LTA] 1", "****ATT****", "[ATT] Not: x  y", "[SRC]  * one two ",
        "[TRC] "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToTaggedLines(c.record), c.lines);
  }
}

// Attribute lines follow the marker directly, in kTaggedAttributes order.
TEST(TaggedBlockWriter, AttributesInKeyOrder) {
  const QStringList lines = ToTaggedLines(EveryField());
  const qsizetype head = lines.indexOf("****ATT****");
  ASSERT_GE(head, 0);
  const char* keys[] = {"Ssy", "Tsy", "Sub", "Dom", "Des", "Sou", "Tra",
                        "Not", "Cli", "POS", "Gen", "Pro", "Dep", "His"};
  // Keeps the key table and kTaggedAttributes the same length, so the loop cannot run past either.
  ASSERT_EQ(std::ssize(keys), kTaggedAttributeCount);
  for (int i = 0; i < kTaggedAttributeCount; ++i)
    EXPECT_TRUE(lines[head + 1 + i].startsWith(QStringLiteral("[ATT] %1: v%2").arg(keys[i]).arg(i))) << i;
}

// The attribute lines hold the non-empty attributes only, each after its key, and no other field; the block writes
// each after "[ATT] ", single-line.
TEST(TaggedBlockWriter, AttributeLinesHoldTheNonEmptyAttributes) {
  TTermRecord r(0, 1);
  r.His = "h";
  r.SrceSyn = "s";
  r.User = "u\r\nv";
  r.Gender = "f";
  r.SrceCtx = "not an attribute";
  // The value set in User is written under the key "Tra". AttributeLines keeps its "\r\n"; only
  // ToTaggedLines turns it into a blank.
  EXPECT_EQ(AttributeLines(r), QStringList({"Ssy: s", "Tra: u\r\nv", "Gen: f", "His: h"}));
  EXPECT_EQ(ToTaggedLines(r).filter("[ATT] "),
            QStringList({"[ATT] Ssy: s", "[ATT] Tra: u v", "[ATT] Gen: f", "[ATT] His: h"}));
  // With no attribute set there are no attribute lines, and the "****ATT****" header is left out
  // as well.
  EXPECT_TRUE(AttributeLines(TTermRecord(0, 1)).isEmpty());
  EXPECT_FALSE(ToTaggedLines(TTermRecord(0, 1)).contains("****ATT****"));
}

TEST(TaggedBlockWriter, DumpWritesCurrentEntriesInDescendingOrder) {
  auto store = Store({Entry("b", "1"), Entry("A", "2"), Entry("c", "3"), Entry("gone", "4")});
  // SelectTerm(1) returns the second inserted record ("A"), so ids start at 0 in insert order.
  // DeleteTerm(3) then removes "gone".
  TTermRecord edited = *store->SelectTerm(1);
  edited.TrgtTerm = "2b";
  store->UpdateTerm(edited);
  store->DeleteTerm(3);
  QStringList lines = {"before"};
  // Each remaining entry takes a marker plus six lines (two terms, two codes, "[SRC]", "[TRC]"),
  // so three entries give 21.
  EXPECT_EQ(DumpTaggedLines(*store, lines), 3 * 7);
  QStringList sources;
  for (const QString& l : lines)
    if (l.startsWith("[SOU] ")) sources << l.mid(6);
  EXPECT_EQ(sources, (QStringList{"c", "b", "A"}));
  // The dump appends; lines already in the list stay in front.
  EXPECT_EQ(lines[0], "before");
  EXPECT_EQ(lines[1], kTaggedMarker);
  EXPECT_TRUE(lines.contains("[TAR] 2b"));
  EXPECT_FALSE(lines.contains("[TAR] 2"));
}

TEST(TaggedBlockWriter, EqualSourceTermsKeepTheirOrderThroughALoadAndSave) {
  // Four source terms that differ at most in case, two of them identical. Their target terms 1 to
  // 4 tell them apart, so any reordering after reload changes the second dump.
  auto first = Store({Entry("apple", "1"), Entry("Apple", "2"), Entry("APPLE", "3"), Entry("apple", "4")});
  QStringList once;
  DumpTaggedLines(*first, once);
  // The dumped lines are exactly the block, so the block's size is its count.
  BlockRead read = ReadBlock(once, once.size());
  auto second = Store(read.records);
  QStringList twice;
  DumpTaggedLines(*second, twice);
  EXPECT_EQ(twice, once);
}

TEST(TaggedBlockReader, Cases) {
  const QString M = kTaggedMarker;
  struct Case {
    const char* name;
    QStringList block;
    int64_t count;  // -1: the block's size
    // Per entry: SrceTerm, TrgtTerm, SrceCtx, SrcePath, CoSrcePath, TrgtPath, CoTrgtPath, Subject.
    std::vector<QStringList> expected;
    // An empty string means the file ended inside the block.
    QString current;  // the line current after the block
  };
  // The count covers the block's lines, starting with the line passed in as current. In the first
  // case, count 6 spans the marker through "[TRC] t2", leaving "MT=0" current. Count 2000000000
  // stops at the end of the file.
  const Case cases[] = {
      {"the first [SRC] counts",
       {M, "[SOU] s", "[SRC] first", "[SRC] second", "[TRC] ", "[TRC] t2", "MT=0"},
       6,
       {{"s", "", "first", "", "", "", "", ""}},
       "MT=0"},
      {"paths split at their separators",
       {M, "[SOU] s", "[SRP] p1 [CSP] p2", "[TRP] p3 [CTP] p4 [CTP] p5", "MT=0"},
       4,
       {{"s", "", "", "p1", "p2", "p3", "p4 [CTP] p5", ""}},
       "MT=0"},
      {"entries without source term are dropped, the last one too",
       {M, "[TAR] t0", M, "[SOU] s1", "[TAR] t1", M, "[TAR] t2", "MT=0"},
       7,
       {{"s1", "t1", "", "", "", "", "", ""}},
       "MT=0"},
      {"unknown and wrongly cased keys are ignored",
       {M, "[SOU] s", "****ATT****", "[ATT] Xyz: no", "[ATT] sub: no", "[ATT] Sub: yes", "MT=0"},
       6,
       {{"s", "", "", "", "", "", "", "yes"}},
       "MT=0"},
      {"Fiches=0 reads nothing", {"MT=0"}, 0, {}, "MT=0"},
      {"lines before the first marker are skipped, not taken for one",
       {"junk", "[SOU] lost", M, "[SOU] kept", "MT=0"},
       4,
       {{"kept", "", "", "", "", "", "", ""}},
       "MT=0"},
      {"a line beginning MT between entries ends the block early", {"MT=5", M, "[SOU] never"}, 3, {}, "MT=5"},
      {"a huge count in a file cut short ends at the end of the file",
       {M, "[SOU] s1", M, "[SOU] s2"},
       2000000000,
       {{"s1", "", "", "", "", "", "", ""}, {"s2", "", "", "", "", "", "", ""}},
       ""},
      {"an entry does not end at a line beginning MT, only at the block's end",
       {M, "[SOU] s", "MT=1", "[TAR] t", "MT=0"},
       4,
       {{"s", "t", "", "", "", "", "", ""}},
       "MT=0"},
      {"a marker as the block's last line ends the block on it",
       {M, "[SOU] s", M, "MT=0"},
       3,
       {{"s", "", "", "", "", "", "", ""}},
       M},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Default language codes are 0 and 1 here.
    const BlockRead read = ReadBlock(c.block, c.count);
    std::vector<QStringList> got;
    for (const TTermRecord& r : read.records)
      got.push_back({r.SrceTerm, r.TrgtTerm, r.SrceCtx, r.SrcePath, r.CoSrcePath, r.TrgtPath, r.CoTrgtPath, r.Subject});
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(read.current, c.current);
  }
}

TEST(TaggedBlockReader, TheLineAfterAWellFormedBlockIsCurrent) {
  QStringList block = {kTaggedMarker};
  block << ToTaggedLines(FileTransfer());
  // The count is taken before "MT=1" is appended, so that line lies outside the block.
  const int count = static_cast<int>(block.size());
  block << "MT=1";
  const BlockRead read = ReadBlock(block, count);
  EXPECT_EQ(read.current, "MT=1");
  // With 3 header lines and count block lines, the next line is number count + 4.
  EXPECT_EQ(read.currentLine, count + 4);
}

TEST(TaggedBlockReader, LanguageCodes) {
  const QString M = kTaggedMarker;
  // Defaults when the lines are missing; stored as read when present, also outside 0-7.
  const BlockRead read = ReadBlock({M, "[SOU] a", M, "[SOU] b", "[LSO] 9", "[LTA] -1"}, 6, 4, 6);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].SrceLang, 4);
  EXPECT_EQ(read.records[0].TrgtLang, 6);
  EXPECT_EQ(read.records[1].SrceLang, 9);
  EXPECT_EQ(read.records[1].TrgtLang, -1);
}

TEST(TaggedBlockReader, ABadLanguageCodeStopsTheReadingButKeepsEarlierEntries) {
  const QString M = kTaggedMarker;
  std::vector<TTermRecord> stored;
  // Built by hand rather than through ReadBlock: ReadBlock's result would be lost with the
  // exception, and this test needs the entries stored before it.
  std::vector<std::u16string> lines = {u"Source=", u"Target=", u"Fiches=7"};
  for (const QString& l : QStringList{M, "[SOU] first", "[LSO] 0", M, "[SOU] second", "[LSO] zero", "[LTA] 1"})
    lines.push_back(ToU16(l));
  TProjectLineReader reader = TProjectLineReader::FromFileBytes(common::EncodeUtf16LeLines(lines));
  for (int i = 0; i < 3; ++i) reader.ReadProjectLine();
  QString current = reader.ReadProjectLine();
  // "[LSO] zero" is no integer. "first" was already handed to the callback when the second marker
  // ended it.
  EXPECT_THROW(ReadTaggedBlock(reader, current, 7, 0, 1, [&](const TTermRecord& r) { stored.push_back(r); }),
               TProjectFormatError);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].SrceTerm, "first");
}

TEST(TaggedBlockReader, ANegativeCountIsAFormatError) {
  EXPECT_THROW(ReadBlock({kTaggedMarker, "[SOU] s"}, -1), TProjectFormatError);
}

// The dump writes entries in its own order, so both sides are sorted before comparison.
TEST(TaggedBlock, RoundTripKeepsEveryField) {
  const std::vector<TTermRecord> records = {FileTransfer(), EveryField(), Entry("abort", "abandon"),
                                            Entry(QString::fromUtf8("\u00e9t\u00e9"), "summer")};
  auto store = Store(records);
  QStringList block;
  DumpTaggedLines(*store, block);
  const BlockRead read = ReadBlock(block, block.size());
  std::vector<QStringList> want, got;
  for (const TTermRecord& r : records) want.push_back(Fields(r));
  for (const TTermRecord& r : read.records) got.push_back(Fields(r));
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
}

// Files go into a QTemporaryDir that is removed with the fixture; each test gets a fresh
// workspace.
class ImportProjectTermsTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QStringList& lines) {
    std::vector<std::u16string> u;
    for (const QString& l : lines) u.push_back(ToU16(l));
    const QString path = dir_.filePath(name);
    common::WriteUtf16LeLines(path.toStdString(), u);
    return path;
  }
  // The header's count is the block's size, and a tail of MT/DS/DC/PS/PC lines follows the block.
  // firstLine can be replaced to test the project check.
  QString Project(const QStringList& block, const QString& firstLine = "Source=a.docCoSource=a.txt") {
    QStringList lines = {firstLine, "Target=b.docCoSource=b.txt", QStringLiteral("Fiches=%1").arg(block.size())};
    lines << block << "MT=0"
          << "DS=0"
          << "DC=0"
          << "PS=0"
          << "PC=0";
    // Each call overwrites the same p.pst.
    return Write("p.pst", lines);
  }
  QTemporaryDir dir_;
  TWorkspace ws_;
};

TEST_F(ImportProjectTermsTest, ImportingTwiceDoublesTheEntries) {
  QStringList block;
  for (const TTermRecord& r : {FileTransfer(), Entry("abort", "abandon")}) {
    block << kTaggedMarker;
    block << ToTaggedLines(r);
  }
  const QString path = Project(block);
  // Setting the flags the other way first shows that the import marks the term list stale and the
  // project unsaved.
  ws_.project.FTermListStale = false;
  ws_.project.FProjectSaved = true;
  int added = 0;
  EXPECT_EQ(ImportProjectTerms(path, ws_, &added), TImportProjectResult::Imported);
  EXPECT_EQ(added, 2);
  EXPECT_EQ(ImportProjectTerms(path, ws_), TImportProjectResult::Imported);
  ASSERT_TRUE(ws_.project.FTermBase);
  // The second import adds its two entries to the first two instead of replacing them.
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 4);
  EXPECT_TRUE(ws_.project.FTermListStale);
  EXPECT_FALSE(ws_.project.FProjectSaved);  // the entries reach a file only through a save
  const auto list = ws_.project.FTermBase->ListTerms();
  ASSERT_EQ(list.size(), 4u);
  // No import mark: the history stays as written.
  const auto record = ws_.project.FTermBase->SelectTerm(list.back().Id.Id);
  EXPECT_EQ(record->His, "Ann 2009/05/01");
  EXPECT_EQ(ws_.project.FTermBase->SourceTermState("file transfer"), 1);
}

TEST_F(ImportProjectTermsTest, TheWorkspaceLanguagesAreTheDefaults) {
  // The block has no "[LSO]" or "[LTA]" lines, so these workspace codes become the entries'
  // defaults.
  ws_.documents.FSourceLang = 2;
  ws_.documents.FTargetLang = 3;
  ImportProjectTerms(Project({kTaggedMarker, "[SOU] x"}), ws_);
  const auto list = ws_.project.FTermBase->ListTerms();
  ASSERT_EQ(list.size(), 1u);
  const auto r = ws_.project.FTermBase->SelectTerm(list[0].Id.Id);
  EXPECT_EQ(r->SrceLang, 2);
  EXPECT_EQ(r->TrgtLang, 3);
}

TEST_F(ImportProjectTermsTest, FilesThatAreNotProjects) {
  // No byte-order mark: nothing happens at all.
  const QString utf8 = dir_.filePath("utf8.pst");
  // Plain bytes with no byte-order mark in front.
  common::WriteFileBytes(utf8.toStdString(), "Source=\r\nTarget=\r\nFiches=0\r\n");
  ws_.project.FTermListStale = false;
  EXPECT_EQ(ImportProjectTerms(utf8, ws_), TImportProjectResult::NoMark);
  EXPECT_FALSE(ws_.project.FTermListStale);
  EXPECT_FALSE(ws_.project.FTermBase);
  // A first line other than "source=" in any case: message 74, nothing imported.
  EXPECT_EQ(ImportProjectTerms(Project({}, "Target=x"), ws_), TImportProjectResult::NotProject);
  EXPECT_FALSE(ws_.project.FTermBase);
  // Upper case passes the first-line check.
  EXPECT_EQ(ImportProjectTerms(Project({}, "SOURCE=x"), ws_), TImportProjectResult::Imported);
  // Fiches=0 still creates the term base.
  ASSERT_TRUE(ws_.project.FTermBase);
  EXPECT_EQ(ws_.project.FTermBase->EntryCount(), 0);
}

// Terms as the store keeps them are decided on before an entry is stored: a source term of U+0000 alone is no
// source term, and a lone surrogate is U+FFFD (never joined with the next character). What is stored then comes
// back whole from a save and a load.
TEST_F(ImportProjectTermsTest, TermsAreCleanedBeforeTheyAreStoredAndSurviveASaveAndLoad) {
  const QChar nul(u'\0');
  const QString lone = QStringLiteral("lone") + QChar(0xD800) + u'x';
  const QString block[][3] = {
      // source, target, source term stored ("-": no entry)
      {QString(2, nul), "cible", "-"},
      {lone, "t1", QStringLiteral("lone\uFFFDx")},
      {"a" + QString(nul) + "b", QChar(0xDC00) + QStringLiteral("t2"), "ab"},
      {QString(nul) + QChar(0xDBFF), "t3", QStringLiteral("\uFFFD")},
  };
  QStringList lines;
  for (const auto& e : block) lines << kTaggedMarker << "[SOU] " + e[0] << "[TAR] " + e[1];
  // Starts at -1 so the test shows the count was written.
  int added = -1;
  ASSERT_EQ(ImportProjectTerms(Project(lines), ws_, &added), TImportProjectResult::Imported);
  QStringList want, got;
  for (const auto& e : block)
    if (e[2] != "-") want << e[2];
  for (const TTermLine& l : ws_.project.FTermBase->ListTerms()) got << l.Term;
  want.sort();
  got.sort();
  EXPECT_EQ(got, want);
  EXPECT_EQ(added, want.size());
  // ListTerms is expected to list the "ab" entry first among the three stored terms; its target's
  // lone low surrogate became U+FFFD.
  const auto ab = ws_.project.FTermBase->SelectTerm(ws_.project.FTermBase->ListTerms()[0].Id.Id);
  ASSERT_TRUE(ab);
  EXPECT_EQ(ab->TrgtTerm, QStringLiteral("\uFFFDt2"));

  // Save and load: every entry comes back as it was stored.
  QStringList saved;
  DumpTaggedLines(*ws_.project.FTermBase, saved);
  TWorkspace reopened;
  // The reopened workspace reads the dump back through a full project file, not just ReadBlock.
  ImportProjectTerms(Project(saved), reopened);
  ASSERT_TRUE(reopened.project.FTermBase);
  QStringList again;
  for (const TTermLine& l : reopened.project.FTermBase->ListTerms()) again << l.Term;
  again.sort();
  EXPECT_EQ(again, want);
}

TEST_F(ImportProjectTermsTest, ACountThatIsNoIntegerImportsNothing) {
  // An empty count, a non-number and a negative count all throw, as does a header whose third line
  // is not "Fiches=". No term base is created before the throw.
  for (const QString& count : QStringList{"Fiches=", "Fiches=x", "Fiches=-4", "MT=0"}) {
    TWorkspace ws;
    const QString path = Write("bad.pst", {"Source=", "Target=", count, kTaggedMarker, "[SOU] s", "MT=0"});
    EXPECT_THROW(ImportProjectTerms(path, ws), TProjectFormatError) << count.toStdString();
    EXPECT_FALSE(ws.project.FTermBase) << count.toStdString();
  }
}

// All four combinations: ExportBitext follows only the open flag; ClearTermino and ExportAll
// follow only the term-base flag.
TEST(TerminologyMenu, Enabling) {
  for (bool open : {false, true})
    for (bool base : {false, true}) {
      const TTerminologyMenuState s = TerminologyMenuState(open, base);
      EXPECT_EQ(s.ExportBitext, open);
      EXPECT_EQ(s.ClearTermino, base);
      EXPECT_EQ(s.ExportAll, base);
    }
}

}  // namespace
}  // namespace twinlex
