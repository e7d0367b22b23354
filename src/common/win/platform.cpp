// The Windows platform: Win32 files with wide names, standard output,
// Ctrl-C and the process.
//
// Names are UTF-8 in the portable code and UTF-16 for the system
// (wide_text.h). Files are opened as the system's binary handles, shared
// for reading, writing and deleting as files are on Linux, and every byte
// goes through as it is. The system's error codes for the common failures
// are the DOS numbers themselves (ERROR_FILE_NOT_FOUND is 2, ..., a full
// disk is a short write: 101); the rest map as on Linux.
#include "platform.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "handle_output.h"
#include "wide_text.h"
#include "words.h"

namespace suite::platform {

namespace windows {

bool is_console(HANDLE output) {
    DWORD mode = 0;
    return GetConsoleMode(output, &mode) != 0;
}

bool write_bytes(HANDLE output, const char* bytes, std::size_t length) {
    while (length > 0) {
        const DWORD asked = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
        DWORD count = 0;
        if (WriteFile(output, bytes, asked, &count, nullptr) == 0 || count == 0) {
            return false;
        }
        bytes += count;
        length -= count;
    }
    return true;
}

bool write_as_utf16(HANDLE output, const char* text, std::size_t length) {
    // A piece at a time, each cut where a character starts.
    constexpr std::size_t kPiece = 2048;
    wchar_t wide[kPiece];
    while (length > 0) {
        std::size_t piece = length < kPiece ? length : kPiece;
        while (piece < length && piece > 1 && (text[piece] & 0xC0) == 0x80) {
            --piece;
        }
        const int units = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(piece), wide,
                                              static_cast<int>(kPiece));
        for (int at = 0; at < units;) {
            DWORD count = 0;
            if (WriteConsoleW(output, wide + at, static_cast<DWORD>(units - at), &count, nullptr) ==
                    0 ||
                count == 0) {
                return false;
            }
            at += static_cast<int>(count);
        }
        text += piece;
        length -= piece;
    }
    return true;
}

}  // namespace windows

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// The longest name the system takes, in UTF-16 units with its zero.
constexpr std::size_t kWideNameCapacity = 32768;
// A single read or write moves at most this many bytes.
constexpr DWORD kMostTransferred = 0x40000000;

// Windows keeps handles in 32 bits, so that 32-bit and 64-bit programs can
// share them: a handle fits the seam's int and comes back sign-extended.
Handle from_system(HANDLE handle) {
    return static_cast<Handle>(reinterpret_cast<std::intptr_t>(handle));
}
HANDLE to_system(Handle handle) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

// A name in the UTF-16 the system takes.
class WideName {
public:
    explicit WideName(const char* name)
        : fits_(wide::to_utf16(name, reinterpret_cast<char16_t*>(text_), kWideNameCapacity)) {}
    bool fits() const { return fits_; }
    const wchar_t* text() const { return text_; }

private:
    wchar_t text_[kWideNameCapacity];
    bool fits_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The DOS number of a system error, `otherwise` where DOS has none of its
// own for it.
DosError dos_error(DWORD error, DosError otherwise) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
            return kFileNotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
            return kPathNotFound;
        case ERROR_TOO_MANY_OPEN_FILES:
            return kTooManyOpenFiles;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return kAccessDenied;
        case ERROR_INVALID_HANDLE:
            return kInvalidHandle;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return kFileExists;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return kOutOfMemory;
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL:
            return kWriteFailure;
        case ERROR_WRITE_FAULT:
            return kWriteFault;
        case ERROR_READ_FAULT:
            return kReadFault;
        default:
            return otherwise;
    }
}

// The DOS number for a failed open, create, erase or rename.
DosError opening_error(DWORD error) { return dos_error(error, kAccessDenied); }

DosError open_with(const char* name, DWORD access, DWORD disposition, Handle& handle) {
    const WideName wide(name);
    if (!wide.fits()) {
        return kPathNotFound;
    }
    HANDLE opened = CreateFileW(wide.text(), access, kShareAll, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return opening_error(GetLastError());
    }
    handle = from_system(opened);
    return kOk;
}

// Ctrl-C and Ctrl-Break (and closing the console, logging off, shutting
// down) come to a thread of their own, which the system starts for the
// console's handler. While the program waits in a read every output is
// whole, and the handler ends it at once; at any other moment it notes the
// event, and the program ends at its next transfer boundary. The run's
// state decides which, in one interlocked step each way, so that the two
// threads never both end it.
constexpr LONG kRunning = 0;
constexpr LONG kWaiting = 1;  // in a read
constexpr LONG kEnding = 2;

