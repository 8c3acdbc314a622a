#pragma once
// The fields of the record card on the TermBase page: which entry field each row shows (its record member and
// caption come from kEntryFields), the names of its labels and editor, what an empty value shows and how the
// row lights up under the mouse.
#include <QString>
#include <array>

#include "workbench/core/workspace/term_base.h"

namespace twinlex {

enum class TCardField : int {
  SrceTerm,
  TrgtTerm,
  SrceSyn,
  TrgtSyn,
  Subject,
  Domain,
  Desc,
  Source,
  User,
  Note,
  Client,
  POS,
  Gender,
  Project,
  Dpt,
  SrcePath,
  TrgtPath,
  His,
  SrceCtx,
  TrgtCtx,
};
inline constexpr int kCardFieldCount = 20;

// What an empty attribute or context shows; the text also counts as empty when an edit is compared with it.
inline const QString kEmptyAttributeText = QStringLiteral("*****");

// Hover colour of a row: the attribute and context rows light green (value and caption label), the target
// term blue, the source term red; the document paths and the history do not light up.
enum class TCardLight { None, Green, Blue, Red };

struct TCardFieldInfo {
  TCardField Field;
  TEntryField Entry;          // the entry field the row shows (kEntryFields)
  const char* ValueLabel;     // component name of the value label
  const char* CaptionLabel;   // caption label, nullptr for the two terms
  const char* Editor;         // in-place editor, nullptr when the field cannot be edited
  const char16_t* EmptyText;  // shown for an empty value
  TCardLight Light;
};

const TCardFieldInfo& CardFieldInfo(TCardField field);
// The card's caption of a field ("Subject:"), empty for the two terms and the contexts.
QString CardCaption(TCardField field);

inline bool IsTermField(TCardField f) { return f == TCardField::SrceTerm || f == TCardField::TrgtTerm; }
inline bool IsContextField(TCardField f) { return f == TCardField::SrceCtx || f == TCardField::TrgtCtx; }

// The texts of the card's value labels for one record, indexed by TCardField.
struct TCardDisplay {
  std::array<QString, kCardFieldCount> Texts;
  const QString& Text(TCardField f) const { return Texts[static_cast<size_t>(f)]; }
  QString& Text(TCardField f) { return Texts[static_cast<size_t>(f)]; }
};

// The value label text of a field: the value, or the field's empty text ("*****", "N/A" or nothing).
QString CardDisplayText(const TTermRecord& record, TCardField field);
TCardDisplay CardDisplay(const TTermRecord& record);

}  // namespace twinlex
