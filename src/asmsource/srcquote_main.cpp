// SRCQUOTE: any file becomes assembler source of quoted DB lines.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_plain_program(argc, argv, "srcquote", asmsource::srcquote::run);
}
