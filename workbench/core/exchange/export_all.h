#pragma once
// The walk of the term base that every format with entries uses: the current entries (Status 1) in the order
// of their source terms, each formatted by FormatForExport between the opening and closing lines of its
// format. Entries whose history holds "[I]" (read from a foreign file) are left out and not counted.
#include <QStringList>
#include <functional>
#include <vector>

#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// Hands the lines of every exported entry in format (the number of a format that carries entries) with the
// definition to onEntry (its opening and closing lines included), one entry at a time; returns the number of
// entries. A statement that cannot be prepared gives none.
int ExportEntries(TSQLTerm& store, int format, const std::vector<ExportDefPair>& definition,
                  const std::function<void(const QStringList& entryLines)>& onEntry);

// Appends the entries in format (the number of a format that carries entries) with the definition to lines;
// counter grows by the number of entries written. A statement that cannot be prepared adds nothing.
void ExportAll(TSQLTerm& store, int format, const std::vector<ExportDefPair>& definition, QStringList& lines,
               int& counter);
// The same with the export definition installed in lists (ExportFormat, ExportFields).
void ExportAll(TSQLTerm& store, const TExchangeFieldLists& lists, QStringList& lines, int& counter);

}  // namespace twinlex
