// SMP2WAV: an SMP file becomes a WAV recording of what the ATARI plays for it.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "smp2wav", preview::smp2wav::run);
}