volatile LONG run_state = kRunning;
volatile LONG pending_signal = 0;
SignalEnding signal_ending = nullptr;

// The numbers the events are ended by: those of the C library's SIGINT and
// SIGBREAK, and SIGHUP's for the console's closing (all end the process
// alike, see end_as_signal()).
constexpr int kInterrupt = 2;  // Ctrl-C
constexpr int kBreak = 21;     // Ctrl-Break
constexpr int kHangUp = 1;     // the console is closed, the user logs off, the system shuts down

[[noreturn]] void end_now(int number) {
    InterlockedExchange(&run_state, kEnding);
    if (signal_ending != nullptr) {
        signal_ending(number);
    }
    end_as_signal(number);
}

// The program has begun to end on the handler's thread: this one waits
// for the process to go.
[[noreturn]] void wait_for_the_end() {
    while (true) {
        Sleep(INFINITE);
    }
}

BOOL WINAPI on_console_event(DWORD event) {
    const int number = event == CTRL_C_EVENT       ? kInterrupt
                       : event == CTRL_BREAK_EVENT ? kBreak
                                                   : kHangUp;
    InterlockedCompareExchange(&pending_signal, number, 0);
    if (InterlockedCompareExchange(&run_state, kEnding, kWaiting) == kWaiting) {
        end_now(static_cast<int>(pending_signal));
    }
    if (number == kHangUp) {
        // The system ends the process as soon as the handler returns: it
        // waits for the program's own ending instead.
        wait_for_the_end();
    }
    return TRUE;
}

// A read begins: an event noted before ends the program here, one that
// comes while it waits ends it from the handler.
void begin_waiting() {
    InterlockedCompareExchange(&run_state, kWaiting, kRunning);
    if (pending_signal != 0) {
        if (InterlockedCompareExchange(&run_state, kRunning, kWaiting) == kWaiting) {
            end_now(static_cast<int>(pending_signal));
        }
        wait_for_the_end();
    }
}

void end_waiting() {
    if (InterlockedCompareExchange(&run_state, kRunning, kWaiting) != kWaiting) {
        wait_for_the_end();
    }
}

// Standard handles that the caller left out are opened on the null device,
// so that the program's texts have somewhere to go.
void open_missing_standard_handles() {
    const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (DWORD kind : kinds) {
        HANDLE handle = GetStdHandle(kind);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            continue;
        }
        const DWORD access = kind == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE;
        HANDLE null_device = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
        if (null_device != INVALID_HANDLE_VALUE) {
            SetStdHandle(kind, null_device);
        }
    }
}

// The facts of the entry `name` (a directory's too), from a handle opened
// for nothing else: ERROR_SUCCESS, or the system's reason why not.
DWORD facts_of(const char* name, BY_HANDLE_FILE_INFORMATION& facts, DWORD& type, DWORD flags = 0) {
    const WideName wide(name);
    if (!wide.fits()) {
        return ERROR_FILENAME_EXCED_RANGE;
    }
    HANDLE handle = CreateFileW(wide.text(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    type = GetFileType(handle);
    const DWORD error =
        GetFileInformationByHandle(handle, &facts) != 0 ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    return error;
}

}  // namespace

DosError write_whole(Handle handle, const std::uint8_t* buffer, std::size_t size,
                     std::size_t& written);

DosError open_for_reading(const char* name, Handle& handle) {
    return open_with(name, GENERIC_READ, OPEN_EXISTING, handle);
}

DosError create_file(const char* name, Handle& handle) {
    return open_with(name, GENERIC_WRITE, CREATE_ALWAYS, handle);
}

DosError create_new_file(const char* name, Handle& handle) {
    return open_with(name, GENERIC_WRITE, CREATE_NEW, handle);
}

// The end of a pipe is its end of the file.
DosError read(Handle handle, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    const DWORD asked = size > kMostTransferred ? kMostTransferred : static_cast<DWORD>(size);
    DWORD count = 0;
    begin_waiting();
    const BOOL done = ReadFile(to_system(handle), buffer, asked, &count, nullptr);
    const DWORD error = done ? ERROR_SUCCESS : GetLastError();
    end_waiting();
    if (!done && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
        return dos_error(error, kReadFault);
    }
    got = count;
    return kOk;
}

// A write to a pipe or a device may wait for a reader for ever: Ctrl-C
// ends the program there at once, as in a read.
DosError write(Handle handle, const std::uint8_t* buffer, std::size_t size, std::size_t& written) {
    if (!size_is_known(handle)) {
        begin_waiting();
        const DosError error = write_whole(handle, buffer, size, written);
        end_waiting();
        return error;
    }
    return write_whole(handle, buffer, size, written);
}

DosError write_whole(Handle handle, const std::uint8_t* buffer, std::size_t size,
                     std::size_t& written) {
    written = 0;
    while (written < size) {
        const std::size_t rest = size - written;
        const DWORD asked = rest > kMostTransferred ? kMostTransferred : static_cast<DWORD>(rest);
        DWORD count = 0;
        if (WriteFile(to_system(handle), buffer + written, asked, &count, nullptr) == 0) {
            const DWORD error = GetLastError();
            if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) {
                return kOk;  // a short write: the caller reports the disk as full
            }
            return dos_error(error, kWriteFault);
        }
        if (count == 0) {
            return kOk;
        }
        written += count;
    }
    return kOk;
}

