#pragma once
// Bridges between the workbench's QString and the std::u16string of common/, and the workbench's trimming rule.
#include <QString>
#include <string>

#include "common/sqlite_binding.h"
#include "common/text.h"

namespace twinlex {

inline std::u16string ToU16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}
// The text of a QString without a copy (valid while the QString is unchanged).
inline std::u16string_view U16View(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())};
}
inline QString FromU16(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
// Removes code units up to U+0020 at both ends (unlike QString::trimmed, U+00A0 stays).
inline QString TrimCtl(const QString& s) { return FromU16(common::Trim(ToU16(s))); }
// A value for a single-quoted SQL literal: quotes doubled, U+0000 removed so it never cuts a statement short,
// lone surrogates as U+FFFD.
inline QString SqlLiteralText(const QString& text) { return FromU16(common::SqlQuote(ToU16(text))); }
// Text as a store keeps it: U+0000 removed, lone surrogates as U+FFFD (the text itself when nothing changes).
inline QString StoreSafe(const QString& text) {
  const std::u16string_view view = U16View(text);
  if (common::FindNulOrLoneSurrogate(view) == view.size()) return text;
  return FromU16(common::StoreSafeText(view));
}

}  // namespace twinlex
