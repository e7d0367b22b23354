#include "program.h"

#include "console.h"
#include "exit_codes.h"
#include "failure.h"
#include "file.h"
#include "platform.h"
#include "platform_config.h"
#include "standard_output.h"
#include "words.h"

namespace suite {

namespace {

constexpr char kVersionWord[] = "--version";
constexpr char kVersionText[] = " (ATARI PC suite) " SUITE_VERSION ", MIT licence";

bool asks_for_version(const Words& words) {
    return !kTargetIsDos && words.count() == 1 && word_is(words[0], kVersionWord);
}

void show_version(const char* name) {
    StandardOutput output;
    output.text(name);
    output.text(kVersionText);
    output.end_line();
}

}  // namespace

// A signal that came after the program's last transfer ends the run as the
// signal, not with the program's exit code.
int run_program(int argc, char** argv, const char* name, Program program) {
    platform::begin_run(end_by_signal);
    File::set_program_name(name);
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (asks_for_version(words)) {
        show_version(name);
        return kExitSuccess;
    }
    Console& console = platform::text_console();
    set_running_console(&console);
    const int code = program(words, console);
    console.release();
    set_running_console(nullptr);
    platform::at_transfer_boundary();
    return code;
}

int run_plain_program(int argc, char** argv, const char* name, PlainProgram program) {
    platform::begin_run(end_by_signal);
    File::set_program_name(name);
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (asks_for_version(words)) {
        show_version(name);
        return kExitSuccess;
    }
    const int code = program(words);
    platform::at_transfer_boundary();
    return code;
}

}  // namespace suite
