// Opening, saving and closing projects in the working state: converted texts and where they may come from,
// conversion of missing texts, scores after reopening, failed writes, links and read-only files, Close and the
// project commands' state.
#include "workbench/core/project/project_file.h"

#include <gtest/gtest.h>

#include "workbench/tests/project/project_fixture.h"

namespace twinlex {
namespace {

using namespace project_test;
using testing::Entry;
using testing::FileTransfer;

// A converted text named outside Documents_Warehouse is read only when it has the form of one; it is then copied
// into the warehouse and the project names the copy, so that the next Extract writes there, never over the named
// file. A path that names no file is missing and its document is converted again; one that names something else
// than a converted text is told and its document converted again.
TEST_F(ProjectFileTest, ConvertedTextsOutsideTheWarehouseAreCopiedInNeverWritten) {
  const QString outside = WriteText("outside/old.txt", {"OLD TEXT"});
  const std::string outsideBytes = ReadBytes(outside);
  QFile::link(outside, warehouse_ + "/link.txt");
  const QString doc = WriteText("docs/report.doc", {"document"});
  struct Case {
    QString text;
    bool copied;   // read from the file and copied into the warehouse
    bool refused;  // told in a notice, the document converted again
  };
  for (const Case& c :
       {Case{outside, true, false}, Case{warehouse_ + "/../outside/old.txt", true, false},
        Case{warehouse_ + "/link.txt", true, false}, Case{warehouse_, false, true},
        Case{QString("outside/old.txt"), false, false}, Case{app_ + "outside/gone.txt", false, false}}) {
    SCOPED_TRACE(c.text.toStdString());
    TWorkspace ws;
    Fresh(ws);
    FakeConverter converter;
    const QStringList lines = {"Source=" + doc + "CoSource=" + c.text, "Target=CoSource=" + tgtText_};
    const TProjectLoadResult r = LoadProject(ws, WriteProject(Bytes(lines)), converter);
    ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
    ASSERT_EQ(ws.documents.FSourceTexts.size(), 1);
    const QString named = ws.documents.FSourceTexts[0];
    EXPECT_TRUE(named.startsWith(warehouse_ + "/")) << named.toStdString();
    EXPECT_FALSE(QFileInfo(named).isSymLink());
    if (c.copied) {
      EXPECT_EQ(ws.documents.SourceText, "OLD TEXT\r\n");
      EXPECT_TRUE(converter.calls.isEmpty());
      EXPECT_EQ(ReadBytes(named), outsideBytes);
      QFile::remove(named);
    } else {
      EXPECT_EQ(ws.documents.SourceText, "converted report.doc\r\n");
      EXPECT_EQ(converter.calls, QStringList{doc});
    }
    ASSERT_EQ(r.Notices.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(r.Notices[0].Number, msgOutsideTextRemade);
      EXPECT_EQ(r.Notices[0].Args, QStringList{c.text});
    }
    EXPECT_TRUE(r.Reconverted);
    EXPECT_FALSE(ws.project.FProjectSaved);
    EXPECT_EQ(ws.documents.TargetText, "Lancez le transfert de fichier.\r\n");
  }
  EXPECT_EQ(ReadBytes(outside), outsideBytes);
}

// A project made with another warehouse whose documents are gone: the converted texts it names are copied into
// this warehouse (under a free name, never over a file there) and the project opens as it was saved; the files
// named are left as they are, and the project counts as changed.
TEST_F(ProjectFileTest, WithoutItsDocumentsAProjectOpensFromItsConvertedTextsElsewhere) {
  // Other bytes than a.txt and b.txt of this warehouse, which are not taken for copies of them.
  const QString src = WriteText("old/Documents_Warehouse/a.txt", {"Start the file transfer!"});
  const QString tgt = WriteText("old/Documents_Warehouse/b.txt", {"Lancez le transfert de fichier!"});
  const std::string srcBytes = ReadBytes(src), tgtBytes = ReadBytes(tgt);
  QStringList lines = SmallLines();
  lines[0] = "Source=/d/a.docCoSource=" + src;
  lines[1] = "Target=/d/b.docCoSource=" + tgt;
  TWorkspace ws;
  Fresh(ws);
  FakeConverter converter;
  const TProjectLoadResult r = OpenProject(ws, WriteProject(Bytes(lines)), converter, TProjectOpenKind::Menu);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_TRUE(converter.calls.isEmpty());
  EXPECT_EQ(ws.documents.SourceText, "Start the file transfer!\r\n");
  EXPECT_EQ(ws.documents.TargetText, "Lancez le transfert de fichier!\r\n");
  EXPECT_EQ(ws.documents.FSourceTexts, QStringList{warehouse_ + "/a0.txt"});  // a.txt of this warehouse stays
  EXPECT_EQ(ws.documents.FTargetTexts, QStringList{warehouse_ + "/b0.txt"});
  EXPECT_EQ(ReadBytes(ws.documents.FSourceTexts[0]), srcBytes);
  EXPECT_EQ(ReadBytes(src), srcBytes);
  EXPECT_EQ(ReadBytes(tgt), tgtBytes);
  EXPECT_EQ(ws.alignment.FUnitCount(), 1);
  EXPECT_EQ(ws.candidates.FSourceCandidates.Count(), 1);
  EXPECT_TRUE(r.Reconverted);
  EXPECT_FALSE(ws.project.FProjectSaved);
}

// Only what has the form of a converted text is taken from outside the warehouse: a regular file (a link only to
// one), UTF-16LE with byte-order mark, without U+0000, of a bounded size. Anything else is not read; when its
// document cannot be converted again, the project is refused without a change and the error names that file. A
// text that is missing altogether is skipped, as its document is, and the segments then lie outside an empty text.
TEST_F(ProjectFileTest, OnlyAConvertedTextIsTakenFromOutsideTheWarehouse) {
  const QString old = app_ + "old/";
  QDir().mkpath(old + "folder.txt");
  auto write = [&](const char* name, const std::string& bytes) {
    common::WriteFileBytes((old + name).toStdString(), bytes);
    return old + name;
  };
  const std::string text = Bytes({"Start the file transfer."});
  const QString fifo = old + "fifo.txt";
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  std::string large((size_t{64} << 20) + 2, 'a');  // U+6161 throughout, one character beyond the bound
  large[0] = '\xFF';
  large[1] = '\xFE';
  const QString big = write("big.txt", large);
  std::string().swap(large);
  QFile::link("/dev/null", old + "null.txt");
  const QStringList refused = {write("utf8.txt", "Start the file transfer.\r\n"),
                               write("nul.txt", text.substr(0, 10) + std::string(2, '\0') + text.substr(12)),
                               write("odd.txt", text + "x"),
                               big,
                               fifo,
                               old + "null.txt",
                               old + "folder.txt",
                               old + "gone.txt"};
  for (const QString& named : refused) {
    SCOPED_TRACE(named.toStdString());
    QStringList lines = SmallLines();
    lines[0] = "Source=/d/a.docCoSource=" + named;
    TWorkspace ws;
    Fresh(ws);
    const QStringList before = Snapshot(ws);
    const QStringList stored = QDir(warehouse_).entryList(QDir::Files);
    FakeConverter converter;
    const TProjectLoadResult r = LoadProject(ws, WriteProject(Bytes(lines)), converter);
    EXPECT_EQ(r.Status, TProjectStatus::Failed);
    if (named == old + "gone.txt") {
      EXPECT_EQ(r.Error, "Project file: source segment 0 lies outside its text (0 characters)");
      EXPECT_EQ(r.Message.Number, 0);
    } else {
      EXPECT_TRUE(r.Error.contains(named)) << r.Error.toStdString();
      EXPECT_EQ(r.Message.Number, msgOutsideTextRefused);
      EXPECT_EQ(r.Message.Args, QStringList{named});
    }
    EXPECT_EQ(Snapshot(ws), before);
    EXPECT_EQ(QDir(warehouse_).entryList(QDir::Files), stored);
  }
}

// Variants merged by the extraction (data base gave nothing, data bases gave its occurrences) pair with a target
// one point lower for the variant that gave; the project file does not keep who gave, and the reopened project
// must rank the targets of every source candidate as the extraction did.
TEST_F(ProjectFileTest, AReopenedProjectScoresItsPairsAsTheExtractionDid) {
  const QStringList source = {"the data base one", "the data bases two", "the data base three", "the data bases four",
                              "the data base five"};
  const QStringList target = {QString::fromUtf8("la base de données un"), QString::fromUtf8("la base de données deux"),
                              QString::fromUtf8("la base de données trois"),
                              QString::fromUtf8("la base de données quatre"),
                              QString::fromUtf8("la base de données cinq")};
  TWorkspace ws;
  Fresh(ws);
  ws.documents.FSourceDocs = {"/d/a.doc"};
  ws.documents.FTargetDocs = {"/d/b.doc"};
  ws.documents.FSourceTexts = {WriteText("Documents_Warehouse/data.txt", source)};
  ws.documents.FTargetTexts = {WriteText("Documents_Warehouse/donnees.txt", target)};
  ws.documents.SourceText = source.join("\r\n") + "\r\n";
  ws.documents.TargetText = target.join("\r\n") + "\r\n";
  TOneToOne units = BuildOneToOneUnits(ws.documents.SourceText, ws.documents.TargetText);
  ws.alignment.SetAlignment(std::move(units.source), std::move(units.target), std::move(units.units));
  // As the engine's results are read: by descending frequency, then merged.
  auto at = [](const QString& text, const char* term, std::vector<int> lines) {
    std::vector<int> positions;
    const QStringList l = text.split("\r\n");
    for (int line : lines) {
      qsizetype start = 0;
      for (int k = 0; k < line; ++k) start += l[k].size() + 2;
      positions.push_back(static_cast<int>(start + l[line].indexOf(QString::fromUtf8(term))) + 1);
    }
    return positions;
  };
  ws.candidates.FSourceCandidates.Add(
      "data base", Candidate(3, at(ws.documents.SourceText, "data base", {0, 2, 4}), {"data", "base"}));
  ws.candidates.FSourceCandidates.Add(
      "data bases", Candidate(2, at(ws.documents.SourceText, "data bases", {1, 3}), {"data", "base"}));
  ws.candidates.FTargetCandidates.Add(
      QString::fromUtf8("base de données"),
      Candidate(5, at(ws.documents.TargetText, "base de données", {0, 1, 2, 3, 4}), {"base", "donné"}));
  MergeAllSameForms(ws.candidates.FSourceCandidates);
  MergeAllSameForms(ws.candidates.FTargetCandidates);
  auto ranks = [](TWorkspace& w) {
    QStringList shown;
    for (int i = 0; i < w.candidates.FSourceCandidates.Count(); ++i) {
      const auto rows = RankTargets(w, i, TRankSettings{2, 5});
      for (int row : rows.value_or(std::vector<int>{}))
        shown << w.candidates.FSourceCandidates.Term(i) + " -> " + w.candidates.FPairs.TargetTerm(row) + " " +
                     QString::number(ScorePercent(w.candidates.FPairs.Unit(row).Score));
    }
    return shown;
  };
  const QStringList extracted = ranks(ws);
  ASSERT_EQ(extracted, (QStringList{QString::fromUtf8("data base -> base de données 100"),
                                    QString::fromUtf8("data bases -> base de données 99")}));

  const QString path = app_ + "data.pst";
  SaveProject(ws, path);
  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter;
  const TProjectLoadResult r = LoadProject(loaded, path, converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_EQ(ranks(loaded), extracted);
  EXPECT_EQ(EncodeProject(loaded), EncodeProject(ws));
}

// A missing text is converted again from its document: when the project names one text per document, from the
// document of the same place, the texts that exist being read; otherwise (an alignment left one text for several
// documents) from every document from the missing text on, whose texts replace those after it.
TEST_F(ProjectFileTest, ConversionOfTheMissingTexts) {
  const QString d1 = WriteText("docs/one.doc", {"1"});
  const QString d2 = WriteText("docs/two.doc", {"2"});
  const QString d3 = app_ + "docs/three.doc";  // does not exist: skipped
  const QString t3 = WriteText("Documents_Warehouse/three.txt", {"kept"});
  const QString gone = warehouse_ + "/gone.txt";
  struct Case {
    QString source;
    QStringList calls, texts;
    QString text;
  };
  const QString docs = "Source=" + d1 + '*' + d2 + '*' + d3;
  // The texts converted are named after their documents.
  const QString one = warehouse_ + "/one.txt", two = warehouse_ + "/two.txt";
  for (const Case& c :
       {Case{docs + "CoSource=" + srcText_ + '*' + gone + '*' + t3,
             {d2},
             {srcText_, two, t3},
             "Start the file transfer.\r\nconverted two.doc\r\nkept\r\n"},
        Case{docs + "CoSource=" + gone + '*' + t3, {d1, d2}, {one, two}, "converted one.doc\r\nconverted two.doc\r\n"},
        Case{docs + "CoSource=" + srcText_ + '*' + gone,
             {d2},
             {srcText_, two},
             "Start the file transfer.\r\nconverted two.doc\r\n"}}) {
    SCOPED_TRACE(c.source.toStdString());
    const QStringList lines = {c.source, "Target=CoSource=" + tgtText_, "Fiches=0", "MT=0", "DS=0", "DC=0", "PS=0",
                               "PC=0"};
    const QString path = WriteProject(Bytes(lines), "conv.pst");
    for (TProjectOpenKind kind : {TProjectOpenKind::Menu, TProjectOpenKind::CommandLine}) {
      TWorkspace ws;
      Fresh(ws);
      FakeConverter converter;
      const TProjectLoadResult ok = OpenProject(ws, path, converter, kind);
      ASSERT_EQ(ok.Status, TProjectStatus::Loaded) << ok.Error.toStdString();
      EXPECT_EQ(converter.calls, c.calls);
      EXPECT_EQ(ws.documents.FSourceTexts, c.texts);
      EXPECT_EQ(ws.documents.SourceText, c.text);
      EXPECT_TRUE(ok.Reconverted);
      EXPECT_EQ(ws.project.FProjectSaved, kind == TProjectOpenKind::CommandLine);
      EXPECT_TRUE(ws.project.FProjectOpen);
      EXPECT_EQ(ws.project.FProjectPath, path);
      EXPECT_EQ(ws.folders.FLastOpenProPath, app_);
      for (const QString& text : {one, two}) QFile::remove(text);
    }
  }
}

TEST_F(ProjectFileTest, AFailedConversionLoadsNothing) {
  const QString doc = WriteText("docs/one.doc", {"1"});
  TWorkspace ws;
  Fresh(ws);
  const QStringList before = Snapshot(ws);
  FakeConverter converter;
  converter.fails = true;
  const QStringList lines = {"Source=" + doc + "CoSource=" + warehouse_ + "/gone.txt", "Target=CoSource="};
  const TProjectLoadResult r = OpenProject(ws, WriteProject(Bytes(lines)), converter, TProjectOpenKind::Menu);
  EXPECT_EQ(r.Status, TProjectStatus::Failed);
  EXPECT_EQ(r.Error, "Cannot open file converted.txt");
  EXPECT_EQ(Snapshot(ws), before);
}

TEST_F(ProjectFileTest, AFailedWriteKeepsTheOldProject) {
  TWorkspace ws;
  FillSmall(ws);
  const QString path = app_ + "keep.pst";
  common::WriteFileBytes(path.toStdString(), "old project");
  // Let every write beyond 64 bytes fail, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  EXPECT_THROW(SaveProject(ws, path), std::runtime_error);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(ReadBytes(path), "old project");
  EXPECT_EQ(QDir(app_).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.pst"});
  SaveProject(ws, path);
  EXPECT_EQ(ReadBytes(path), Bytes(SmallLines()));
}

// Saving as a careful editor does: a project reached through a link is written to the link's file, which stays
// behind the link; a read-only project is not replaced (by root neither) and the save fails.
TEST_F(ProjectFileTest, ASaveFollowsALinkAndLeavesAReadOnlyProjectAlone) {
  TWorkspace ws;
  FillSmall(ws);
  QDir(app_).mkpath("real");
  const QString real = app_ + "real/p.pst", link = app_ + "link.pst";
  common::WriteFileBytes(real.toStdString(), "old project");
  ASSERT_TRUE(QFile::link(real, link));
  SaveProject(ws, link);
  EXPECT_EQ(ReadBytes(real), Bytes(SmallLines()));
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);

  const QString locked = app_ + "locked.pst";
  common::WriteFileBytes(locked.toStdString(), "old project");
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  EXPECT_THROW(SaveProject(ws, locked), std::runtime_error);
  EXPECT_EQ(ReadBytes(locked), "old project");
  EXPECT_FALSE(QFile::permissions(locked).testFlag(QFile::WriteOwner));
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(ProjectFileTest, PathsTheFormatCannotCarryAreRefused) {
  for (const QString& bad :
       {QString("/d/a*b.doc"), QString("/d/a\nb.doc"), QString("/d/xCoSource=y.doc"), QString("/d/tab\t.doc")}) {
    TWorkspace ws;
    FillSmall(ws);
    ws.documents.FTargetDocs << bad;
    const QString path = app_ + "refused.pst";
    common::WriteFileBytes(path.toStdString(), "old");
    EXPECT_THROW(SaveProject(ws, path), std::runtime_error) << bad.toStdString();
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_FALSE(IsStorableProjectPath(bad));
  }
  EXPECT_TRUE(IsStorableProjectPath(QString::fromUtf8("/d/r\u00e9sum\u00e9 (1), v=2|x.doc")));
}

TEST_F(ProjectFileTest, CloseResetsTheProjectButNotBitextsAndMemories) {
  TWorkspace ws;
  FillSmall(ws);
  ws.documents.FBitexts = {"/d/bi.htm"};
  ws.documents.FMemories = {"/d/m.tmx|TMX"};
  ws.project.FProjectPath = "/p.pst";
  ws.project.FProjectOpen = true;
  ws.project.FProjectSaved = false;
  ws.project.FTermListStale = false;
  ws.candidates.FTargetCandidates.Add("x", Candidate(1, {1}, {"x"}));
  ws.candidates.FPairs.Add("file transfer", "x", {});
  ResetProjectState(ws);
  EXPECT_TRUE(ws.documents.SourceText.isEmpty());
  EXPECT_TRUE(ws.documents.TargetText.isEmpty());
  EXPECT_TRUE(ws.project.FTermListStale);
  EXPECT_EQ(ws.alignment.FUnitCount(), 0);
  EXPECT_TRUE(ws.alignment.FUnits().empty());
  EXPECT_EQ(ws.alignment.FSourceSegCount() + ws.alignment.FTargetSegCount(), 0);
  EXPECT_FALSE(ws.project.FTermBase);
  EXPECT_TRUE(ws.project.FProjectSaved);
  EXPECT_FALSE(ws.project.FProjectOpen);
  EXPECT_EQ(
      ws.candidates.FSourceCandidates.Count() + ws.candidates.FTargetCandidates.Count() + ws.candidates.FPairs.Count(),
      0);
  EXPECT_TRUE(ws.project.FProjectPath.isEmpty());
  EXPECT_TRUE(ws.documents.FSourceDocs.isEmpty() && ws.documents.FTargetDocs.isEmpty() &&
              ws.documents.FSourceTexts.isEmpty() && ws.documents.FTargetTexts.isEmpty());
  EXPECT_EQ(ws.documents.FBitexts, QStringList{"/d/bi.htm"});
  EXPECT_EQ(ws.documents.FMemories, QStringList{"/d/m.tmx|TMX"});
}

TEST_F(ProjectFileTest, CommandStateRules) {
  // Open failures: message 8 for a file without source line; without byte-order mark only from the menu.
  TProjectLoadResult r;
  r.Status = TProjectStatus::NoSourceLine;
  EXPECT_EQ(OpenFailureMessage(r, TProjectOpenKind::Menu), msgNoSourceLine);
  EXPECT_EQ(OpenFailureMessage(r, TProjectOpenKind::CommandLine), msgNoSourceLine);
  r.Status = TProjectStatus::NoMark;
  EXPECT_EQ(OpenFailureMessage(r, TProjectOpenKind::Menu), msgNoSourceLine);
  EXPECT_EQ(OpenFailureMessage(r, TProjectOpenKind::CommandLine), 0);
  r.Status = TProjectStatus::Failed;
  EXPECT_EQ(OpenFailureMessage(r, TProjectOpenKind::Menu), 0);

  const QString lower = WriteProject("x", "a.pst");
  const QString upper = WriteProject("x", "b.PST");
  EXPECT_TRUE(IsCommandLineProject(lower));
  EXPECT_FALSE(IsCommandLineProject(upper));
  EXPECT_FALSE(IsCommandLineProject(app_ + "missing.pst"));
  EXPECT_FALSE(IsCommandLineProject(app_));

  TWorkspace ws;
  ProjectSavedAs(ws, " " + app_ + "saved.pst  ");
  EXPECT_EQ(ws.project.FProjectPath, app_ + "saved.pst");
  EXPECT_EQ(ws.folders.FLastSavePath, app_);
  EXPECT_TRUE(ws.project.FProjectSaved && ws.project.FProjectOpen);
  ProjectSaveCancelled(ws.project);
  EXPECT_TRUE(ws.project.FProjectOpen);
  EXPECT_FALSE(ws.project.FProjectSaved);

  ws.project.busy.BeginBatch();
  EXPECT_EQ(CloseFirstStep(ws.project), TCloseStep::Ignore);
  ws.project.busy.EndBatch();
  EXPECT_EQ(CloseFirstStep(ws.project), TCloseStep::AskSave);
  ws.project.FProjectSaved = true;
  EXPECT_EQ(CloseFirstStep(ws.project), TCloseStep::Reset);

  const TProjectMenuState none = ProjectMenuState(false, true);
  EXPECT_TRUE(none.Open && none.Language && !none.Close && !none.Save);
  const TProjectMenuState saved = ProjectMenuState(true, true);
  EXPECT_TRUE(!saved.Open && !saved.Language && saved.Close && !saved.Save);
  EXPECT_TRUE(ProjectMenuState(true, false).Save);
}

// The block of a loaded project reaches the term base many rows per statement.
TEST(TermBaseBatch, InsertTermsKeepsOrderAndLosesOnlyARefusedRecord) {
  std::vector<TTermRecord> records;
  for (int i = 0; i < 150; ++i) records.push_back(Entry(QStringLiteral("t%1'").arg(i), i == 70 ? "refused" : "ok"));
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    TSQLTerm store(":memory:", true);
    store.CreateTables();
    if (refuse) {
      ASSERT_EQ(store.Binding().ExecStatement(u"CREATE TRIGGER refuse BEFORE INSERT ON terms WHEN "
                                              u"NEW.TrgtTerm = 'refused' BEGIN SELECT RAISE(ABORT, 'no'); END;"),
                0);
    }
    const int expected = refuse ? 149 : 150;
    EXPECT_EQ(store.InsertTerms(records), expected);
    EXPECT_EQ(store.EntryCount(), expected);
    EXPECT_EQ(store.NextId(), expected);
    QStringList order;
    std::vector<int> ids;
    store.Binding().Query(u"SELECT id, SrceTerm FROM terms ORDER BY id;", [&](sqlite3_stmt* st) {
      ids.push_back(store.Binding().ColumnInt(st, 0));
      order << FromU16(store.Binding().ColumnText(st, 1));
      return true;
    });
    QStringList want;
    for (int i = 0; i < 150; ++i)
      if (!refuse || i != 70) want << QStringLiteral("t%1'").arg(i);
    EXPECT_EQ(order, want);
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], i);
    ASSERT_NE(store.SelectTerm(expected - 1), nullptr);
    EXPECT_EQ(store.SelectTerm(expected - 1)->SrceTerm, "t149'");
  }
}

TEST(ProjectTexts, CaptionStatusAndDocumentLabels) {
  EXPECT_EQ(ProjectCaption(""), "Twinlex 2009");
  EXPECT_EQ(ProjectCaption("/home/u/work/saved.pst"), "Twinlex 2009 - saved.pst");
  EXPECT_EQ(ProjectStatusPanels("/home/u/saved.pst", "English", "French"),
            (QStringList{"saved.pst", "English -> French"}));
  EXPECT_EQ(ProjectStatusPanels("", "English", "French"), (QStringList{"", ""}));
  EXPECT_EQ(DocumentLabelArgument({"/d/a.doc", "/e/b.pdf"}), "- a.doc; b.pdf");
  EXPECT_EQ(DocumentLabelArgument({}), "- ");
}

}  // namespace
}  // namespace twinlex
