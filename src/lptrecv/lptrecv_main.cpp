// LPTRECV: receives a transfer from the ATARI through LPT1.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) { return suite::run_program(argc, argv, "lptrecv", lptrecv::run); }
