// Messages that several programs show the same way.
#pragma once

#include "console.h"

namespace suite {

// A file that could not be opened or created: `message` and the file's name
// as typed in light red, then an empty line in the starting colour.
inline void show_file_error(Console& console, const char* message, const char* name) {
    console.set_foreground(colour::kLightRed);
    console.text(message);
    console.write_word(name);
    console.end_line();
    console.restore_starting_colour();
    console.end_line();
}

}  // namespace suite
