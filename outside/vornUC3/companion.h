#pragma once
// The PDF companion's run: arguments, command file, input, output and completion file.
#include <string>
#include <vector>

namespace vornuc3 {

// Runs with the arguments after the program name:
//   9 0 <work folder>                          reads <folder>/int/vorn091.txt ("ENTREE=", "SORTIE=") and
//                                              completes with <folder>/int/vorn999.txt
//   9 X TMP 0 <input> <output> <completion>
// Writes the output atomically, then the completion file ("0" CR LF). On a failure: removes a stale output,
// writes "1 <reason>" CR LF into the completion file and returns 1. Wrong arguments: 2.
int RunCompanion(const std::vector<std::string>& args);

}  // namespace vornuc3
