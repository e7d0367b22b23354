#include "failure.h"

#include "console.h"
#include "platform.h"

namespace suite {

namespace {

char hex_digit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

unsigned put_text(char* out, unsigned at, const char* text) {
    while (*text != 0) {
        out[at++] = *text++;
    }
    return at;
}

unsigned put_hex4(char* out, unsigned at, unsigned value) {
    for (int shift = 12; shift >= 0; shift -= 4) {
        out[at++] = hex_digit(value >> shift);
    }
    return at;
}

// The console of the running program, so that a failure can leave it as it
// was found before the line is written.
Console* running_console = nullptr;
Console* screen_console = nullptr;
OutputEnding output_ending = nullptr;

// What a failure and a signal do before the process ends: the outputs keep
// what they were given, the screen and then the console are left as found.
void leave_outputs_and_consoles() {
    if (output_ending != nullptr) {
        output_ending();
    }
    if (screen_console != nullptr) {
        screen_console->release();
    }
    if (running_console != nullptr) {
        running_console->release();
    }
}

}  // namespace

unsigned format_failure_line(DosError error, Operation operation, unsigned line, char* out) {
    unsigned at = put_text(out, 0, "Runtime error ");
    out[at++] = static_cast<char>('0' + error / 100 % 10);
    out[at++] = static_cast<char>('0' + error / 10 % 10);
    out[at++] = static_cast<char>('0' + error % 10);
    at = put_text(out, at, " at ");
    at = put_hex4(out, at, static_cast<unsigned>(operation));
    out[at++] = ':';
    at = put_hex4(out, at, line);
    out[at++] = '.';
    return put_text(out, at, platform::standard_line_end());
}

void show_failure_line(DosError error, Operation operation, unsigned line) {
    char text[40];
    unsigned length = format_failure_line(error, operation, line, text);
    platform::write_standard_output(text, length);
}

void fail(DosError error, Operation operation, unsigned line) {
    leave_outputs_and_consoles();
    show_failure_line(error, operation, line);
    platform::exit_process(error);
}

void end_by_signal(int number) {
    leave_outputs_and_consoles();
    platform::end_as_signal(number);
}

void set_output_ending(OutputEnding ending) { output_ending = ending; }

void set_running_console(Console* console) { running_console = console; }

void set_screen_console(Console* console) { screen_console = console; }

}  // namespace suite
