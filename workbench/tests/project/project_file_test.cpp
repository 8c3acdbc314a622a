// The project file: what is written byte for byte, what reads back, and the malformed files that change nothing.
#include "workbench/core/project/project_file.h"

#include <gtest/gtest.h>

#include "workbench/tests/project/project_fixture.h"

namespace twinlex {
namespace {

using namespace project_test;
using testing::Entry;
using testing::FileTransfer;

// Saved, the small project must equal SmallLines byte for byte. Loaded again, it must give back
// the same texts and bytes without calling the converter.
TEST_F(ProjectFileTest, SmallProjectIsWrittenByteForByteAndReadsBackTheSame) {
  TWorkspace ws;
  FillSmall(ws);
  const QString path = app_ + "small.pst";
  SaveProject(ws, path);
  EXPECT_EQ(ReadBytes(path), Bytes(SmallLines()));

  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter;
  const TProjectLoadResult r = LoadProject(loaded, path, converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_EQ(r.Code(), 0);
  EXPECT_TRUE(converter.calls.isEmpty());
  EXPECT_FALSE(r.Reconverted);
  EXPECT_EQ(loaded.documents.SourceText, ws.documents.SourceText);
  EXPECT_EQ(loaded.documents.TargetText, ws.documents.TargetText);
  // Each length is one more than the text's code units. "Start the file transfer.\r\n" has 26
  // units, giving 27, and the target's 33 units give 34. The ratio is target over source.
  EXPECT_EQ(loaded.documents.FSourceLength, 27);
  EXPECT_EQ(loaded.documents.FTargetLength, 34);
  EXPECT_DOUBLE_EQ(loaded.documents.FLengthRatio, 34.0 / 27.0);
  // Encoding the loaded workspace must reproduce the exact bytes it was loaded from.
  EXPECT_EQ(EncodeProject(loaded), Bytes(SmallLines()));
}

TEST_F(ProjectFileTest, FullProjectRoundTrip) {
  TWorkspace ws;
  Fresh(ws);
  // A second converted text per side, so the CoSource= part lists two paths joined by '*'.
  const QString t2 = WriteText("Documents_Warehouse/a2.txt", {"Second source line"});
  const QString u2 = WriteText("Documents_Warehouse/b2.txt", {"Deuxième ligne"});
  ws.documents.FSourceDocs = {"/d/a.doc", "/d/a2.doc"};
  ws.documents.FTargetDocs = {"/d/b.doc", "/d/b2.doc"};
  ws.documents.FBitexts = {"/d/bi.htm"};
  // As the check of the first line shows, only the part before '|' is written.
  ws.documents.FMemories = {"/d/m.tmx|TMX"};
  ws.documents.FSourceTexts = {srcText_, t2};
  ws.documents.FTargetTexts = {tgtText_, u2};
  ws.documents.SourceText = "Start the file transfer.\r\nSecond source line\r\n";
  ws.documents.TargetText = QString::fromUtf8("Lancez le transfert de fichier.\r\nDeuxième ligne\r\n");
  TSQLTerm& base = ws.project.EnsureTermBase();
  base.InsertTerm(FileTransfer());
  base.InsertTerm(Entry("dog", "chien", "[I] 2009/05/01"));
  // This record is meant to exercise every field the tagged block can write.
  TTermRecord every(2, 3);
  // An apostrophe, double quotes, a comma, "*CoSource=" and a non-Latin character, all kept
  // through the round trip.
  every.SrceTerm = QString::fromUtf8("l'eau \"dure\", *CoSource= \u4e2d");
  every.TrgtTerm = "Wasser";
  every.SrceCtx = " * line one\r\nline two";  // a pasted line break: written as a blank
  // A lone LF in the target context.
  every.TrgtCtx = " * x\ny";
  every.SrcePath = "a.doc, bi.htm";
  every.CoSrcePath = "/w/a.txt";
  every.TrgtPath = "b.doc";
  every.CoTrgtPath = "/w/b.txt";
  // Sets each tagged attribute through its member pointer to its own key followed by " value", so
  // every tag appears in the block.
  for (const TTaggedAttribute& a : kTaggedAttributes) every.*a.Field = QString::fromUtf16(a.Key) + " value";
  base.InsertTerm(every);
  // The second source segment {27, 46, 18, 1, 0} starts after the first line's 24 units and CRLF.
  // "Second source line" has 18 units, and 27 + 18 + 1 = 46. The second unit is scored 0.5.
  ws.alignment.SetAlignment({{1, 26, 24, 1, 0}, {27, 46, 18, 1, 0}}, {{1, 33, 31, 1, 0}, {34, 49, 14, 1, 0}},
                            {{0, 0, 0, 0, 1.0}, {1, 1, 0, 0, 0.5}});
  ws.candidates.FSourceCandidates.Add("file transfer", Candidate(2, {11, 30}, {"file", "transfer"}));
  ws.candidates.FSourceCandidates.Add("Dog", Candidate(1, {27}, {"dog"}, 0.25));
  // An occurrence count of 0 marks this candidate as removed. It is written as "0,0,2,f1,f2":
  // score, count, no positions, then the two forms.
  ws.candidates.FSourceCandidates.Add("removed one", Candidate(0, {5, 9}, {"f1", "f2"}));
  ws.candidates.FSourceCandidates.Add("line", Candidate(1, {34}, {"line"}));
  ws.candidates.FTargetCandidates.Add("transfert de fichier", Candidate(1, {11}, {"transfert", "fichier"}));
  // Two target candidates differ only in case, so each keeps its own line and its own term state.
  ws.candidates.FTargetCandidates.Add("Transfert de fichier", Candidate(1, {11}, {"transfert", "fichier"}));

  const std::string first = EncodeProject(ws);
  const QString path = WriteProject(first);
  TProjectLineReader reader = TProjectLineReader::FromFileBytes(first);
  // The source documents are followed by the bitext and the memory path, all joined by '*', then
  // CoSource= and the converted texts.
  EXPECT_EQ(reader.ReadProjectLine(), "Source=/d/a.doc*/d/a2.doc*/d/bi.htm*/d/m.tmxCoSource=" + srcText_ + '*' + t2);
  const QString all = QString::fromStdU16String(common::DecodeTextBytes(first));
  // Each candidate line holds the quoted term, score, occurrence count, the positions, the form
  // count and the forms, as in "Dog",0.25,1,27,1,dog.
  EXPECT_TRUE(all.contains("\r\n\"removed one\",0,0,2,f1,f2\r\n"));
  EXPECT_TRUE(all.contains("\r\n\"Dog\",0.25,1,27,1,dog\r\n"));
  EXPECT_TRUE(all.contains("\r\n1,1,0,0,0.5\r\n"));
  EXPECT_TRUE(all.contains("[SRC]  * line one line two\r\n"));

  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter;
  const TProjectLoadResult r = LoadProject(loaded, path, converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  // The whole saved form survives the load unchanged.
  EXPECT_EQ(EncodeProject(loaded), first);

  // Bitexts and memory paths come back as documents; the texts as listed.
  EXPECT_EQ(loaded.documents.FSourceDocs, (QStringList{"/d/a.doc", "/d/a2.doc", "/d/bi.htm", "/d/m.tmx"}));
  EXPECT_EQ(loaded.documents.FSourceTexts, (QStringList{srcText_, t2}));
  EXPECT_EQ(loaded.documents.SourceText, ws.documents.SourceText);
  EXPECT_EQ(loaded.alignment.FUnitCount(), 2);
  EXPECT_EQ(loaded.alignment.FSourceSegCount(), 2);
  EXPECT_DOUBLE_EQ(loaded.alignment.FUnits()[1].UnitScore, 0.5);
  // The removed candidate gets no list row and no positions; term states come from the loaded term base.
  EXPECT_EQ(r.SourceRows, (std::vector<int>{0, 1, 3}));
  // The removed candidate is still kept as a unit, only without positions.
  EXPECT_TRUE(loaded.candidates.FSourceCandidates.Unit(2).Positions.empty());
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Unit(0).TermState, 1);
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Unit(1).TermState, 2);  // "Dog" matches "dog" (ASCII case), an import
  // "line" has no entry in the term base, so its state is 0.
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Unit(3).TermState, 0);
  EXPECT_EQ(loaded.candidates.FTargetCandidates.Unit(0).TermState, 1);
  EXPECT_EQ(loaded.candidates.FTargetCandidates.Unit(1).TermState, 0);  // target terms match exactly
  // Loading leaves the term list marked stale, so views rebuild it.
  EXPECT_TRUE(loaded.project.FTermListStale);
  EXPECT_EQ(loaded.project.FTermBase->EntryCount(), 3);
}

// A term base with no current entry writes Fiches=0 and no block lines. The same bytes result when
// there is no term base at all.
TEST_F(ProjectFileTest, ATermBaseWithoutCurrentEntriesWritesFichesZero) {
  TWorkspace ws;
  FillSmall(ws);
  ws.project.FTermBase->DeleteTerm(0);
  QStringList want = SmallLines();
  // Indices 3 through 14 are the block's 12 lines, the count that Fiches=12 gives in SmallLines.
  want.erase(want.begin() + 3, want.begin() + 15);
  want[2] = "Fiches=0";
  EXPECT_EQ(EncodeProject(ws), Bytes(want));
  // With the term base released entirely, the encoding must still be the same.
  ws.project.ReleaseTermBase();
  EXPECT_EQ(EncodeProject(ws), Bytes(want));

  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter;
  ASSERT_EQ(LoadProject(loaded, WriteProject(Bytes(want)), converter).Status, TProjectStatus::Loaded);
  // Loading Fiches=0 still leaves an empty term base in place, and the candidates after it are
  // still read.
  ASSERT_TRUE(loaded.project.FTermBase);
  EXPECT_EQ(loaded.project.FTermBase->EntryCount(), 0);
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Count(), 1);
}

