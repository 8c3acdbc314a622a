// The bounds of an entry's values: the field each bound applies to, the first field of a record past its
// bound, and a long value cut for showing.
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

QString ShownText(const QString& value) {
  if (value.size() <= kMaxShownLength) return value;
  qsizetype cut = kMaxShownLength;
  if (value.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
  return value.left(cut) + QChar(0x2026);
}

namespace {
struct TBoundedField {
  const char* name;
  QString TTermRecord::*field;
  qsizetype bound;
};
const TBoundedField kBoundedFields[] = {
    {"the source term", &TTermRecord::SrceTerm, kMaxTermLength},
    {"the target term", &TTermRecord::TrgtTerm, kMaxTermLength},
    {"the source context", &TTermRecord::SrceCtx, kMaxJoinedLength},
    {"the target context", &TTermRecord::TrgtCtx, kMaxJoinedLength},
    {"the source path", &TTermRecord::SrcePath, kMaxJoinedLength},
    {"the converted source path", &TTermRecord::CoSrcePath, kMaxJoinedLength},
    {"the target path", &TTermRecord::TrgtPath, kMaxJoinedLength},
    {"the converted target path", &TTermRecord::CoTrgtPath, kMaxJoinedLength},
    {"the source synonym", &TTermRecord::SrceSyn, kMaxValueLength},
    {"the target synonym", &TTermRecord::TrgtSyn, kMaxValueLength},
    {"the subject", &TTermRecord::Subject, kMaxValueLength},
    {"the domain", &TTermRecord::Domain, kMaxValueLength},
    {"the description", &TTermRecord::Desc, kMaxValueLength},
    {"the source", &TTermRecord::Source, kMaxValueLength},
    {"the translator", &TTermRecord::User, kMaxValueLength},
    {"the note", &TTermRecord::Note, kMaxValueLength},
    {"the client", &TTermRecord::Client, kMaxValueLength},
    {"the part of speech", &TTermRecord::POS, kMaxValueLength},
    {"the gender", &TTermRecord::Gender, kMaxValueLength},
    {"the project", &TTermRecord::Project, kMaxValueLength},
    {"the department", &TTermRecord::Dpt, kMaxValueLength},
    {"the history", &TTermRecord::His, kMaxJoinedLength},
};
}  // namespace

qsizetype FieldBound(QString TTermRecord::*field) {
  for (const TBoundedField& f : kBoundedFields)
    if (f.field == field) return f.bound;
  return kMaxValueLength;
}

QString OverlongField(const TTermRecord& r) {
  for (const TBoundedField& f : kBoundedFields) {
    const QString& value = r.*f.field;
    if (value.size() > f.bound)
      return QStringLiteral("%1 holds %2 characters (at most %3)")
          .arg(QLatin1StringView(f.name))
          .arg(value.size())
          .arg(f.bound);
  }
  return QString();
}

}  // namespace twinlex
