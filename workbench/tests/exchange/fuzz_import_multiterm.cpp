// Fuzz target: any bytes read as a MultiTerm 5.5 text import give entries without a crash, every stored entry
// has a source term, and the store stays usable.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/import_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace twinlex;
  TSQLTerm store(QStringLiteral(":memory:"), true);
  store.CreateTables();
  TExchangeFieldLists lists;
  for (const char* tag : {"English", "French", "", "Eng", "His"}) lists.AddImportField("Source Entry", tag);
  lists.AddImportField("Target Entry", "French");
  lists.AddImportField("History", "His");
  lists.AddImportField("Other", "O");
  TImportContext context;
  context.Store = &store;
  context.Fields = lists.ImportFields;
  // The lines as the file reader gives them.
  TTextLines source(common::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  QStringList lines;
  for (QString line; source.Next(line);) lines.append(line);
  const int stored = ImportTaggedText(lines, context);
  if (stored != store.EntryCount()) std::abort();
  for (const TTermLine& line : store.ListTerms())
    if (line.Term.isEmpty()) std::abort();
  return 0;
}
