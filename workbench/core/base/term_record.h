#pragma once
// TTermRecord, one entry of the term base as the workbench holds it, and the bounds of its texts that the field
// table gives each field. The store (core/workspace/term_base.h) keeps records as versions.
#include <QString>

namespace twinlex {

class TTermRecord {
 public:
  TTermRecord(int srceLang, int trgtLang) : SrceLang(srceLang), TrgtLang(trgtLang) {}

  int Id = 0;
  int SrceLang = 0;
  int TrgtLang = 1;
  int Status = 1;
  QString SrceTerm, TrgtTerm, SrceCtx, TrgtCtx, SrcePath, CoSrcePath, TrgtPath, CoTrgtPath, SrceSyn, TrgtSyn, Subject,
      Domain, Desc, Source, User, Note, Client, POS, Gender, Project, Dpt, His;
};

// A term: what the card's edit box holds at most.
inline constexpr qsizetype kMaxTermLength = 32767;
// Every other value the user types into a one-line editor (synonyms, attributes, the translator): what the
// card's and the new-entry dialog's one-line editors hold.
inline constexpr qsizetype kMaxValueLength = 32767;
// The values the workbench joins from several pieces: the contexts (every flagged line of the context pane, each
// after " * "), the document names (every document, bitext and memory of the project) and the history (a stamp
// for each day the entry was changed). No one-line bound fits them: forty contexts of an ordinary paragraph
// already pass it. What a context memo of the card holds, too.
inline constexpr qsizetype kMaxJoinedLength = 1048576;

}  // namespace twinlex
