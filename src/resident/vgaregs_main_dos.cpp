// VGAREGS: installs itself without a word; from then on the back-quote key
// writes the VGA registers to dump.txt.
#include "dump_files.h"
#include "register_dump.h"
#include "resident_dos.h"
#include "vga_dos.h"

namespace {

resident::DosVga vga;
resident::PlatformDumpFiles files;
resident::RegisterDump dump{vga, files};

}  // namespace

int main(int, char**) {
    dump.examine_card();
    resident::stay_resident(dump);
}
