// SNDPACK: a WAV recording becomes an SMP file for the ATARI.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "sndpack", sound::sndpack::run);
}
