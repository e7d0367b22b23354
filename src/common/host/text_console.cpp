// The console of a host run: the terminal on standard output.
#include <unistd.h>

#include "platform.h"
#include "terminal_line_console.h"

namespace suite::platform {

Console& text_console() {
    static DescriptorOutput output(STDOUT_FILENO);
    static LineConsole console(
        output, line_drawing_for(abilities_of(::isatty(STDOUT_FILENO) == 1, this_environment())));
    return console;
}

}  // namespace suite::platform
