// TEntryFormatter and FormatForExport: one term record as the lines of an exchange format, with the escaping,
// quoting and line-break handling each format needs; the header line and the language tags.
#include "workbench/core/exchange/export_format.h"

#include "common/markup_escape.h"
#include "platform/office/xml_text.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/fields.h"

namespace twinlex {

namespace {

// A line break (CR, LF, U+2028: the breaks the line readers split at) becomes a blank; with tabs, a TAB too.
QString LineSafe(const QString& text, bool tabs = false) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u == u'\r' || u == u'\n' || u == 0x2028 || (tabs && u == u'\t')) c = u' ';
  }
  return out;
}

// The language of a term group: the first two code units of the tag in upper case; every letter for the
// source entry, only a-z for the target entry.
QString LanguageOfTag(const QString& tag, bool everyLetter) {
  QString l = tag.left(2);
  for (QChar& c : l) {
    if (everyLetter)
      c = QChar(static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(c.unicode()))));
    else if (c >= u'a' && c <= u'z')
      c = QChar(static_cast<char16_t>(c.unicode() - u'a' + u'A'));
  }
  return l;
}

QString Quoted(const QString& text) {
  QString v = LineSafe(text);
  v.replace(u'"', QStringLiteral("\"\""));
  return u'"' + v + u'"';
}

}  // namespace

namespace {
std::u16string_view View(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}

// "&", "<", ">" for HTML text.
QString EscapeHtml(const QString& text) { return FromU16(common::EscapeHtml(View(text))); }
}  // namespace

QString EscapeXml(const QString& text) { return FromU16(office::XmlClean(View(text), office::XmlEscape::Text)); }
QString EscapeXmlAttribute(const QString& text) {
  return FromU16(office::XmlClean(View(text), office::XmlEscape::Attribute));
}

namespace {

// The value of a field as a format writes it; the text itself when nothing needs changing (no copy).
QString Transformed(const QString& v, TEntryFormatter::TValue how) {
  using V = TEntryFormatter::TValue;
  switch (how) {
    case V::Html:
      for (QChar c : v)
        if (c == u'&' || c == u'<' || c == u'>') return EscapeHtml(v);
      return v;
    case V::Line:
      for (QChar c : v)
        if (c == u'\r' || c == u'\n' || c.unicode() == 0x2028) return LineSafe(v);
      return v;
    case V::Cell:
      for (QChar c : v)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c.unicode() == 0x2028) return LineSafe(v, true);
      return v;
    case V::Quoted: return Quoted(v);
    case V::Xml:
      for (QChar c : v) {
        const char16_t u = c.unicode();
        if (u == u'&' || u == u'<' || u == u'>' || u < 0x20 || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE)
          return EscapeXml(v);
      }
      return v;
  }
  return v;
}

}  // namespace

namespace {
TEntryLayout LayoutOf(int format) {
  const TExchangeFormat* f = ExchangeFormat(format);
  return f != nullptr ? f->Layout : TEntryLayout::None;
}
}  // namespace

