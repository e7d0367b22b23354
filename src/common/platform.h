// The seam between the portable code and the machine it runs on.
//
// Each target provides these functions in its backend folder (host/ for
// Linux, dos/ for DOS, win/ for Windows). Every file function returns kOk
// or the DOS error number of the failure; none of them ends the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "error.h"
#include "platform_config.h"

namespace suite {

class Console;
class Words;

namespace platform {

using Handle = int;

DosError open_for_reading(const char* name, Handle& handle);
// Creates the file, truncating an existing one of the same name.
DosError create_file(const char* name, Handle& handle);
// Creates the file only if no directory entry of that name exists.
DosError create_new_file(const char* name, Handle& handle);
// Reads up to `size` bytes; `got` is 0 at the end of the file.
DosError read(Handle handle, std::uint8_t* buffer, std::size_t size, std::size_t& got);
// Writes `size` bytes; `written` falls short of it when the disk is full.
DosError write(Handle handle, const std::uint8_t* buffer, std::size_t size, std::size_t& written);
DosError seek(Handle handle, std::uint64_t position);
DosError file_size(Handle handle, std::uint64_t& size);
// True when the handle is a file on a disk, whose size is known before it
// is read (not a pipe, a FIFO or a device).
bool size_is_known(Handle handle);
DosError close(Handle handle);
DosError erase(const char* name);
// True when the name is taken by any directory entry (file, directory, ...).
bool entry_exists(const char* name);
// True when both names lead to the same existing file.
bool same_file(const char* first, const char* second);

// Opens the existing file `name` for reading, for a program that reads it,
// changes it and puts a new file in its place: it must be a file on a disk
// (else kAccessDenied, and nothing is read from it), and it is locked
// against every other program that opens it so, until the handle is
// closed. When another holds the lock, this waits for it (with `wait`), or
// gives kLockViolation. A signal ends the wait as it ends a read's. Should
// the other have put a new file in its place meanwhile, the new one is
// opened and locked instead, so that its changes are read, not lost.
DosError open_for_changing(const char* name, bool wait, Handle& handle);
// True when `name` leads, through any links, to a file on a disk (not a
// directory, a device, a pipe or a FIFO).
bool is_disk_file(const char* name);

// A new file can be written beside the file a replacement for `name`
// takes the place of, and take its name at the end, only when that is a
// plain file or no entry at all (not a device or a pipe, which are written
// in place). Its path goes to `target` (room for kFileNameCapacity
// characters): `name` itself, or, for a link, the file the link leads to,
// so that the link stays a link.
bool can_replace(const char* name, char* target);
// kOk when this program may write the existing file `name` (or no entry of
// that name exists), else kAccessDenied: a file the user made read-only is
// refused before anything is written, as creating it would be.
DosError may_write(const char* name);
// Creates a new, empty file in the directory of `name` under a name of its
// own, which goes to `beside` (room for kFileNameCapacity characters):
// hidden, starting with `stem` (".atrdisk-disk.atr-"), where the system has
// room for such names, so that one a program could not take away tells who
// left it and for what. kAccessDenied when the directory takes no new file.
DosError create_beside(const char* name, const char* stem, char* beside, Handle& handle);
// Hands everything written to the file to the disk itself, so that it
// outlives a power cut once its name is given to it.
DosError commit(Handle handle);
// The closed file `beside` takes the name `name`, in place of the file that
// had it (if any); the directory's new entry is handed to the disk as
// commit() does, where the system can.
DosError replace(const char* beside, const char* name);

// How a program ends on a signal (SIGINT, SIGTERM, SIGHUP on the host;
// Ctrl-C and Ctrl-Break on DOS; Ctrl-C, Ctrl-Break and the console's
// closing on Windows): the failure layer's end_by_signal().
using SignalEnding = void (*)(int number);

// Prepares the process before a program's first step:
// - standard input, output and error that are not open are opened on the
//   null device, so that no file the program opens is taken for one of them;
// - a standard output that has gone (a closed pipe) must not end the
//   program: its writes fail instead, and only the console's text is lost;
// - a signal that ends a program ends it through `ending`, at a point where
//   every output file is whole: at once while the program waits for input,
//   else at its next file transfer or its end (see at_transfer_boundary()).
void begin_run(SignalEnding ending);

// A point between two file transfers where every output is whole: a signal
// that came since ends the program here.
void at_transfer_boundary();

// Ends the process as signal `number` ends it (exit status 128 + number on
// the host; on Windows STATUS_CONTROL_C_EXIT, as the system ends a program
// on Ctrl-C).
[[noreturn]] void end_as_signal(int number);

// Plain standard output. Once it has gone, what is written to it is dropped.
void write_standard_output(const char* text, std::size_t length);
// One line on standard error, for a message that is not the program's output
// (why it cannot start); the line end is added, and the line is handed to
// the system whole.
void write_error_line(const char* text);
// True when standard output is a terminal that would act on control bytes in
// a shown word (a terminal on the host, a console on Windows; DOS shows
// every byte as it is).
bool standard_output_is_terminal();
// True when `c` ends a folder in a path ('/' on Linux; also '\\' and the
// drive's ':' on DOS and Windows); the one a program puts between a folder
// and a name it adds.
bool is_path_separator(char c);
char path_separator();

// The line end of plain standard output: LF on the host, CR LF on DOS and
// Windows.
const char* standard_line_end();

// The command-line words of this run.
void command_line_words(int argc, char** argv, Words& words);

// The console of this run; its starting colour is noted when it is first
// asked for.
Console& text_console();

[[noreturn]] void exit_process(int code);

}  // namespace platform
}  // namespace suite