DosError seek(Handle handle, std::uint64_t position) {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(position);
    if (SetFilePointerEx(to_system(handle), distance, nullptr, FILE_BEGIN) == 0) {
        return dos_error(GetLastError(), kReadFault);
    }
    return kOk;
}

// A pipe or a device has the size 0, as on Linux.
DosError file_size(Handle handle, std::uint64_t& size) {
    size = 0;
    if (!size_is_known(handle)) {
        return kOk;
    }
    LARGE_INTEGER stored;
    if (GetFileSizeEx(to_system(handle), &stored) == 0) {
        return dos_error(GetLastError(), kReadFault);
    }
    size = static_cast<std::uint64_t>(stored.QuadPart);
    return kOk;
}

bool size_is_known(Handle handle) { return GetFileType(to_system(handle)) == FILE_TYPE_DISK; }

DosError close(Handle handle) {
    if (CloseHandle(to_system(handle)) == 0) {
        return dos_error(GetLastError(), kWriteFault);
    }
    return kOk;
}

DosError erase(const char* name) {
    const WideName wide(name);
    if (!wide.fits()) {
        return kPathNotFound;
    }
    if (DeleteFileW(wide.text()) == 0) {
        return opening_error(GetLastError());
    }
    return kOk;
}

bool entry_exists(const char* name) {
    const WideName wide(name);
    return wide.fits() && GetFileAttributesW(wide.text()) != INVALID_FILE_ATTRIBUTES;
}

bool same_file(const char* first, const char* second) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    DWORD type = 0;
    return facts_of(first, a, type) == ERROR_SUCCESS &&
           facts_of(second, b, type) == ERROR_SUCCESS &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// The lock is a range of one byte far beyond the end of any file the
// suite writes: Windows' locks keep other handles from reading what they
// cover, and this one must keep out only the other programs' locks.
// LockFileEx waits for it as a read waits (Ctrl-C ends the program there);
// it goes with the handle.
DosError lock_whole_file(Handle handle, bool wait) {
    OVERLAPPED where{};
    where.Offset = 0;
    where.OffsetHigh = 0x7FFFFFFF;
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    begin_waiting();
    const BOOL locked = LockFileEx(to_system(handle), flags, 0, 1, 0, &where);
    const DWORD error = locked ? ERROR_SUCCESS : GetLastError();
    end_waiting();
    if (locked) {
        return kOk;
    }
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING
               ? kLockViolation
               : dos_error(error, kReadFault);
}

