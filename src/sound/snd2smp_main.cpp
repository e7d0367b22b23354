// SND2SMP: any recording becomes an SMP or DIG file ready for four bits.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "snd2smp", sound::snd2smp::run);
}
