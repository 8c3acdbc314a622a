// The twenty exchange field names, their order in the definition dialog, their kinds and the TTermRecord field
// each number stands for.
#include "workbench/core/exchange/fields.h"

namespace twinlex {

const QStringList& ExchangeFieldNames() {
  static const QStringList names = {
      QStringLiteral("Source Entry"),   QStringLiteral("Target Entry"),   QStringLiteral("Source Context"),
      QStringLiteral("Target Context"), QStringLiteral("Source Path"),    QStringLiteral("Target Path"),
      QStringLiteral("Source Synonym"), QStringLiteral("Target Synonym"), QStringLiteral("Subject"),
      QStringLiteral("Domain"),         QStringLiteral("Description"),    QStringLiteral("Source"),
      QStringLiteral("Translator"),     QStringLiteral("Note"),           QStringLiteral("POS"),
      QStringLiteral("Gender"),         QStringLiteral("Project"),        QStringLiteral("Department"),
      QStringLiteral("History"),        QStringLiteral("Client")};
  return names;
}

const QStringList& DialogFieldOrder() {
  static const QStringList names = {QStringLiteral("Source Entry"),   QStringLiteral("Target Entry"),
                                    QStringLiteral("Subject"),        QStringLiteral("Domain"),
                                    QStringLiteral("Description"),    QStringLiteral("Source"),
                                    QStringLiteral("Translator"),     QStringLiteral("Note"),
                                    QStringLiteral("Client"),         QStringLiteral("POS"),
                                    QStringLiteral("Gender"),         QStringLiteral("Project"),
                                    QStringLiteral("Department"),     QStringLiteral("Source Context"),
                                    QStringLiteral("Target Context"), QStringLiteral("History"),
                                    QStringLiteral("Source Path"),    QStringLiteral("Target Path"),
                                    QStringLiteral("Source Synonym"), QStringLiteral("Target Synonym")};
  return names;
}

int FieldNumber(const QString& name) { return static_cast<int>(ExchangeFieldNames().indexOf(name)); }

TFieldKind FieldKind(int number) {
  if (number == efSourceEntry || number == efTargetEntry) return TFieldKind::Entry;
  if (number >= efSourceContext && number <= efTargetPath) return TFieldKind::ContextOrPath;
  if (number >= efSourceSynonym && number <= efClient) return TFieldKind::Attribute;
  return TFieldKind::Unknown;
}

QString* RecordField(TTermRecord& r, int number) {
  switch (number) {
    case efSourceEntry: return &r.SrceTerm;
    case efTargetEntry: return &r.TrgtTerm;
    case efSourceContext: return &r.SrceCtx;
    case efTargetContext: return &r.TrgtCtx;
    case efSourcePath: return &r.SrcePath;
    case efTargetPath: return &r.TrgtPath;
    case efSourceSynonym: return &r.SrceSyn;
    case efTargetSynonym: return &r.TrgtSyn;
    case efSubject: return &r.Subject;
    case efDomain: return &r.Domain;
    case efDescription: return &r.Desc;
    case efSource: return &r.Source;
    case efTranslator: return &r.User;
    case efNote: return &r.Note;
    case efPOS: return &r.POS;
    case efGender: return &r.Gender;
    case efProject: return &r.Project;
    case efDepartment: return &r.Dpt;
    case efHistory: return &r.His;
    case efClient: return &r.Client;
    default: return nullptr;
  }
}

const QString* RecordField(const TTermRecord& r, int number) {
  return RecordField(const_cast<TTermRecord&>(r), number);
}

}  // namespace twinlex
