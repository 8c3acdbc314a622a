#pragma once
// The readers of the term base imports, one per format behind one interface, each named by its format's record
// (formats.h): MultiTerm 5.5 text, the word-processor document through the converter and semicolon-separated
// values; the HTML record's reader reads nothing. Each reader appends entries to the store with the import
// definition (the context's Fields): which field name stands under which tag (MultiTerm text, the word-processor
// document) or in which column (semicolon-separated values).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/textfile.h"
#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// Converts a document to a text file (UTF-8, CR LF line ends): the workbench's converter run. Throws on a
// failure it can see; a text file that was not written is found missing by the reader.
using TConvertDocument = std::function<void(const QString& document, const QString& textFile)>;

struct TImportContext {
  TSQLTerm* Store = nullptr;  // must be set
  // The import definition, as TExchangeFieldLists::AddImportField made it (FieldIndex set).
  std::vector<ExportDefPair> Fields;
  int SrceLang = 0;  // language codes of the new records
  int TrgtLang = 1;
  bool Header = false;       // semicolon-separated values: the first line holds the column names and is skipped
  QString TempFolder;        // the private temporary folder, trailing '/' (the word-processor document's text)
  TConvertDocument Convert;  // the word-processor document
  // The word-processor document: after every 100th "Source Entry" value read, with the number read so far.
  std::function<void(int count)> EntriesRead;
  // The word-processor document: an entry that InsertTerm refused, with its result code; the import goes on.
  std::function<void(int code)> InsertFailed;
};

// A format's reader. Its file defines the class and the factory that the format's record names:
//   std::unique_ptr<TTermBaseReader> Make<Format>Reader()
class TTermBaseReader {
 public:
  virtual ~TTermBaseReader() = default;
  // Reads the file at path into context.Store; returns the number of entries stored. Throws
  // std::runtime_error when the file cannot be read; entries stored before stay.
  virtual int Read(const QString& path, const TImportContext& context) const = 0;
};

// The reader of an import format (its record's); null for a number no importable format has.
std::unique_ptr<TTermBaseReader> MakeTermBaseReader(int format);

// How many records the readers of MultiTerm text and semicolon-separated values gather before they store them
// (TSQLTerm::InsertTerms).
inline constexpr size_t kImportBatch = 1024;

// The lines of an import file, handed out one at a time, so that a reader holds the file's text once and one
// line of it, never a second copy of the whole file as separate lines.
class TLineSource {
 public:
  virtual ~TLineSource() = default;
  // Sets line to the next line; false after the last.
  virtual bool Next(QString& line) = 0;
  // 1-based number of the line Next gave last.
  int64_t Number() const { return number_; }

 protected:
  int64_t number_ = 0;
};

// The lines of a decoded text, or of a text file decoded a piece at a time as the lines are taken.
class TTextLines : public TLineSource {
 public:
  enum class TRule {
    // A line ends at CR LF, LF or CR, nowhere else (U+2028 and the other separators are characters of their
    // line); a line end at the very end adds no empty line.
    AnyLineEnd,
    // The project file's rules: a line ends at CR LF; a CR before any other code unit is dropped; a last line
    // that comes out empty adds none.
    CrLf,
  };
  explicit TTextLines(std::u16string text, TRule rule = TRule::AnyLineEnd) : text_(std::move(text)), rule_(rule) {}
  // The lines of a file (the AnyLineEnd rule); holds a piece of its text at a time, never all of it.
  explicit TTextLines(std::unique_ptr<common::TTextFileDecoder> file)
      : file_(std::move(file)), rule_(TRule::AnyLineEnd) {}
  bool Next(QString& line) override;

 private:
  bool NextCrLf(QString& line);
  // Drops the text already handed out and appends the file's next piece; false at the end of the file.
  bool More();
  std::unique_ptr<common::TTextFileDecoder> file_;
  std::u16string text_;
  TRule rule_;
  size_t pos_ = 0;
};

// The lines of a list (tests and fuzz targets).
class TListLines : public TLineSource {
 public:
  explicit TListLines(const QStringList& lines) : lines_(lines) {}
  bool Next(QString& line) override;

 private:
  const QStringList& lines_;
};

// Reads a text file for its lines: a byte-order mark selects UTF-16LE, UTF-16BE or UTF-8, otherwise UTF-8 or
// Windows-1252. Throws "Cannot open file <path>".
TTextLines ReadImportLines(const QString& path);

// A value too long for the term base (value_limits.h) ends the import: the entries before its line are stored,
// and std::runtime_error names the file's line and the field.
[[noreturn]] void ThrowOverlongValue(int64_t lineNumber, const QString& what);

// The line-level readers (also used by the fuzz targets).
// Records are separated by lines that are exactly "**"; a line gives the field of the first definition element
// whose "<tag>" it holds (case counts); the value is the line without its first length(tag) + 2 code units. A
// record without a source entry is dropped.
int ImportTaggedText(TLineSource& lines, const TImportContext& context);
int ImportTaggedText(const QStringList& lines, const TImportContext& context);
// Appends the values of one line to fields: quoted values with "" for a quote, where a quote closes a value only
// before a semicolon or the line end; unquoted values up to the next semicolon. A semicolon at the very end adds
// no empty value; an empty line gives no value.
void SplitCsvLine(QStringView line, QStringList& fields);
// Every line (after the header when context.Header) is one entry, an empty line an empty one; value i goes to
// definition element i, a History value gets "[I] " before it.
int ImportCsv(TLineSource& lines, const TImportContext& context);
int ImportCsv(const QStringList& lines, const TImportContext& context);
// Lines "[tag] <TAB>value" and "[~]" ending an entry; lines are trimmed; the field is chosen by field number;
// History values get "[I] "; the import ends at an empty line where an entry would begin.
int ImportWordDocLines(TLineSource& lines, const TImportContext& context);
int ImportWordDocLines(const QStringList& lines, const TImportContext& context);

// A text split the way the project file's line reader splits it: at CR LF; a CR before any other code unit is
// dropped; a line break at the end adds no empty line.
QStringList SplitCrLfLines(const QString& text);

}  // namespace twinlex
