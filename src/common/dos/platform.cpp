// The DOS platform: files through int 21h, the command tail of the PSP,
// standard output and the end of the process.
#include "platform.h"

#include <cstdint>

#include "dos_call.h"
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
constexpr std::uint8_t kSetVector = 0x25;
constexpr std::uint8_t kDelete = 0x41;
constexpr std::uint8_t kMovePointer = 0x42;
constexpr std::uint8_t kAttributes = 0x43;
constexpr std::uint8_t kDeviceControl = 0x44;
constexpr std::uint8_t kForceDuplicate = 0x46;
constexpr std::uint8_t kExit = 0x4C;
constexpr std::uint8_t kRename = 0x56;
constexpr std::uint8_t kCreateNew = 0x5B;
constexpr std::uint8_t kFullName = 0x60;
constexpr std::uint8_t kCommit = 0x68;

// DOS's number for a function it does not have.
constexpr DosError kInvalidFunction = 1;
// The read-only bit of a file's attributes.
constexpr std::uint16_t kReadOnlyAttribute = 0x01;

// The break interrupt, which DOS calls for Ctrl-C and Ctrl-Break.
constexpr std::uint8_t kBreakInterrupt = 0x23;
// AL of kDeviceControl: the handle's device information; its bit 7 is set
// for a device, clear for a disk file.
constexpr std::uint8_t kDeviceInformation = 0x00;
constexpr std::uint16_t kIsDevice = 0x80;
constexpr std::uint8_t kReadWriteAccess = 0x02;

// The longest full name DOS gives ("C:\DIR\...\NAME.EXT" and its zero).
constexpr std::size_t kFullNameMax = 128;

constexpr std::uint8_t kReadAccess = 0x00;
constexpr std::uint8_t kFromStart = 0x00;
constexpr std::uint8_t kFromCurrent = 0x01;
constexpr std::uint8_t kFromEnd = 0x02;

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

// Ctrl-C and Ctrl-Break. A break that comes while the program reads ends it
// at once (every output is whole then); at any other moment it is noted, DOS
// goes on with the call it was in, and the program ends at its next transfer
// boundary.
volatile bool break_pending = false;
volatile bool waiting_for_input = false;
volatile bool ending = false;
SignalEnding signal_ending = nullptr;
// The number the host gives Ctrl-C (SIGINT), for the ending's sake only: a
// program ended by a break leaves errorlevel 0, as DOS's own ending does.
constexpr int kBreakNumber = 2;

void end_now() {
    ending = true;
    waiting_for_input = false;
    if (signal_ending != nullptr) {
        signal_ending(kBreakNumber);
    }
    end_as_signal(kBreakNumber);
}

bool same_text(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == 0) {
            return true;
        }
    }
    return false;
}

bool handle_is_open(Handle handle, std::uint16_t& information) {
    Registers r = function(kDeviceControl, kDeviceInformation);
    r.bx = static_cast<std::uint16_t>(handle);
    const bool failed = dos_call(r);
    information = r.dx;
    return !failed;
}

// Handles 0, 1 and 2 that the caller left closed would be handed to the
// first files the program opens: each is opened on NUL instead.
void open_missing_standard_handles() {
    static const char kNull[] = "NUL";
    for (Handle handle = 0; handle <= kStandardError; ++handle) {
        std::uint16_t information = 0;
        if (handle_is_open(handle, information)) {
            continue;
        }
        Handle opened = 0;
        if (open_with(function(kOpen, kReadWriteAccess), kNull, opened) != kOk) {
            continue;
        }
        if (opened != handle) {
            Registers r = function(kForceDuplicate);
            r.bx = static_cast<std::uint16_t>(opened);
            r.cx = static_cast<std::uint16_t>(handle);
            dos_call(r);
            close(opened);
        }
    }
}

}  // namespace

}  // namespace suite::platform

// Called by the break entry (crt0.S) with DS = ES = the program's segment.
extern "C" void suite_dos_on_break() {
    using namespace suite::platform;
    if (ending) {
        return;
    }
    if (waiting_for_input) {
        end_now();
    }
    break_pending = true;
}

extern "C" void suite_dos_break_entry();

