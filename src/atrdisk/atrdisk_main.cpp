// ATRDISK: files between the PC and ATR images of the ATARI's disks.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) { return suite::run_program(argc, argv, "atrdisk", atrdisk::run); }
