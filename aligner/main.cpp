/*
 * Runs RunTandal and returns its result as the exit status.
 */
#include "aligner/driver.h"

int main(int argc, char** argv) { return tandal::RunTandal(argc, argv); }
