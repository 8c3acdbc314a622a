#pragma once
// How one term record is written into the exchange formats: the field lines of FormatForExport, the XML and
// HTML escaping and the three-letter language tags.
//
// A format's record (formats.h) says how its entries are laid out (its Layout, TEntryLayout); a format that
// carries no entries has none. The field lines take each field's record member and kind from its row of the field
// table (ExchangeFieldInfo, fields.h).
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/office/office.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/field_lists.h"
#include "workbench/core/exchange/formats.h"
#include "workbench/core/workspace/term_base.h"

namespace twinlex {

// The fixed pieces of the word-processor export lines (TEntryLayout::VornexLines): A opens a field line, B follows the
// tag of an entry, C the tag of any other field (the history included), E the tag of a name outside the vocabulary, and
// F is the line that ends an entry. The pieces are those the office producer reads (platform/office/office.h).
namespace vornex {
inline const QString A = FromU16(office::vornex::A);
inline const QString B = FromU16(office::vornex::B);
inline const QString C = FromU16(office::vornex::C);
inline const QString E = C + FromU16(office::vornex::FieldEnd);
inline const QString F = FromU16(office::vornex::F);
inline const QString EntryEnd = FromU16(office::vornex::EntryEnd);  // after the value of an entry line
inline const QString FieldEnd = FromU16(office::vornex::FieldEnd);  // after the value of any other field line
}  // namespace vornex

// The field lines of one entry in a format, for the definition in order, as the format's Layout lays them out. The
// joined layouts (QuotedValues, TabCells) give the entry's one line; XmlConcept ends with the line that closes the
// concept group; a format without a layout gives nothing. The line layouts (TaggedLines, VornexLines and the
// joined ones) write a line break inside a value or tag as a blank, so that a value never adds lines; TabCells
// also writes a TAB as a blank, so that a value never adds cells.
QStringList FormatForExport(const TTermRecord& record, int format, const std::vector<ExportDefPair>& definition);

// FormatForExport for many records: the definition is looked at once, each record then costs only its values.
class TEntryFormatter {
 public:
  TEntryFormatter(int format, const std::vector<ExportDefPair>& definition);
  // Appends the lines of one record.
  void Append(const TTermRecord& record, QStringList& lines) const;
  // The field numbers whose values the lines hold.
  const std::vector<int>& Numbers() const { return numbers_; }

  enum class TWhen { Always, NonEmpty, Never };
  enum class TValue { Html, Line, Cell, Quoted, Xml };

 private:
  struct Element {
    int number = -1;                       // -1: a name outside the vocabulary
    QString TTermRecord::*text = nullptr;  // the field's record member (its row's Text); null for number -1
    TWhen when = TWhen::Always;
    TValue value = TValue::Line;
    bool joined = false;      // the joined layouts: a piece of the entry's one line
    bool opensGroup = false;  // XmlConcept: the line opens a language group (and closes one still open)
    QString prefix, suffix;
  };
  TEntryLayout layout_;
  std::vector<Element> elements_;
  std::vector<int> numbers_;
};

// The header line of a joined layout: QuotedValues every tag quoted, joined by semicolons, any other the tags
// joined by TAB; with the same care for quotes, line breaks and TABs as the values get.
QString ExportHeaderLine(int format, const std::vector<ExportDefPair>& definition);

// "&" → "&amp;", "<" → "&lt;", ">" → "&gt;"; code units that XML 1.0 does not allow (U+0000-U+0008, U+000B,
// U+000C, U+000E-U+001F, unpaired surrogates, U+FFFE, U+FFFF) are dropped, so the text always makes
// well-formed XML. Quotes stay.
QString EscapeXml(const QString& text);
// EscapeXml, and '"' → "&quot;", for a value between double quotes.
QString EscapeXmlAttribute(const QString& text);

// "[ENG]", "[FRA]", "[ESP]", "[ITA]", "[POR]", "[DEU]", "[SVE]", "[RUS]" for the language codes 0-7; "[ENG]" for
// any other code.
QString ExportLanguageTag(int languageCode);

}  // namespace twinlex
