// The lists derived from the entry field table keep the names and orders that stored files and other tools read:
// the store's columns, the tagged block's attribute keys, the exchange vocabulary, the Tools page's default keys
// and the record card's rows; each list's entries reach the record member of their own field.
#include "workbench/core/base/entry_fields.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "workbench/core/base/qt_text.h"
#include "workbench/core/exchange/fields.h"
#include "workbench/core/project/tagged_block.h"
#include "workbench/core/settings/options.h"
#include "workbench/core/termbase/card_fields.h"
#include "workbench/core/workspace/term_base.h"
#include "workbench/core/workspace/value_limits.h"

namespace twinlex {
namespace {

// A record whose every text field holds its own column name, and whose numbers are told apart too.
TTermRecord Named() {
  // The two constructor numbers come back as SrceLang 4 and TrgtLang 6 in the round-trip test
  // below, so they must differ for a swap of the two language columns to show.
  TTermRecord r(4, 6);
  r.Id = 9;
  // Only fields that have a text member get a value; EntryText returns null for the numeric ones,
  // which keep what was set above. SrceTerm, for example, ends up holding "SrceTerm".
  for (const TEntryFieldInfo& f : kEntryFields)
    if (QString* text = EntryText(r, f.Field)) *text = QString::fromLatin1(f.Column);
  return r;
}

// Turns a member pointer into the column name that Named() put in it, so a table of member
// pointers can be checked against the field each entry should reach. For example,
// &TTermRecord::SrceSyn gives "SrceSyn".
QString ColumnOf(QString TTermRecord::*member) {
  const TTermRecord r = Named();
  return r.*member;
}

// The terms table must keep exactly these 26 columns, in this order and with these declared types.
TEST(EntryFieldsTest, StoreColumnsKeepTheirNamesTypesAndOrder) {
  TSQLTerm store(":memory:", true);
  // CreateTables reports success with 0; the later steps need the table to exist.
  ASSERT_EQ(store.CreateTables(), 0);
  QStringList columns;
  store.Binding().Query(u"PRAGMA table_info(terms);", [&](sqlite3_stmt* s) {
    columns << FromU16(store.Binding().ColumnText(s, 1)) + u' ' + FromU16(store.Binding().ColumnText(s, 2));
    return true;
  });
  // The order of this list is the store's column order, not the order of kEntryFields.
  EXPECT_EQ(columns,
            (QStringList{"id INT",          "SrceTerm TEXT", "TrgtTerm TEXT", "SrceLang INT",  "TrgtLang INT",
                         "SrceCtx TEXT",    "TrgtCtx TEXT",  "SrcePath TEXT", "TrgtPath TEXT", "CoSrcePath TEXT",
                         "CoTrgtPath TEXT", "SrceSyn TEXT",  "TrgtSyn TEXT",  "Subject TEXT",  "Domain TEXT",
                         "Desc TEXT",       "Source TEXT",   "User TEXT",     "Note TEXT",     "Client TEXT",
                         "POS TEXT",        "Gender TEXT",   "Project TEXT",  "Dpt TEXT",      "His TEXT",
                         "Status INT"}));
}

// Each text value must land in the column named after its field, and then come back into the same
// member when the entry is read.
TEST(EntryFieldsTest, EveryValueIsStoredInItsOwnColumnAndReadBack) {
  TSQLTerm store(":memory:", true);
  ASSERT_EQ(store.CreateTables(), 0);
  TTermRecord r = Named();
  r.Status = 1;
  ASSERT_EQ(store.InsertTerm(r), 0);
  for (const TEntryFieldInfo& f : kEntryFields) {
    const QString column = QString::fromLatin1(f.Column);
    QString stored;
    // One SELECT per column. The callback returns false to stop after the first row, which is the
    // only one inserted.
    store.Binding().Query(ToU16("SELECT " + column + " FROM terms;"), [&](sqlite3_stmt* s) {
      stored = FromU16(store.Binding().ColumnText(s, 0));
      return false;
    });
    const QString* text = EntryText(r, f.Field);
    // Numeric fields compare the stored text with itself, so only fields with a text member are
    // really checked here.
    EXPECT_EQ(stored, text != nullptr ? *text : stored) << f.Column;
  }
  // SelectTerm(0) reads back the entry just inserted.
  const auto back = store.SelectTerm(0);
  ASSERT_NE(back, nullptr);
  for (const TEntryFieldInfo& f : kEntryFields) {
    // Every text member must again hold its own column name. A column read into the wrong member
    // would show up here even if the insert were right.
    if (const QString* text = EntryText(*back, f.Field)) {
      EXPECT_EQ(*text, f.Column) << f.Column;
    }
  }
  EXPECT_EQ(back->SrceLang, 4);
  EXPECT_EQ(back->TrgtLang, 6);
}

// The tagged block writes the record's attributes under three-letter keys. The key order and the
// member each key reaches are fixed by this table of 14 pairs.
TEST(EntryFieldsTest, TaggedKeysAndAttributeLinesKeepTheirOrder) {
  const std::pair<const char*, const char*> expected[] = {
      {"Ssy", "SrceSyn"}, {"Tsy", "TrgtSyn"}, {"Sub", "Subject"}, {"Dom", "Domain"}, {"Des", "Desc"},
      {"Sou", "Source"},  {"Tra", "User"},    {"Not", "Note"},    {"Cli", "Client"}, {"POS", "POS"},
      {"Gen", "Gender"},  {"Pro", "Project"}, {"Dep", "Dpt"},     {"His", "His"}};
  // Equal sizes make sure kTaggedAttributes holds no entry beyond the 14 expected ones.
  ASSERT_EQ(std::size(kTaggedAttributes), std::size(expected));
  QStringList tagged, exported;
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(QString::fromUtf16(kTaggedAttributes[i].Key), expected[i].first);
    // The attribute's Field member pointer must reach the member named in the table; for example,
    // the key "Tra" reaches User.
    EXPECT_EQ(ColumnOf(kTaggedAttributes[i].Field), expected[i].second);
    // Named() makes each value its column name, so the expected line for "Ssy" is "[ATT] Ssy:
    // SrceSyn".
    tagged << QStringLiteral("[ATT] %1: %2").arg(expected[i].first, expected[i].second);
    exported << QStringLiteral("%1: %2").arg(expected[i].first, expected[i].second);
  }
  // Filtering by the "[ATT] " prefix ignores the block's other lines, but the attribute lines
  // themselves must come in table order.
  const QStringList lines = ToTaggedLines(Named());
  EXPECT_EQ(lines.filter(QStringLiteral("[ATT] ")), tagged);
  // AttributeLines gives the same key and value pairs as the tagged block, without the "[ATT] "
  // prefix.
  EXPECT_EQ(AttributeLines(Named()), exported);
}

// The index in byNumber is the exchange field number: each number maps to its name, back again,
// and to one record member.
TEST(EntryFieldsTest, ExchangeNamesNumbersAndDialogOrder) {
  const std::pair<const char*, const char*> byNumber[] = {{"Source Entry", "SrceTerm"},
                                                          {"Target Entry", "TrgtTerm"},
                                                          {"Source Context", "SrceCtx"},
                                                          {"Target Context", "TrgtCtx"},
                                                          {"Source Path", "SrcePath"},
                                                          {"Target Path", "TrgtPath"},
                                                          {"Source Synonym", "SrceSyn"},
                                                          {"Target Synonym", "TrgtSyn"},
                                                          {"Subject", "Subject"},
                                                          {"Domain", "Domain"},
                                                          {"Description", "Desc"},
                                                          {"Source", "Source"},
                                                          {"Translator", "User"},
                                                          {"Note", "Note"},
                                                          {"POS", "POS"},
                                                          {"Gender", "Gender"},
                                                          {"Project", "Project"},
                                                          {"Department", "Dpt"},
                                                          {"History", "His"},
                                                          {"Client", "Client"}};
  // Twenty exchange names, one per row of byNumber.
  ASSERT_EQ(ExchangeFieldNames().size(), std::ssize(byNumber));
  const TTermRecord r = Named();
  for (int n = 0; n < kExchangeFieldCount; ++n) {
    EXPECT_EQ(ExchangeFieldNames()[n], byNumber[n].first);
    EXPECT_EQ(FieldNumber(byNumber[n].first), n);
    // RecordField hands out a pointer into the record, so the name-to-member mapping is checked
    // through the value Named() put there.
    ASSERT_NE(RecordField(r, n), nullptr);
    EXPECT_EQ(*RecordField(r, n), byNumber[n].second) << n;
  }
  // Numbers outside 0 to kExchangeFieldCount - 1 give null at both ends rather than a member.
  EXPECT_EQ(RecordField(r, kExchangeFieldCount), nullptr);
  EXPECT_EQ(RecordField(r, -1), nullptr);
  // The dialog order is not the numbering. Subject is number 8 but comes third, and Client, the
  // last number (19), comes ninth.
  EXPECT_EQ(DialogFieldOrder(),
            (QStringList{"Source Entry", "Target Entry", "Subject",     "Domain",         "Description",
                         "Source",       "Translator",   "Note",        "Client",         "POS",
                         "Gender",       "Project",      "Department",  "Source Context", "Target Context",
                         "History",      "Source Path",  "Target Path", "Source Synonym", "Target Synonym"}));
}

// The Tools page's defaults are written to and read from the [Attributes] section of an ini file,
// in this key order and into these TOptionControls members.
TEST(EntryFieldsTest, AttributeDefaultsKeepTheirKeysOrderAndBoxes) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/Twinex.ini");
  // Eleven keys, each with the TOptionControls member it fills.
  const std::pair<const char*, QString TOptionControls::*> expected[] = {
      {"Subject", &TOptionControls::txtAttSubject},       {"Domain", &TOptionControls::txtAttDomain},
      {"Description", &TOptionControls::txtAttDesc},      {"Source", &TOptionControls::txtAttSource},
      {"Translator", &TOptionControls::txtAttTranslator}, {"Note", &TOptionControls::txtAttNote},
      {"Client", &TOptionControls::txtAttClient},         {"POS", &TOptionControls::txtAttPOS},
      {"Gender", &TOptionControls::txtAttGender},         {"Project", &TOptionControls::txtAttProject},
      {"Department", &TOptionControls::txtAttDpt}};
  TOptionControls written;
  QStringList keys;
  for (const auto& [key, member] : expected) {
    // Each member gets a value that names its key, so two swapped keys would read back each
    // other's values.
    written.*member = QStringLiteral("value of ") + key;
    keys << key;
  }
  {
    TIniFile ini(path);
    WriteOptions(ini, written, 0, TPathOptions{});
    // Only the first eleven keys are checked, in this order. The section may hold more keys after
    // them.
    EXPECT_EQ(ini.ReadSection("Attributes").mid(0, std::ssize(expected)), keys);
    for (const auto& [key, member] : expected)
      EXPECT_EQ(ini.ReadString("Attributes", key, QString()), QStringLiteral("value of ") + key);
  }
  TIniFile ini(path);
  TOptionControls read;
  // Reading must fill every member from its own key, closing the round trip that WriteOptions
  // opened.
  ReadOptionControls(ini, read);
  for (const auto& [key, member] : expected) EXPECT_EQ(read.*member, QStringLiteral("value of ") + key);
}

