#pragma once
// The vornUC7 program: checks its seven arguments, aligns the two texts and writes the HTML bitext.
namespace vornuc7 {

// Returns the exit status: 0 when the bitext was written, 1 after a message on standard error.
int RunVornUC7(int argc, char** argv);

}  // namespace vornuc7
