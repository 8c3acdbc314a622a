// vornUC3: the PDF companion of plainoru.
#include "outside/vornUC3/companion.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vornuc3::RunCompanion(args);
}
