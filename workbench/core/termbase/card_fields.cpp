// The table of the record card's fields (record field, label, caption and editor names, empty text, hover
// colour) and the card's display texts of a record.
#include "workbench/core/termbase/card_fields.h"

namespace twinlex {

namespace {
using F = TCardField;
using L = TCardLight;
const TCardFieldInfo kFields[kCardFieldCount] = {
    {F::SrceTerm, &TTermRecord::SrceTerm, "lblSource", nullptr, "txtChSource", u"", L::Red},
    {F::TrgtTerm, &TTermRecord::TrgtTerm, "lblTarget", nullptr, "txtChTarget", u"", L::Blue},
    {F::SrceSyn, &TTermRecord::SrceSyn, "lblASourceSynonym", "lblSSY", "txtChASourceSynonym", u"*****", L::Green},
    {F::TrgtSyn, &TTermRecord::TrgtSyn, "lblATargetSynonym", "lblTSY", "txtChATargetSynonym", u"*****", L::Green},
    {F::Subject, &TTermRecord::Subject, "lblASubject", "lblSUB", "txtChASubject", u"*****", L::Green},
    {F::Domain, &TTermRecord::Domain, "lblADomain", "lblDOM", "txtChADomain", u"*****", L::Green},
    {F::Desc, &TTermRecord::Desc, "lblADescription", "lblDES", "txtChADescription", u"*****", L::Green},
    {F::Source, &TTermRecord::Source, "lblASource", "lblSOU", "txtChASource", u"*****", L::Green},
    {F::User, &TTermRecord::User, "lblATranslator", "lblTRA", "txtChATranslator", u"*****", L::Green},
    {F::Note, &TTermRecord::Note, "lblANote", "lblNOT", "txtChANote", u"*****", L::Green},
    {F::Client, &TTermRecord::Client, "lblAClient", "lblCLI", "txtChAClient", u"*****", L::Green},
    {F::POS, &TTermRecord::POS, "lblAPOS", "lblPOS", "txtChAPOS", u"*****", L::Green},
    {F::Gender, &TTermRecord::Gender, "lblAGender", "lblGEN", "txtChAGender", u"*****", L::Green},
    {F::Project, &TTermRecord::Project, "lblAProject", "lblPRO", "txtChAProject", u"*****", L::Green},
    {F::Dpt, &TTermRecord::Dpt, "lblADepartment", "lblDEP", "txtChADepartment", u"*****", L::Green},
    {F::SrcePath, &TTermRecord::SrcePath, "lblSourceDocument", "lblSrcDoc", nullptr, u"N/A", L::None},
    {F::TrgtPath, &TTermRecord::TrgtPath, "lblTargetDocument", "lblTrgDoc", nullptr, u"N/A", L::None},
    {F::His, &TTermRecord::His, "lblHistoryItem", "lblHistory", nullptr, u"", L::None},
    {F::SrceCtx, &TTermRecord::SrceCtx, "lblSC0", "lblSrceContext", "txtSC0", u"*****", L::Green},
    {F::TrgtCtx, &TTermRecord::TrgtCtx, "lblTC0", "lblTrgtContext", "txtTC0", u"*****", L::Green},
};
}  // namespace

const TCardFieldInfo& CardFieldInfo(TCardField field) { return kFields[static_cast<int>(field)]; }

QString CardDisplayText(const TTermRecord& record, TCardField field) {
  const TCardFieldInfo& info = CardFieldInfo(field);
  const QString& value = record.*info.Member;
  return value.isEmpty() ? QString::fromUtf16(info.EmptyText) : value;
}

TCardDisplay CardDisplay(const TTermRecord& record) {
  TCardDisplay d;
  for (int i = 0; i < kCardFieldCount; ++i)
    d.Texts[static_cast<size_t>(i)] = CardDisplayText(record, static_cast<TCardField>(i));
  return d;
}

}  // namespace twinlex
