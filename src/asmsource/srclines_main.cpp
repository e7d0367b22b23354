// SRCLINES: the lines of a text become the DB lines of a TAS file.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "srclines", asmsource::srclines::run);
}