// A program that held the lock puts its new file in place and then lets
// go: the lock this one waited for is then on a file that no longer has
// the name, and the name's new file is opened and locked in its turn. Where
// the system cannot replace an open file at once, the name is missing for a
// moment while the other moves its old file aside and its new one in (see
// replace()): a name found missing is looked for again for a while before
// it is taken for missing.
DosError open_for_changing(const char* name, bool wait, Handle& handle) {
    constexpr int kMostLooksForAMissingName = 100;  // a millisecond or more apart
    for (int looks = 1;; ++looks) {
        Handle opened = -1;
        const DosError error = open_for_reading(name, opened);
        if (error == kFileNotFound && looks < kMostLooksForAMissingName) {
            Sleep(1);
            continue;
        }
        if (error != kOk) {
            return error;
        }
        BY_HANDLE_FILE_INFORMATION held{};
        if (GetFileType(to_system(opened)) != FILE_TYPE_DISK ||
            GetFileInformationByHandle(to_system(opened), &held) == 0 ||
            (held.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            close(opened);
            return kAccessDenied;
        }
        const DosError locked = lock_whole_file(opened, wait);
        if (locked != kOk) {
            close(opened);
            return locked;
        }
        BY_HANDLE_FILE_INFORMATION named{};
        DWORD type = 0;
        if (facts_of(name, named, type) == ERROR_SUCCESS &&
            named.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
            named.nFileIndexHigh == held.nFileIndexHigh &&
            named.nFileIndexLow == held.nFileIndexLow) {
            handle = opened;
            return kOk;
        }
        close(opened);
    }
}

bool is_disk_file(const char* name) {
    BY_HANDLE_FILE_INFORMATION facts{};
    DWORD type = 0;
    return facts_of(name, facts, type) == ERROR_SUCCESS && type == FILE_TYPE_DISK &&
           (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

namespace {

// The path of the file a link leads to, as the system resolves it
// ("\\?\C:\..."), in UTF-8; false when it has none.
bool final_path(const char* name, char* target) {
    const WideName wide(name);
    if (!wide.fits()) {
        return false;
    }
    HANDLE handle = CreateFileW(wide.text(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    static wchar_t path[kWideNameCapacity];
    const DWORD length = GetFinalPathNameByHandleW(handle, path, kWideNameCapacity, 0);
    CloseHandle(handle);
    if (length == 0 || length >= kWideNameCapacity) {
        return false;
    }
    const auto* units = reinterpret_cast<const char16_t*>(path);
    if (wide::utf8_length(units) >= kFileNameCapacity) {
        return false;
    }
    wide::to_utf8(units, target);
    return true;
}

}  // namespace

// An existing file is replaced under the path the system resolves its name
// to, so that a link (a reparse point, or under wine a link of Linux, which
// it does not show as one) is followed to the file it leads to, which is
// replaced in its own folder, and the link stays.
bool can_replace(const char* name, char* target) {
    BY_HANDLE_FILE_INFORMATION facts{};
    DWORD type = 0;
    const DWORD error = facts_of(name, facts, type, FILE_FLAG_OPEN_REPARSE_POINT);
    if (error != ERROR_SUCCESS) {
        // No entry, in a folder that exists (else the path is not found).
        if (error != ERROR_FILE_NOT_FOUND) {
            return false;
        }
    } else if ((facts.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return is_disk_file(name) && final_path(name, target);
    } else if (type != FILE_TYPE_DISK || (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    } else if (final_path(name, target)) {
        return true;
    }
    const std::size_t length = std::strlen(name);
    if (length >= kFileNameCapacity) {
        return false;
    }
    std::memcpy(target, name, length + 1);
    return true;
}

// Windows lets no program write or replace a read-only file.
DosError may_write(const char* name) {
    const WideName wide(name);
    if (!wide.fits()) {
        return kPathNotFound;
    }
    const DWORD attributes = GetFileAttributesW(wide.text());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return kAccessDenied;
    }
    return kOk;
}

// The new file is named as on Linux, `stem`, six characters unique among
// the folder's entries and ".tmp". It gets the rights the folder gives a
// new file: Windows keeps them there, not in modes of the file.
DosError create_beside(const char* name, const char* stem, char* beside, Handle& handle) {
    constexpr char kSuffix[] = ".tmp";
    constexpr std::size_t kDigits = 6;
    std::size_t directory_length = 0;
    for (std::size_t i = 0; name[i] != 0; ++i) {
        if (name[i] == '/' || name[i] == '\\' || (i == 1 && name[i] == ':')) {
            directory_length = i + 1;
        }
    }
    const std::size_t stem_length = std::strlen(stem);
    if (directory_length + stem_length + kDigits + sizeof kSuffix > kFileNameCapacity) {
        return kPathNotFound;
    }
    std::memcpy(beside, name, directory_length);
    std::memcpy(beside + directory_length, stem, stem_length);
    char* digits = beside + directory_length + stem_length;
    DWORD seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        DWORD value = seed >> 8;
        for (std::size_t i = 0; i < kDigits; ++i) {
            digits[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
            value /= 36;
        }
        std::memcpy(digits + kDigits, kSuffix, sizeof kSuffix);
        const DosError error = create_new_file(beside, handle);
        if (error != kFileExists) {
            return error;
        }
    }
    return kAccessDenied;
}

DosError commit(Handle handle) {
    if (FlushFileBuffers(to_system(handle)) == 0) {
        return dos_error(GetLastError(), kWriteFault);
    }
    return kOk;
}

// The rename of Windows 10 and later that replaces a file still open
// elsewhere, as a rename on Linux does (the class FileRenameInfoEx and its
// flags, by number, since older headers lack them); false where the system
// has none.
bool rename_over_open_file(const WideName& from, const WideName& to) {
    constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD kReplaceIfExists = 0x1;
    constexpr DWORD kPosixSemantics = 0x2;
    struct RenameInfo {
        DWORD flags;
        HANDLE root;
        DWORD length;  // of the name, in bytes
        wchar_t name[1];
    };
    const std::size_t units = std::wcslen(to.text());
    const std::size_t size = offsetof(RenameInfo, name) + (units + 1) * sizeof(wchar_t);
    auto* info = static_cast<RenameInfo*>(std::malloc(size));
    if (info == nullptr) {
        return false;
    }
    info->flags = kReplaceIfExists | kPosixSemantics;
    info->root = nullptr;
    info->length = static_cast<DWORD>(units * sizeof(wchar_t));
    std::memcpy(info->name, to.text(), (units + 1) * sizeof(wchar_t));
    HANDLE file = CreateFileW(from.text(), DELETE | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                              0, nullptr);
    bool renamed = false;
    if (file != INVALID_HANDLE_VALUE) {
        renamed =
            SetFileInformationByHandle(file, kRenameInfoEx, info, static_cast<DWORD>(size)) != 0;
        CloseHandle(file);
    }
    std::free(info);
    return renamed;
}

// MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
// Windows replaces no file that is open, as the file a program changes is
// (its lock is on it): that file is first moved aside, under the new file's
// name and ".old" (an open file may be moved), the new file takes its name,
// and the old one goes once its last handle is closed.
DosError replace(const char* beside, const char* name) {
    const WideName from(beside);
    const WideName to(name);
    if (!from.fits() || !to.fits()) {
        return kPathNotFound;
    }
    constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (MoveFileExW(from.text(), to.text(), kFlags) != 0) {
        return kOk;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED && rename_over_open_file(from, to)) {
        return kOk;
    }
    char aside[kFileNameCapacity];
    const std::size_t length = std::strlen(beside);
    if (error != ERROR_ACCESS_DENIED || length + 5 > sizeof aside) {
        return opening_error(error);
    }
    std::memcpy(aside, beside, length);
    std::memcpy(aside + length, ".old", 5);
    const WideName old(aside);
    if (!old.fits() || MoveFileExW(to.text(), old.text(), kFlags) == 0) {
        return opening_error(error);
    }
    if (MoveFileExW(from.text(), to.text(), kFlags) == 0) {
        const DWORD failure = GetLastError();
        MoveFileExW(old.text(), to.text(), kFlags);
        return opening_error(failure);
    }
    DeleteFileW(old.text());
    return kOk;
}

void begin_run(SignalEnding ending_function) {
    // A drive without its disk is an error for the program to report, not a
    // window for the user to answer.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    open_missing_standard_handles();
    signal_ending = ending_function;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void at_transfer_boundary() {
    if (pending_signal != 0 &&
        InterlockedCompareExchange(&run_state, kEnding, kRunning) == kRunning) {
        end_now(static_cast<int>(pending_signal));
    }
}

// A program that Ctrl-C ends ends with the code the system gives any
// program it ends so (STATUS_CONTROL_C_EXIT); the console was left as found
// before.
void end_as_signal(int) { ExitProcess(STATUS_CONTROL_C_EXIT); }

void write_standard_output(const char* text, std::size_t length) {
    static bool gone = false;
    if (gone || length == 0) {
        return;
    }
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const bool written = windows::is_console(output) ? windows::write_as_utf16(output, text, length)
                                                     : windows::write_bytes(output, text, length);
    gone = !written;  // nowhere left to report to
}

void write_error_line(const char* text) {
    char line[512];
    std::size_t length = std::strlen(text);
    if (length > sizeof line - 2) {
        length = sizeof line - 2;
    }
    std::memcpy(line, text, length);
    line[length++] = '\r';
    line[length++] = '\n';
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    if (windows::is_console(errors)) {
        windows::write_as_utf16(errors, line, length);
    } else {
        windows::write_bytes(errors, line, length);
    }
}

bool standard_output_is_terminal() { return windows::is_console(GetStdHandle(STD_OUTPUT_HANDLE)); }

bool is_path_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

char path_separator() { return '\\'; }

const char* standard_line_end() { return "\r\n"; }

// The words as Windows programs split the command line (CommandLineToArgvW),
// each in UTF-8, kept for the whole run.
void command_line_words(int, char**, Words& words) {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return;
    }
    for (int i = 1; i < count; ++i) {
        const auto* wide_word = reinterpret_cast<const char16_t*>(arguments[i]);
        char* word = static_cast<char*>(std::malloc(wide::utf8_length(wide_word) + 1));
        if (word == nullptr) {
            break;
        }
        wide::to_utf8(wide_word, word);
        words.add(word);
    }
    LocalFree(arguments);
}

void exit_process(int code) { ExitProcess(static_cast<UINT>(code)); }

}  // namespace suite::platform
