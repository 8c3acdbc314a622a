// Simple case mapping of texts and the case-blind searches (optionally for a whole word) of the document views,
// the context pane and the selection boxes.
#include "workbench/core/base/text_case.h"

#include <QStringView>
#include <algorithm>

#include "common/text.h"
#include "workbench/core/base/qt_text.h"

namespace twinlex {

QString LowerSimple(const QString& text) { return FromU16(common::ToLowerSimple(ToU16(text))); }
QString UpperSimple(const QString& text) { return FromU16(common::ToUpperSimple(ToU16(text))); }

namespace {

// The code point that ends right before pos, or 0 at the start.
char32_t CodePointBefore(const QString& text, qsizetype pos) {
  if (pos <= 0) return 0;
  const QChar low = text.at(pos - 1);
  if (low.isLowSurrogate() && pos >= 2 && text.at(pos - 2).isHighSurrogate())
    return QChar::surrogateToUcs4(text.at(pos - 2), low);
  return low.unicode();
}

// The code point that starts at pos, or 0 at the end.
char32_t CodePointAt(const QString& text, qsizetype pos) {
  if (pos >= text.size()) return 0;
  const QChar high = text.at(pos);
  if (high.isHighSurrogate() && pos + 1 < text.size() && text.at(pos + 1).isLowSurrogate())
    return QChar::surrogateToUcs4(high, text.at(pos + 1));
  return high.unicode();
}

bool IsWordChar(char32_t c) { return c != 0 && QChar::isLetterOrNumber(c); }

}  // namespace

int FindTextNoCase(const QString& text, const QString& what, int start, int length, bool wholeWord) {
  if (what.isEmpty() || length < 0) return -1;
  const qsizetype size = text.size();
  const qsizetype from = std::clamp<qsizetype>(start, 0, size);
  const qsizetype to = std::clamp<qsizetype>(static_cast<qsizetype>(start) + length, from, size);
  const QStringView range = QStringView(text).sliced(from, to - from);
  for (qsizetype at = 0; at + what.size() <= range.size();) {
    const qsizetype found = range.indexOf(what, at, Qt::CaseInsensitive);
    if (found < 0 || found + what.size() > range.size()) return -1;
    const qsizetype pos = from + found;
    if (!wholeWord || (!IsWordChar(CodePointBefore(text, pos)) && !IsWordChar(CodePointAt(text, pos + what.size()))))
      return static_cast<int>(pos);
    at = found + 1;
  }
  return -1;
}

bool StartsWithNoCase(const QString& text, const QString& prefix) {
  return text.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace twinlex
