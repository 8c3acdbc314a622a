#pragma once
// The exchange formats of the term base, one record each in one table: the number stored as "Format" in the
// sections "Export Filter" and "Import Filter" of the options file, the name the definition dialog shows, what
// the save and open dialogs offer, the writer and the reader, and the fixed pieces of the entries. Adding a
// format is one record in formats.cpp and one writer file.
#include <QString>
#include <memory>
#include <span>
#include <string_view>

namespace twinlex {

class TTermBaseWriter;
class TTermBaseReader;

// The stored numbers of the formats; a number once stored in an options file keeps its meaning.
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

struct TExchangeFormat {
  int Number;             // stored in the options file
  const char* Name;       // the definition dialog's format box
  const char* Extension;  // the save dialog's default extension, without the dot
  int FilterMessage;      // the save dialog's filter and title (messages of the localiser)
  int TitleMessage;
  std::unique_ptr<TTermBaseWriter> (*MakeWriter)();
  // False for a format that uses no field and holds no entry: the file is written without reading the term
  // base and the export reports it with its own message.
  bool CarriesEntries;
  TEntryLayout Layout;
  std::u16string_view Opening;  // the line before each entry's field lines (empty: none)
  std::u16string_view Closing;  // the line after them (empty: none)
  bool HeaderChoice;            // the definition dialog offers "Export Field Names"
  // Import: a format without a reader is not offered. The open dialog's filter is ImportFilter, or the message
  // ImportFilterMessage when that is null.
  std::unique_ptr<TTermBaseReader> (*MakeReader)();
  const char* ImportFilter;
  int ImportFilterMessage;
  // The import hands the file's path to the converter through its command file, which a line break or another
  // control character in the path would break.
  bool ImportPathInCommandFile;
};

// Every format, in number order.
std::span<const TExchangeFormat> ExchangeFormats();
// The record of a stored number; null for a number no format has.
const TExchangeFormat* ExchangeFormat(int number);
// The record of a stored number when the format can be imported; null otherwise.
const TExchangeFormat* ImportFormat(int number);

}  // namespace twinlex
