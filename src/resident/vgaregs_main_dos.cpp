// VGAREGS: stays resident and dumps the VGA registers at the hot key.
#include "programs.h"

int main(int, char**) { resident::vgaregs::run(); }
