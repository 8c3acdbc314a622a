/*
 * Program entry: hands the arguments to RunVornUC7 and returns its status.
 */
#include "outside/vornUC7/program.h"

int main(int argc, char** argv) { return vornuc7::RunVornUC7(argc, argv); }
