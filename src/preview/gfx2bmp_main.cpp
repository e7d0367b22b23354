// GFX2BMP: a GFX picture becomes a BMP picture of what the ATARI shows for it.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "gfx2bmp", preview::gfx2bmp::run);
}
