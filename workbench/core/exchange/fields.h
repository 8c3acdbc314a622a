#pragma once
// The field names of the exchange definitions. Every export and import definition names its fields in this
// vocabulary; names compare exactly (case counts). Each name has a field number from 0 to kExchangeFieldCount - 1
// and stands for one text field of TTermRecord; names, numbers and dialog places are columns of kEntryFields
// (workbench/core/base/entry_fields.h), kExchangeFieldCount counts them. The enumerators below name the numbers
// that the code names.
#include <QString>
#include <QStringList>

#include "workbench/core/workspace/term_base.h"

namespace twinlex {

enum TExchangeField : int {
  efSourceEntry = 0,
  efTargetEntry = 1,
  efSourceContext = 2,
  efTargetContext = 3,
  efSourcePath = 4,
  efTargetPath = 5,
  efSourceSynonym = 6,
  efTargetSynonym = 7,
  efSubject = 8,
  efDomain = 9,
  efDescription = 10,
  efSource = 11,
  efTranslator = 12,
  efNote = 13,
  efPOS = 14,
  efGender = 15,
  efProject = 16,
  efDepartment = 17,
  efHistory = 18,
  efClient = 19,
};

// The names in field-number order ("Source Entry", "Target Entry", ...).
const QStringList& ExchangeFieldNames();
// The names in the order of the definition dialog's list of available fields.
const QStringList& DialogFieldOrder();
// The field number of a name, -1 for a name outside the vocabulary.
int FieldNumber(const QString& name);

// The row of the field table (kEntryFields) that a field number stands for; nullptr for a number no field has.
// What the exports and imports know of a field (its record member, its kind, its column) comes from this row.
const TEntryFieldInfo* ExchangeFieldInfo(int number);

// How the export formats treat a field: the two entries, the attributes (the fields with an "[ATT] " key of the
// tagged block), the others (contexts and paths), and a name outside the vocabulary.
enum class TFieldKind { Entry, ContextOrPath, Attribute, Unknown };
TFieldKind FieldKind(int number);

// The record field a field number stands for; nullptr for a number no field has.
QString* RecordField(TTermRecord& record, int number);
const QString* RecordField(const TTermRecord& record, int number);

}  // namespace twinlex
