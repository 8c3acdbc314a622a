#pragma once
// The one builder of term records for the tests: an entry from its terms (and history), and the fully filled
// "file transfer" entry that the project file, exchange and record card tests share.
#include <QString>

#include "workbench/core/workspace/term_base.h"

namespace twinlex::testing {

inline TTermRecord Entry(const QString& src, const QString& trg, const QString& his = {}) {
  TTermRecord r(0, 1);
  r.SrceTerm = src;
  r.TrgtTerm = trg;
  r.His = his;
  return r;
}

// Both terms, a subject, a history, both contexts and both documents: twelve lines in a project file.
inline TTermRecord FileTransfer() {
  TTermRecord r = Entry("file transfer", "transfert de fichier", "Ann 2009/05/01");
  r.Subject = "IT";
  r.SrceCtx = " * Start the file transfer.";
  r.TrgtCtx = " * Lancez le transfert de fichier.";
  r.SrcePath = "a.doc";
  r.TrgtPath = "b.doc";
  return r;
}

}  // namespace twinlex::testing
