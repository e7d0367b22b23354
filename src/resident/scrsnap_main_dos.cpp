// SCRSNAP: shows its banner and installs itself; from then on the
// back-quote key writes the 320 x 200 screen to the next NNNNNNNN.bmp.
#include "dump_files.h"
#include "failure.h"
#include "resident_dos.h"
#include "screen_dump.h"
#include "snapshot_banner.h"
#include "vga_dos.h"

namespace {

resident::DosVga vga;
resident::PlatformDumpFiles files;
resident::ScreenDump dump{vga, files};

// The arguments, if any, are ignored.
int install(const suite::Words&, suite::Console& console) {
    resident::write_snapshot_banner(console);
    console.flush();
    resident::stay_resident(dump);
}

}  // namespace

int main(int argc, char** argv) { return suite::run_program(argc, argv, install); }
