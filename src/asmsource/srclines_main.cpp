#include "failure.h"
#include "programs.h"

int main(int argc, char** argv) { return suite::run_program(argc, argv, asmsource::run_srclines); }
