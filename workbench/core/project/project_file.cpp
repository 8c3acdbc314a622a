// Project sessions: loading a project file into the working state (all or nothing, with the converted texts
// found, converted again or copied into the warehouse), saving it, and the project commands' state changes.
// The file's bytes themselves are the codec's part (project_codec.cpp).
#include "workbench/core/project/project_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/extraction/engine_results.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

namespace fs = std::filesystem;

namespace {

struct TSideTexts {
  QStringList Texts;
  TPaneText Pane;
  bool Remade = false;  // a text was converted again or copied into the warehouse
};

// A converted text is read from outside the warehouse only when it has the form of one and a bounded size.
constexpr off_t kMaxOutsideTextBytes = off_t{64} << 20;

// A converted text that a project names outside this program's warehouse (a project made with another program
// folder or by another user) is read only when it is a regular file (a link is followed to a regular file only;
// devices, pipes and folders are never opened) of at most kMaxOutsideTextBytes, in the form of every converted
// text: UTF-16LE with byte-order mark, without U+0000. false, with nothing read, otherwise.
bool ReadOutsideConvertedText(const QString& path, std::string& bytes) {
  bytes.clear();
  const std::string name = path.toStdString();
  struct stat named {};
  if (name.empty() || ::stat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      named.st_size > kMaxOutsideTextBytes)
    return false;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat opened {};
  bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino;
  char block[1 << 16];
  while (ok) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(block, static_cast<size_t>(n));
    ok = bytes.size() <= static_cast<size_t>(kMaxOutsideTextBytes);
  }
  ::close(fd);
  ok = ok && bytes.size() % 2 == 0 && HasUtf16LeMark(bytes);
  for (size_t i = 2; ok && i < bytes.size(); i += 2) ok = bytes[i] != 0 || bytes[i + 1] != 0;
  if (!ok) bytes.clear();
  return ok;
}

bool IsRegularFile(const QString& path) {
  std::error_code ec;
  return !path.isEmpty() && fs::is_regular_file(FsPath(path), ec);
}

// The converted texts of one side. From the first one that does not lie in the warehouse on, the documents are
// converted again into the warehouse, as on their import; the texts before it stay listed, as they stay shown.
// When none of those documents can be reached, the named texts are taken instead: those in the warehouse as
// they are, the others copied into it when they are converted texts (ReadOutsideConvertedText); a file outside
// the warehouse is never written.
TSideTexts ResolveTexts(const QString& dataDir, const QStringList& docs, const QStringList& texts,
                        IDocumentConverter& converter) {
  const QString warehouse = WarehouseFolder(dataDir);
  TSideTexts side;
  qsizetype missing = -1;
  for (qsizetype i = 0; i < texts.size() && missing < 0; ++i)
    if (!LiesInsideFolder(texts[i], warehouse)) missing = i;
  const qsizetype loaded = missing < 0 ? texts.size() : missing;
  for (qsizetype i = 0; i < loaded; ++i) {
    AppendPane(side.Pane, ReadWarehouseText(texts[i]));
    side.Texts << texts[i];
  }
  if (missing < 0) return side;
  side.Remade = true;
  const bool reachable = std::any_of(docs.begin() + std::min(missing, docs.size()), docs.end(), IsRegularFile);
  if (!reachable) {
    for (qsizetype i = missing; i < texts.size(); ++i) {
      if (LiesInsideFolder(texts[i], warehouse)) {
        AppendPane(side.Pane, ReadWarehouseText(texts[i]));
        side.Texts << texts[i];
        continue;
      }
      std::string bytes;
      if (!ReadOutsideConvertedText(texts[i], bytes)) continue;
      const QString copy = WarehouseNameFor(FileNameOf(texts[i]), dataDir);
      common::WriteFileAtomic(FsPath(copy), bytes);
      AppendPane(side.Pane, WarehousePane(FromU16(common::DecodeTextBytes(bytes))));
      side.Texts << copy;
    }
    return side;
  }
  for (qsizetype i = missing; i < docs.size(); ++i) {
    if (!IsRegularFile(docs[i])) continue;
    QString textPath, text;
    if (!converter.ConvertDocument(docs[i], textPath, text)) continue;
    side.Texts << textPath;
    AppendPane(side.Pane, WarehousePane(text));
  }
  return side;
}

