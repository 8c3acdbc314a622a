// FormatText: fills the "%s" placeholders (index, '-', width, precision) of a message format with its arguments,
// or fails on a malformed placeholder, another conversion or too few arguments.
#include "workbench/core/base/vcl_format.h"

namespace twinlex {

namespace {
// Reads a decimal number at pos; returns -1 when there is none. Caps absurd widths.
int ReadNumber(const QString& f, qsizetype& pos) {
  if (pos >= f.size() || !(f[pos] >= u'0' && f[pos] <= u'9')) return -1;
  long long v = 0;
  while (pos < f.size() && f[pos] >= u'0' && f[pos] <= u'9') {
    v = v * 10 + (f[pos].unicode() - u'0');
    if (v > 100000) v = 100000;
    ++pos;
  }
  return static_cast<int>(v);
}
}  // namespace

std::optional<QString> FormatText(const QString& format, const QStringList& args) {
  QString out;
  qsizetype next = 0;
  qsizetype pos = 0;
  while (pos < format.size()) {
    const QChar c = format[pos];
    if (c != u'%') {
      out += c;
      ++pos;
      continue;
    }
    ++pos;
    if (pos >= format.size()) return std::nullopt;
    if (format[pos] == u'%') {
      out += u'%';
      ++pos;
      continue;
    }
    // [index ":"] ["-"] [width] ["." precision] type
    qsizetype save = pos;
    int n = ReadNumber(format, pos);
    if (n >= 0 && pos < format.size() && format[pos] == u':') {
      next = n;
      ++pos;
    } else {
      pos = save;
    }
    bool left = false;
    if (pos < format.size() && format[pos] == u'-') {
      left = true;
      ++pos;
    }
    const int width = ReadNumber(format, pos);
    int precision = -1;
    if (pos < format.size() && format[pos] == u'.') {
      ++pos;
      precision = ReadNumber(format, pos);
      if (precision < 0) precision = 0;
    }
    if (pos >= format.size()) return std::nullopt;
    const QChar type = format[pos++];
    if (type != u's' && type != u'S') return std::nullopt;
    if (next >= args.size()) return std::nullopt;
    QString value = args[next++];
    if (precision >= 0 && value.size() > precision) value.truncate(precision);
    if (width > value.size()) {
      const QString pad(width - value.size(), u' ');
      value = left ? value + pad : pad + value;
    }
    out += value;
  }
  return out;
}

}  // namespace twinlex
