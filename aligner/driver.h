#pragma once
// The tandal program: command line, messages and the segment loop. Returns the exit status.
namespace tandal {

int RunTandal(int argc, char** argv);

}  // namespace tandal