TEntryFormatter::TEntryFormatter(int format, const std::vector<ExportDefPair>& definition) : layout_(LayoutOf(format)) {
  bool attributeSeen = false;
  for (const ExportDefPair& def : definition) {
    Element e;
    e.number = FieldNumber(def.FieldName);
    if (const TEntryFieldInfo* field = ExchangeFieldInfo(e.number)) e.text = field->Text;
    const TFieldKind kind = FieldKind(e.number);
    if (kind == TFieldKind::Attribute) attributeSeen = true;
    const QString& t = def.FieldTag;
    const bool known = kind != TFieldKind::Unknown;
    switch (layout_) {
      case TEntryLayout::HtmlFields:
        e.when = kind == TFieldKind::Entry ? TWhen::Always : known ? TWhen::NonEmpty : TWhen::Never;
        e.prefix = QStringLiteral("<B>") + EscapeHtml(t) + QStringLiteral("</B> ");
        e.suffix = QStringLiteral("<BR>");
        e.value = TValue::Html;
        break;
      case TEntryLayout::TaggedLines:
        e.when = kind == TFieldKind::Attribute ? TWhen::Always : known ? TWhen::NonEmpty : TWhen::Never;
        e.prefix = u'<' + LineSafe(t) + u'>';
        e.value = TValue::Line;
        break;
      case TEntryLayout::VornexLines:
        e.value = TValue::Line;
        if (!known) {
          // A name outside the vocabulary gives its tag line only after an attribute, and never a value.
          e.when = attributeSeen ? TWhen::Always : TWhen::Never;
          e.number = -1;
          e.prefix = vornex::A + LineSafe(t) + vornex::E;
        } else if (kind == TFieldKind::Entry) {
          e.prefix = vornex::A + LineSafe(t) + vornex::B;
          e.suffix = vornex::EntryEnd;
        } else {
          // The history too: its value starts right after the TAB, as every other field's does, so that the
          // document holds the stamps as they stand and the import reads them back unchanged.
          e.prefix = vornex::A + LineSafe(t) + vornex::C;
          e.suffix = vornex::FieldEnd;
        }
        break;
      case TEntryLayout::QuotedValues:
        e.joined = true;
        e.value = TValue::Quoted;
        e.suffix = QStringLiteral(";");
        break;
      case TEntryLayout::XmlConcept:
        e.when = known ? TWhen::NonEmpty : TWhen::Never;
        e.value = TValue::Xml;
        if (e.number == efSourceEntry || e.number == efTargetEntry) {
          // The group of the term before is closed when the line is written (only when one is open).
          e.opensGroup = true;
          e.prefix = QStringLiteral("<languageGrp><language type=\"") + EscapeXmlAttribute(t) +
                     QStringLiteral("\" lang=\"") + EscapeXmlAttribute(LanguageOfTag(t, e.number == efSourceEntry)) +
                     QStringLiteral("\"/><termGrp><term>");
          e.suffix = QStringLiteral("</term>");
        } else {
          e.prefix = QStringLiteral("<descripGrp><descrip type=\"") + EscapeXmlAttribute(t) + QStringLiteral("\">");
          e.suffix = QStringLiteral("</descrip></descripGrp>");
        }
        break;
      case TEntryLayout::TabCells:
        e.joined = true;
        e.value = TValue::Cell;
        e.suffix = QStringLiteral("\t");
        break;
      default: e.when = TWhen::Never; break;
    }
    if (e.number >= 0 && e.when != TWhen::Never) numbers_.push_back(e.number);
    elements_.push_back(std::move(e));
  }
}

void TEntryFormatter::Append(const TTermRecord& record, QStringList& lines) const {
  const bool joinedFormat = layout_ == TEntryLayout::QuotedValues || layout_ == TEntryLayout::TabCells;
  // XmlConcept: whether a language group with its term group is open. An entry without its source term (or with a
  // definition that does not begin with it) opens none, so that no line closes a group it did not open.
  bool groupOpen = false;
  const QString closeGroup = QStringLiteral("</termGrp></languageGrp>");
  QString joined;
  const QString empty;
  for (const Element& e : elements_) {
    if (e.when == TWhen::Never) continue;
    const QString& v = e.text != nullptr ? record.*e.text : empty;
    if (e.when == TWhen::NonEmpty && v.isEmpty()) continue;
    // A name outside the vocabulary has no field: its value is empty (an empty piece of a joined line).
    const QString value = Transformed(v, e.value);
    if (e.joined) {
      joined += value;
      joined += e.suffix;
      continue;
    }
    QString line;
    line.reserve(closeGroup.size() + e.prefix.size() + value.size() + e.suffix.size());
    if (e.opensGroup) {
      if (groupOpen) line += closeGroup;
      groupOpen = true;
    }
    line += e.prefix;
    if (e.number >= 0) line += value;
    line += e.suffix;
    lines.append(line);
  }
  if (joinedFormat) {
    joined.chop(1);
    lines.append(joined);
  } else if (layout_ == TEntryLayout::XmlConcept) {
    lines.append(groupOpen ? closeGroup + QStringLiteral("</conceptGrp>") : QStringLiteral("</conceptGrp>"));
  }
}

QStringList FormatForExport(const TTermRecord& record, int format, const std::vector<ExportDefPair>& definition) {
  QStringList lines;
  TEntryFormatter(format, definition).Append(record, lines);
  return lines;
}

QString ExportHeaderLine(int format, const std::vector<ExportDefPair>& definition) {
  const bool quoted = LayoutOf(format) == TEntryLayout::QuotedValues;
  QString line;
  for (const ExportDefPair& def : definition)
    line += quoted ? Quoted(def.FieldTag) + u';' : LineSafe(def.FieldTag, true) + u'\t';
  line.chop(1);
  return line;
}

QString ExportLanguageTag(int languageCode) {
  static const char* const tags[] = {"[ENG]", "[FRA]", "[ESP]", "[ITA]", "[POR]", "[DEU]", "[SVE]", "[RUS]"};
  if (languageCode < 0 || languageCode >= static_cast<int>(std::size(tags))) languageCode = 0;
  return QString::fromLatin1(tags[languageCode]);
}

}  // namespace twinlex
