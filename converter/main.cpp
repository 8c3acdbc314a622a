// plainoru: the document text converter.
#include <exception>

#include "converter/run.h"

int main(int argc, char** argv) {
  // The handlers are installed before anything else, so they are in place for the whole run.
  converter::InstallFaultHandlers();
  int code;
  try {
    code = converter::RunPlainoru(argc, argv);
  } catch (const std::bad_alloc&) {
    converter::FatalAllocationFailure();
  }
  converter::ExitProgram(code);
}
