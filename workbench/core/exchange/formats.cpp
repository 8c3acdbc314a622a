// The table of the exchange formats: one record per format, in number order.
#include "workbench/core/exchange/formats.h"

#include "platform/office/office.h"
#include "workbench/core/exchange/export_writers.h"
#include "workbench/core/exchange/import_readers.h"
#include "workbench/core/settings/localize.h"

namespace twinlex {

namespace {

using L = TEntryLayout;

constexpr TExchangeFormat kFormats[] = {
    {xfHtml, "HTML", "htm", msgHtmlFilter, msgHtmlTitle, MakeHtmlWriter, true, L::HtmlFields, u"<p>", u"<HR>", false,
     MakeNothingReader, "HTML|*.htm", 0, false},
    {xfMultiTermText, "Trados MultiTerm 5.5", "txt", msgMultiTermFilter, msgMultiTermTitle, MakeMultiTermTextWriter,
     true, L::TaggedLines, u"**", u"", false, MakeMultiTermTextReader, "MultiTerm 5.5|*.txt", 0, false},
    {xfVornex, "Veltrane Vornex", "docx", msgWordFilter, msgWordTitle, MakeVornexWriter, true, L::VornexLines, u"",
     office::vornex::F, false, MakeVornexReader, "Vornex|*.doc;*.docx", 0, true},
    {xfCsv, "Comma Delimited", "csv", msgCsvFilter, msgCsvTitle, MakeCsvWriter, true, L::QuotedValues, u"", u"", true,
     MakeCsvReader, nullptr, msgImportCsvFilter, false},
    {xfMultiTermXml, "Trados MultiTerm iX", "xml", msgMultiTermIxFilter, msgMultiTermIxTitle, MakeMultiTermXmlWriter,
     true, L::XmlConcept, u"<conceptGrp>", u"", false, nullptr, nullptr, 0, false},
    {xfExcel, "Microsoft Excel", "xlsx", msgExcelFilter, msgExcelTitle, MakeExcelWriter, true, L::TabCells, u"", u"",
     false, nullptr, nullptr, 0, false},
    {xfWinAlign, "Trados WinAlign", "txt", msgMultiTermFilter, msgWinAlignTitle, MakeWinAlignWriter, false, L::None,
     u"", u"", false, nullptr, nullptr, 0, false},
    {xfPromt, "PROMT", "txt", msgMultiTermFilter, msgPromtTitle, MakePromtWriter, false, L::None, u"", u"", false,
     nullptr, nullptr, 0, false},
};

}  // namespace

std::span<const TExchangeFormat> ExchangeFormats() { return kFormats; }

const TExchangeFormat* ExchangeFormat(int number) {
  for (const TExchangeFormat& f : kFormats)
    if (f.Number == number) return &f;
  return nullptr;
}

const TExchangeFormat* ImportFormat(int number) {
  const TExchangeFormat* f = ExchangeFormat(number);
  return f != nullptr && f->MakeReader != nullptr ? f : nullptr;
}

}  // namespace twinlex
