// The harness itself: exit codes, screens and files come back from DOSBox
// as DOS left them.
#include <gtest/gtest.h>

#include "dos_machine.h"

namespace suite::test {
namespace {

TEST(DosMachine, Explore) {
    DosMachine dos;
    dos.clear_screen(0x17, 24);
    int usage = dos.run("SNDPACK.EXE", "");
    dos.clear_screen(0x9E, 0);
    dos.put_file("CHIRP.WAV", read_file(std::string(SUITE_SOURCE_DIR) + "/examples/sound/chirp.wav"));
    int report = dos.run("SNDPACK.EXE", "chirp.wav OUT.SMP");
    dos.start();
    for (int step : {usage, report}) {
        TextScreen screen = dos.screen(step);
        std::cout << "exit " << dos.exit_code(step) << " cursor " << screen.cursor_row() << ","
                  << screen.cursor_column() << "\n";
        for (int row = 0; row < 25; ++row) {
            std::cout << row << ":";
            for (const TextRun& run : screen.runs(row)) {
                std::cout << " [" << std::hex << int(run.attribute) << std::dec << "]" << run.text;
            }
            std::cout << "  (end attr " << std::hex << int(screen.attribute(row, 79)) << std::dec << ")\n";
        }
    }
}

}  // namespace
}  // namespace suite::test
