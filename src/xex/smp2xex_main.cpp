// SMP2XEX: an SMP file becomes a self-running file that plays it.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "smp2xex", xex::smp2xex::run);
}
