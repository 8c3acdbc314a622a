#pragma once
// The producers of the two office exports. The workbench prepares the temporary files (the format-2 lines in
// "<name>.htm", and "Twinex.txt" with "TwinexPath.BT" for the spreadsheet) and hands them over; a producer writes
// the real document at the target, or throws std::runtime_error with the reason (nothing is then reported as
// exported).
#include <QString>

namespace twinlex {

class IOfficeProducer {
 public:
  virtual ~IOfficeProducer() = default;
  // Reads the format-2 lines of htmlFile and writes the word-processor document at target.
  virtual void ProduceVornexDocument(const QString& htmlFile, const QString& target) = 0;
  // Reads "Twinex.txt" and "TwinexPath.BT" in tempFolder (trailing '/') and writes the spreadsheet at the path
  // that "TwinexPath.BT" names.
  virtual void ProduceWorkbook(const QString& tempFolder) = 0;
};

// The producers of platform/office: a .docx written with our own WordprocessingML and an .xlsx written with
// libxlsxwriter.
IOfficeProducer& DefaultOfficeProducer();

}  // namespace twinlex
