#pragma once
// The tagged record block: the term base's current entries as lines of a project file, one group per entry.
//
//   ************NEW ONE**************      the marker, first line of every entry
//   [SOU] source term                      only when not empty
//   [LSO] 0                                source language code
//   [TAR] target term                      only when not empty
//   [LTA] 1                                target language code
//   ****ATT****                            only when an attribute line follows
//   [ATT] Sub: IT                          one per non-empty attribute, keys in kTaggedAttributes order
//   [SRC]  * a source context              always (also empty)
//   [TRC]  * a target context              always
//   [SRP] a.doc [CSP] converted            only when SrcePath is not empty; " [CSP] ..." when CoSrcePath is set
//   [TRP] b.doc [CTP] converted            likewise for the target side
//
// A tag with its blank takes the first six characters of its line; an attribute value begins at the twelfth.
// Values are single-line: a line break inside a value is written as one blank. Ids and statuses are not written;
// entries read back get new ids.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "workbench/core/project/project_lines.h"

#include "workbench/core/workspace/term_base.h"

namespace twinlex {

class TWorkspace;

inline const QString kTaggedMarker = QStringLiteral("************NEW ONE**************");

// The attribute keys of "[ATT] " lines with their record fields, in the order their lines are written.
struct TTaggedAttribute {
  const char16_t* Key;
  QString TTermRecord::*Field;
};
extern const std::array<TTaggedAttribute, kTaggedAttributeCount> kTaggedAttributes;

// The attribute lines of a record ("Ssy: ", "Tsy: ", "Sub: ", ... "His: " followed by the value), for the
// non-empty attributes only, in the order of the field table: what the block's "[ATT] " lines hold.
QStringList AttributeLines(const TTermRecord& record);

// The lines of one record, marker excluded.
QStringList ToTaggedLines(const TTermRecord& record);

// Appends the block of every current entry: source terms in descending order (SQLite NOCASE), entries with an
// equal source term in the order they were stored. Returns the number of lines appended.
int DumpTaggedLines(TSQLTerm& store, QStringList& lines);
// The same lines, each handed to onLine in turn.
int DumpTaggedLines(TSQLTerm& store, const std::function<void(const QString& line)>& onLine);

// Reads a block of blockLines lines. current holds the block's first line, just read from reader; on return it
// holds the line after the block (in a project file the "MT=" line). Every entry with a source term goes to
// store; an entry without one is dropped. Rules:
// - between entries the block ends at its last line, at a line beginning "MT", or at the end of the file;
//   a line other than the marker there is skipped;
// - within an entry every line up to the block's last is applied by its first five characters; only the first
//   "[SRC]"/"[TRC]" counts; unknown "[ATT]" keys are ignored; "[LSO]"/"[LTA]" values must be integers;
// - a negative blockLines is a TProjectFormatError, so is a non-integer language code: the entries stored
//   before it stay stored.
void ReadTaggedBlock(TProjectLineReader& reader, QString& current, int64_t blockLines, int defaultSourceLang,
                     int defaultTargetLang, const std::function<void(const TTermRecord&)>& store);

// Result of reading another project's block into the term base.
enum class TImportProjectResult {
  Imported,    // the block was read (possibly no entry)
  NoMark,      // the file has no byte-order mark: nothing happens, no message
  NotProject,  // the first line does not begin with "source=" in any letter case: message 74
};

// Adds the entries of the project file at path to the workspace's term base (created when there is none), with
// the workspace's languages as defaults and without any import mark: importing a file twice gives every entry
// twice. Sets FTermListStale once the mark is found; each entry stored marks the project changed (also when a
// later line stops the reading).
// Throws std::runtime_error when the file cannot be read and TProjectFormatError for a malformed count or block
// (a count that is no integer imports nothing; a bad language code keeps the entries read before it).
// entriesAdded (optional) receives the number of entries stored.
TImportProjectResult ImportProjectTerms(const QString& path, TWorkspace& ws, int* entriesAdded = nullptr);

// Enabling of the items of the Terminology menu when it opens. "Import Twinlex" and "Import" keep their state.
struct TTerminologyMenuState {
  bool ExportBitext = false;  // mnuExportBitext: a project is open
  bool ClearTermino = false;  // mnuClearTermino: a term base exists
  bool ExportAll = false;     // mnuTerminoExportAll: a term base exists
};
TTerminologyMenuState TerminologyMenuState(bool projectOpen, bool termBaseExists);

}  // namespace twinlex
