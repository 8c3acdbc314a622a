// The record card's captions and its display texts of a record.
#include "workbench/core/termbase/card_fields.h"

namespace twinlex {

QString CardCaption(TCardField field) {
  const char* caption = EntryFieldInfo(field).Caption;
  return caption != nullptr ? QString::fromLatin1(caption) : QString();
}

QString CardDisplayText(const TTermRecord& record, TCardField field) {
  const QString& value = *EntryText(record, field);
  return value.isEmpty() ? QString::fromUtf16(CardFieldInfo(field).EmptyText) : value;
}

TCardDisplay CardDisplay(const TTermRecord& record) {
  TCardDisplay d;
  for (TCardField field : kCardFields) d.Text(field) = CardDisplayText(record, field);
  return d;
}

}  // namespace twinlex