// Each card row shows its own field's text under a fixed caption.
TEST(EntryFieldsTest, CardRowsShowTheirOwnFieldWithTheirCaption) {
  // The two terms and the two contexts have empty captions.
  const std::tuple<TCardField, const char*, const char*> expected[] = {
      {TCardField::SrceTerm, "SrceTerm", ""},
      {TCardField::TrgtTerm, "TrgtTerm", ""},
      {TCardField::SrceSyn, "SrceSyn", "Source Syn.:"},
      {TCardField::TrgtSyn, "TrgtSyn", "Target Syn.:"},
      {TCardField::Subject, "Subject", "Subject:"},
      {TCardField::Domain, "Domain", "Domain:"},
      {TCardField::Desc, "Desc", "Description:"},
      {TCardField::Source, "Source", "Source:"},
      {TCardField::User, "User", "Translator:"},
      {TCardField::Note, "Note", "Note:"},
      {TCardField::Client, "Client", "Client:"},
      {TCardField::POS, "POS", "POS:"},
      {TCardField::Gender, "Gender", "Gender:"},
      {TCardField::Project, "Project", "Project:"},
      {TCardField::Dpt, "Dpt", "Department:"},
      {TCardField::SrcePath, "SrcePath", "Source Document:"},
      {TCardField::TrgtPath, "TrgtPath", "Target Document:"},
      {TCardField::His, "His", "History:"},
      {TCardField::SrceCtx, "SrceCtx", ""},
      {TCardField::TrgtCtx, "TrgtCtx", ""}};
  // Twenty rows: the table must cover every card field.
  ASSERT_EQ(std::ssize(expected), kCardFieldCount);
  // CardDisplay of Named() gives each row the column name as its text, so a row showing another
  // field's value fails at once.
  const TCardDisplay shown = CardDisplay(Named());
  for (const auto& [field, column, caption] : expected) {
    EXPECT_EQ(shown.Text(field), column);
    EXPECT_EQ(CardCaption(field), caption) << column;
  }
}