// SourceTermState/TargetTermState of many terms at once, over a store that holds current entries only:
// the first matching entry decides, source terms match without ASCII letter case, target terms exactly.
class TTermStateIndex {
 public:
  explicit TTermStateIndex(TSQLTerm& store) {
    auto& db = store.Binding();
    db.Query(u"SELECT SrceTerm, TrgtTerm, His FROM terms WHERE Status = '1' ORDER BY id;", [&](sqlite3_stmt* s) {
      const int state = FromU16(db.ColumnText(s, 2)).startsWith(QStringLiteral("[I]")) ? 2 : 1;
      source_.try_emplace(Key(FromU16(db.ColumnText(s, 0)), true), state);
      target_.try_emplace(FromU16(db.ColumnText(s, 1)), state);
      return true;
    });
  }
  int SourceState(const QString& term) const { return Find(source_, Key(term, true)); }
  int TargetState(const QString& term) const { return Find(target_, Key(term, false)); }

 private:
  // The store never holds U+0000 (it is removed from every value written), so a lookup ignores it too; source
  // terms compare with ASCII letters lower-cased. Most terms need no change and are not copied.
  static QString Key(const QString& s, bool asciiLower) {
    auto changes = [asciiLower](QChar c) { return c.unicode() == 0 || (asciiLower && c >= u'A' && c <= u'Z'); };
    if (std::none_of(s.cbegin(), s.cend(), changes)) return s;
    QString key;
    key.reserve(s.size());
    for (QChar c : s) {
      if (c.unicode() == 0) continue;
      key += (asciiLower && c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
    }
    return key;
  }
  static int Find(const std::unordered_map<QString, int>& map, const QString& key) {
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
  }
  std::unordered_map<QString, int> source_, target_;
};

}  // namespace

QString WarehouseFolder(const TFoldersPart& folders) {
  return folders.DataDir() + QStringLiteral("Documents_Warehouse");
}

bool LiesInsideFolder(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  std::error_code ec;
  const fs::path file = fs::canonical(FsPath(path), ec);
  if (ec || !fs::is_regular_file(file, ec)) return false;
  const fs::path root = fs::canonical(FsPath(folder), ec);
  if (ec) return false;
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f)
    if (f == file.end() || *f != *r) return false;
  return f != file.end();
}

void SaveProject(const TWorkspace& ws, const QString& path) {
  common::WriteFileAtomic(FsPath(path), EncodeProject(ws));
}

TProjectLoadResult LoadProject(TWorkspace& ws, const QString& path, IDocumentConverter& converter) {
  TProjectLoadResult result;
  try {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot open file " + path.toStdString());
    const QByteArray bytes = file.readAll();
    file.close();
    TProjectData d;
    result.Status = DecodeProject(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), d);
    if (result.Status != TProjectStatus::Loaded) return result;

    TSideTexts source = ResolveTexts(ws.folders.DataDir(), d.SourceDocs, d.SourceTexts, converter);
    TSideTexts target = ResolveTexts(ws.folders.DataDir(), d.TargetDocs, d.TargetTexts, converter);
    CheckAgainstTexts(d, source.Pane.text.size(), target.Pane.text.size());
    // The file does not keep which candidates gave their occurrences to a variant; the merge tells it again.
    RestoreMergedFlags(d.SourceCandidates);
    RestoreMergedFlags(d.TargetCandidates);

    std::unique_ptr<TSQLTerm> base;
    if (d.HasTables) {
      base = std::make_unique<TSQLTerm>(QStringLiteral(":memory:"), true);
      base->CreateTables();
      base->InsertTerms(d.Records);  // a record that cannot be stored loses only itself
      const TTermStateIndex states(*base);
      for (int i = 0; i < d.SourceCandidates.Count(); ++i)
        d.SourceCandidates.Unit(i).TermState = states.SourceState(d.SourceCandidates.Term(i));
      for (int i = 0; i < d.TargetCandidates.Count(); ++i)
        d.TargetCandidates.Unit(i).TermState = states.TargetState(d.TargetCandidates.Term(i));
    }

    // Nothing below throws: the workspace changes only here, all at once.
    ws.documents.FSourceDocs = std::move(d.SourceDocs);
    ws.documents.FTargetDocs = std::move(d.TargetDocs);
    ws.documents.FSourceTexts = std::move(source.Texts);
    ws.documents.FTargetTexts = std::move(target.Texts);
    ws.documents.SourceText = std::move(source.Pane.text);
    ws.documents.TargetText = std::move(target.Pane.text);
    result.SourceBold = std::move(source.Pane.boldRuns);
    result.TargetBold = std::move(target.Pane.boldRuns);
    ws.documents.FSourceLength = static_cast<int>(ws.documents.SourceText.size()) + 1;
    ws.documents.FTargetLength = static_cast<int>(ws.documents.TargetText.size()) + 1;
    ws.documents.FLengthRatio = static_cast<double>(ws.documents.FTargetLength) / ws.documents.FSourceLength;
    ws.project.FTermListStale = true;
    if (d.HasTables) {
      ws.project.FTermBase = std::move(base);
      ws.alignment.SetAlignment(std::move(d.SourceSegments), std::move(d.TargetSegments), std::move(d.Units));
      ws.candidates.ClearCandidates();
      ws.candidates.FSourceCandidates = std::move(d.SourceCandidates);
      ws.candidates.FTargetCandidates = std::move(d.TargetCandidates);
      for (int i = 0; i < ws.candidates.FSourceCandidates.Count(); ++i)
        if (ws.candidates.FSourceCandidates.Unit(i).Occurrences > 0) result.SourceRows.push_back(i);
    } else {
      // Tables left from before (a bitext import aligns its texts without opening a project) belong to the
      // texts just replaced: their positions and segment indexes would point into the new texts.
      ws.alignment.ClearAlignment();
      ws.candidates.ClearCandidates();
    }
    result.Reconverted = source.Remade || target.Remade;
    if (result.Reconverted) ws.project.FProjectSaved = false;
    return result;
  } catch (const std::exception& e) {
    result = TProjectLoadResult{};
    result.Status = TProjectStatus::Failed;
    result.Error = QString::fromStdString(e.what());
    return result;
  }
}

