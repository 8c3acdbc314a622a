// Loading documents and bitexts into the workspace through the converter, aligning a converted pair with the
// outside aligner, and running a confirmed import-files dialog in order; work files are removed however it ends.
#include "workbench/core/documents/documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "common/folders.h"
#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/rtf_text.h"
#include "workbench/core/documents/translation_memory.h"

namespace twinlex {

namespace fs = std::filesystem;

namespace {

void RemoveFile(const QString& path) {
  std::error_code ec;
  fs::remove(FsPath(path), ec);
}

// Removes work files when the operation ends, however it ends.
class TWorkFiles {
 public:
  explicit TWorkFiles(QStringList paths) : paths_(std::move(paths)) { RemoveAll(); }
  ~TWorkFiles() { RemoveAll(); }
  TWorkFiles(const TWorkFiles&) = delete;
  TWorkFiles& operator=(const TWorkFiles&) = delete;
  void RemoveAll() {
    for (const QString& p : paths_) RemoveFile(p);
  }

 private:
  QStringList paths_;
};

TConverterSetup SetupOf(const TWorkspace& ws, const TDocumentsContext& ctx) {
  return TConverterSetup{ws.folders.FVornexPath, ws.folders.FMonvornPath, ctx.runProgram};
}

// The lines of a text file in the system's text-file reading (byte-order mark honoured, else UTF-8).
std::vector<std::u16string> ReadLinesOrThrow(const QString& path) {
  return common::SplitLines(common::DecodeTextBytes(ReadFileOrThrow(path)));
}

QStringList FileNames(const QStringList& paths) {
  QStringList names;
  names.reserve(paths.size());
  for (const QString& p : paths) names.append(FileNameOf(p));
  return names;
}

bool InsideFolder(const QString& path, const QString& folder) {
  std::error_code ec;
  const fs::path file = fs::weakly_canonical(FsPath(path), ec);
  if (ec) return false;
  const fs::path dir =
      fs::weakly_canonical(FsPath(QString::fromStdString(common::ExcludeTrailingDelimiter(folder.toStdString()))), ec);
  return !ec && file.parent_path() == dir;
}

// Converts the documents of one side into warehouse texts and gives the side's joined canonical text.
void ConvertSide(TWorkspace& ws, const TDocumentsContext& ctx, TSide side) {
  const QStringList& docs = side == TSide::Source ? ws.documents.FSourceDocs : ws.documents.FTargetDocs;
  QStringList& texts = side == TSide::Source ? ws.documents.FSourceTexts : ws.documents.FTargetTexts;
  QString& paneText = side == TSide::Source ? ws.documents.SourceText : ws.documents.TargetText;
  texts.clear();
  paneText.clear();
  TPaneText pane;
  const TConverterSetup setup = SetupOf(ws, ctx);
  try {
    for (const QString& doc : docs) {
      if (!ValidateStorablePath(doc)) {
        ctx.ui.ShowMessage(ctx.localizer.LocalizedMessage(msgRefusedPath, {doc}));
        continue;
      }
      if (!IsRegularFile(doc)) continue;  // a missing document is skipped; its name stays in the label
      ctx.ui.ShowWaitText(ctx.localizer.LocalizedMessage(msgConvertWait, {FileNameOf(doc)}));
      // The converter writes UTF-8 in its run's folder; the warehouse keeps UTF-16LE with byte-order mark, and
      // takes the text only once it is whole.
      QString text;
      ConvertDocumentText(doc, setup, std::numeric_limits<int64_t>::max(), text);
      texts.append(StoreWarehouseText(FileNameOf(doc), CanonicalTextFileBytes(text), ws.folders.DataDir()));
      AppendPane(pane, WarehousePane(text));
    }
  } catch (...) {
    paneText = pane.text;
    ctx.ui.ShowPane(side, pane);
    throw;
  }
  // Taken once the side is whole: a copy sharing the pane's text while documents are still appended would make
  // every append copy all the text before it.
  paneText = pane.text;
  ctx.ui.ShowPane(side, pane);
  ctx.ui.SetDocumentLabel(side, DocumentLabel(ctx.localizer, side, FileNames(docs), QStringLiteral("; ")));
}

// Stores a half, whole, under a fresh warehouse name and gives that name.
QString StoreHalf(const QString& fileName, const std::vector<std::u16string>& lines, const QString& appDir) {
  return StoreWarehouseText(fileName, common::EncodeUtf16LeLines(lines), appDir);
}

void SetOneToOneUnits(TWorkspace& ws) {
  TOneToOne built = BuildOneToOneUnits(ws.documents.SourceText, ws.documents.TargetText);
  ws.alignment.SetAlignment(std::move(built.source), std::move(built.target), std::move(built.units));
}

}  // namespace

std::string ReadFileOrThrow(const QString& path) {
  std::string bytes;
  std::error_code ec;
  if (path.isEmpty() || fs::is_directory(FsPath(path), ec) || !common::ReadFileBytes(FsPath(path), bytes))
    throw std::runtime_error("Cannot open file " + path.toStdString());
  return bytes;
}

bool ConvertDocumentText(const QString& document, const TConverterSetup& setup, int64_t maxBytes, QString& text) {
  text.clear();
  bool fits = true;
  RunConverterWith(document, setup, [&](const QString& produced) {
    struct stat output {};
    if (::lstat(FsPath(produced).c_str(), &output) != 0 || !S_ISREG(output.st_mode))
      throw std::runtime_error("Cannot open file " + produced.toStdString());
    // Every three bytes of the output after a UTF-8 mark give one code unit at least (two bytes held), and the
    // canonical form only adds line breaks: an output too large for that alone is not read.
    const int64_t leastHeld = 2 + 2 * (std::max<int64_t>(output.st_size - 3, 0) / 3);
    if (leastHeld > maxBytes) {
      fits = false;
      return;
    }
    text = CanonicalText(FromU16(common::DecodeTextBytes(ReadFileOrThrow(produced))));
    if (2 + 2 * static_cast<int64_t>(text.size()) > maxBytes) {
      fits = false;
      text.clear();
    }
  });
  return fits;
}

TPaneText WarehousePane(const QString& decoded) {
  TPaneText pane;
  const std::u16string_view text(reinterpret_cast<const char16_t*>(decoded.utf16()),
                                 static_cast<size_t>(decoded.size()));
  if (!IsRtfText(text)) {
    pane.text = CanonicalText(decoded);
    return pane;
  }
  const TRtfText rendered = RtfToText(text);
  pane.text = CanonicalText(FromU16(rendered.text));
  pane.boldRuns.reserve(rendered.bold.size());
  for (const TRtfRun& run : rendered.bold) pane.boldRuns.push_back({run.start, run.length});
  return pane;
}

void AppendPane(TPaneText& to, const TPaneText& from) {
  const int shift = static_cast<int>(to.text.size());
  for (const TTextRun& run : from.boldRuns) to.boldRuns.push_back({run.start + shift, run.length});
  to.text += from.text;
}

TPaneText ReadWarehouseText(const QString& path) {
  return WarehousePane(FromU16(common::DecodeTextBytes(ReadFileOrThrow(path))));
}

QString TempFolderOf(const TDocumentsContext& ctx) {
  return ctx.tempFolder.isEmpty() ? QString::fromStdString(common::PrivateTempFolder()) : ctx.tempFolder;
}

QString DocumentLabel(const TLocalizeClass& localizer, TSide side, const QStringList& names, const QString& separator) {
  const int number = side == TSide::Source ? msgSourceDocLabel : msgTargetDocLabel;
  return localizer.LocalizedMessage(number, {QStringLiteral("- ")}) + names.join(separator);
}

void LoadDocuments(TWorkspace& ws, const TDocumentsContext& ctx) {
  ctx.ui.ShowDocumentsPage();
  TWaitScope wait(ctx.ui, QString());
  ws.documents.SourceText.clear();
  ws.documents.TargetText.clear();
  ctx.ui.ShowPane(TSide::Source, {});
  ctx.ui.ShowPane(TSide::Target, {});
  ConvertSide(ws, ctx, TSide::Source);
  ConvertSide(ws, ctx, TSide::Target);
}

void ImportBitexts(TWorkspace& ws, const TDocumentsContext& ctx) {
  ctx.ui.ShowDocumentsPage();
  TWaitScope wait(ctx.ui, ctx.localizer.LocalizedMessage(msgBitextWait));
  // Work files of this import only: another window's import or alignment uses a folder of its own.
  const common::TRunFolder run(TempFolderOf(ctx).toStdString(), "bitext-");
  const QString temp = QString::fromStdString(run.Path()) + u'/';
  const TConverterSetup setup = SetupOf(ws, ctx);
  TBitextHalves halves;
  QString base;  // the name the halves take: the last bitext's name without its last four characters
  bool converted = false;
  for (const QString& bitext : ws.documents.FBitexts) {
    if (!ValidateStorablePath(bitext)) {
      ctx.ui.ShowMessage(ctx.localizer.LocalizedMessage(msgRefusedPath, {bitext}));
      continue;
    }
    const QString name = FileNameOf(bitext);
    base = name.left(std::max<qsizetype>(0, name.size() - 4));
    const QString text = temp + base + QStringLiteral(".txt");
    TWorkFiles work({text});
    RunConverter(bitext, text, setup);
    // Each bitext's text is split on its own: its heading row never becomes a pair, and a bitext whose text
    // has an odd number of lines cannot shift the pairs of the next one.
    TBitextHalves pairs = SplitBitextText(ReadLinesOrThrow(text));
    for (auto [from, to] : {std::pair{&pairs.source, &halves.source}, std::pair{&pairs.target, &halves.target}})
      to->insert(to->end(), std::make_move_iterator(from->begin()), std::make_move_iterator(from->end()));
    converted = true;
  }
  if (!converted) return;
  if (halves.source.empty()) {
    // Nothing is stored and the panes keep what they show.
    ctx.ui.ShowMessage(ctx.localizer.LocalizedMessage(msgNoPairSurvives));
    return;
  }
  const QStringList names = FileNames(ws.documents.FBitexts);
  ws.documents.FSourceTexts.append(StoreHalf(base + QStringLiteral("_Srce.txt"), halves.source, ws.folders.DataDir()));
  const TPaneText sourcePane = HalfPane(halves.source);
  ws.documents.SourceText = sourcePane.text;
  ctx.ui.SetDocumentLabel(TSide::Source, DocumentLabel(ctx.localizer, TSide::Source, names, QStringLiteral("; ")));
  ctx.ui.SetDocumentLabel(TSide::Target, DocumentLabel(ctx.localizer, TSide::Target, names, QStringLiteral("; ")));
  ws.documents.FTargetTexts.append(StoreHalf(base + QStringLiteral("_Trgt.txt"), halves.target, ws.folders.DataDir()));
  const TPaneText targetPane = HalfPane(halves.target);
  ws.documents.TargetText = targetPane.text;
  SetOneToOneUnits(ws);
  ctx.ui.ShowPane(TSide::Source, sourcePane);
  ctx.ui.ShowPane(TSide::Target, targetPane);
  ctx.ui.ShowDocumentsPage();
}

TBitextHalves AlignJoinedTexts(const QString& sourceText, const QString& targetText, const TConverterSetup& setup,
                               const QString& tempFolder) {
  // The work files lie in a folder of this run, removed with them when it ends: another window's alignment has
  // its own, and nothing an earlier run left can be taken for this run's output.
  const common::TRunFolder run(tempFolder.toStdString(), "align-");
  const QString temp = QString::fromStdString(run.Path()) + u'/';
  const QString srce = temp + QStringLiteral("srce.txt"), trgt = temp + QStringLiteral("trgt.txt");
  const QString page = temp + QStringLiteral("bitext.htm"), text = temp + QStringLiteral("bitext.txt");
  for (const auto& [joined, joinedFile] : {std::pair{&sourceText, srce}, std::pair{&targetText, trgt}})
    common::WriteFileBytes(FsPath(joinedFile), CanonicalTextFileBytes(*joined), common::TFileWriterNamed::ByProgram);

  // The aligner: seven arguments, no shell.
  const std::string aligner = (setup.vornexPath + QStringLiteral("/vornUC7")).toStdString();
  if (setup.runProgram)
    setup.runProgram(aligner,
                     {aligner, kAlignerOptions, kAlignerLanguagePair, setup.monvornPath.toStdString(),
                      setup.vornexPath.toStdString(), srce.toStdString(), trgt.toStdString(), page.toStdString()},
                     {});
  RemoveFile(srce);
  RemoveFile(trgt);
  RunConverter(page, text, setup);
  RemoveFile(page);
  const std::vector<std::u16string> lines = ReadLinesOrThrow(text);
  RemoveFile(text);
  return SplitBitextText(lines);
}

TPaneText HalfPane(const std::vector<std::u16string>& lines) { return WarehousePane(CanonicalText(lines)); }

void StoreAlignedHalf(const QString& path, const std::vector<std::u16string>& lines) {
  common::WriteFileAtomic(FsPath(path), common::EncodeUtf16LeLines(lines), common::TFileWriterNamed::ByProgram);
}

bool AlignDocuments(TWorkspace& ws, const TDocumentsContext& ctx) {
  if (ws.documents.FSourceTexts.isEmpty() || ws.documents.FTargetTexts.isEmpty())
    throw std::runtime_error("There is no converted text to align.");
  ws.alignment.ClearAlignment();
  // The wait text stands while the aligner and the converter run, and goes however the alignment ends.
  struct TAlignWait {
    IDocumentsUi& ui;
    ~TAlignWait() { ui.ShowWaitText(QString()); }
  } wait{ctx.ui};
  ctx.ui.ShowWaitText(ctx.localizer.LocalizedMessage(msgAlignWait));
  QString joined[2];
  for (int side = 0; side < 2; ++side)
    for (const QString& file : side == 0 ? ws.documents.FSourceTexts : ws.documents.FTargetTexts)
      joined[side] += ReadWarehouseText(file).text;
  TBitextHalves halves = AlignJoinedTexts(joined[0], joined[1], SetupOf(ws, ctx), TempFolderOf(ctx));
  if (halves.source.empty()) {
    ctx.ui.ShowMessage(ctx.localizer.LocalizedMessage(msgNoPairSurvives));
    return false;
  }
  // The first converted text of each side takes the aligned text; one outside the warehouse (a project file can
  // name any file) is never overwritten: the aligned text goes to a new warehouse file instead, whole.
  const QString warehouse = WarehouseFolder(ws.folders.DataDir());
  auto store = [&](const QString& first, const std::vector<std::u16string>& lines) {
    if (!InsideFolder(first, warehouse))
      return StoreWarehouseText(FileNameOf(first), common::EncodeUtf16LeLines(lines), ws.folders.DataDir());
    StoreAlignedHalf(first, lines);
    return first;
  };
  const QString s = store(ws.documents.FSourceTexts.front(), halves.source);
  const QString t = store(ws.documents.FTargetTexts.front(), halves.target);
  const TPaneText sourcePane = HalfPane(halves.source), targetPane = HalfPane(halves.target);
  ws.documents.FSourceTexts = QStringList{s};
  ws.documents.FTargetTexts = QStringList{t};
  ws.documents.SourceText = sourcePane.text;
  ws.documents.TargetText = targetPane.text;
  SetOneToOneUnits(ws);
  ctx.ui.ShowPane(TSide::Source, sourcePane);
  ctx.ui.ProcessMessages();
  ctx.ui.ShowPane(TSide::Target, targetPane);
  return true;
}

void ImportChosenFiles(TWorkspace& ws, const TDocumentsContext& ctx) {
  if (!ws.documents.FSourceDocs.isEmpty()) LoadDocuments(ws, ctx);
  if (!ws.documents.FBitexts.isEmpty()) ImportBitexts(ws, ctx);
  if (!ws.documents.FMemories.isEmpty()) ImportTranslationMemory(ws, ctx, 0);
}

}  // namespace twinlex
