#pragma once
// The engine's result database: one SQLite file per scan holding the candidate terms (terms), their occurrence
// positions (positions), the stems of their content words (lstforms) and the ids marked as nested in a longer
// candidate (deletedterms). The engine writes it; the engine and the workbench read it. This is the one place that
// spells its tables, columns and queries: writers and readers take the texts from here.
//
// Every value goes into the statement text: as a quoted literal ('5'), whose INT columns store it as an integer
// through their affinity, or, when the engine writes many rows at once, inside one JSON literal that the statement
// takes apart into the same values (integers for the INT columns). Ids are 0, 1, 2 ... in the order the scan first met
// the candidates; positions are 1-based indexes, in UTF-16 code units, of an occurrence's first character in the
// scanned text, one row per occurrence in scan order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace common::resultdb {

// Tables and their columns.
inline constexpr std::u16string_view kTerms = u"terms";          // id, term, frequency, iLen
inline constexpr std::u16string_view kNested = u"deletedterms";  // id
inline constexpr std::u16string_view kPositions = u"positions";  // id, pos
inline constexpr std::u16string_view kForms = u"lstforms";       // id, form
inline constexpr std::u16string_view kId = u"id";
inline constexpr std::u16string_view kTerm = u"term";
inline constexpr std::u16string_view kFrequency = u"frequency";
inline constexpr std::u16string_view kLength = u"iLen";
inline constexpr std::u16string_view kPos = u"pos";
inline constexpr std::u16string_view kForm = u"form";

// The statements that make an empty result database, in the order they run.
const std::array<std::u16string_view, 7>& CreateStatements();

// Reading one candidate by id (column 0 of each).
std::u16string SelectTermOf(int32_t id);       // terms.term
std::u16string SelectFrequencyOf(int32_t id);  // terms.frequency
std::u16string SelectNestedOf(int32_t id);     // deletedterms.id: a row when the id is marked nested
std::u16string SelectPositionsOf(int32_t id);  // positions.pos, in insertion (scan) order
std::u16string SelectFormsOf(int32_t id);      // lstforms.form, in insertion order

// All candidates by descending frequency: id, frequency, term. Rows of equal frequency come in the order
// SQLite's sorter leaves them (the order of insertion).
inline constexpr std::u16string_view kSelectTermsByFrequency =
    u"SELECT terms.id, terms.frequency, terms.term FROM terms ORDER BY terms.frequency DESC;";
// The nesting pass: id, iLen, frequency, term by descending frequency, then descending length.
inline constexpr std::u16string_view kSelectTermsForNesting =
    u"SELECT terms.id, terms.iLen, terms.frequency, terms.term FROM terms ORDER BY terms.frequency DESC, "
    u"terms.iLen DESC;";

// Whole tables in insertion order, for readers that take every row in one pass. Grouped by id, keeping the order
// within each id, they give exactly what SelectPositionsOf and SelectFormsOf give for that id (an index on id
// returns equal keys in rowid order too). Only integer ids are taken: a per-id query never matches another kind.
inline constexpr std::u16string_view kSelectAllPositions =
    u"SELECT positions.id, positions.pos FROM positions ORDER BY positions.rowid;";
inline constexpr std::u16string_view kSelectAllIntegerPositions =
    u"SELECT positions.id, positions.pos FROM positions WHERE typeof(positions.id) = 'integer' "
    u"ORDER BY positions.rowid;";
inline constexpr std::u16string_view kSelectAllIntegerForms =
    u"SELECT lstforms.id, lstforms.form FROM lstforms WHERE typeof(lstforms.id) = 'integer' "
    u"ORDER BY lstforms.rowid;";
inline constexpr std::u16string_view kSelectAllIntegerNested =
    u"SELECT deletedterms.id FROM deletedterms WHERE typeof(deletedterms.id) = 'integer';";

}  // namespace common::resultdb
