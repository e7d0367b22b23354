// The seam between the portable code and the machine it runs on.
//
// Each target provides these functions in its backend files (*_posix.cpp on
// the host, *_dos.cpp on DOS). Every file function returns kOk or the DOS
// error number of the failure; none of them ends the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "error.h"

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
// Whether the handle reads a file stored on a disk, whose size is known
// before it is read; a pipe, a FIFO or a device is not one (its size is 0).
DosError is_stored_file(Handle handle, bool& stored);
DosError close(Handle handle);
DosError erase(const char* name);
// True when the name is taken by any directory entry (file, directory, ...).
bool entry_exists(const char* name);
// True when both names lead to the same existing file.
bool same_file(const char* first, const char* second);

// Prepares the process before a program's first step. On the host a
// standard output that has gone (a closed pipe) must not end the program:
// its writes fail instead, and only the console's text is lost.
void begin_run();

// Plain standard output. Once it has gone, what is written to it is dropped.
void write_standard_output(const char* text, std::size_t length);
// One line on standard error, for a message that is not the program's output
// (why it cannot start); the line end is added, and the line is handed to
// the system whole.
void write_error_line(const char* text);
// True when standard output is a terminal that would act on control bytes in
// a shown word (on the host; DOS shows every byte as it is).
bool standard_output_is_terminal();
// The line end of plain standard output: LF on the host, CR LF on DOS.
const char* standard_line_end();

// The command-line words of this run.
void command_line_words(int argc, char** argv, Words& words);

// The console of this run; its starting colour is noted when it is first
// asked for.
Console& text_console();

[[noreturn]] void exit_process(int code);

}  // namespace platform
}  // namespace suite
