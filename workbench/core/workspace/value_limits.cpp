#include "workbench/core/workspace/value_limits.h"

namespace twinlex {

QString ShownText(const QString& value) {
  if (value.size() <= kMaxShownLength) return value;
  qsizetype cut = kMaxShownLength;
  if (value.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
  return value.left(cut) + QChar(0x2026);
}

QString OverlongField(const TTermRecord& r) {
  struct Field {
    const char* name;
    const QString* value;
    qsizetype bound;
  };
  const Field fields[] = {
      {"the source term", &r.SrceTerm, kMaxTermLength},
      {"the target term", &r.TrgtTerm, kMaxTermLength},
      {"the source context", &r.SrceCtx, kMaxValueLength},
      {"the target context", &r.TrgtCtx, kMaxValueLength},
      {"the source path", &r.SrcePath, kMaxValueLength},
      {"the converted source path", &r.CoSrcePath, kMaxValueLength},
      {"the target path", &r.TrgtPath, kMaxValueLength},
      {"the converted target path", &r.CoTrgtPath, kMaxValueLength},
      {"the source synonym", &r.SrceSyn, kMaxValueLength},
      {"the target synonym", &r.TrgtSyn, kMaxValueLength},
      {"the subject", &r.Subject, kMaxValueLength},
      {"the domain", &r.Domain, kMaxValueLength},
      {"the description", &r.Desc, kMaxValueLength},
      {"the source", &r.Source, kMaxValueLength},
      {"the translator", &r.User, kMaxValueLength},
      {"the note", &r.Note, kMaxValueLength},
      {"the client", &r.Client, kMaxValueLength},
      {"the part of speech", &r.POS, kMaxValueLength},
      {"the gender", &r.Gender, kMaxValueLength},
      {"the project", &r.Project, kMaxValueLength},
      {"the department", &r.Dpt, kMaxValueLength},
      {"the history", &r.His, kMaxValueLength},
  };
  for (const Field& f : fields)
    if (f.value->size() > f.bound)
      return QStringLiteral("%1 holds %2 characters (at most %3)")
          .arg(QLatin1StringView(f.name))
          .arg(f.value->size())
          .arg(f.bound);
  return QString();
}

}  // namespace twinlex
