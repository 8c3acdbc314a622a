// The table of the record card's fields (entry field, label, caption and editor names, empty text, hover
// colour) and the card's display texts of a record.
#include "workbench/core/termbase/card_fields.h"

namespace twinlex {

namespace {
using F = TCardField;
using L = TCardLight;
using E = TEntryField;
const TCardFieldInfo kFields[kCardFieldCount] = {
    {F::SrceTerm, E::SrceTerm, "lblSource", nullptr, "txtChSource", u"", L::Red},
    {F::TrgtTerm, E::TrgtTerm, "lblTarget", nullptr, "txtChTarget", u"", L::Blue},
    {F::SrceSyn, E::SrceSyn, "lblASourceSynonym", "lblSSY", "txtChASourceSynonym", u"*****", L::Green},
    {F::TrgtSyn, E::TrgtSyn, "lblATargetSynonym", "lblTSY", "txtChATargetSynonym", u"*****", L::Green},
    {F::Subject, E::Subject, "lblASubject", "lblSUB", "txtChASubject", u"*****", L::Green},
    {F::Domain, E::Domain, "lblADomain", "lblDOM", "txtChADomain", u"*****", L::Green},
    {F::Desc, E::Desc, "lblADescription", "lblDES", "txtChADescription", u"*****", L::Green},
    {F::Source, E::Source, "lblASource", "lblSOU", "txtChASource", u"*****", L::Green},
    {F::User, E::User, "lblATranslator", "lblTRA", "txtChATranslator", u"*****", L::Green},
    {F::Note, E::Note, "lblANote", "lblNOT", "txtChANote", u"*****", L::Green},
    {F::Client, E::Client, "lblAClient", "lblCLI", "txtChAClient", u"*****", L::Green},
    {F::POS, E::POS, "lblAPOS", "lblPOS", "txtChAPOS", u"*****", L::Green},
    {F::Gender, E::Gender, "lblAGender", "lblGEN", "txtChAGender", u"*****", L::Green},
    {F::Project, E::Project, "lblAProject", "lblPRO", "txtChAProject", u"*****", L::Green},
    {F::Dpt, E::Dpt, "lblADepartment", "lblDEP", "txtChADepartment", u"*****", L::Green},
    {F::SrcePath, E::SrcePath, "lblSourceDocument", "lblSrcDoc", nullptr, u"N/A", L::None},
    {F::TrgtPath, E::TrgtPath, "lblTargetDocument", "lblTrgDoc", nullptr, u"N/A", L::None},
    {F::His, E::His, "lblHistoryItem", "lblHistory", nullptr, u"", L::None},
    {F::SrceCtx, E::SrceCtx, "lblSC0", "lblSrceContext", "txtSC0", u"*****", L::Green},
    {F::TrgtCtx, E::TrgtCtx, "lblTC0", "lblTrgtContext", "txtTC0", u"*****", L::Green},
};
}  // namespace

const TCardFieldInfo& CardFieldInfo(TCardField field) { return kFields[static_cast<int>(field)]; }

QString CardCaption(TCardField field) {
  const char* caption = EntryFieldInfo(CardFieldInfo(field).Entry).Caption;
  return caption != nullptr ? QString::fromLatin1(caption) : QString();
}

QString CardDisplayText(const TTermRecord& record, TCardField field) {
  const TCardFieldInfo& info = CardFieldInfo(field);
  const QString& value = *EntryText(record, info.Entry);
  return value.isEmpty() ? QString::fromUtf16(info.EmptyText) : value;
}

TCardDisplay CardDisplay(const TTermRecord& record) {
  TCardDisplay d;
  for (int i = 0; i < kCardFieldCount; ++i)
    d.Texts[static_cast<size_t>(i)] = CardDisplayText(record, static_cast<TCardField>(i));
  return d;
}

}  // namespace twinlex
