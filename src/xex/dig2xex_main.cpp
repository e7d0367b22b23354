// DIG2XEX: a DIG file becomes a self-running file that plays it.
#include "program.h"
#include "programs.h"

int main(int argc, char** argv) {
    return suite::run_program(argc, argv, "dig2xex", xex::dig2xex::run);
}
