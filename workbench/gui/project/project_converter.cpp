// TProjectDocumentConverter: converts a project's document again into a new warehouse text when its converted
// text is missing, refusing a path the workbench's files cannot carry, and aligns the texts again as Extract does.
#include "workbench/gui/project/project_converter.h"

#include "common/folders.h"
#include "common/textfile.h"
#include "workbench/core/base/qt_text.h"
#include "workbench/core/base/storable_path.h"
#include "workbench/core/documents/aligned_text.h"
#include "workbench/core/documents/documents.h"
#include "workbench/core/workspace/workspace.h"

namespace twinlex {

TProjectDocumentConverter::TProjectDocumentConverter(const TWorkspace& ws, TRunProgram runProgram,
                                                     std::function<void(const QString&)> refused)
    : ws_(ws), runProgram_(std::move(runProgram)), refused_(std::move(refused)) {}

bool TProjectDocumentConverter::ConvertDocument(const QString& document, QString& textPath, QString& text) {
  if (!ValidateStorablePath(document)) {
    if (refused_) refused_(document);
    return false;
  }
  const QString stored = WarehouseFileName(document, ws_.folders.DataDir());
  if (stored.isEmpty()) return false;  // the document no longer exists
  RunConverter(document, stored, TConverterSetup{ws_.folders.FVornexPath, ws_.folders.FMonvornPath, runProgram_});
  text = CanonicalText(FromU16(common::DecodeTextBytes(ReadFileOrThrow(stored))));
  common::WriteFileBytes(FsPath(stored), CanonicalTextFileBytes(text), common::TFileWriterNamed::ByProgram);
  textPath = stored;
  return true;
}

TBitextHalves TProjectDocumentConverter::AlignTexts(const QString& sourceText, const QString& targetText) {
  return AlignJoinedTexts(sourceText, targetText,
                          TConverterSetup{ws_.folders.FVornexPath, ws_.folders.FMonvornPath, runProgram_},
                          QString::fromStdString(common::PrivateTempFolder()));
}

}  // namespace twinlex
