// The failure convention.
//
// A failure that a program does not test for itself ends it at once: the open
// output files get what their buffers hold, the console is left as it was
// found, and one line goes to standard output:
//
//     Runtime error NNN at OOOO:LLLL.
//
// NNN is the DOS error number (three digits, also the exit code), OOOO the
// failed operation (see Operation in error.h) and LLLL the source line of the
// call that failed, both in hexadecimal. Nothing else in the suite prints that
// line or ends the process but the program wrapper (program.h).
#pragma once

#include "error.h"

namespace suite {

class Console;

[[noreturn]] void fail(DosError error, Operation operation, unsigned line = __builtin_LINE());

// The same line for a failure that the program handles itself although it
// reports it in the failure's own words (SRCBYTES' input that cannot be
// opened): the line is shown and the program goes on to end with the exit
// code of shown_failure_exit_code() (exit_codes.h).
void show_failure_line(DosError error, Operation operation, unsigned line = __builtin_LINE());

// Ends the program as signal `number` would, once the open outputs are
// written out and the consoles left as they were found. The platform calls
// it only where every output is whole (see platform::begin_run()).
[[noreturn]] void end_by_signal(int number);

// What every ending the program does not reach by itself (a failure, a
// signal) does first with the open output files: the file layer hands it
// over when it opens its first output. Writes out what their buffers hold,
// ignoring further failures.
using OutputEnding = void (*)();
void set_output_ending(OutputEnding ending);

// The console of the running program (null when none is), left as found
// after the screen console on every ending. Only the program wrapper sets it.
void set_running_console(Console* console);

// A console that holds the whole screen (null when none does). A failure
// leaves it first, before the program's own console, so that the failure
// line appears on the normal screen.
void set_screen_console(Console* console);

// Formats the failure line (with its line end) into `out`; returns its length.
// Exposed for tests; `out` needs room for 40 characters.
unsigned format_failure_line(DosError error, Operation operation, unsigned line, char* out);

}  // namespace suite
