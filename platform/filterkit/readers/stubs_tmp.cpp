#include "platform/filterkit/readers/readers.h"
namespace filterkit::readers {
std::unique_ptr<DocumentReader> MakeXlsxReader(DocumentBytes, const ReadLimits&, const std::string&) { ThrowUnsupported("XLSX"); }
std::unique_ptr<DocumentReader> MakePptxReader(DocumentBytes, const ReadLimits&, const std::string&) { ThrowUnsupported("PPTX"); }
std::unique_ptr<DocumentReader> MakeOdfReader(DocumentBytes, const ReadLimits&) { ThrowUnsupported("ODF"); }
}
