// SCRSNAP: stays resident and dumps the screen at the hot key.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "scrsnap", resident::scrsnap::run);
}
