#pragma once
// The window's converter for projects whose converted texts are missing: each document is converted again by the
// converter program, as the documents were when first imported, and the texts of an extracted pair are aligned
// again by the aligner, as Extract aligned them.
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
  // A missing or refused document is skipped. Otherwise ConvertDocumentText: the converter's output (UTF-8) is read
  // in its run's folder, unless its size alone shows it too large, and put into the canonical CR LF form. Throws
  // std::runtime_error when the converter left no output.
  TResult ConvertDocument(const QString& document, int64_t maxBytes, QString& text) override;
  // The aligner and the converter of FVornexPath, as Extract runs them (AlignJoinedTexts), with their work files
  // in the private temporary folder.
  TBitextHalves AlignTexts(const QString& sourceText, const QString& targetText) override;

 private:
  const TWorkspace& ws_;
  TRunProgram runProgram_;
  std::function<void(const QString&)> refused_;
};

}  // namespace twinlex
