// Writing text to a handle of the system: a console, a file or a pipe.
#pragma once

#include <windows.h>

#include <cstddef>

namespace suite::platform::windows {

// True when `output` is a console (not a file, a pipe or a device).
bool is_console(HANDLE output);

// Writes every byte to `output`; false at the first failure (the output has
// gone) or when the system takes no more (a full disk).
bool write_bytes(HANDLE output, const char* bytes, std::size_t length);

// Writes UTF-8 text to the console `output` as UTF-16, which every console
// shows whatever its code page; false at the first failure.
bool write_as_utf16(HANDLE output, const char* text, std::size_t length);

}  // namespace suite::platform::windows
