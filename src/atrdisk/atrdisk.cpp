// ATRDISK: files between the PC and ATR images of the ATARI's disks in the
// layout of DOS 2.0S and DOS 2.5 (see dos2.h), one command a run: the
// words read into a request (command_line.h), then its command
// (commands.h).
#include "command_line.h"
#include "exit_codes.h"
#include "programs.h"
#include "word_reader.h"

namespace atrdisk {

int run(const suite::Words& words, suite::Console& console) {
    Request request;
    suite::WordsRead read;
    const Command command = read_request(words, request, read);
    if (command == nullptr) {
        suite::show_fault(console, read);
        show_usage(console);
        return suite::kExitUsage;
    }
    return command(request, console);
}

}  // namespace atrdisk