namespace suite::platform {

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
    waiting_for_input = true;
    if (break_pending) {
        end_now();
    }
    // Fewer bytes than asked for: the end of the file.
    const DosError error = transfer(kRead, handle, buffer, size, got);
    waiting_for_input = false;
    return error;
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

bool size_is_known(Handle handle) {
    std::uint16_t information = 0;
    return handle_is_open(handle, information) && (information & kIsDevice) == 0;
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

// DOS runs one program at a time, so no other can change the file
// meanwhile; no lock is taken (SHARE, where loaded, guards only files
// opened in its sharing modes, which the suite does not use).
DosError open_for_changing(const char* name, bool, Handle& handle) {
    const DosError error = open_for_reading(name, handle);
    if (error != kOk) {
        return error;
    }
    std::uint16_t information = 0;
    if (!handle_is_open(handle, information) || (information & kIsDevice) != 0) {
        close(handle);
        return kAccessDenied;
    }
    return kOk;
}

bool is_disk_file(const char* name) {
    Handle handle = 0;
    if (open_for_reading(name, handle) != kOk) {
        return false;
    }
    std::uint16_t information = 0;
    const bool disk = handle_is_open(handle, information) && (information & kIsDevice) == 0;
    close(handle);
    return disk;
}

// DOS has no links: the target is the name itself.
bool can_replace(const char* name, char* target) {
    Handle handle = 0;
    const DosError error = open_for_reading(name, handle);
    if (error != kOk && error != kFileNotFound) {
        return false;
    }
    if (error == kOk) {
        std::uint16_t information = 0;
        const bool device = handle_is_open(handle, information) && (information & kIsDevice) != 0;
        close(handle);
        if (device) {
            return false;
        }
    }
    std::size_t length = 0;
    while (name[length] != 0) {
        ++length;
    }
    if (length >= kFileNameCapacity) {
        return false;
    }
    for (std::size_t i = 0; i <= length; ++i) {
        target[i] = name[i];
    }
    return true;
}

// A file with the read-only attribute is refused before anything is
// written, as creating it would be.
DosError may_write(const char* name) {
    Registers r = function(kAttributes, 0x00);  // get the attributes into CX
    r.dx = near_offset(name);
    if (!dos_call(r) && (r.cx & kReadOnlyAttribute) != 0) {
        return kAccessDenied;
    }
    return kOk;
}

// The new file is ~SUITEnn.TMP in the directory of `name`, the first nn
// from 00 to 99 that no entry has: 8.3 names leave no room for the stem.
DosError create_beside(const char* name, const char*, char* beside, Handle& handle) {
    static const char kStem[] = "~SUITE00.TMP";
    std::size_t directory_length = 0;
    for (std::size_t i = 0; name[i] != 0; ++i) {
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
            directory_length = i + 1;
        }
    }
    if (directory_length + sizeof kStem > kFileNameCapacity) {
        return kPathNotFound;
    }
    for (std::size_t i = 0; i < directory_length; ++i) {
        beside[i] = name[i];
    }
    char* stem = beside + directory_length;
    for (std::size_t i = 0; i < sizeof kStem; ++i) {
        stem[i] = kStem[i];
    }
    DosError error = kFileExists;
    for (unsigned number = 0; number < 100 && error == kFileExists; ++number) {
        stem[6] = static_cast<char>('0' + number / 10);
        stem[7] = static_cast<char>('0' + number % 10);
        error = create_new_file(beside, handle);
    }
    return error;
}

// Function 68h (DOS 3.3 and later) writes the file's buffers and its
// directory entry to the disk; an older DOS, which has no such function,
// writes them when the file is closed.
DosError commit(Handle handle) {
    Registers r = function(kCommit);
    r.bx = static_cast<std::uint16_t>(handle);
    if (dos_call(r) && r.ax != kInvalidFunction) {
        return r.ax;
    }
    return kOk;
}

DosError replace(const char* beside, const char* name) {
    const DosError erased = erase(name);
    if (erased != kOk && erased != kFileNotFound) {
        return erased;
    }
    // DS:DX the old name, ES:DI the new one (ES = DS in the program).
    std::uint16_t ax = kRename << 8;
    bool carry;
    asm volatile("int $0x21"
                 : "=@ccc"(carry), "+a"(ax)
                 : "d"(near_offset(beside)), "D"(near_offset(name))
                 : "memory");
    return carry ? ax : kOk;
}

void begin_run(SignalEnding ending_function) {
    open_missing_standard_handles();
    signal_ending = ending_function;
    Registers r = function(kSetVector, kBreakInterrupt);
    r.dx = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(&suite_dos_break_entry));
    dos_call(r);
}

void at_transfer_boundary() {
    if (break_pending && !ending) {
        end_now();
    }
}

void end_as_signal(int) { exit_process(0); }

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

bool is_path_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

char path_separator() { return '\\'; }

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