// Every text of a record is held to its own bound: at the bound the record passes, one character past it the
// message names that field, with the bound the readers, Accept and the card refuse it by.
TEST(EntryFieldsTest, EveryTextIsHeldToItsOwnBound) {
  using E = TEntryField;
  // Three bounds are in use. The terms use kMaxTermLength; the contexts, the four paths and the
  // history use kMaxJoinedLength; every other attribute uses kMaxValueLength.
  const std::tuple<E, qsizetype, const char*> expected[] = {
      {E::SrceTerm, kMaxTermLength, "the source term"},
      {E::TrgtTerm, kMaxTermLength, "the target term"},
      {E::SrceCtx, kMaxJoinedLength, "the source context"},
      {E::TrgtCtx, kMaxJoinedLength, "the target context"},
      {E::SrcePath, kMaxJoinedLength, "the source path"},
      {E::TrgtPath, kMaxJoinedLength, "the target path"},
      {E::CoSrcePath, kMaxJoinedLength, "the converted source path"},
      {E::CoTrgtPath, kMaxJoinedLength, "the converted target path"},
      {E::SrceSyn, kMaxValueLength, "the source synonym"},
      {E::TrgtSyn, kMaxValueLength, "the target synonym"},
      {E::Subject, kMaxValueLength, "the subject"},
      {E::Domain, kMaxValueLength, "the domain"},
      {E::Desc, kMaxValueLength, "the description"},
      {E::Source, kMaxValueLength, "the source"},
      {E::User, kMaxValueLength, "the translator"},
      {E::Note, kMaxValueLength, "the note"},
      {E::Client, kMaxValueLength, "the client"},
      {E::POS, kMaxValueLength, "the part of speech"},
      {E::Gender, kMaxValueLength, "the gender"},
      {E::Project, kMaxValueLength, "the project"},
      {E::Dpt, kMaxValueLength, "the department"},
      {E::His, kMaxJoinedLength, "the history"}};
  // The count of fields with a text member must equal the table's 22 rows, so no text field
  // escapes the check.
  ASSERT_EQ(std::ssize(expected), CountEntryFields([](const TEntryFieldInfo& f) { return f.Text != nullptr; }));
  for (const auto& [field, bound, name] : expected) {
    SCOPED_TRACE(name);
    TTermRecord r(0, 1);
    QString* text = EntryText(r, field);
    ASSERT_NE(text, nullptr);
    // The bound is looked up through the field's Text member in the field table, the same way the
    // readers, Accept and the card look it up.
    EXPECT_EQ(FieldBound(EntryFieldInfo(field).Text), bound);
    *text = QString(bound, u'x');
    EXPECT_EQ(OverlongField(r), QString());
    // One character more makes that field the one named. For the source term, the message reads
    // "the source term holds N+1 characters (at most N)", where N is kMaxTermLength.
    text->append(u'x');
    EXPECT_EQ(OverlongField(r),
              QStringLiteral("%1 holds %2 characters (at most %3)").arg(name).arg(bound + 1).arg(bound));
  }
}

}  // namespace
}  // namespace twinlex
