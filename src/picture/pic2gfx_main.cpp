// PIC2GFX: a PNG, JPEG or BMP picture becomes a four-colour GFX picture.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "pic2gfx", picture::pic2gfx::run);
}
