#pragma once
// The project file's codec (".pst"): the whole file as bytes from a workspace, and the file read back into a
// TProjectData with its structure checked, before anything of a workspace changes.
//
// File layout (UTF-16LE, byte-order mark, CR LF after every line, the last included):
//   Source=<docs*bitexts*memory paths>CoSource=<converted texts>
//   Target=<docs*bitexts*memory paths>CoSource=<converted texts>
//   Fiches=<L>                          then the L lines of the tagged record block (tagged_block.h)
//   MT=<units>                          then FirstSource,FirstTarget,ExtraSource,ExtraTarget,Score per unit
//   DS=<n> / DC=<n>                     then "term",Score,N,pos1..posN,F,form1..formF per candidate
//   PS=<n> / PC=<n>                     then StartPos,EndPos,Length,LineCount,0 per segment
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/core/workspace/alignment.h"
#include "workbench/core/workspace/candidates.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

class TWorkspace;

// A path can be written into a project file's document lines: no line break or other control character, no
// "*" (the list separator) and no "CoSource=" (the key that ends the list).
bool IsStorableProjectPath(const QString& path);

// Splits line 1 or 2: the entries after the first "=" up to the first "CoSource=", the texts after it, both
// split at "*" (an empty part gives one empty piece). Without "CoSource=" only entries.
void ParseDocumentLine(const QString& line, QStringList& entries, QStringList& texts);

// The whole file as bytes. Throws std::runtime_error when a path cannot be stored in the format
// (IsStorableProjectPath); every other value is written single-line.
std::string EncodeProject(const TWorkspace& ws);
// The content of a project file as read, before it is applied to a workspace.
struct TProjectData {
  QStringList SourceDocs, SourceTexts, TargetDocs, TargetTexts;
  bool HasTables = false;  // a "Fiches=" line with a value: term base, units, candidates and segments follow
  std::vector<TTermRecord> Records;
  TUnitTable Units;
  TCandidateList SourceCandidates, TargetCandidates;
  TSegmentTable SourceSegments, TargetSegments;
};

enum class TProjectStatus {
  Loaded,        // LoadProject's result 0
  NoMark,        // result -1: no byte-order mark (FF FE), no message of its own
  NoSourceLine,  // result -1: the first line does not begin with "Source=": message 8
  Failed,        // result -1: malformed file, unreadable file or failed conversion; Error says what
};

// Decodes and checks the file structure (counts, values, units against the segment counts). Status Loaded
// with data filled, NoMark or NoSourceLine; throws TProjectFormatError for a malformed file. A candidate keeps
// each of its positions once, in the order written, and has as many occurrences (a removed one, written without
// positions, keeps 0).
TProjectStatus DecodeProject(std::string_view bytes, TProjectData& data);

// Checks every segment (StartPos >= 1, Length >= 0, StartPos + Length - 1 <= the text length) and every
// candidate position (1..text length) against the lengths of the two texts. Throws TProjectFormatError.
void CheckAgainstTexts(const TProjectData& data, qsizetype sourceLength, qsizetype targetLength);

}  // namespace twinlex
