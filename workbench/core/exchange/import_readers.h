#pragma once
// The readers of the term base imports, one per format behind one interface: MultiTerm 5.5 text (format 1), the
// word-processor document through the converter (format 2) and semicolon-separated values (format 3). Format 0
// reads nothing. Each reader appends entries to the store with the import definition (ImportFields): which
// field name stands under which tag (formats 1 and 2) or in which column (format 3).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workbench/core/term_base.h"

namespace twinlex {

// Converts a document to a text file (UTF-8, CR LF line ends): the workbench's converter run. Throws on a
// failure it can see; a text file that was not written is found missing by the reader.
using TConvertDocument = std::function<void(const QString& document, const QString& textFile)>;

struct TImportContext {
  TSQLTerm* Store = nullptr;  // must be set
  int SrceLang = 0;           // language codes of the new records
  int TrgtLang = 1;
  bool Header = false;        // format 3: the first line holds the column names and is skipped
  QString TempFolder;         // the private temporary folder, trailing '/' (format 2's text file)
  TConvertDocument Convert;   // format 2
  // Format 2: after every 100th "Source Entry" value read, with the number read so far.
  std::function<void(int count)> EntriesRead;
  // Format 2: an entry that InsertTerm refused, with its result code; the import goes on.
  std::function<void(int code)> InsertFailed;
};

class TTermBaseReader {
 public:
  virtual ~TTermBaseReader() = default;
  // Reads the file at path into context.Store; returns the number of entries stored. Throws
  // std::runtime_error when the file cannot be read; entries stored before stay.
  virtual int Read(const QString& path, const TImportContext& context) const = 0;
};

std::unique_ptr<TTermBaseReader> MakeNothingReader();          // 0
std::unique_ptr<TTermBaseReader> MakeMultiTermTextReader();    // 1
std::unique_ptr<TTermBaseReader> MakeVornexReader();           // 2
std::unique_ptr<TTermBaseReader> MakeCsvReader();              // 3
// The reader of an import format; null outside 0-3.
std::unique_ptr<TTermBaseReader> MakeTermBaseReader(int format);

// How many records the readers of formats 1 and 3 gather before they store them (TSQLTerm::InsertTerms).
inline constexpr size_t kImportBatch = 1024;

// The line-level readers (also used by the fuzz targets).
// Records are separated by lines that are exactly "**"; a line gives the field of the first definition element
// whose "<tag>" it holds (case counts); the value is the line without its first length(tag) + 2 code units. A
// record without a source entry is dropped.
int ImportTaggedText(const QStringList& lines, const TImportContext& context);
int ImportTaggedText(const std::vector<QStringView>& lines, const TImportContext& context);
// Appends the values of one line to fields: quoted values with "" for a quote, where a quote closes a value only
// before a semicolon or the line end; unquoted values up to the next semicolon. A semicolon at the very end adds
// no empty value; an empty line gives no value.
void SplitCsvLine(QStringView line, QStringList& fields);
// Every line (after the header when context.Header) is one entry, an empty line an empty one; value i goes to
// definition element i, a History value gets "[I] " before it.
int ImportCsv(const QStringList& lines, const TImportContext& context);
int ImportCsv(const std::vector<QStringView>& lines, const TImportContext& context);
// Lines "[tag] <TAB>value" and "[~]" ending an entry; lines are trimmed; the field is chosen by field number;
// History values get "[I] "; the import ends at an empty line where an entry would begin.
int ImportWordDocLines(const QStringList& lines, const TImportContext& context);

// Views of the lines of a list, for the readers above.
std::vector<QStringView> LineViews(const QStringList& lines);

// A text split the way the project file's line reader splits it: at CR LF; a CR before any other code unit is
// dropped; a line break at the end adds no empty line.
QStringList SplitCrLfLines(const QString& text);

// A text file read whole, with its lines as views into the text (no copy per line).
struct TImportText {
  std::u16string text;
  std::vector<QStringView> lines;
};
// Reads a text file (a byte-order mark selects UTF-16LE, UTF-16BE or UTF-8, otherwise UTF-8 or Windows-1252)
// and splits it into lines; throws "Cannot open file <path>".
TImportText ReadImportText(const QString& path);
// The same lines, each copied.
QStringList ReadImportLines(const QString& path);

}  // namespace twinlex
