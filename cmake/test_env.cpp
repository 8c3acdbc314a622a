// Linked into every test binary: before any test runs, TWINLEX_BIN_DIR (the program folder of this build)
// and TWINLEX_SOURCE_DIR are put into the environment unless they are set already, so tests and the programs
// they start find the build's files.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    ::setenv("TWINLEX_BIN_DIR", TWINLEX_TEST_BIN_DIR, 0);
    ::setenv("TWINLEX_SOURCE_DIR", TWINLEX_TEST_SOURCE_DIR, 0);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
} const kTestEnvironment;
}  // namespace
