#pragma once
// Shared fixtures of the exchange tests: the small term base (two entries plus one read from a foreign file),
// the three-field definition, the golden export of every format, a temporary folder, and file bytes spelled out
// independently of the writers.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/exchange/office_producer.h"
#include "workbench/core/workspace/term_base.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex::testing {

// E1 "file transfer" (FileTransfer(): contexts, paths, subject and history), E2 "abort" (terms only), E3 "dog"
// whose history begins "[I] ": inserted in the order E1, E2, E3.
std::unique_ptr<TSQLTerm> FixtureTermBase();
// Definition D: Source Entry → "English", Subject → "Subject", Target Entry → "French".
std::vector<ExportDefPair> DefinitionD();

// What a format's reader gives back of the file its writer wrote.
enum class TBack { Records, Nothing, NoReader };

// One row per exchange format, the one place of the exports' golden bytes: a new format adds its row here and
// nowhere else in the tests (the tests that walk every format take the formats from kFormats and their rows from
// here, and refuse a format without its row).
struct TFormatRow {
  int number;          // what options files hold
  const char* name;    // what the definition dialog shows for it
  const char* title;   // the save dialog's title and filter in English
  const char* filter;  //
  // The file whose bytes are pinned: empty for the file at the target, else the scratch file in the temporary
  // folder that the office producer reads.
  const char* pinned;
  // Those bytes for the golden term base written with GoldenDefinition() (fixed columns: the format's own).
  std::string bytes;
  TBack back;
  const char* mark;  // what the import puts before the history of an entry it reads
};
const std::vector<TFormatRow>& FormatRows();
// The row of a format's number; nullptr for none.
const TFormatRow* RowOf(int number);

// The golden definition: entries, a context, an attribute before and after the target entry, and a name outside
// the vocabulary; tags with quotes and separators.
const std::vector<ExportDefPair>& GoldenDefinition();
// The fixture term base with one more entry whose terms hold markup, quotes, separators, a line break and
// characters outside Latin-1: three entries exported.
std::unique_ptr<TSQLTerm> GoldenTermBase();

// The source tree's data folder (Localize.ini ...), with a trailing '/'.
QString DataFolder();
// A file of the source tree by its path from the root ("docs/user-guide.md").
QString SourceFile(const QString& path);

// The bytes of a UTF-16LE file with byte-order mark holding exactly text (CR LF written out in text).
std::string Utf16LeFile(std::u16string_view text);
std::string FileBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);
// Converts document into textFile with the converter program through a command file in work, as the workbench
// runs it; the program's exit code (negative when it could not run).
int RunConverterProgram(const std::string& program, const QString& document, const QString& textFile,
                        const QString& work);

// An office producer that records its calls and keeps the bytes of the scratch files it is handed, by file name
// ("terms.htm", "TwinexPath.BT", "Twinex.txt"), as they stood while it ran; then it fails when told to.
class TRecordingOffice : public IOfficeProducer {
 public:
  void ProduceVornexDocument(const QString& htmlFile, const QString& target) override;
  void ProduceWorkbook(const QString& tempFolder) override;
  QStringList calls;
  std::map<QString, std::string> scratch;
  bool fail = false;

 private:
  void Keep(const QString& path);
};

class TTempFolder {
 public:
  TTempFolder() = default;
  // The folder with a trailing '/'.
  QString Path() const { return dir_.path() + u'/'; }
  QString operator/(const QString& name) const { return Path() + name; }

 private:
  QTemporaryDir dir_;
};

}  // namespace twinlex::testing
