// FROM9B: an ATARI text file becomes a PC text file.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "from9b", lineends::from9b::run);
}
