#include "workbench/core/project/project_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include "common/textfile.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/extraction/engine_results.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex {
namespace {

using test::Entry;
using test::FileTransfer;

std::string Bytes(const QStringList& lines) {
  std::vector<std::u16string> u;
  for (const QString& l : lines) u.push_back(ToU16(l));
  return common::EncodeUtf16LeLines(u);
}

std::string ReadBytes(const QString& path) {
  std::string bytes;
  common::ReadFileBytes(path.toStdString(), bytes);
  return bytes;
}

SemeUnit Candidate(int occurrences, std::vector<int> positions, QStringList forms, double score = 0.0) {
  SemeUnit u;
  u.Occurrences = occurrences;
  u.Positions = std::move(positions);
  u.Forms = std::move(forms);
  u.Score = score;
  return u;
}

// Documents the fake converter "converts": each call writes a new text into the warehouse.
class FakeConverter : public IDocumentConverter {
 public:
  explicit FakeConverter(QString warehouse) : warehouse_(std::move(warehouse)) {}
  bool ConvertDocument(const QString& document, QString& textPath, QString& text) override {
    calls << document;
    if (fails) throw std::runtime_error("Cannot open file converted.txt");
    textPath = warehouse_ + QStringLiteral("/converted%1.txt").arg(calls.size());
    text = QStringLiteral("converted ") + document.mid(document.lastIndexOf('/') + 1) + QStringLiteral("\r\n");
    common::WriteUtf16LeLines(textPath.toStdString(), {ToU16(text.chopped(2))});
    return true;
  }
  QStringList calls;
  bool fails = false;

 private:
  QString warehouse_;
};

// A summary of everything LoadProject may change, to show that a failed load changed nothing.
QStringList Snapshot(const TWorkspace& ws) {
  QStringList s;
  s << ws.documents.FSourceDocs.join('|') << ws.documents.FTargetDocs.join('|') << ws.documents.FSourceTexts.join('|')
    << ws.documents.FTargetTexts.join('|') << ws.documents.SourceText << ws.documents.TargetText
    << QString::number(ws.documents.FSourceLength) << QString::number(ws.documents.FTargetLength)
    << QString::number(ws.alignment.FUnitCount()) << QString::number(ws.alignment.FUnits().size())
    << QString::number(ws.alignment.FSourceSegCount()) << QString::number(ws.alignment.FTargetSegCount())
    << QString::number(ws.candidates.FSourceCandidates.Count())
    << QString::number(ws.candidates.FTargetCandidates.Count()) << QString::number(ws.project.FProjectSaved)
    << QString::number(ws.project.FProjectOpen) << QString::number(ws.project.FTermListStale) << ws.project.FProjectPath
    << QString::number(reinterpret_cast<quintptr>(ws.project.FTermBase.get()))
    << QString::number(ws.project.FTermBase ? ws.project.FTermBase->EntryCount() : -1);
  return s;
}

class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    app_ = dir_.path() + '/';
    warehouse_ = app_ + "Documents_Warehouse";
    QDir().mkpath(warehouse_);
    srcText_ = WriteText("Documents_Warehouse/a.txt", {"Start the file transfer."});
    tgtText_ = WriteText("Documents_Warehouse/b.txt", {"Lancez le transfert de fichier."});
  }

  QString WriteText(const QString& relative, const QStringList& lines) {
    const QString path = app_ + relative;
    QDir().mkpath(QFileInfo(path).path());
    std::vector<std::u16string> u;
    for (const QString& l : lines) u.push_back(ToU16(l));
    common::WriteUtf16LeLines(path.toStdString(), u);
    return path;
  }

  QString WriteProject(const std::string& bytes, const QString& name = "p.pst") {
    const QString path = app_ + name;
    common::WriteFileBytes(path.toStdString(), bytes);
    return path;
  }

  void Fresh(TWorkspace& ws) { ws.folders.FAppDir = app_; }

  // One entry, one unit, one source candidate, one segment a side.
  void FillSmall(TWorkspace& ws) {
    Fresh(ws);
    ws.documents.FSourceDocs = {"/d/a.doc"};
    ws.documents.FTargetDocs = {"/d/b.doc"};
    ws.documents.FSourceTexts = {srcText_};
    ws.documents.FTargetTexts = {tgtText_};
    ws.documents.SourceText = "Start the file transfer.\r\n";
    ws.documents.TargetText = "Lancez le transfert de fichier.\r\n";
    ws.project.EnsureTermBase().InsertTerm(FileTransfer());
    ws.alignment.SetAlignment({{1, 26, 24, 1, 0}}, {{1, 33, 31, 1, 0}}, {{0, 0, 0, 0, 1.0}});
    ws.candidates.FSourceCandidates.Add("file transfer", Candidate(1, {11}, {"file", "transfer"}));
  }

  QStringList SmallLines() const {
    QStringList lines = {"Source=/d/a.docCoSource=" + srcText_, "Target=/d/b.docCoSource=" + tgtText_, "Fiches=12",
                         "************NEW ONE**************", "[SOU] file transfer", "[LSO] 0",
                         "[TAR] transfert de fichier", "[LTA] 1", "****ATT****", "[ATT] Sub: IT",
                         "[ATT] His: Ann 2009/05/01", "[SRC]  * Start the file transfer.",
                         "[TRC]  * Lancez le transfert de fichier.", "[SRP] a.doc", "[TRP] b.doc", "MT=1",
                         "0,0,0,0,1", "DS=1", "\"file transfer\",0,1,11,2,file,transfer", "DC=0", "PS=1",
                         "1,26,24,1,0", "PC=1", "1,33,31,1,0"};
    return lines;
  }

  QTemporaryDir dir_;
  QString app_, warehouse_, srcText_, tgtText_;
};

