#pragma once
// Terminology > Export Bitext: the aligned units of the open project as a two-column HTML page, written through
// the same writer as the aligner stand-in's pages (common/bitext_html.h), so that the converter reads the page
// back into the same pairs (cells are HTML-escaped; the converter decodes them).
#include <QString>
#include <vector>

#include "common/bitext_html.h"
#include "workbench/core/settings/ini_file.h"
#include "workbench/core/settings/localize.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

// The page title: message 6 formatted with "- " followed by the caption of the source-document label.
QString BitextTitle(const TLocalizeClass& localizer, const QString& sourceLabelCaption);

// The rows of the page: for every unit in table order, the text of its first source segment and of its first
// target segment, taken from the canonical texts by StartPos and Length (clamped to the text); a unit with an
// empty side gets no row.
std::vector<common::BitextRow> BitextRows(const TWorkspace& ws);

// Writes the page to path (replacing it atomically) and returns the number of rows written. Throws
// std::runtime_error "Cannot create file <path>" when it cannot be written.
int WriteBitextHtml(const QString& path, const QString& title, const TWorkspace& ws);

// The whole export after the save dialog: the page, then "Format" = 4 in the section "Bitext Options" of the
// options file. The caller checks FUnitCount first (message 68 when it is 0) and shows message 70 afterwards.
int ExportBitext(const QString& path, const QString& title, const TWorkspace& ws, TIniFile& options);

}  // namespace twinlex
