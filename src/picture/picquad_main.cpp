// PICQUAD: a 256-colour BMP picture becomes a four-colour GFX picture.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "picquad", picture::picquad::run);
}
