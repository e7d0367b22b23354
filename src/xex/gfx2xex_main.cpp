// GFX2XEX: a GFX picture becomes a self-running file that shows it.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "gfx2xex", xex::gfx2xex::run);
}
