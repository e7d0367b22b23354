// TO9B: a PC text file becomes an ATARI text file.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "to9b", lineends::to9b::run);
}
