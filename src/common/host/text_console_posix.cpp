// The console of a host run: the terminal on standard output.
#include <unistd.h>

#include "platform.h"
#include "terminal_line_console.h"

namespace suite::platform {

Console& text_console() {
    static TerminalLineConsole console(STDOUT_FILENO, ::isatty(STDOUT_FILENO) == 1);
    return console;
}

}  // namespace suite::platform
