#pragma once
// The writers of the term base exports, one per format behind one interface, each made for its format's record
// (formats.h), and what they share: the walk of the entries between fixed lines, written in the encoding and with
// the line ends of the record, replacing the target atomically. The office formats (the word-processor document
// and the spreadsheet) prepare temporary files in the private temporary folder and hand them to the office
// producers.
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <utility>

#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/exchange/formats.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

class IOfficeProducer;

// What a writer works with.
struct TExportContext {
  TSQLTerm* TermBase = nullptr;       // null: no entries to write (the fixed lines still are)
  QString TempFolder;                 // the private temporary folder, trailing '/' (the office formats)
  IOfficeProducer* Office = nullptr;  // the office formats; null means DefaultOfficeProducer()
  std::vector<ExportDefPair> Fields;  // the export definition: the fields in the order they are written
};

// A format's writer. Its file defines the class and the factory that the format's record names:
//   std::unique_ptr<TTermBaseWriter> Make<Format>Writer(const TExchangeFormat& format)
class TTermBaseWriter {
 public:
  explicit TTermBaseWriter(const TExchangeFormat& format) : format_(format) {}
  virtual ~TTermBaseWriter() = default;
  // Writes the export at path with the context's export definition (Fields) and returns the number of
  // entries written. Throws std::runtime_error (for example "Cannot create file <path>") on failure.
  virtual int Write(const QString& path, const TExportContext& context) const = 0;

 protected:
  const TExchangeFormat& Format() const { return format_; }

 private:
  const TExchangeFormat& format_;
};

// The writer of a stored format number (its record's); null for a number no format has.
std::unique_ptr<TTermBaseWriter> MakeTermBaseWriter(int format);

// What the save dialog offers for a format, from its record: default extension, filter and title messages (0:
// none), file name "TermBase1.<extension>"; all empty for a number no format has.
struct TExportFileChoice {
  QString DefaultExt;
  int FilterMessage = 0;
  QString FileName;
  int TitleMessage = 0;
};
TExportFileChoice ExportFileChoice(int format);

// False for a path that a line of the export files cannot carry (a code unit below U+0020): such a path would
// break "TwinexPath.BT" and the converter's command file.
bool ExportPathCarriable(const QString& path);

// The bytes of lines in a text form: the byte-order mark of UTF-16LE, each line followed by its line end.
std::string EncodeLines(const QStringList& lines, TTextForm form);
// Writes them, replacing the target atomically (scratch files in the private temporary folder are written in
// place: nothing else reads them while they are made; their names are the workbench's own, never followed
// through a link); throws "Cannot create file <path>".
enum class TWriteMode { Atomic, Scratch };
void WriteLines(const QString& path, const QStringList& lines, TTextForm form, TWriteMode mode = TWriteMode::Atomic);

// The common body of the text writers: lines before the entries, the entries of the term base (when there is
// one) in format with the context's export definition, lines after them; written at path in the format's text
// form. Returns the count.
int WriteEntryFile(const QString& path, const TExportContext& context, const TExchangeFormat& format,
                   const QStringList& before, const QStringList& after, TWriteMode mode = TWriteMode::Atomic);

// The temporary file of the word-processor export: the target's file name with its extension replaced by
// ".htm", in tempFolder.
QString VornexTempFile(const QString& tempFolder, const QString& target);

// The office formats' scratch files hold a copy of the exported entries: this removes them when it goes, once the
// producer has written the document or has failed (a link standing at such a name is removed, never followed).
class TScratchFiles {
 public:
  explicit TScratchFiles(QStringList paths) : paths_(std::move(paths)) {}
  ~TScratchFiles();
  TScratchFiles(const TScratchFiles&) = delete;
  TScratchFiles& operator=(const TScratchFiles&) = delete;

 private:
  QStringList paths_;
};

}  // namespace twinlex
