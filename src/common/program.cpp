#include "program.h"

#include "console.h"
#include "failure.h"
#include "platform.h"
#include "words.h"

namespace suite {

// A signal that came after the program's last transfer ends the run as the
// signal, not with the program's exit code.
int run_program(int argc, char** argv, Program program) {
    platform::begin_run(end_by_signal);
    static Words words;
    platform::command_line_words(argc, argv, words);
    Console& console = platform::text_console();
    set_running_console(&console);
    const int code = program(words, console);
    console.release();
    set_running_console(nullptr);
    platform::at_transfer_boundary();
    return code;
}

int run_plain_program(int argc, char** argv, PlainProgram program) {
    platform::begin_run(end_by_signal);
    static Words words;
    platform::command_line_words(argc, argv, words);
    const int code = program(words);
    platform::at_transfer_boundary();
    return code;
}

}  // namespace suite
