/*
 * Hands the command line to `run` and returns its exit code.
 */
#include "shell/run.h"

int main(int argc, char** argv) { return qs::shell::run(argc, argv); }
