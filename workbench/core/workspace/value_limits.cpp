// The bounds of an entry's values, as the field table gives them: the bound of a field, the first field of a
// record past its bound, and a long value cut for showing.
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

QString ShownText(const QString& value) {
  if (value.size() <= kMaxShownLength) return value;
  qsizetype cut = kMaxShownLength;
  if (value.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
  return value.left(cut) + QChar(0x2026);
}

qsizetype FieldBound(QString TTermRecord::*field) {
  for (const TEntryFieldInfo& f : kEntryFields)
    if (f.Text != nullptr && f.Text == field) return f.Bound;
  return kMaxValueLength;
}

QString OverlongField(const TTermRecord& r) {
  for (const TEntryFieldInfo& f : kEntryFields) {
    if (f.Text == nullptr) continue;
    const QString& value = r.*f.Text;
    if (value.size() > f.Bound)
      return QStringLiteral("%1 holds %2 characters (at most %3)")
          .arg(QLatin1StringView(f.Name))
          .arg(value.size())
          .arg(f.Bound);
  }
  return QString();
}

}  // namespace twinlex
