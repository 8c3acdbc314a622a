#pragma once
// The window's converter for projects whose converted texts are missing: each document is converted again
// into a new text of Documents_Warehouse by the converter program, as the documents were when first imported, and
// the texts of an extracted pair are aligned again by the aligner, as Extract aligned them.
#include <QString>
#include <functional>

#include "workbench/core/documents/converter_run.h"
#include "workbench/core/project/project_file.h"

namespace twinlex {

class TWorkspace;

class TProjectDocumentConverter : public IDocumentConverter {
 public:
  // refused(path): a document whose path the converter's command file cannot carry; it is skipped.
  TProjectDocumentConverter(const TWorkspace& ws, TRunProgram runProgram, std::function<void(const QString&)> refused);
  // A missing or refused document gives false. Otherwise the converter writes the warehouse file (UTF-8), which
  // is read, put into the canonical CR LF form and stored back as UTF-16LE with byte-order mark. Throws
  // std::runtime_error when the converter left no output.
  bool ConvertDocument(const QString& document, QString& textPath, QString& text) override;
  // The aligner and the converter of FVornexPath, as Extract runs them (AlignJoinedTexts), with their work files
  // in the private temporary folder.
  TBitextHalves AlignTexts(const QString& sourceText, const QString& targetText) override;

 private:
  const TWorkspace& ws_;
  TRunProgram runProgram_;
  std::function<void(const QString&)> refused_;
};

}  // namespace twinlex