TProjectLoadResult OpenProject(TWorkspace& ws, const QString& path, IDocumentConverter& converter,
                               TProjectOpenKind kind) {
  TProjectLoadResult result = LoadProject(ws, path, converter);
  if (result.Status != TProjectStatus::Loaded) return result;
  ws.project.FProjectPath = path;
  ws.folders.FLastOpenProPath = FolderOf(path);
  ws.project.FProjectOpen = true;
  ws.project.FProjectSaved = kind == TProjectOpenKind::CommandLine || !result.Reconverted;
  return result;
}

int OpenFailureMessage(const TProjectLoadResult& result, TProjectOpenKind kind) {
  switch (result.Status) {
    case TProjectStatus::NoSourceLine: return msgNoSourceLine;
    case TProjectStatus::NoMark: return kind == TProjectOpenKind::Menu ? msgNoSourceLine : 0;
    default: return 0;
  }
}

bool IsCommandLineProject(const QString& argument) {
  std::error_code ec;
  return argument.contains(QStringLiteral(".pst")) && fs::is_regular_file(FsPath(argument), ec);
}

void ProjectSavedAs(TWorkspace& ws, const QString& path) {
  ws.project.FProjectPath = TrimCtl(path);
  ws.project.FProjectSaved = true;
  ws.project.FProjectOpen = true;
  ws.folders.FLastSavePath = FolderOf(ws.project.FProjectPath);
}

void ProjectSaveCancelled(TProjectPart& project) {
  project.FProjectOpen = true;
  project.FProjectSaved = false;
}

void ResetProjectState(TWorkspace& ws) {
  ws.documents.SourceText.clear();
  ws.documents.TargetText.clear();
  ws.project.FTermListStale = true;
  ws.alignment.ClearAlignment();
  ws.project.ReleaseTermBase();
  ws.project.FProjectSaved = true;
  ws.project.FProjectOpen = false;
  ws.candidates.ClearCandidates();
  ws.project.FProjectPath.clear();
  ws.documents.ClearDocuments();
}

TCloseStep CloseFirstStep(const TProjectPart& project) {
  if (project.FBatchRunning) return TCloseStep::Ignore;
  return project.FProjectSaved ? TCloseStep::Reset : TCloseStep::AskSave;
}

TProjectMenuState ProjectMenuState(bool projectOpen, bool projectSaved) {
  return {!projectOpen, projectOpen, !projectOpen, projectOpen && !projectSaved};
}

QString ProjectCaption(const QString& projectPath) {
  const QString title = QStringLiteral("Twinlex 2009");
  return projectPath.isEmpty() ? title : title + QStringLiteral(" - ") + FileNameOf(projectPath);
}

QStringList ProjectStatusPanels(const QString& projectPath, const QString& sourceLanguage,
                                const QString& targetLanguage) {
  if (projectPath.isEmpty()) return {QString(), QString()};
  return {FileNameOf(projectPath), sourceLanguage + QStringLiteral(" -> ") + targetLanguage};
}

QString DocumentLabelArgument(const QStringList& documents) {
  QStringList names;
  for (const QString& d : documents) names << FileNameOf(d);
  return QStringLiteral("- ") + names.join(QStringLiteral("; "));
}

}  // namespace twinlex
