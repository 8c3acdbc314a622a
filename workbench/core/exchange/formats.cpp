// The table of the exchange formats: one record per format, in number order, with the factories of their writers
// and readers (each defined in its own file).
#include "workbench/core/exchange/formats.h"

#include <algorithm>

#include "platform/office/office.h"
#include "workbench/core/exchange/fields.h"

namespace twinlex {

// The writer factories, each defined in its own writer file. A record stores one as MakeWriter,
// and MakeTermBaseWriter calls it with that record, which outlives the writer.
std::unique_ptr<TTermBaseWriter> MakeHtmlWriter(const TExchangeFormat&);
std::unique_ptr<TTermBaseWriter> MakeMultiTermTextWriter(const TExchangeFormat&);
std::unique_ptr<TTermBaseWriter> MakeVornexWriter(const TExchangeFormat&);
std::unique_ptr<TTermBaseWriter> MakeCsvWriter(const TExchangeFormat&);
std::unique_ptr<TTermBaseWriter> MakeMultiTermXmlWriter(const TExchangeFormat&);
std::unique_ptr<TTermBaseWriter> MakeExcelWriter(const TExchangeFormat&);
std::unique_ptr<TTermBaseWriter> MakeWinAlignWriter(const TExchangeFormat&);
std::unique_ptr<TTermBaseWriter> MakePromtWriter(const TExchangeFormat&);

// The reader factories. MakeNothingReader gives a reader that stores nothing and returns 0, so
// HTML is offered for import but brings in no entry.
std::unique_ptr<TTermBaseReader> MakeNothingReader();
std::unique_ptr<TTermBaseReader> MakeMultiTermTextReader();
std::unique_ptr<TTermBaseReader> MakeVornexReader();
std::unique_ptr<TTermBaseReader> MakeCsvReader();

namespace {

using L = TEntryLayout;

// Designated initializers must follow TExchangeFormat's member order, and every member left out
// keeps its default. WinAlign and PROMT set CarriesEntries false and have no layout, fields or
// reader.
constexpr TExchangeFormat kFormats[] = {
    {.Number = xfHtml,
     .Name = "HTML",
     .Extension = "htm",
     .FilterMessage = 58,
     .TitleMessage = 59,
     .MakeWriter = MakeHtmlWriter,
     .Layout = L::HtmlFields,
     .Opening = u"<p>",
     .Closing = u"<HR>",
     .MakeReader = MakeNothingReader,
     .ImportFilter = "HTML|*.htm"},
    {.Number = xfMultiTermText,
     .Name = "Trados MultiTerm 5.5",
     .Extension = "txt",
     .FilterMessage = 37,
     .TitleMessage = 60,
     .MakeWriter = MakeMultiTermTextWriter,
     .Layout = L::TaggedLines,
     .Opening = u"**",
     .MakeReader = MakeMultiTermTextReader,
     .ImportFilter = "MultiTerm 5.5|*.txt"},
    {.Number = xfVornex,
     .Name = "Veltrane Vornex",
     .Extension = "docx",
     .FilterMessage = 40,
     .TitleMessage = 61,
     .MakeWriter = MakeVornexWriter,
     .Layout = L::VornexLines,
     .Closing = office::vornex::F,
     .MakeReader = MakeVornexReader,
     .ImportFilter = "Vornex|*.doc;*.docx",
     .ImportPathInCommandFile = true},
    {.Number = xfCsv,
     .Name = "Comma Delimited",
     .Extension = "csv",
     .FilterMessage = 62,
     .TitleMessage = 84,
     .MakeWriter = MakeCsvWriter,
     .Layout = L::QuotedValues,
     .HeaderChoice = true,
     .MakeReader = MakeCsvReader,
     .ImportFilterMessage = 72},
    {.Number = xfMultiTermXml,
     .Name = "Trados MultiTerm iX",
     .Extension = "xml",
     .FilterMessage = 63,
     .TitleMessage = 64,
     .MakeWriter = MakeMultiTermXmlWriter,
     .Layout = L::XmlConcept,
     .Opening = u"<conceptGrp>"},
    {.Number = xfExcel,
     .Name = "Microsoft Excel",
     .Extension = "xlsx",
     .FilterMessage = 65,
     .TitleMessage = 66,
     .MakeWriter = MakeExcelWriter,
     .Layout = L::TabCells},
    {.Number = xfWinAlign,
     .Name = "Trados WinAlign",
     .Extension = "txt",
     .FilterMessage = 37,
     .TitleMessage = 43,
     .MakeWriter = MakeWinAlignWriter,
     .CarriesEntries = false},
    {.Number = xfPromt,
     .Name = "PROMT",
     .Extension = "txt",
     .FilterMessage = 37,
     .TitleMessage = 42,
     .MakeWriter = MakePromtWriter,
     .CarriesEntries = false},
};

// The import reads the fields the user chose: a format with fixed columns has no reader.
static_assert(std::none_of(std::begin(kFormats), std::end(kFormats),
                           [](const TExchangeFormat& f) { return !f.FixedFields.empty() && f.MakeReader != nullptr; }));

}  // namespace

// The span covers the whole table, so callers see the records in the order written here.
std::span<const TExchangeFormat> ExchangeFormats() { return kFormats; }

// A linear search by each record's Number, not by position, so the stored number decides; among
// equal numbers the first record wins. For example, 5 finds the Excel record and 8 finds nothing.
const TExchangeFormat* ExchangeFormat(int number) {
  for (const TExchangeFormat& f : kFormats)
    if (f.Number == number) return &f;
  return nullptr;
}

// The record must also have a reader: xfExcel is found by ExchangeFormat but has no MakeReader and
// gives null here, while xfHtml, whose reader stores nothing, is returned.
const TExchangeFormat* ImportFormat(int number) {
  const TExchangeFormat* f = ExchangeFormat(number);
  return f != nullptr && f->MakeReader != nullptr ? f : nullptr;
}

// The user's choice is returned as a copy. A format with fixed columns replaces it entirely,
// whatever the user chose.
std::vector<ExportDefPair> ExportDefinition(const TExchangeFormat& format, const std::vector<ExportDefPair>& chosen) {
  if (format.FixedFields.empty()) return chosen;
  std::vector<ExportDefPair> fixed;
  for (const int number : format.FixedFields) {
    // QStringList::value gives an empty name for a number outside the vocabulary, and the name
    // serves as both field name and tag, with FieldIndex left 0.
    const QString name = ExchangeFieldNames().value(number);
    fixed.push_back({name, name, 0});
  }
  return fixed;
}

}  // namespace twinlex