TEST_F(ProjectFileTest, SmallProjectIsWrittenByteForByteAndReadsBackTheSame) {
  TWorkspace ws;
  FillSmall(ws);
  const QString path = app_ + "small.pst";
  SaveProject(ws, path);
  EXPECT_EQ(ReadBytes(path), Bytes(SmallLines()));

  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter(warehouse_);
  const TProjectLoadResult r = LoadProject(loaded, path, converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_EQ(r.Code(), 0);
  EXPECT_TRUE(converter.calls.isEmpty());
  EXPECT_FALSE(r.Reconverted);
  EXPECT_EQ(loaded.documents.SourceText, ws.documents.SourceText);
  EXPECT_EQ(loaded.documents.TargetText, ws.documents.TargetText);
  EXPECT_EQ(loaded.documents.FSourceLength, 27);
  EXPECT_EQ(loaded.documents.FTargetLength, 34);
  EXPECT_DOUBLE_EQ(loaded.documents.FLengthRatio, 34.0 / 27.0);
  EXPECT_EQ(EncodeProject(loaded), Bytes(SmallLines()));
}

TEST_F(ProjectFileTest, FullProjectRoundTrip) {
  TWorkspace ws;
  Fresh(ws);
  const QString t2 = WriteText("Documents_Warehouse/a2.txt", {"Second source line"});
  const QString u2 = WriteText("Documents_Warehouse/b2.txt", {"Deuxième ligne"});
  ws.documents.FSourceDocs = {"/d/a.doc", "/d/a2.doc"};
  ws.documents.FTargetDocs = {"/d/b.doc", "/d/b2.doc"};
  ws.documents.FBitexts = {"/d/bi.htm"};
  ws.documents.FMemories = {"/d/m.tmx|TMX"};
  ws.documents.FSourceTexts = {srcText_, t2};
  ws.documents.FTargetTexts = {tgtText_, u2};
  ws.documents.SourceText = "Start the file transfer.\r\nSecond source line\r\n";
  ws.documents.TargetText = QString::fromUtf8("Lancez le transfert de fichier.\r\nDeuxième ligne\r\n");
  TSQLTerm& base = ws.project.EnsureTermBase();
  base.InsertTerm(FileTransfer());
  base.InsertTerm(Entry("dog", "chien", "[I] 2009/05/01"));
  TTermRecord every(2, 3);
  every.SrceTerm = QString::fromUtf8("l'eau \"dure\", *CoSource= \u4e2d");
  every.TrgtTerm = "Wasser";
  every.SrceCtx = " * line one\r\nline two";  // a pasted line break: written as a blank
  every.TrgtCtx = " * x\ny";
  every.SrcePath = "a.doc, bi.htm";
  every.CoSrcePath = "/w/a.txt";
  every.TrgtPath = "b.doc";
  every.CoTrgtPath = "/w/b.txt";
  for (const TTaggedAttribute& a : kTaggedAttributes) every.*a.Field = QString::fromUtf16(a.Key) + " value";
  base.InsertTerm(every);
  ws.alignment.SetAlignment({{1, 26, 24, 1, 0}, {27, 46, 18, 1, 0}}, {{1, 33, 31, 1, 0}, {34, 49, 14, 1, 0}},
                            {{0, 0, 0, 0, 1.0}, {1, 1, 0, 0, 0.5}});
  ws.candidates.FSourceCandidates.Add("file transfer", Candidate(2, {11, 30}, {"file", "transfer"}));
  ws.candidates.FSourceCandidates.Add("Dog", Candidate(1, {27}, {"dog"}, 0.25));
  ws.candidates.FSourceCandidates.Add("removed one", Candidate(0, {5, 9}, {"f1", "f2"}));
  ws.candidates.FSourceCandidates.Add("line", Candidate(1, {34}, {"line"}));
  ws.candidates.FTargetCandidates.Add("transfert de fichier", Candidate(1, {11}, {"transfert", "fichier"}));
  ws.candidates.FTargetCandidates.Add("Transfert de fichier", Candidate(1, {11}, {"transfert", "fichier"}));

  const std::string first = EncodeProject(ws);
  const QString path = WriteProject(first);
  TProjectLineReader reader = TProjectLineReader::FromFileBytes(first);
  EXPECT_EQ(reader.ReadProjectLine(),
            "Source=/d/a.doc*/d/a2.doc*/d/bi.htm*/d/m.tmxCoSource=" + srcText_ + '*' + t2);
  const QString all = QString::fromStdU16String(common::DecodeTextBytes(first));
  EXPECT_TRUE(all.contains("\r\n\"removed one\",0,0,2,f1,f2\r\n"));
  EXPECT_TRUE(all.contains("\r\n\"Dog\",0.25,1,27,1,dog\r\n"));
  EXPECT_TRUE(all.contains("\r\n1,1,0,0,0.5\r\n"));
  EXPECT_TRUE(all.contains("[SRC]  * line one line two\r\n"));

  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter(warehouse_);
  const TProjectLoadResult r = LoadProject(loaded, path, converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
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
  EXPECT_TRUE(loaded.candidates.FSourceCandidates.Unit(2).Positions.empty());
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Unit(0).TermState, 1);
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Unit(1).TermState, 2);  // "Dog" matches "dog" (ASCII case), an import
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Unit(3).TermState, 0);
  EXPECT_EQ(loaded.candidates.FTargetCandidates.Unit(0).TermState, 1);
  EXPECT_EQ(loaded.candidates.FTargetCandidates.Unit(1).TermState, 0);  // target terms match exactly
  EXPECT_TRUE(loaded.project.FTermListStale);
  EXPECT_EQ(loaded.project.FTermBase->EntryCount(), 3);
}

