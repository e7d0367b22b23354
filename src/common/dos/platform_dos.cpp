// The DOS platform: files through int 21h, the command tail of the PSP,
// standard output and the end of the process.
#include <cstdint>

#include "dos_call.h"
#include "platform.h"
#include "words.h"

namespace suite::platform {

namespace {

using dos::dos_call;
using dos::near_offset;
using dos::Registers;

// DOS functions (AH).
constexpr std::uint8_t kCreate = 0x3C;
constexpr std::uint8_t kOpen = 0x3D;
constexpr std::uint8_t kClose = 0x3E;
constexpr std::uint8_t kRead = 0x3F;
constexpr std::uint8_t kWrite = 0x40;
constexpr std::uint8_t kDelete = 0x41;
constexpr std::uint8_t kMovePointer = 0x42;
constexpr std::uint8_t kAttributes = 0x43;
constexpr std::uint8_t kDeviceControl = 0x44;
constexpr std::uint8_t kExit = 0x4C;
constexpr std::uint8_t kCreateNew = 0x5B;
constexpr std::uint8_t kFullName = 0x60;

// The longest full name DOS gives ("C:\DIR\...\NAME.EXT" and its zero).
constexpr std::size_t kFullNameMax = 128;

constexpr std::uint8_t kReadAccess = 0x00;
constexpr std::uint8_t kFromStart = 0x00;
constexpr std::uint8_t kFromCurrent = 0x01;
constexpr std::uint8_t kFromEnd = 0x02;

// Device control's "get device information" (AL 0) sets this bit of DX for
// a character device (CON, NUL, AUX, ...) and clears it for a disk file.
constexpr std::uint8_t kDeviceInformation = 0x00;
constexpr std::uint16_t kIsDevice = 0x0080;

constexpr Handle kStandardOutput = 1;
constexpr Handle kStandardError = 2;
// DOS's number for a move of the file pointer that it cannot make.
constexpr DosError kSeekError = 25;

// A single read or write moves at most this many bytes.
constexpr std::size_t kMaxTransfer = 0xFE00;

Registers function(std::uint8_t number, std::uint8_t al = 0) {
    Registers r;
    r.ax = static_cast<std::uint16_t>(number << 8 | al);
    return r;
}

DosError open_with(Registers r, const char* name, Handle& handle) {
    r.dx = near_offset(name);
    if (dos_call(r)) {
        return r.ax;
    }
    handle = r.ax;
    return kOk;
}

// Reads or writes `size` bytes in parts DOS can take, stopping at the first
// part that moves fewer bytes than asked for. A part of 0 bytes is never
// asked for: a write of 0 bytes would cut the file at its pointer.
DosError transfer(std::uint8_t function_number, Handle handle, const std::uint8_t* buffer,
                  std::size_t size, std::size_t& done) {
    done = 0;
    while (done < size) {
        std::size_t part = size - done < kMaxTransfer ? size - done : kMaxTransfer;
        Registers r = function(function_number);
        r.bx = static_cast<std::uint16_t>(handle);
        r.cx = static_cast<std::uint16_t>(part);
        r.dx = near_offset(buffer + done);
        if (dos_call(r)) {
            return r.ax;
        }
        done += r.ax;
        if (r.ax < part) {
            break;
        }
    }
    return kOk;
}

// Moves the file pointer; the new position goes to `position`.
DosError move_pointer(Handle handle, std::uint8_t method, std::uint32_t distance,
                      std::uint32_t& position) {
    Registers r = function(kMovePointer, method);
    r.bx = static_cast<std::uint16_t>(handle);
    r.cx = static_cast<std::uint16_t>(distance >> 16);
    r.dx = static_cast<std::uint16_t>(distance);
    if (dos_call(r)) {
        return r.ax;
    }
    position = static_cast<std::uint32_t>(r.dx) << 16 | r.ax;
    return kOk;
}

// The full name of `name` as DOS resolves it: drive, every folder from the
// root, upper case.
bool full_name(const char* name, char (&out)[kFullNameMax]) {
    std::uint16_t ax = kFullName << 8;
    bool carry;
    asm volatile("int $0x21"
                 : "=@ccc"(carry), "+a"(ax)
                 : "S"(near_offset(name)), "D"(near_offset(out))
                 : "memory");
    return !carry;
}

bool same_text(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

DosError open_for_reading(const char* name, Handle& handle) {
    return open_with(function(kOpen, kReadAccess), name, handle);
}

DosError create_file(const char* name, Handle& handle) {
    return open_with(function(kCreate), name, handle);  // CX = 0: a normal file
}

DosError create_new_file(const char* name, Handle& handle) {
    return open_with(function(kCreateNew), name, handle);
}

DosError read(Handle handle, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
    // Fewer bytes than asked for: the end of the file.
    return transfer(kRead, handle, buffer, size, got);
}

DosError write(Handle handle, const std::uint8_t* buffer, std::size_t size, std::size_t& written) {
    // Fewer bytes than asked for: the disk is full, and the caller reports
    // the short write.
    return transfer(kWrite, handle, buffer, size, written);
}

DosError seek(Handle handle, std::uint64_t position) {
    if (position > 0xFFFFFFFFu) {
        return kSeekError;
    }
    std::uint32_t reached = 0;
    return move_pointer(handle, kFromStart, static_cast<std::uint32_t>(position), reached);
}

DosError file_size(Handle handle, std::uint64_t& size) {
    std::uint32_t current = 0;
    std::uint32_t end = 0;
    DosError error = move_pointer(handle, kFromCurrent, 0, current);
    if (error == kOk) {
        error = move_pointer(handle, kFromEnd, 0, end);
    }
    if (error == kOk) {
        error = move_pointer(handle, kFromStart, current, current);
    }
    size = end;
    return error;
}

DosError is_stored_file(Handle handle, bool& stored) {
    Registers r = function(kDeviceControl, kDeviceInformation);
    r.bx = static_cast<std::uint16_t>(handle);
    if (dos_call(r)) {
        return r.ax;
    }
    stored = (r.dx & kIsDevice) == 0;
    return kOk;
}

DosError close(Handle handle) {
    Registers r = function(kClose);
    r.bx = static_cast<std::uint16_t>(handle);
    return dos_call(r) ? r.ax : kOk;
}

DosError erase(const char* name) {
    Registers r = function(kDelete);
    r.dx = near_offset(name);
    return dos_call(r) ? r.ax : kOk;
}

bool entry_exists(const char* name) {
    Registers r = function(kAttributes, 0x00);  // get the attributes
    r.dx = near_offset(name);
    return !dos_call(r);
}

bool same_file(const char* first, const char* second) {
    char first_name[kFullNameMax];
    char second_name[kFullNameMax];
    return entry_exists(first) && full_name(first, first_name) && full_name(second, second_name) &&
           same_text(first_name, second_name);
}

void begin_run() {}

void write_standard_output(const char* text, std::size_t length) {
    std::size_t written = 0;
    write(kStandardOutput, reinterpret_cast<const std::uint8_t*>(text), length, written);
}

void write_error_line(const char* text) {
    const char* parts[] = {text, standard_line_end()};
    for (const char* part : parts) {
        std::size_t length = 0;
        while (part[length] != 0) {
            ++length;
        }
        std::size_t written = 0;
        write(kStandardError, reinterpret_cast<const std::uint8_t*>(part), length, written);
    }
}

bool standard_output_is_terminal() { return false; }

const char* standard_line_end() { return "\r\n"; }

void command_line_words(int, char**, Words& words) {
    // The PSP holds the command tail at offset 0x81, its length at 0x80.
    constexpr std::uintptr_t kTailLength = 0x80;
    constexpr std::uintptr_t kTail = 0x81;
    constexpr std::size_t kTailMax = 127;
    static char storage[kTailMax + 1];
    const char* psp_tail = reinterpret_cast<const char*>(kTail);
    std::size_t length = *reinterpret_cast<const volatile std::uint8_t*>(kTailLength);
    if (length > kTailMax) {
        length = kTailMax;
    }
    split_command_tail(psp_tail, length, storage, words);
}

void exit_process(int code) {
    Registers r = function(kExit, static_cast<std::uint8_t>(code));
    dos_call(r);
    __builtin_unreachable();
}

}  // namespace suite::platform