// Earlier versions saved merged variants holding some positions many times over. Such a project reopens with each
// position of a candidate once, in the order written, and as many occurrences; a removed candidate stays removed;
// the pairs are scored on those counts.
TEST_F(ProjectFileTest, PositionsSavedManyTimesOverReopenOnceEach) {
  QStringList lines = SmallLines();
  const qsizetype ds = lines.indexOf("DS=1");
  ASSERT_GE(ds, 0);
  // Removes the DS=1 line, its one candidate line and DC=0, which the seven lines below replace.
  lines.erase(lines.begin() + ds, lines.begin() + ds + 3);
  const QStringList candidates{"DS=3",
                               "\"file transfer\",0,6,11,7,11,7,11,11,2,file,transfer",
                               "\"the file transfer\",0,4,7,11,7,11,2,file,transfer",
                               "\"removed one\",0,0,2,f1,f2",
                               "DC=1",
                               "\"transfert de fichier\",0,3,11,11,11,2,transfert,fichier"};
  // "file transfer" announces 6 positions, 11,7,11,7,11,11, and keeps 11,7. "the file transfer"
  // keeps 7,11 from 7,11,7,11. The target keeps 11 from 11,11,11.
  for (qsizetype k = 0; k < candidates.size(); ++k) lines.insert(ds + k, candidates[k]);

  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter;
  const TProjectLoadResult r = LoadProject(loaded, WriteProject(Bytes(lines)), converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  const TCandidateList& source = loaded.candidates.FSourceCandidates;
  const TCandidateList& target = loaded.candidates.FTargetCandidates;
  EXPECT_EQ(source.Unit(0).Positions, (std::vector<int>{11, 7}));
  EXPECT_EQ(source.Unit(0).Occurrences, 2);
  EXPECT_EQ(source.Unit(1).Positions, (std::vector<int>{7, 11}));
  EXPECT_EQ(source.Unit(1).Occurrences, 2);
  EXPECT_FALSE(source.Unit(0).Merged);
  EXPECT_TRUE(source.Unit(1).Merged);
  EXPECT_TRUE(source.Unit(2).Positions.empty());
  EXPECT_EQ(source.Unit(2).Occurrences, 0);
  EXPECT_EQ(r.SourceRows, (std::vector<int>{0, 1}));
  EXPECT_EQ(target.Unit(0).Positions, std::vector<int>{11});
  EXPECT_EQ(target.Unit(0).Occurrences, 1);

  // One shared unit of two source and one target occurrences: 0.95 · 1/2 + 0.05 (the repeated positions gave
  // 0.95 · 1/6 + 0.05, below the Minimum Match Value).
  const auto rows = RankTargets(loaded, 0, {2, 5});
  ASSERT_TRUE(rows && rows->size() == 1u);
  // 0.95 · 1/2 + 0.05 = 0.525, shown as 53.
  EXPECT_EQ(ScorePercent(loaded.candidates.FPairs.Unit(rows->front()).Score), 53);

  // Saved again, each position once.
  const QString all = QString::fromStdU16String(common::DecodeTextBytes(EncodeProject(loaded)));
  // The count now matches the two positions kept.
  EXPECT_TRUE(all.contains("\r\n\"file transfer\",0,2,11,7,2,file,transfer\r\n"));
  EXPECT_TRUE(all.contains("\r\n\"removed one\",0,0,2,f1,f2\r\n"));
  EXPECT_TRUE(all.contains("\r\n\"transfert de fichier\",0,1,11,2,transfert,fichier\r\n"));
}

// ParseDocumentLine drops the key before '=' and splits the documents on '*' up to the first
// "CoSource=". Everything after that marker is the text list, also split on '*', so a later
// "CoSource=" stays inside a text. An empty part gives one empty string; a line without the marker
// gives no texts; a trailing '*' adds an empty entry.
TEST_F(ProjectFileTest, DocumentLines) {
  struct Case {
    QString line;
    QStringList entries, texts;
  } cases[] = {
      {"Source=d1*d2*b1*m1CoSource=t1*t2", {"d1", "d2", "b1", "m1"}, {"t1", "t2"}},
      {"Source=CoSource=", {""}, {""}},
      {"Source=d1", {"d1"}, {}},
      {"Target=a*CoSource=", {"a", ""}, {""}},
      {"Source=CoSource=x=CoSource=y", {""}, {"x=CoSource=y"}},
  };
  for (const Case& c : cases) {
    QStringList entries, texts;
    ParseDocumentLine(c.line, entries, texts);
    EXPECT_EQ(entries, c.entries) << c.line.toStdString();
    EXPECT_EQ(texts, c.texts) << c.line.toStdString();
  }
}

// With only the Source and Target lines, the documents are taken from them. The alignment and
// candidates are cleared, and the term base object is kept.
TEST_F(ProjectFileTest, WithoutFichesLineOnlyTheDocumentsAreRead) {
  TWorkspace ws;
  Fresh(ws);
  ws.project.EnsureTermBase().InsertTerm(Entry("kept", "gardé"));
  TSQLTerm* before = ws.project.FTermBase.get();
  // Tables of earlier texts (an imported bitext is aligned without a project) must not index the new texts.
  ws.documents.SourceText = QString(500, u'x');
  ws.alignment.SetAlignment({{1, 480, 479, 1, 0}}, {{1, 480, 479, 1, 0}}, {{0, 0, 0, 0, 1.0}});
  ws.candidates.FSourceCandidates.Add("old", Candidate(1, {470}, {"old"}));
  FakeConverter converter;
  const QStringList lines = SmallLines().mid(0, 2);
  const TProjectLoadResult result = LoadProject(ws, WriteProject(Bytes(lines)), converter);
  ASSERT_EQ(result.Status, TProjectStatus::Loaded);
  // The pointer itself is compared: the same object, not merely one with the same entries.
  EXPECT_EQ(ws.project.FTermBase.get(), before);
  EXPECT_EQ(ws.documents.FSourceDocs, QStringList{"/d/a.doc"});
  // The source text is read from the converted file the Source line names.
  EXPECT_EQ(ws.documents.SourceText, "Start the file transfer.\r\n");
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_TRUE(ws.alignment.FUnits().empty());
  EXPECT_EQ(ws.alignment.FSourceSegCount(), 0);
  EXPECT_EQ(ws.alignment.FTargetSegCount(), 0);
  EXPECT_TRUE(ws.candidates.FSourceCandidates.IsEmpty());
  EXPECT_TRUE(result.SourceRows.empty());
}

// Each malformed file fails cleanly and changes nothing of a workspace that holds a project.
TEST_F(ProjectFileTest, MalformedFilesChangeNothing) {
  using Edit = std::function<void(QStringList&)>;
  // set(i, text) builds an edit that replaces line i of SmallLines.
  auto set = [](int i, const QString& text) { return Edit([=](QStringList& l) { l[i] = text; }); };
  // Values of absurd length (a damaged or hostile file) are refused where they are read.
  const QString longPath = "/d/" + QString(PATH_MAX, u'p');
  // One past each limit; the next test loads values exactly at them.
  const QString longTerm(kMaxTermLength + 1, u't');
  const QString longContext(kMaxJoinedLength + 1, u'c');
  struct Case {
    const char* name;
    std::function<std::string(const QStringList&)> bytes;
    TProjectStatus status;
  };
  // Turns an edit into a case body: it copies the base lines, edits the copy and encodes it as
  // file bytes.
  auto lines = [](Edit edit) {
    return [edit](const QStringList& base) {
      QStringList l = base;
      edit(l);
      return Bytes(l);
    };
  };
  // Indices are SmallLines positions: 0 Source, 2 Fiches, 4 to 14 the block, 15 MT, 16 the unit,
  // 18 the candidate, 19 DC, 21 and 23 segments, 22 PC. Files without the little-endian mark give
  // NoMark, and a first line not starting "Source=" gives NoSourceLine. Every other case gives
  // Failed. mid(0, 18) ends at DS=1, before its candidate line. mid(0, 9) stops inside the 12
  // lines that Fiches announces. "0,1,0,0,1" names target segment 1 where only segment 0 exists.
  // 999 and 200 lie past the 27-unit source length.
  const Case cases[] = {
      {"empty file", [](const QStringList&) { return std::string(); }, TProjectStatus::NoMark},
      {"no byte-order mark", [](const QStringList& l) { return l.join("\r\n").toStdString(); }, TProjectStatus::NoMark},
      {"big-endian mark",
       [](const QStringList& l) {
         std::string b = "\xFE\xFF";
         for (QChar c : l.join("\r\n")) {
           b += static_cast<char>(c.unicode() >> 8);
           b += static_cast<char>(c.unicode() & 0xFF);
         }
         return b;
       },
       TProjectStatus::NoMark},
      {"source in the wrong case", lines(set(0, "source=/d/a.doc")), TProjectStatus::NoSourceLine},
      {"odd byte length", [](const QStringList& l) { return Bytes(l) + "x"; }, TProjectStatus::Failed},
      {"block count no integer", lines(set(2, "Fiches=twelve")), TProjectStatus::Failed},
      {"negative block count", lines(set(2, "Fiches=-12")), TProjectStatus::Failed},
      {"huge block count", lines(set(2, "Fiches=2000000000")), TProjectStatus::Failed},
      {"bad language code", lines(set(5, "[LSO] en")), TProjectStatus::Failed},
      {"unit count no integer", lines(set(15, "MT=one")), TProjectStatus::Failed},
      {"huge unit count", lines(set(15, "MT=2000000000")), TProjectStatus::Failed},
      {"short unit line", lines(set(16, "0,0,0")), TProjectStatus::Failed},
      {"unit score no number", lines(set(16, "0,0,0,0,x")), TProjectStatus::Failed},
      {"unit beyond the target segments", lines(set(16, "0,1,0,0,1")), TProjectStatus::Failed},
      {"unit with a negative extent", lines(set(16, "0,0,-1,0,1")), TProjectStatus::Failed},
      {"more positions announced than present", lines(set(18, "\"file transfer\",0,5,11,2,file,transfer")),
       TProjectStatus::Failed},
      {"two billion positions announced", lines(set(18, "\"file transfer\",0,2000000000,11,2,file,transfer")),
       TProjectStatus::Failed},
      {"more forms announced than present", lines(set(18, "\"file transfer\",0,1,11,3,file,transfer")),
       TProjectStatus::Failed},
      {"negative occurrence count", lines(set(18, "\"file transfer\",0,-1,11,2,file,transfer")),
       TProjectStatus::Failed},
      {"candidate without quoted term", lines(set(18, "file transfer,0,1,11,2,file,transfer")), TProjectStatus::Failed},
      {"candidate position beyond the text", lines(set(18, "\"file transfer\",0,1,999,2,file,transfer")),
       TProjectStatus::Failed},
      {"candidate position zero", lines(set(18, "\"file transfer\",0,1,0,2,file,transfer")), TProjectStatus::Failed},
      {"candidate score no number", lines(set(18, "\"file transfer\",zero,1,11,2,file,transfer")),
       TProjectStatus::Failed},
      {"segment beyond the text", lines(set(21, "1,200,199,1,0")), TProjectStatus::Failed},
      {"segment at position zero", lines(set(21, "0,25,24,1,0")), TProjectStatus::Failed},
      {"segment with a negative length", lines(set(23, "1,0,-1,1,0")), TProjectStatus::Failed},
      {"short segment line", lines(set(23, "1,33")), TProjectStatus::Failed},
      {"cut after the DS= line", [](const QStringList& l) { return Bytes(l.mid(0, 18)); }, TProjectStatus::Failed},
      {"cut inside the block", [](const QStringList& l) { return Bytes(l.mid(0, 9)); }, TProjectStatus::Failed},
      {"DC= line missing", lines([](QStringList& l) { l.removeAt(19); }), TProjectStatus::Failed},
      {"PC= line missing", lines([](QStringList& l) { l.erase(l.begin() + 22, l.end()); }), TProjectStatus::Failed},
      {"a document path past the system's limit", lines(set(0, "Source=/d/a.doc*" + longPath + "CoSource=" + srcText_)),
       TProjectStatus::Failed},
      {"a converted text's path past the system's limit",
       lines(set(1, "Target=/d/b.docCoSource=" + tgtText_ + "*" + longPath)), TProjectStatus::Failed},
      {"a term of absurd length", lines(set(4, "[SOU] " + longTerm)), TProjectStatus::Failed},
      {"a context of absurd length", lines(set(11, "[SRC] " + longContext)), TProjectStatus::Failed},
      {"an attribute of absurd length", lines(set(9, "[ATT] Sub: " + longContext)), TProjectStatus::Failed},
      {"a candidate term of absurd length", lines(set(18, '"' + longTerm + "\",0,1,11,2,file,transfer")),
       TProjectStatus::Failed},
      {"a form of absurd length", lines(set(18, "\"file transfer\",0,1,11,2,file," + longTerm)),
       TProjectStatus::Failed},
  };
  FakeConverter converter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorkspace ws;
    FillSmall(ws);
    // A project path and a stale flag of false are set, so a load that touched either would show
    // in the snapshot.
    ws.project.FProjectPath = "/keep.pst";
    ws.project.FTermListStale = false;
    const QStringList before = Snapshot(ws);
    const TProjectLoadResult r = LoadProject(ws, WriteProject(c.bytes(SmallLines())), converter);
    EXPECT_EQ(r.Status, c.status) << r.Error.toStdString();
    // Every failure, whatever its status, reports code -1.
    EXPECT_EQ(r.Code(), -1);
    // Only Failed must carry a message; NoMark and NoSourceLine may leave it empty.
    if (c.status == TProjectStatus::Failed) {
      EXPECT_FALSE(r.Error.isEmpty());
    }
    EXPECT_EQ(Snapshot(ws), before);
  }
  // No case reaches the converter.
  EXPECT_TRUE(converter.calls.isEmpty());
}

// Values just within their bounds load.
TEST_F(ProjectFileTest, ValuesUpToTheirBoundsLoad) {
  QStringList lines = SmallLines();
  lines[4] = "[SOU] " + QString(kMaxTermLength, u't');
  lines[11] = "[SRC] " + QString(kMaxJoinedLength, u'c');
  TWorkspace ws;
  Fresh(ws);
  FakeConverter converter;
  const TProjectLoadResult r = LoadProject(ws, WriteProject(Bytes(lines)), converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  ASSERT_TRUE(ws.project.FTermBase);
  EXPECT_EQ(ws.project.FTermBase->EntryCount(), 1);
}

TEST_F(ProjectFileTest, AMissingFileFails) {
  TWorkspace ws;
  FakeConverter converter;
  // A path that does not exist and a path that is a folder both fail with a message.
  for (const QString& path : {app_ + "none.pst", warehouse_}) {
    const TProjectLoadResult r = LoadProject(ws, path, converter);
    EXPECT_EQ(r.Status, TProjectStatus::Failed) << path.toStdString();
    EXPECT_FALSE(r.Error.isEmpty());
  }
}

}  // namespace
}  // namespace twinlex
