// The exchange field names, their order in the definition dialog, their kinds and the TTermRecord field each
// number stands for, all read from the entry field table.
#include "workbench/core/exchange/fields.h"

#include <array>

namespace twinlex {

namespace {
// The table's fields by exchange number and by place in the definition dialog.
constexpr std::array<TEntryField, kExchangeFieldCount> kByNumber = [] {
  std::array<TEntryField, kExchangeFieldCount> fields{};
  for (int n = 0; n < kExchangeFieldCount; ++n) fields[static_cast<size_t>(n)] = ExchangeEntryField(n);
  return fields;
}();

QStringList NamesOf(TEntryField (*fieldAt)(int)) {
  QStringList names;
  for (int n = 0; n < kExchangeFieldCount; ++n) names << QLatin1StringView(EntryFieldInfo(fieldAt(n)).ExchangeName);
  return names;
}
}  // namespace

const QStringList& ExchangeFieldNames() {
  static const QStringList names = NamesOf([](int n) { return kByNumber[static_cast<size_t>(n)]; });
  return names;
}

const QStringList& DialogFieldOrder() {
  static const QStringList names = NamesOf([](int place) { return DialogEntryField(place); });
  return names;
}

int FieldNumber(const QString& name) { return static_cast<int>(ExchangeFieldNames().indexOf(name)); }

const TEntryFieldInfo* ExchangeFieldInfo(int number) {
  if (number < 0 || number >= kExchangeFieldCount) return nullptr;
  return &EntryFieldInfo(kByNumber[static_cast<size_t>(number)]);
}

TFieldKind FieldKind(int number) {
  const TEntryFieldInfo* f = ExchangeFieldInfo(number);
  if (f == nullptr) return TFieldKind::Unknown;
  if (number == efSourceEntry || number == efTargetEntry) return TFieldKind::Entry;
  return f->TagKey != nullptr ? TFieldKind::Attribute : TFieldKind::ContextOrPath;
}

QString* RecordField(TTermRecord& r, int number) {
  const TEntryFieldInfo* f = ExchangeFieldInfo(number);
  return f != nullptr ? &(r.*f->Text) : nullptr;
}

const QString* RecordField(const TTermRecord& r, int number) {
  return RecordField(const_cast<TTermRecord&>(r), number);
}

}  // namespace twinlex
