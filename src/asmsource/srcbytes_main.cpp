// SRCBYTES: any file becomes assembler source of numeric DB lines.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_plain_program(argc, argv, "srcbytes", asmsource::srcbytes::run);
}
