// Fuzz target: any bytes read as the converted text of a word-processor import give entries without a crash;
// every stored entry has a source term and a stored history carries the import mark.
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
  lists.AddImportField("Source Entry", "English");
  lists.AddImportField("Target Entry", "French");
  lists.AddImportField("History", "His");
  lists.AddImportField("Other", "");
  TImportContext context;
  context.Store = &store;
  context.Fields = lists.ImportFields;
  int last = 0;
  context.EntriesRead = [&last](int n) {
    if (n != last + 100) std::abort();
    last = n;
  };
  const QStringList lines =
      SplitCrLfLines(FromU16(common::DecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size))));
  const int stored = ImportWordDocLines(lines, context);
  if (stored != store.EntryCount()) std::abort();
  for (int id = 0; id < store.NextId(); ++id) {
    auto r = store.SelectTerm(id);
    if (!r) continue;
    if (r->SrceTerm.isEmpty()) std::abort();
    if (!r->His.isEmpty() && !r->His.startsWith(QStringLiteral("[I] "))) std::abort();
  }
  return 0;
}
