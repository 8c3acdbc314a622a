#pragma once
// Shared fixtures of the exchange tests: the small term base (two entries plus one read from a foreign file),
// the three-field definition, a temporary folder, and file bytes spelled out independently of the writers.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/workspace/term_base.h"
#include "workbench/tests/support/term_records.h"

namespace twinlex::testing {

// E1 "file transfer" (FileTransfer(): contexts, paths, subject and history), E2 "abort" (terms only), E3 "dog"
// whose history begins "[I] ": inserted in the order E1, E2, E3.
std::unique_ptr<TSQLTerm> FixtureTermBase();
// Definition D: Source Entry → "English", Subject → "Subject", Target Entry → "French".
std::vector<ExportDefPair> DefinitionD();

// The text that the fixture term base gives, exported with definition D, in a text format (0, 1, 3, 4) or a
// fixed one (6, 7): E2 and E1 in source-term order, E3 left out. Empty for any other format.
std::u16string_view FixtureExportText(int format);

// The source tree's data folder (Localize.ini ...), with a trailing '/'.
QString DataFolder();

// The bytes of a UTF-16LE file with byte-order mark holding exactly text (CR LF written out in text).
std::string Utf16LeFile(std::u16string_view text);
std::string FileBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);
// Converts document into textFile with the converter program through a command file in work, as the workbench
// runs it; the program's exit code (negative when it could not run).
int RunConverterProgram(const std::string& program, const QString& document, const QString& textFile,
                        const QString& work);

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
