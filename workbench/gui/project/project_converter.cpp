// TProjectDocumentConverter: converts a project's document again when its converted text is missing, refusing a
// path the workbench's files cannot carry, and aligns the texts again as Extract does.
#include "workbench/gui/project/project_converter.h"

#include "common/folders.h"
#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

TProjectDocumentConverter::TProjectDocumentConverter(const TWorkspace& ws, TRunProgram runProgram,
                                                     std::function<void(const QString&)> refused)
    : ws_(ws), runProgram_(std::move(runProgram)), refused_(std::move(refused)) {}

IDocumentConverter::TResult TProjectDocumentConverter::ConvertDocument(const QString& document, int64_t maxBytes,
                                                                       QString& text) {
  if (!ValidateStorablePath(document)) {
    if (refused_) refused_(document);
    return TResult::Skipped;
  }
  if (!IsRegularFile(document)) return TResult::Skipped;  // no longer there
  const TConverterSetup setup{ws_.folders.FVornexPath, ws_.folders.FMonvornPath, runProgram_};
  return ConvertDocumentText(document, setup, maxBytes, text) ? TResult::Converted : TResult::TooLarge;
}

TBitextHalves TProjectDocumentConverter::AlignTexts(const QString& sourceText, const QString& targetText) {
  return AlignJoinedTexts(sourceText, targetText,
                          TConverterSetup{ws_.folders.FVornexPath, ws_.folders.FMonvornPath, runProgram_},
                          QString::fromStdString(common::PrivateTempFolder()));
}

}  // namespace twinlex
