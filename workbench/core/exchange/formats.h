#pragma once
// The exchange formats of the term base, one record each in one table (kFormats in formats.cpp): the number stored
// as "Format" in the sections "Export Filter" and "Import Filter" of the options file, the name the definition
// dialog shows, what the save and open dialogs offer (the texts as message numbers of Localize.ini), the writer
// and the reader, the file's encoding and line ends, where its fields come from and the fixed pieces of the
// entries. Adding a format is one record in formats.cpp, one writer file, its texts, its test row and its row in
// the user guide (docs/architecture.md).
#include <QString>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "workbench/core/exchange/field_lists.h"

namespace twinlex {

class TTermBaseWriter;
class TTermBaseReader;
struct TExchangeFormat;

// The stored numbers of today's formats, for the code and tests that name one; a record's number is the one that
// counts, and a number once stored in an options file keeps its meaning.
enum TExportFormat : int {
  xfHtml = 0,
  xfMultiTermText = 1,
  xfVornex = 2,
  xfCsv = 3,
  xfMultiTermXml = 4,
  xfExcel = 5,
  xfWinAlign = 6,
  xfPromt = 7,
};

// How the entry formatter (TEntryFormatter) writes the field lines of an entry.
enum class TEntryLayout {
  None,          // no field lines
  HtmlFields,    // "<B>tag</B> value<BR>" per field
  TaggedLines,   // "<tag>value" per field
  VornexLines,   // the word-processor export's field lines
  QuotedValues,  // one line of quoted values joined by semicolons
  XmlConcept,    // language and description groups of a concept group
  TabCells,      // one line of values joined by TAB
};

// How the lines of a file become bytes.
enum class TTextEncoding {
  Utf16Le,  // the byte-order mark FF FE, then UTF-16LE
  Utf8,     // UTF-8 without a byte-order mark
};
enum class TLineEnd { CrLf, Lf };  // after every line, the last one included
struct TTextForm {
  TTextEncoding Encoding = TTextEncoding::Utf16Le;
  TLineEnd LineEnd = TLineEnd::CrLf;
};

// A writer made for its format's record (the record outlives it).
using TMakeWriter = std::unique_ptr<TTermBaseWriter> (*)(const TExchangeFormat& format);

// One format. Members left out of a record take the defaults written here.
struct TExchangeFormat {
  int Number = -1;             // stored in the options file
  const char* Name = "";       // the definition dialog's format box
  const char* Extension = "";  // the save dialog's default extension, without the dot
  int FilterMessage = 0;       // the save dialog's filter and title: message numbers of the main window
  int TitleMessage = 0;        // ("<Language> frmTwinex Messages" of Localize.ini)
  TMakeWriter MakeWriter = nullptr;
  // The bytes of the file the writer writes (for the office formats, of the scratch file their producer reads).
  TTextForm Text = {};
  // False for a format that uses no field and holds no entry: the file is written without reading the term
  // base and the export reports it with its own message.
  bool CarriesEntries = true;
  // The field numbers (exchange field numbers, fields.h) of a format whose columns are fixed, in their order: the
  // export writes them under their own names whatever the export definition holds, and the definition dialog asks
  // for no field. Empty: the user chooses the fields. Exports only: a format with a reader has none.
  std::span<const int> FixedFields = {};
  TEntryLayout Layout = TEntryLayout::None;
  std::u16string_view Opening = {};  // the line before each entry's field lines (empty: none)
  std::u16string_view Closing = {};  // the line after them (empty: none)
  bool HeaderChoice = false;         // the definition dialog offers "Export Field Names"
  // Import: a format without a reader is not offered. The open dialog's filter is ImportFilter, or the message
  // ImportFilterMessage when that is null.
  std::unique_ptr<TTermBaseReader> (*MakeReader)() = nullptr;
  const char* ImportFilter = nullptr;
  int ImportFilterMessage = 0;
  // The import hands the file's path to the converter through its command file, which a line break or another
  // control character in the path would break.
  bool ImportPathInCommandFile = false;

  // Whether the definition dialog asks the user for the fields (a format with entries and no fixed columns).
  bool ChoosesFields() const { return CarriesEntries && FixedFields.empty(); }
};

// Every format, in number order.
std::span<const TExchangeFormat> ExchangeFormats();
// The record of a stored number; null for a number no format has.
const TExchangeFormat* ExchangeFormat(int number);
// The record of a stored number when the format can be imported; null otherwise.
const TExchangeFormat* ImportFormat(int number);

// The fields an export in format writes: the chosen definition, or the format's fixed columns, each under its own
// field name.
std::vector<ExportDefPair> ExportDefinition(const TExchangeFormat& format, const std::vector<ExportDefPair>& chosen);

}  // namespace twinlex