TEST_F(ProjectFileTest, ATermBaseWithoutCurrentEntriesWritesFichesZero) {
  TWorkspace ws;
  FillSmall(ws);
  ws.project.FTermBase->DeleteTerm(0);
  QStringList want = SmallLines();
  want.erase(want.begin() + 3, want.begin() + 15);
  want[2] = "Fiches=0";
  EXPECT_EQ(EncodeProject(ws), Bytes(want));
  ws.project.ReleaseTermBase();
  EXPECT_EQ(EncodeProject(ws), Bytes(want));

  TWorkspace loaded;
  Fresh(loaded);
  FakeConverter converter(warehouse_);
  ASSERT_EQ(LoadProject(loaded, WriteProject(Bytes(want)), converter).Status, TProjectStatus::Loaded);
  ASSERT_TRUE(loaded.project.FTermBase);
  EXPECT_EQ(loaded.project.FTermBase->EntryCount(), 0);
  EXPECT_EQ(loaded.candidates.FSourceCandidates.Count(), 1);
}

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

TEST_F(ProjectFileTest, WithoutFichesLineOnlyTheDocumentsAreRead) {
  TWorkspace ws;
  Fresh(ws);
  ws.project.EnsureTermBase().InsertTerm(Entry("kept", "gardé"));
  TSQLTerm* before = ws.project.FTermBase.get();
  // Tables of earlier texts (an imported bitext is aligned without a project) must not index the new texts.
  ws.documents.SourceText = QString(500, u'x');
  ws.alignment.SetAlignment({{1, 480, 479, 1, 0}}, {{1, 480, 479, 1, 0}}, {{0, 0, 0, 0, 1.0}});
  ws.candidates.FSourceCandidates.Add("old", Candidate(1, {470}, {"old"}));
  FakeConverter converter(warehouse_);
  const QStringList lines = SmallLines().mid(0, 2);
  const TProjectLoadResult result = LoadProject(ws, WriteProject(Bytes(lines)), converter);
  ASSERT_EQ(result.Status, TProjectStatus::Loaded);
  EXPECT_EQ(ws.project.FTermBase.get(), before);
  EXPECT_EQ(ws.documents.FSourceDocs, QStringList{"/d/a.doc"});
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
  auto set = [](int i, const QString& text) { return Edit([=](QStringList& l) { l[i] = text; }); };
  // Values of absurd length (a damaged or hostile file) are refused where they are read.
  const QString longPath = "/d/" + QString(PATH_MAX, u'p');
  const QString longTerm(kMaxTermLength + 1, u't');
  const QString longContext(kMaxValueLength + 1, u'c');
  struct Case {
    const char* name;
    std::function<std::string(const QStringList&)> bytes;
    TProjectStatus status;
  };
  auto lines = [](Edit edit) {
    return [edit](const QStringList& base) {
      QStringList l = base;
      edit(l);
      return Bytes(l);
    };
  };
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
      {"more positions announced than present",
       lines(set(18, "\"file transfer\",0,5,11,2,file,transfer")), TProjectStatus::Failed},
      {"two billion positions announced",
       lines(set(18, "\"file transfer\",0,2000000000,11,2,file,transfer")), TProjectStatus::Failed},
      {"more forms announced than present",
       lines(set(18, "\"file transfer\",0,1,11,3,file,transfer")), TProjectStatus::Failed},
      {"negative occurrence count", lines(set(18, "\"file transfer\",0,-1,11,2,file,transfer")),
       TProjectStatus::Failed},
      {"candidate without quoted term", lines(set(18, "file transfer,0,1,11,2,file,transfer")),
       TProjectStatus::Failed},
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
      {"a document path past the system's limit",
       lines(set(0, "Source=/d/a.doc*" + longPath + "CoSource=" + srcText_)), TProjectStatus::Failed},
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
  FakeConverter converter(warehouse_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorkspace ws;
    FillSmall(ws);
    ws.project.FProjectPath = "/keep.pst";
    ws.project.FTermListStale = false;
    const QStringList before = Snapshot(ws);
    const TProjectLoadResult r = LoadProject(ws, WriteProject(c.bytes(SmallLines())), converter);
    EXPECT_EQ(r.Status, c.status) << r.Error.toStdString();
    EXPECT_EQ(r.Code(), -1);
    if (c.status == TProjectStatus::Failed) {
      EXPECT_FALSE(r.Error.isEmpty());
    }
    EXPECT_EQ(Snapshot(ws), before);
  }
  EXPECT_TRUE(converter.calls.isEmpty());
}

