// SCRSNAP: shows its banner and installs itself; from then on the
// back-quote key writes the 320 x 200 screen to the next NNNNNNNN.bmp.
#include "dump_files.h"
#include "programs.h"
#include "resident_dos.h"
#include "screen_dump.h"
#include "snapshot_banner.h"
#include "vga_dos.h"

namespace resident {

namespace {

DosVga vga;
PlatformDumpFiles files;
ScreenDump dump{vga, files};

}  // namespace

// Any words are ignored. The banner is handed to the screen here: staying
// resident ends the program, and the wrapper never releases the console.
int scrsnap::run(const suite::Words&, suite::Console& console) {
    write_snapshot_banner(console);
    console.flush();
    stay_resident(dump);
}

}  // namespace resident
