// The console of a host run: the terminal on standard output.
#include <unistd.h>

#include "platform.h"
#include "terminal_line_console.h"

namespace suite::platform {

Console& text_console() {
    static TerminalLineConsole console(
        STDOUT_FILENO, abilities_of(::isatty(STDOUT_FILENO) == 1, this_environment()));
    return console;
}

}  // namespace suite::platform
