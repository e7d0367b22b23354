// VGAREGS: installs itself without a word; from then on the back-quote key
// writes the VGA registers to dump.txt.
#include "dump_files.h"
#include "programs.h"
#include "register_dump.h"
#include "resident_dos.h"
#include "vga_dos.h"

namespace resident {

namespace {

DosVga vga;
PlatformDumpFiles files;
RegisterDump dump{vga, files};

}  // namespace

void vgaregs::run() {
    dump.examine_card();
    stay_resident(dump);
}

}  // namespace resident
