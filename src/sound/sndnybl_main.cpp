// SNDNYBL: a WAV recording becomes a DIG file for the ATARI.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "sndnybl", sound::sndnybl::run);
}