// Values just within their bounds load.
TEST_F(ProjectFileTest, ValuesUpToTheirBoundsLoad) {
  QStringList lines = SmallLines();
  lines[4] = "[SOU] " + QString(kMaxTermLength, u't');
  lines[11] = "[SRC] " + QString(kMaxValueLength, u'c');
  TWorkspace ws;
  Fresh(ws);
  FakeConverter converter(warehouse_);
  const TProjectLoadResult r = LoadProject(ws, WriteProject(Bytes(lines)), converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  ASSERT_TRUE(ws.project.FTermBase);
  EXPECT_EQ(ws.project.FTermBase->EntryCount(), 1);
}

TEST_F(ProjectFileTest, AMissingFileFails) {
  TWorkspace ws;
  FakeConverter converter(warehouse_);
  for (const QString& path : {app_ + "none.pst", warehouse_}) {
    const TProjectLoadResult r = LoadProject(ws, path, converter);
    EXPECT_EQ(r.Status, TProjectStatus::Failed) << path.toStdString();
    EXPECT_FALSE(r.Error.isEmpty());
  }
}

// A converted text is read only from inside Documents_Warehouse: any other path counts as missing and the
// document is converted again into the warehouse, so the next Extract writes there, never over the named file.
TEST_F(ProjectFileTest, ConvertedTextsOutsideTheWarehouseAreNeverRead) {
  const QString secret = WriteText("outside/secret.txt", {"SECRET"});
  const std::string secretBytes = ReadBytes(secret);
  QFile::link(secret, warehouse_ + "/link.txt");
  const QString doc = WriteText("docs/report.doc", {"document"});
  for (const QString& text : {secret, warehouse_ + "/../outside/secret.txt", warehouse_ + "/link.txt", warehouse_,
                              QString("outside/secret.txt")}) {
    SCOPED_TRACE(text.toStdString());
    TWorkspace ws;
    Fresh(ws);
    FakeConverter converter(warehouse_);
    const QStringList lines = {"Source=" + doc + "CoSource=" + text, "Target=CoSource=" + tgtText_};
    const TProjectLoadResult r = LoadProject(ws, WriteProject(Bytes(lines)), converter);
    ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
    EXPECT_FALSE(ws.documents.SourceText.contains("SECRET"));
    EXPECT_EQ(ws.documents.SourceText, "converted report.doc\r\n");
    EXPECT_EQ(converter.calls, QStringList{doc});
    ASSERT_EQ(ws.documents.FSourceTexts.size(), 1);
    EXPECT_TRUE(ws.documents.FSourceTexts[0].startsWith(warehouse_ + "/converted"));
    EXPECT_TRUE(r.Reconverted);
    EXPECT_FALSE(ws.project.FProjectSaved);
    EXPECT_EQ(ws.documents.TargetText, "Lancez le transfert de fichier.\r\n");
  }
  EXPECT_EQ(ReadBytes(secret), secretBytes);
}

// A project made with another warehouse whose documents are gone: the converted texts it names are copied into
// this warehouse (under a free name, never over a file there) and the project opens as it was saved; the files
// named are left as they are, and the project counts as changed.
TEST_F(ProjectFileTest, WithoutItsDocumentsAProjectOpensFromItsConvertedTextsElsewhere) {
  const QString src = WriteText("old/Documents_Warehouse/a.txt", {"Start the file transfer."});
  const QString tgt = WriteText("old/Documents_Warehouse/b.txt", {"Lancez le transfert de fichier."});
  const std::string srcBytes = ReadBytes(src), tgtBytes = ReadBytes(tgt);
  QStringList lines = SmallLines();
  lines[0] = "Source=/d/a.docCoSource=" + src;
  lines[1] = "Target=/d/b.docCoSource=" + tgt;
  TWorkspace ws;
  Fresh(ws);
  FakeConverter converter(warehouse_);
  const TProjectLoadResult r = OpenProject(ws, WriteProject(Bytes(lines)), converter, TProjectOpenKind::Menu);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_TRUE(converter.calls.isEmpty());
  EXPECT_EQ(ws.documents.SourceText, "Start the file transfer.\r\n");
  EXPECT_EQ(ws.documents.TargetText, "Lancez le transfert de fichier.\r\n");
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
// one), UTF-16LE with byte-order mark, without U+0000, of a bounded size. Anything else is not read, and the
// project, whose segments then lie outside an empty text, is refused without a change.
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
  const QStringList refused = {
      write("utf8.txt", "Start the file transfer.\r\n"),
      write("nul.txt", text.substr(0, 10) + std::string(2, '\0') + text.substr(12)),
      write("odd.txt", text + "x"),
      big, fifo, old + "null.txt", old + "folder.txt", old + "gone.txt"};
  for (const QString& named : refused) {
    SCOPED_TRACE(named.toStdString());
    QStringList lines = SmallLines();
    lines[0] = "Source=/d/a.docCoSource=" + named;
    TWorkspace ws;
    Fresh(ws);
    const QStringList before = Snapshot(ws);
    const QStringList stored = QDir(warehouse_).entryList(QDir::Files);
    FakeConverter converter(warehouse_);
    const TProjectLoadResult r = LoadProject(ws, WriteProject(Bytes(lines)), converter);
    EXPECT_EQ(r.Status, TProjectStatus::Failed);
    EXPECT_EQ(r.Error, "Project file: source segment 0 lies outside its text (0 characters)");
    EXPECT_EQ(Snapshot(ws), before);
    EXPECT_EQ(QDir(warehouse_).entryList(QDir::Files), stored);
  }
}

// Variants merged by the extraction (data base gave nothing, data bases gave its occurrences) pair with a target
// one point lower for the variant that gave; the project file does not keep who gave, and the reopened project
// must rank the targets of every source candidate as the extraction did.
TEST_F(ProjectFileTest, AReopenedProjectScoresItsPairsAsTheExtractionDid) {
  const QStringList source = {"the data base one", "the data bases two", "the data base three",
                              "the data bases four", "the data base five"};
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
  FakeConverter converter(warehouse_);
  const TProjectLoadResult r = LoadProject(loaded, path, converter);
  ASSERT_EQ(r.Status, TProjectStatus::Loaded) << r.Error.toStdString();
  EXPECT_EQ(ranks(loaded), extracted);
  EXPECT_EQ(EncodeProject(loaded), EncodeProject(ws));
}

TEST_F(ProjectFileTest, ConversionFromTheFirstMissingText) {
  const QString d1 = WriteText("docs/one.doc", {"1"});
  const QString d2 = WriteText("docs/two.doc", {"2"});
  const QString d3 = app_ + "docs/three.doc";  // does not exist: skipped
  const QString t3 = WriteText("Documents_Warehouse/three.txt", {"stale"});
  const QStringList lines = {"Source=" + d1 + '*' + d2 + '*' + d3 + "CoSource=" + srcText_ + '*' + warehouse_ +
                                 "/gone.txt*" + t3,
                             "Target=CoSource=" + tgtText_, "Fiches=0", "MT=0", "DS=0", "DC=0", "PS=0", "PC=0"};
  const QString path = WriteProject(Bytes(lines), "conv.pst");
  for (TProjectOpenKind kind : {TProjectOpenKind::Menu, TProjectOpenKind::CommandLine}) {
    TWorkspace ws;
    Fresh(ws);
    FakeConverter converter(warehouse_);
    const TProjectLoadResult ok = OpenProject(ws, path, converter, kind);
    ASSERT_EQ(ok.Status, TProjectStatus::Loaded) << ok.Error.toStdString();
    // The text before the missing one stays listed and shown; the documents from there on are converted.
    EXPECT_EQ(converter.calls, (QStringList{d2}));
    EXPECT_EQ(ws.documents.FSourceTexts.size(), 2);
    EXPECT_EQ(ws.documents.FSourceTexts[0], srcText_);
    EXPECT_EQ(ws.documents.SourceText, "Start the file transfer.\r\nconverted two.doc\r\n");
    EXPECT_TRUE(ok.Reconverted);
    EXPECT_EQ(ws.project.FProjectSaved, kind == TProjectOpenKind::CommandLine);
    EXPECT_TRUE(ws.project.FProjectOpen);
    EXPECT_EQ(ws.project.FProjectPath, path);
    EXPECT_EQ(ws.folders.FLastOpenProPath, app_);
  }
}

TEST_F(ProjectFileTest, AFailedConversionLoadsNothing) {
  const QString doc = WriteText("docs/one.doc", {"1"});
  TWorkspace ws;
  Fresh(ws);
  const QStringList before = Snapshot(ws);
  FakeConverter converter(warehouse_);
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
  for (const QString& bad : {QString("/d/a*b.doc"), QString("/d/a\nb.doc"), QString("/d/xCoSource=y.doc"),
                             QString("/d/tab\t.doc")}) {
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

  ws.project.FBatchRunning = true;
  EXPECT_EQ(CloseFirstStep(ws.project), TCloseStep::Ignore);
  ws.project.FBatchRunning = false;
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
