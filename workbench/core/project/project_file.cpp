// Project sessions: loading a project file into the working state (all or nothing, with the converted texts
// found, converted again or copied into the warehouse), saving it, and the project commands' state changes.
// The file's bytes themselves are the codec's part (project_codec.cpp).
#include "workbench/core/project/project_file.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/documents/converter_run.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/extraction/engine_results.h"
#include "workbench/core/project/project_lines.h"
#include "workbench/core/project/project_texts.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

namespace fs = std::filesystem;

namespace {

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

void SaveProject(const TWorkspace& ws, const QString& path) {
  common::WriteFileAtomic(FsPath(path), EncodeProject(ws));
}

TProjectLoadResult LoadProject(TWorkspace& ws, const QString& path, IDocumentConverter& converter,
                               const TProjectLoadLimits& limits) {
  TProjectLoadResult result;
  TProjectTexts texts(ws.folders.DataDir(), converter, limits);
  try {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot open file " + path.toStdString());
    const QByteArray bytes = file.readAll();
    file.close();
    TProjectData d;
    result.Status = DecodeProject(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), d);
    if (result.Status != TProjectStatus::Loaded) return result;

    TSideTexts source = texts.Resolve(d.SourceDocs, d.SourceTexts);
    TSideTexts target = texts.Resolve(d.TargetDocs, d.TargetTexts);
    if (d.HasTables && !d.Units.empty())
      texts.AlignAgain(d.SourceDocs, d.TargetDocs, d.SourceSegments, d.TargetSegments, source, target);
    if (d.HasTables) {
      // A text made again from its documents and not given back by aligning them again is not the text the
      // units were made on (the documents changed): units that no longer fall on its lines would show pieces of
      // other lines.
      for (const auto& [side, segments] :
           {std::pair{&source, &d.SourceSegments}, std::pair{&target, &d.TargetSegments}})
        if (!side->Converted.isEmpty() && FirstSegmentOffLines(*segments, side->Pane.text) >= 0) {
          QStringList converted = side->Converted;
          converted.removeDuplicates();  // a document named again was converted once
          const QString names = converted.join(QStringLiteral("; "));
          throw TProjectLoadRefused(
              QStringLiteral("The aligned units do not fall on the lines of the texts converted again from %1")
                  .arg(names),
              {msgUnitsOffRemadeText, {names}});
        }
    }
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
    result.Notices = texts.Notices();
    if (result.Reconverted) ws.project.MarkChanged();
    return result;
  } catch (const TProjectLoadRefused& e) {
    texts.RemoveMade();
    result = TProjectLoadResult{};
    result.Status = TProjectStatus::Failed;
    result.Error = QString::fromStdString(e.what());
    result.Message = e.Message;
    return result;
  } catch (const std::exception& e) {
    texts.RemoveMade();
    result = TProjectLoadResult{};
    result.Status = TProjectStatus::Failed;
    result.Error = QString::fromStdString(e.what());
    return result;
  }
}

TProjectLoadResult OpenProject(TWorkspace& ws, const QString& path, IDocumentConverter& converter,
                               TProjectOpenKind kind, const TProjectLoadLimits& limits) {
  TProjectLoadResult result = LoadProject(ws, path, converter, limits);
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

void ProjectSaveCancelled(TProjectPart& project) { project.FProjectSaved = false; }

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
  if (project.busy.IsBatchRunning()) return TCloseStep::Ignore;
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
