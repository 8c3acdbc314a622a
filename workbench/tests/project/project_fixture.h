/*
 * Sets up a temporary application folder for the project file tests, with a Documents_Warehouse
 * that holds one converted text a side. SetUp runs before each test and writes a.txt and b.txt.
 * SmallLines embeds their paths and FillSmall refers to them, so both are meaningful only after
 * SetUp. FillSmall fills a workspace that SaveProject writes exactly as SmallLines, and Bytes
 * turns such lines into UTF-16LE file bytes to compare or load. FakeConverter records its calls
 * and returns scripted results, and Snapshot reduces a workspace to strings so a failed load can
 * be checked against the state before it.
 */
#pragma once
// The project file tests' fixture: a folder with a warehouse and two converted texts, a small working state and
// its project lines, candidates, a scripted converter and a snapshot of everything a project restores.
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
#include "workbench/core/base/qt_text.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/extraction/engine_results.h"
#include "workbench/core/extraction/pairing.h"
#include "workbench/core/project/project_file.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/value_limits.h"
#include "workbench/core/workspace/workspace.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex::project_test {

using testing::Entry;
using testing::FileTransfer;

// Encodes lines with EncodeUtf16LeLines, so the line breaks and mark are those that function adds.
// These are the bytes SaveProject output is compared with.
inline std::string Bytes(const QStringList& lines) {
  std::vector<std::u16string> u;
  for (const QString& l : lines) u.push_back(ToU16(l));
  return common::EncodeUtf16LeLines(u);
}

inline std::string ReadBytes(const QString& path) {
  std::string bytes;
  common::ReadFileBytes(path.toStdString(), bytes);
  return bytes;
}

// Builds a candidate unit. The score defaults to 0.0 when not given.
inline SemeUnit Candidate(int occurrences, std::vector<int> positions, QStringList forms, double score = 0.0) {
  SemeUnit u;
  u.Occurrences = occurrences;
  u.Positions = std::move(positions);
  u.Forms = std::move(forms);
  u.Score = score;
  return u;
}

// Documents the fake converter "converts": each call gives the text "converted <file name>", or TooLarge when it
// does not fit maxBytes as the warehouse holds it; its aligner gives what the test scripts.
class FakeConverter : public IDocumentConverter {
 public:
  TResult ConvertDocument(const QString& document, int64_t maxBytes, QString& text) override {
    // Every call is recorded before anything can fail, so a throwing call still appears in calls.
    calls << document;
    if (fails) throw std::runtime_error("Cannot open file converted.txt");
    text = QStringLiteral("converted ") + document.mid(document.lastIndexOf('/') + 1) + QStringLiteral("\r\n");
    // A file takes 2 bytes for the mark plus 2 per code unit. "/d/a.doc" gives "converted
    // a.doc\r\n", 17 units, so 36 bytes: a maxBytes of 35 gives TooLarge and 36 gives Converted.
    return 2 + 2 * text.size() > maxBytes ? TResult::TooLarge : TResult::Converted;
  }
  // The aligner: none gives no pair.
  TBitextHalves AlignTexts(const QString& sourceText, const QString& targetText) override {
    aligned << sourceText + u'|' + targetText;
    // With no script set, the aligner returns empty halves.
    return align ? align() : TBitextHalves{};
  }
  // The documents passed to ConvertDocument, in call order.
  QStringList calls;
  // When set, every conversion throws instead of returning.
  bool fails = false;
  std::function<TBitextHalves()> align;
  QStringList aligned;  // the texts given to the aligner, source and target joined by '|'
};

// A summary of everything LoadProject may change, to show that a failed load changed nothing.
inline QStringList Snapshot(const TWorkspace& ws) {
  QStringList s;
  // The term base's address is included, so replacing the object counts as a change even when the
  // entry count stays the same. The count is -1 when there is none.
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
    // A failed assertion in SetUp stops the test before its body runs.
    ASSERT_TRUE(dir_.isValid());
    // app_ ends with '/', and every helper path is built by appending a relative name to it.
    app_ = dir_.path() + '/';
    warehouse_ = app_ + "Documents_Warehouse";
    QDir().mkpath(warehouse_);
    srcText_ = WriteText("Documents_Warehouse/a.txt", {"Start the file transfer."});
    tgtText_ = WriteText("Documents_Warehouse/b.txt", {"Lancez le transfert de fichier."});
  }

  // Creates any missing parent folders, then writes the lines as a UTF-16LE text. Returns the full
  // path, which the project lines embed.
  QString WriteText(const QString& relative, const QStringList& lines) {
    const QString path = app_ + relative;
    QDir().mkpath(QFileInfo(path).path());
    std::vector<std::u16string> u;
    for (const QString& l : lines) u.push_back(ToU16(l));
    common::WriteUtf16LeLines(path.toStdString(), u);
    return path;
  }

  // Each call with the default name overwrites the same p.pst.
  QString WriteProject(const std::string& bytes, const QString& name = "p.pst") {
    const QString path = app_ + name;
    common::WriteFileBytes(path.toStdString(), bytes);
    return path;
  }

  // Gives a workspace only the application folder, leaving everything else empty.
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

  // The lines SaveProject writes for FillSmall. Fiches=12 counts the 12 block lines at indices 3
  // through 14. MT, DS, DC, PS and PC each count the lines that follow them. The candidate line
  // reads: score 0, one occurrence at position 11, two forms.
  QStringList SmallLines() const {
    QStringList lines = {"Source=/d/a.docCoSource=" + srcText_,
                         "Target=/d/b.docCoSource=" + tgtText_,
                         "Fiches=12",
                         "************NEW ONE**************",
                         "[SOU] file transfer",
                         "[LSO] 0",
                         "[TAR] transfert de fichier",
                         "[LTA] 1",
                         "****ATT****",
                         "[ATT] Sub: IT",
                         "[ATT] His: Ann 2009/05/01",
                         "[SRC]  * Start the file transfer.",
                         "[TRC]  * Lancez le transfert de fichier.",
                         "[SRP] a.doc",
                         "[TRP] b.doc",
                         "MT=1",
                         "0,0,0,0,1",
                         "DS=1",
                         "\"file transfer\",0,1,11,2,file,transfer",
                         "DC=0",
                         "PS=1",
                         "1,26,24,1,0",
                         "PC=1",
                         "1,33,31,1,0"};
    return lines;
  }

  QTemporaryDir dir_;
  QString app_, warehouse_, srcText_, tgtText_;
};

}  // namespace twinlex::project_test
