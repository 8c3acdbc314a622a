// Converted texts of a project being opened: texts outside the warehouse copied in once and named by their copy,
// the bound on what a project takes from outside, texts made again whose lines must still carry the saved units,
// and a failed load that leaves the warehouse as it was.
#include "workbench/core/project/project_texts.h"

#include <gtest/gtest.h>

#include "workbench/core/project/project_file.h"
#include "workbench/tests/project/project_fixture.h"

namespace twinlex {
namespace {

using namespace project_test;

class ProjectTextsTest : public ProjectFileTest {
 protected:
  // Every file of the warehouse, a temporary one included.
  QStringList Stored() const { return QDir(warehouse_).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  // The small project over other texts and documents, tables unchanged.
  QString Project(const QString& sourceLine, const QString& targetLine, const QString& name = "p.pst") {
    QStringList lines = SmallLines();
    lines[0] = sourceLine;
    lines[1] = targetLine;
    return WriteProject(Bytes(lines), name);
  }

  // A load refused at the bound of the project's texts, passed at reached (a text or a document), which left the
  // working state as before and the warehouse as stored.
  void ExpectRefusedAtTheBound(const TProjectLoadResult& r, const QString& reached, const TWorkspace& ws,
                               const QStringList& before, const QStringList& stored) const {
    EXPECT_EQ(r.Status, TProjectStatus::Failed);
    EXPECT_EQ(r.Message.Number, msgProjectTextsTooLarge);
    EXPECT_EQ(r.Message.Args.value(1), reached);
    EXPECT_TRUE(r.Error.contains(reached)) << r.Error.toStdString();
    EXPECT_EQ(Snapshot(ws), before);
    EXPECT_EQ(Stored(), stored);
  }

  // A project without term base, units, candidates or segments.
  QString BareProject(const QString& sourceLine, const QString& targetLine) {
    return WriteProject(Bytes({sourceLine, targetLine, "Fiches=0", "MT=0", "DS=0", "DC=0", "PS=0", "PC=0"}),
                        "bare.pst");
  }
};

// A project saved with another data folder and opened with this one while its documents are still in place: the
// texts it names exist, so they are read (copied into this warehouse), not made again from the documents, and the
// units stay on the lines they were made on. The copies are what the project names from then on: a save and a
// reopen copy and convert nothing.
TEST_F(ProjectTextsTest, ExistingTextsElsewhereAreCopiedInNotConvertedAgain) {
  // Other bytes than a.txt and b.txt of this warehouse, which are not taken for copies of them.
  const QString src = WriteText("old/Documents_Warehouse/a.txt", {"Start the file transfer!"});
  const QString tgt = WriteText("old/Documents_Warehouse/b.txt", {"Lancez le transfert de fichier!"});
  const QString srcDoc = WriteText("docs/a.doc", {"a changed document"});
  const QString tgtDoc = WriteText("docs/b.doc", {"un document changé"});
  const std::string srcBytes = ReadBytes(src);
  const QString path = Project("Source=" + srcDoc + "CoSource=" + src, "Target=" + tgtDoc + "CoSource=" + tgt);
  TWorkspace ws;
  Fresh(ws);
  FakeConverter converter;
  const TProjectLoadResult r = OpenProject(ws, path, converter, TProjectOpenKind::Menu);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_TRUE(converter.calls.isEmpty());
  EXPECT_TRUE(r.Notices.empty());
  EXPECT_EQ(ws.documents.SourceText, "Start the file transfer!\r\n");
  EXPECT_EQ(ws.documents.TargetText, "Lancez le transfert de fichier!\r\n");
  EXPECT_EQ(ws.documents.FSourceTexts, QStringList{warehouse_ + "/a0.txt"});
  EXPECT_EQ(ws.documents.FTargetTexts, QStringList{warehouse_ + "/b0.txt"});
  EXPECT_EQ(ReadBytes(ws.documents.FSourceTexts[0]), srcBytes);
  EXPECT_EQ(ReadBytes(src), srcBytes);
  EXPECT_EQ(ws.alignment.FUnitCount(), 1);
  EXPECT_FALSE(ws.project.FProjectSaved);

  SaveProject(ws, path);
  const QStringList stored = Stored();
  TWorkspace again;
  Fresh(again);
  const TProjectLoadResult reopened = OpenProject(again, path, converter, TProjectOpenKind::Menu);
  ASSERT_EQ(reopened.Status, TProjectStatus::Loaded) << reopened.Error.toStdString();
  EXPECT_FALSE(reopened.Reconverted);
  EXPECT_TRUE(again.project.FProjectSaved);
  EXPECT_TRUE(converter.calls.isEmpty());
  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(again.documents.FSourceTexts, ws.documents.FSourceTexts);
  EXPECT_EQ(again.documents.SourceText, ws.documents.SourceText);
}

// A text made again from its document is checked against the saved segments: they must still cover whole lines
// of it. When they do not, the project is not opened (a message names the documents converted) and the text made
// for it is removed, rather than opening with units that show pieces of other lines.
TEST_F(ProjectTextsTest, UnitsMustFallOnTheLinesOfATextConvertedAgain) {
  const QString doc = WriteText("docs/a.doc", {"1"});  // the fake converter makes "converted a.doc"
  struct Case {
    const char* segment;
    bool opens;
  };
  for (const Case& c : {Case{"1,17,15,1,0", true}, Case{"2,17,14,1,0", false}, Case{"1,12,10,1,0", false},
                        Case{"3,17,13,1,0", false}, Case{"1,19,17,1,0", false}}) {
    SCOPED_TRACE(c.segment);
    QStringList lines = SmallLines();
    lines[0] = "Source=" + doc + "CoSource=" + warehouse_ + "/gone.txt";
    lines[21] = c.segment;
    const QString path = WriteProject(Bytes(lines));
    TWorkspace ws;
    Fresh(ws);
    const QStringList before = Snapshot(ws);
    const QStringList stored = Stored();
    FakeConverter converter;
    const TProjectLoadResult r = LoadProject(ws, path, converter);
    EXPECT_EQ(converter.calls, QStringList{doc});
    if (c.opens) {
      ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
      EXPECT_EQ(ws.documents.SourceText, "converted a.doc\r\n");
      EXPECT_EQ(ws.alignment.FUnitCount(), 1);
      QFile::remove(ws.documents.FSourceTexts.value(0));  // the fake converter names every first text alike
      continue;
    }
    EXPECT_EQ(r.Status, TProjectStatus::Failed);
    EXPECT_EQ(r.Message.Number, msgUnitsOffRemadeText);
    EXPECT_EQ(r.Message.Args, QStringList{doc});
    EXPECT_TRUE(r.Error.contains(doc)) << r.Error.toStdString();
    EXPECT_EQ(Snapshot(ws), before);
    EXPECT_EQ(Stored(), stored);
  }
}

// The texts of an extracted pair are the aligner's kept lines, so a side whose text is missing is converted from
// its documents and aligned again with the other side (whose documents are converted once more for the aligner,
// which leaves nothing behind). The aligned text is taken only when the saved segments fall on it and the side
// read comes back from the aligner as it was read; otherwise, or when the aligner fails or keeps nothing, the
// texts stay as converted, and these, on which the units do not fall, keep the project closed (message 88).
TEST_F(ProjectTextsTest, ATextMadeAgainIsAlignedAgainWhenTheProjectHasUnits) {
  const QString s1 = WriteText("docs/s1.doc", {"1"}), s2 = WriteText("docs/s2.doc", {"2"});
  const QString t1 = WriteText("docs/t1.doc", {"3"});
  const QString path = Project("Source=" + s1 + '*' + s2 + "CoSource=" + warehouse_ + "/gone.txt",
                               "Target=" + t1 + "CoSource=" + tgtText_);
  const std::u16string source = u"Start the file transfer.", target = u"Lancez le transfert de fichier.";
  struct Case {
    const char* name;
    TBitextHalves halves;  // the aligner's kept pairs
    bool aligns;           // false: the aligner fails
    bool opens;
  };
  const Case cases[] = {
      {"the aligner gives the saved text back", {{source}, {target}}, true, true},
      {"the side read comes back otherwise", {{source}, {u"Lancez le transfert."}}, true, false},
      {"the segments do not fall on the aligned text", {{u"Start it."}, {target}}, true, false},
      {"no pair kept", {}, true, false},
      {"the aligner fails", {}, false, false},
  };
  const std::string targetBytes = ReadBytes(tgtText_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList stored = Stored();
    TWorkspace ws;
    Fresh(ws);
    FakeConverter converter;
    converter.align = [&c] {
      if (!c.aligns) throw std::runtime_error("Cannot open file bitext.txt");
      return c.halves;
    };
    const TProjectLoadResult r = LoadProject(ws, path, converter);
    // Both source documents converted again, the target's once more for the aligner.
    EXPECT_EQ(converter.calls, QStringList({s1, s2, t1}));
    EXPECT_EQ(converter.aligned, QStringList{"converted s1.doc\r\nconverted s2.doc\r\n|converted t1.doc\r\n"});
    EXPECT_EQ(ReadBytes(tgtText_), targetBytes);
    if (!c.opens) {
      EXPECT_EQ(r.Status, TProjectStatus::Failed);
      EXPECT_EQ(r.Message.Number, msgUnitsOffRemadeText);
      EXPECT_EQ(Stored(), stored);
      continue;
    }
    ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
    const QString first = warehouse_ + "/s1.txt";
    EXPECT_EQ(ws.documents.FSourceTexts, QStringList{first});
    EXPECT_EQ(ws.documents.FTargetTexts, QStringList{tgtText_});
    EXPECT_EQ(ws.documents.SourceText, "Start the file transfer.\r\n");
    EXPECT_EQ(ReadBytes(first), ReadBytes(srcText_));  // stored as Extract stored it
    EXPECT_EQ(Stored(), stored + QStringList{"s1.txt"});
    EXPECT_EQ(ws.alignment.FUnitCount(), 1);
    EXPECT_TRUE(r.Reconverted);
    QFile::remove(first);
  }
}

// A project that names one document many times, its texts gone: the document is converted once a side, and every
// mention takes that conversion's text, one warehouse file. Whether the project names one text per document (all
// of them gone) or one text for them all (as Extract leaves it), each mention's text is in the view, so that the
// positions saved fall where they fell. A document named by other paths (a link, a path through "..") is the same
// document. The target side naming it too converts it for itself: aligning stores each side's text over its first.
TEST_F(ProjectTextsTest, ADocumentNamedAgainIsConvertedOnceASide) {
  const QString doc = WriteText("docs/report.doc", {"1"});  // the fake converter makes "converted report.doc"
  const QString link = app_ + "docs/same.doc";
  QFile::link(doc, link);
  const QString mentions = doc + '*' + link + '*' + app_ + "docs/../docs/report.doc*" + doc + '*' + doc;
  const QString gone = warehouse_ + "/gone.txt";
  const QString line = "converted report.doc\r\n";  // 20 characters and CR LF
  // "report" in the first mention's line and in the fifth's.
  const QStringList tables = {"Fiches=0", "MT=0", "DS=1", "\"report\",0,2,11,99,1,report", "DC=0", "PS=0", "PC=0"};
  const QString copy = warehouse_ + "/report.txt";
  for (const QString& texts : {gone + '*' + gone + '*' + gone + '*' + gone + '*' + gone, gone}) {
    SCOPED_TRACE(texts.toStdString());
    const QStringList stored = Stored();
    const QString path = WriteProject(
        Bytes(QStringList{"Source=" + mentions + "CoSource=" + texts, "Target=" + doc + "CoSource=" + gone} + tables));
    TWorkspace ws;
    Fresh(ws);
    FakeConverter converter;
    const TProjectLoadResult r = LoadProject(ws, path, converter);
    ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
    EXPECT_EQ(converter.calls, QStringList({doc, doc}));  // once for the source, once for the target
    EXPECT_EQ(ws.documents.FSourceTexts, QStringList({copy, copy, copy, copy, copy}));
    EXPECT_EQ(ws.documents.FTargetTexts, QStringList{warehouse_ + "/report0.txt"});
    EXPECT_EQ(ws.documents.SourceText, line.repeated(5));
    EXPECT_EQ(ws.documents.TargetText, line);
    EXPECT_EQ(ReadBytes(copy), Bytes({"converted report.doc"}));
    EXPECT_EQ(Stored(), stored + QStringList({"report.txt", "report0.txt"}));
    ASSERT_EQ(ws.candidates.FSourceCandidates.Count(), 1);
    EXPECT_EQ(ws.candidates.FSourceCandidates.Unit(0).Positions, std::vector<int>({11, 99}));
    EXPECT_EQ(ws.documents.SourceText.mid(98, 6), "report");
    EXPECT_TRUE(r.Reconverted);
    for (const QString& made : {copy, warehouse_ + "/report0.txt"}) QFile::remove(made);
  }
}

// What conversion makes counts towards the bound of a project's texts, as the warehouse holds it and once for
// every mention, with the texts read: past the bound the project is not opened, the message names the bound and
// the document (or the text) where it was passed, and the warehouse is left as it was. A conversion too large by
// itself is refused before its text is stored.
TEST_F(ProjectTextsTest, WhatConversionMakesCountsTowardsTheBound) {
  const QString doc = WriteText("docs/report.doc", {"1"});
  const QString gone = warehouse_ + "/gone.txt";
  const QString path = BareProject("Source=" + doc + '*' + doc + '*' + doc + '*' + doc + '*' + doc + "CoSource=" + gone,
                                   "Target=/d/b.docCoSource=" + tgtText_);
  const int64_t held = static_cast<int64_t>(Bytes({"converted report.doc"}).size());
  const int64_t b = static_cast<int64_t>(ReadBytes(tgtText_).size());
  struct Case {
    int64_t bound;
    QString reached;  // empty: the project opens
  };
  for (const Case& c : {Case{5 * held + b, {}}, Case{5 * held + b - 1, tgtText_}, Case{5 * held - 1, doc},
                        Case{held, doc}, Case{held - 1, doc}}) {
    SCOPED_TRACE(c.bound);
    TWorkspace ws;
    Fresh(ws);
    const QStringList before = Snapshot(ws), stored = Stored();
    FakeConverter converter;
    const TProjectLoadResult r = LoadProject(ws, path, converter, {kMaxOutsideTextBytes, c.bound});
    EXPECT_EQ(converter.calls, QStringList{doc});
    if (c.reached.isEmpty()) {
      ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
      EXPECT_EQ(ws.documents.SourceText, QString("converted report.doc\r\n").repeated(5));
      EXPECT_EQ(Stored(), stored + QStringList{"report.txt"});
      QFile::remove(warehouse_ + "/report.txt");
      continue;
    }
    ExpectRefusedAtTheBound(r, c.reached, ws, before, stored);
  }
}

// A side of an extracted project that names one document twice, its text gone, is converted once and aligned again
// as Extract aligned it: the aligned text goes over the one text the conversion made, which stays the side's text.
// The side read names its document twice too, and it is converted once for the aligner.
TEST_F(ProjectTextsTest, AnAlignedTextMadeAgainFromADocumentNamedTwiceStays) {
  const QString s = WriteText("docs/s.doc", {"1"}), t = WriteText("docs/t.doc", {"2"});
  const QString path = Project("Source=" + s + '*' + s + "CoSource=" + warehouse_ + "/gone.txt",
                               "Target=" + t + '*' + t + "CoSource=" + tgtText_);
  const QStringList stored = Stored();
  TWorkspace ws;
  Fresh(ws);
  FakeConverter converter;
  converter.align = [] { return TBitextHalves{{u"Start the file transfer."}, {u"Lancez le transfert de fichier."}}; };
  const TProjectLoadResult r = LoadProject(ws, path, converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_EQ(converter.calls, QStringList({s, t}));
  EXPECT_EQ(converter.aligned,
            QStringList{"converted s.doc\r\nconverted s.doc\r\n|converted t.doc\r\nconverted t.doc\r\n"});
  const QString first = warehouse_ + "/s.txt";
  EXPECT_EQ(ws.documents.FSourceTexts, QStringList{first});
  EXPECT_EQ(ReadBytes(first), ReadBytes(srcText_));
  EXPECT_EQ(Stored(), stored + QStringList{"s.txt"});
  EXPECT_EQ(ws.alignment.FUnitCount(), 1);
  QFile::remove(first);

  // No pair kept: the units do not fall on the text converted, and the message names its document once.
  TWorkspace refused;
  Fresh(refused);
  converter.align = nullptr;
  const TProjectLoadResult off = LoadProject(refused, path, converter);
  EXPECT_EQ(off.Status, TProjectStatus::Failed);
  EXPECT_EQ(off.Message.Number, msgUnitsOffRemadeText);
  EXPECT_EQ(off.Message.Args, QStringList{s});
  EXPECT_EQ(Stored(), stored);
}

// The window's conversion (ConvertDocumentText) with its converter program played by a function, which is given
// the output and the input the command file names.
class ProgramConverter : public IDocumentConverter {
 public:
  using TProgram = std::function<void(const QString& output, const QString& input)>;
  ProgramConverter(const QString& appDir, TProgram program) : appDir_(appDir), program_(std::move(program)) {}
  TResult ConvertDocument(const QString& document, int64_t maxBytes, QString& text) override {
    const TRunProgram run = [this](const std::string&, const std::vector<std::string>& args, const std::string&) {
      const QString command = QString::fromStdString(ReadBytes(QString::fromStdString(args.at(1))));
      auto value = [&command](const QString& key) {
        const qsizetype from = command.indexOf(key) + key.size();
        return command.mid(from, command.indexOf(QStringLiteral("\r\n"), from) - from);
      };
      program_(value(QStringLiteral("SORTIE=")), value(QStringLiteral("ENTREE=")));
      return 0;
    };
    return ConvertDocumentText(document, {appDir_ + "bin", appDir_.chopped(1), run}, maxBytes, text)
               ? TResult::Converted
               : TResult::TooLarge;
  }

 private:
  QString appDir_;
  TProgram program_;
};

// A converted text enters the warehouse only whole. A converter that writes nothing for the second document stops
// the load, and the first document's text is removed again: the warehouse is as it was. A workbench killed while
// the converter writes the second document's text leaves the first document's whole text and nothing of the
// second: neither an empty text nor a part of one.
TEST_F(ProjectTextsTest, AConvertedTextEntersTheWarehouseOnlyWhole) {
  ASSERT_TRUE(QDir().mkpath(app_ + "int"));
  const QString one = WriteText("docs/one.doc", {"One."}), two = WriteText("docs/two.doc", {"Two."});
  const QString gone = warehouse_ + "/gone.txt";
  const QString path = BareProject("Source=" + one + '*' + two + "CoSource=" + gone + '*' + gone, "Target=CoSource=");
  const QStringList stored = Stored();
  auto copy = [](const QString& output, const QString& input) {
    common::WriteFileBytes(output.toStdString(), ReadBytes(input));
  };

  ProgramConverter silent(app_, [&](const QString& output, const QString& input) {
    if (input == one) copy(output, input);
  });
  TWorkspace ws;
  Fresh(ws);
  const TProjectLoadResult r = LoadProject(ws, path, silent);
  EXPECT_EQ(r.Status, TProjectStatus::Failed);
  EXPECT_TRUE(r.Error.startsWith("Cannot open file ")) << r.Error.toStdString();
  EXPECT_EQ(Stored(), stored);

  ProgramConverter killed(app_, [&](const QString& output, const QString& input) {
    if (input == one) return copy(output, input);
    common::WriteFileBytes(output.toStdString(), ReadBytes(input).substr(0, 4));
    std::raise(SIGKILL);
  });
  EXPECT_EXIT(LoadProject(ws, path, killed), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Stored(), stored + QStringList{"one.txt"});
  EXPECT_EQ(ReadBytes(warehouse_ + "/one.txt"), Bytes({"One."}));
}

// However often a project names one text from outside the warehouse (by the same path or another path to the same
// file, on either side), it is copied once and every mention names that copy. The texts taken from outside are
// bounded for the whole project, every mention counted; past the bound the project is not opened, the message
// names the bound and the text where it was reached, and the copies made on the way are removed.
TEST_F(ProjectTextsTest, EachOutsideTextIsCopiedOnceWithinTheProjectsBound) {
  const QString text = WriteText("old/x.txt", {"Start the file transfer."});
  const QString other = WriteText("old/y.txt", {"Lancez le transfert de fichier."});
  const QString link = app_ + "old/link.txt";
  QFile::link(text, link);
  const int64_t size = static_cast<int64_t>(ReadBytes(text).size());
  const int64_t otherSize = static_cast<int64_t>(ReadBytes(other).size());
  const int64_t total = 4 * size + otherSize;  // the mentions below: x, x, link to x; y, x
  const QString sourceLine = "Source=/d/1.doc*/d/2.docCoSource=" + text + '*' + text + '*' + link;
  const QString targetLine = "Target=/d/3.docCoSource=" + other + '*' + text;
  const QString path = BareProject(sourceLine, targetLine);
  const QStringList stored = Stored();

  TWorkspace ws;
  Fresh(ws);
  FakeConverter converter;
  const TProjectLoadResult r = LoadProject(ws, path, converter, {otherSize, total});
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_EQ(Stored(), stored + QStringList({"x.txt", "y.txt"}));
  const QString copy = warehouse_ + "/x.txt";
  EXPECT_EQ(ws.documents.FSourceTexts, QStringList({copy, copy, copy}));
  EXPECT_EQ(ws.documents.FTargetTexts, QStringList({warehouse_ + "/y.txt", copy}));
  EXPECT_EQ(ws.documents.SourceText, QString("Start the file transfer.\r\n").repeated(3));
  EXPECT_TRUE(converter.calls.isEmpty());

  // Past the bound at the mention that reaches it.
  for (const auto& [bound, reached] :
       {std::pair{total - 1, text}, std::pair{3 * size + otherSize - 1, other}, std::pair{2 * size, link}}) {
    SCOPED_TRACE(bound);
    TWorkspace refused;
    Fresh(refused);
    const QStringList kept = Stored();
    const QStringList before = Snapshot(refused);
    const TProjectLoadResult over = LoadProject(refused, path, converter, {otherSize, bound});
    ExpectRefusedAtTheBound(over, reached, refused, before, kept);
  }
  // A text over the bound of one text is no converted text; its document cannot be converted again.
  TWorkspace small;
  Fresh(small);
  const TProjectLoadResult tooLong = LoadProject(small, path, converter, {otherSize - 1, total});
  EXPECT_EQ(tooLong.Status, TProjectStatus::Failed);
  EXPECT_EQ(tooLong.Message.Number, msgOutsideTextRefused);
  EXPECT_EQ(tooLong.Message.Args, QStringList{other});
  EXPECT_EQ(Stored(), stored + QStringList({"x.txt", "y.txt"}));
}

// A project opened from the command line counts as saved, so nothing asks to save the copies its opening made;
// opened again without a save (from the command line or the menu), it finds the copies the first opening made and
// makes no other: a text is copied once however often the project is opened. A warehouse file of the copy's name
// that holds other bytes is not taken; a load that fails leaves the copies it found; a text changed since is
// copied again, once.
TEST_F(ProjectTextsTest, OpeningAgainFindsTheCopiesTheFirstOpeningMade) {
  const QString src = WriteText("old/report.txt", {"The annual report."});
  const QString tgt = WriteText("old/rapport.txt", {"Le rapport annuel."});
  WriteText("Documents_Warehouse/report.txt", {"The annual rEport."});  // the same size
  const QString path = BareProject("Source=/d/report.docCoSource=" + src, "Target=/d/rapport.docCoSource=" + tgt);
  const std::string projectBytes = ReadBytes(path);
  const QStringList stored = Stored();
  QString sourceText = "The annual report.\r\n";
  FakeConverter converter;
  auto open = [&](TProjectOpenKind kind, const QString& source, const TProjectLoadLimits& limits = {}) {
    TWorkspace ws;
    Fresh(ws);
    const TProjectLoadResult r = OpenProject(ws, path, converter, kind, limits);
    if (r.Status != TProjectStatus::Loaded) return r;
    EXPECT_EQ(ws.documents.FSourceTexts, QStringList{warehouse_ + '/' + source});
    EXPECT_EQ(ws.documents.FTargetTexts, QStringList{warehouse_ + "/rapport.txt"});
    EXPECT_EQ(ws.documents.SourceText, sourceText);
    EXPECT_EQ(ws.project.FProjectSaved, kind == TProjectOpenKind::CommandLine);
    EXPECT_EQ(ReadBytes(path), projectBytes);
    return r;
  };
  QStringList withCopies = stored + QStringList({"rapport.txt", "report0.txt"});
  withCopies.sort();
  for (TProjectOpenKind kind : {TProjectOpenKind::CommandLine, TProjectOpenKind::CommandLine, TProjectOpenKind::Menu,
                                TProjectOpenKind::CommandLine}) {
    EXPECT_EQ(open(kind, "report0.txt").Status, TProjectStatus::Loaded);
    EXPECT_EQ(Stored(), withCopies);
  }
  const int64_t sourceSize = static_cast<int64_t>(ReadBytes(src).size());
  EXPECT_EQ(open(TProjectOpenKind::CommandLine, "report0.txt", {kMaxOutsideTextBytes, sourceSize}).Message.Number,
            msgProjectTextsTooLarge);
  EXPECT_EQ(Stored(), withCopies);

  WriteText("old/report.txt", {"The annual report, revised."});
  sourceText = "The annual report, revised.\r\n";
  withCopies << "report1.txt";
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(open(TProjectOpenKind::CommandLine, "report1.txt").Status, TProjectStatus::Loaded);
    EXPECT_EQ(Stored(), withCopies);
  }
  EXPECT_TRUE(converter.calls.isEmpty());
}

// The bound on the texts a project names counts every mention, inside the warehouse as well as outside: a project
// naming a text once from outside and a warehouse text many times is refused at the mention that passes the bound,
// with the message that names the bound and that text, and the copy made on the way is removed. With the shipped
// bound, a warehouse text larger than it (a sparse file here) is refused before it is read.
TEST_F(ProjectTextsTest, EveryMentionOfAWarehouseTextCountsTowardsTheBound) {
  const QString outside = WriteText("old/x.txt", {"Start the file transfer!"});
  const int64_t x = static_cast<int64_t>(ReadBytes(outside).size());
  const int64_t a = static_cast<int64_t>(ReadBytes(srcText_).size());
  const int64_t b = static_cast<int64_t>(ReadBytes(tgtText_).size());
  QString sourceLine = "Source=/d/x.docCoSource=" + outside;
  for (int i = 0; i < 15; ++i) sourceLine += '*' + srcText_;
  const QString path = BareProject(sourceLine, "Target=/d/b.docCoSource=" + tgtText_);
  const int64_t total = x + 15 * a + b;
  FakeConverter converter;
  struct Case {
    int64_t bound;
    QString reached;  // empty: the project opens
  };
  for (const Case& c : {Case{total, {}}, Case{total - 1, tgtText_}, Case{x + 15 * a - 1, srcText_},
                        Case{x + a - 1, srcText_}, Case{x - 1, outside}}) {
    SCOPED_TRACE(c.bound);
    TWorkspace ws;
    Fresh(ws);
    const QStringList before = Snapshot(ws), kept = Stored();
    const TProjectLoadResult r = LoadProject(ws, path, converter, {kMaxOutsideTextBytes, c.bound});
    if (c.reached.isEmpty()) {
      ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
      EXPECT_EQ(ws.documents.SourceText,
                "Start the file transfer!\r\n" + QString("Start the file transfer.\r\n").repeated(15));
      QFile::remove(ws.documents.FSourceTexts.value(0));
      continue;
    }
    ExpectRefusedAtTheBound(r, c.reached, ws, before, kept);
  }
  EXPECT_TRUE(converter.calls.isEmpty());

  const QString huge = warehouse_ + "/huge.txt";
  QFile file(huge);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\xFF\xFE", 2);
  ASSERT_TRUE(file.resize(kMaxProjectTextBytes + 2));
  file.close();
  TWorkspace ws;
  Fresh(ws);
  const TProjectLoadResult r =
      LoadProject(ws, BareProject("Source=/d/h.docCoSource=" + huge, "Target=CoSource="), converter);
  EXPECT_EQ(r.Status, TProjectStatus::Failed);
  EXPECT_EQ(r.Message.Args, QStringList({"128", huge}));
}

// A load that fails after it copied or converted texts removes what it made: here the source text is copied in
// and the target document's conversion fails.
TEST_F(ProjectTextsTest, AFailedLoadRemovesTheTextsItMade) {
  const QString src = WriteText("old/a.txt", {"Start the file transfer."});
  const QString tgtDoc = WriteText("docs/b.doc", {"b"});
  const QString path = Project("Source=/d/a.docCoSource=" + src, "Target=" + tgtDoc + "CoSource=/gone/b.txt");
  TWorkspace ws;
  Fresh(ws);
  const QStringList before = Snapshot(ws);
  const QStringList stored = Stored();
  FakeConverter converter;
  converter.fails = true;
  const TProjectLoadResult r = LoadProject(ws, path, converter);
  EXPECT_EQ(r.Status, TProjectStatus::Failed);
  EXPECT_EQ(converter.calls, QStringList{tgtDoc});
  EXPECT_EQ(Snapshot(ws), before);
  EXPECT_EQ(Stored(), stored);
}

}  // namespace
}  // namespace twinlex
