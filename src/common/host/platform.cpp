// The host platform: POSIX files, standard output and the process.
#include "platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal_restore.h"
#include "words.h"

namespace suite::platform {

namespace {

// True when the directory part of `name` exists and is a directory.
bool directory_of_exists(const char* name) {
    const char* slash = std::strrchr(name, '/');
    if (slash == nullptr) {
        return true;
    }
    if (slash == name) {
        return true;  // the root
    }
    static char directory[4096];
    std::size_t length = static_cast<std::size_t>(slash - name);
    if (length >= sizeof directory) {
        return false;
    }
    std::memcpy(directory, name, length);
    directory[length] = 0;
    struct stat status {};
    return ::stat(directory, &status) == 0 && S_ISDIR(status.st_mode);
}

// The DOS number for a failed open or create of `name`.
DosError opening_error(int error, const char* name) {
    switch (error) {
        case ENOENT:
            return directory_of_exists(name) ? kFileNotFound : kPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EEXIST:
            return kFileExists;
        case ENOMEM:
            return kOutOfMemory;
        default:
            return kAccessDenied;  // EACCES, EPERM, EROFS, EISDIR and the rest
    }
}

DosError transfer_error(int error, DosError fault) {
    switch (error) {
        case EBADF:
            return kInvalidHandle;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return kWriteFailure;
        case EISDIR:
            return kAccessDenied;
        default:
            return fault;
    }
}

// Beyond a file size limit the system ends the process with SIGXFSZ. With the
// signal ignored the write falls short instead, and the program ends as on a
// full disk: run-time error 101, its other outputs written out, the terminal
// put back.
void make_size_limit_a_short_write() { ::signal(SIGXFSZ, SIG_IGN); }

// Signals that end a program. One that comes while the program waits (in a
// read, in the opening of a FIFO, for a lock, or in a write to a pipe or a
// device that takes no more for now) ends it at once: every output is whole
// then. At any other moment it is noted, and the program ends at its next
// transfer boundary, so that no buffer is written out while it is being
// filled or handed over to a file on a disk.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t pending_signal = 0;
volatile sig_atomic_t waiting = 0;
volatile sig_atomic_t ending = 0;
SignalEnding signal_ending = nullptr;

void end_now(int number) {
    ending = 1;
    waiting = 0;
    if (signal_ending != nullptr) {
        signal_ending(number);
    }
    end_as_signal(number);
}

void on_ending_signal(int number) {
    if (ending != 0) {
        return;
    }
    if (waiting != 0) {
        end_now(number);
    }
    pending_signal = number;
}

// A wait the program may be ended in: a signal noted before ends it on the
// way in, one that comes during it at once.
void begin_waiting() {
    waiting = 1;
    if (pending_signal != 0) {
        end_now(pending_signal);
    }
}

void end_waiting() { waiting = 0; }

DosError open_with(const char* name, int flags, Handle& handle) {
    // Opening a FIFO waits for the other end.
    int descriptor;
    begin_waiting();
    do {
        descriptor = ::open(name, flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    end_waiting();
    if (descriptor < 0) {
        return opening_error(errno, name);
    }
    // A directory is not a byte file: DOS refuses to open one.
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return kAccessDenied;
    }
    handle = descriptor;
    return kOk;
}

// A signal ignored by whoever started the program (nohup, a background job)
// stays ignored. The handlers block each other, so one ending runs at most.
void take_ending_signals(SignalEnding ending_function) {
    signal_ending = ending_function;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    ::sigemptyset(&action.sa_mask);
    for (int number : kEndingSignals) {
        ::sigaddset(&action.sa_mask, number);
    }
    for (int number : kEndingSignals) {
        struct sigaction previous {};
        ::sigaction(number, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) {
            ::sigaction(number, &action, nullptr);
        }
    }
}

// Descriptors 0, 1 and 2 that the caller left closed would be handed to the
// first files the program opens, and its texts would go into them: each is
// opened on the null device instead, in order, so each gets its own number.
void open_missing_standard_descriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

}  // namespace

DosError open_for_reading(const char* name, Handle& handle) {
    return open_with(name, O_RDONLY, handle);
}

DosError create_file(const char* name, Handle& handle) {
    make_size_limit_a_short_write();
    return open_with(name, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

DosError create_new_file(const char* name, Handle& handle) {
    make_size_limit_a_short_write();
    return open_with(name, O_WRONLY | O_CREAT | O_EXCL, handle);
}

// While the program waits here, a signal ends it at once; one noted before
// ends it on the way in.
DosError read(Handle handle, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    begin_waiting();
    while (true) {
        ssize_t count = ::read(handle, buffer, size);
        if (count >= 0) {
            end_waiting();
            got = static_cast<std::size_t>(count);
            return kOk;
        }
        if (errno != EINTR) {
            end_waiting();
            return transfer_error(errno, kReadFault);
        }
    }
}

// A write to a pipe, a FIFO or a device may wait for a reader for ever:
// there a signal ends the program at once, and the bytes not yet taken are
// lost with it. A write to a file on a disk is one transfer, which a signal
// does not cut.
DosError write(Handle handle, const std::uint8_t* buffer, std::size_t size, std::size_t& written) {
    written = 0;
    const bool may_wait = !size_is_known(handle);
    if (may_wait) {
        begin_waiting();
    }
    DosError error = kOk;
    while (written < size) {
        ssize_t count = ::write(handle, buffer + written, size - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count != 0 && errno != ENOSPC && errno != EFBIG && errno != EDQUOT) {
            error = transfer_error(errno, kWriteFault);
        }
        break;  // else a short write: the caller reports the disk as full
    }
    if (may_wait) {
        end_waiting();
    }
    return error;
}

DosError seek(Handle handle, std::uint64_t position) {
    if (::lseek(handle, static_cast<off_t>(position), SEEK_SET) < 0) {
        return transfer_error(errno, kReadFault);
    }
    return kOk;
}

DosError file_size(Handle handle, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        return transfer_error(errno, kReadFault);
    }
    size = static_cast<std::uint64_t>(status.st_size);
    return kOk;
}

bool size_is_known(Handle handle) {
    struct stat status {};
    return ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode);
}

DosError close(Handle handle) {
    if (::close(handle) != 0 && errno != EINTR) {
        return transfer_error(errno, kWriteFault);
    }
    return kOk;
}

DosError erase(const char* name) {
    if (::unlink(name) != 0) {
        return opening_error(errno == EISDIR ? EACCES : errno, name);
    }
    return kOk;
}

bool entry_exists(const char* name) {
    struct stat status {};
    return ::lstat(name, &status) == 0;
}

bool same_file(const char* first, const char* second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The lock is the whole file's, taken with flock(): it belongs to the open
// file, not to the process, so that closing another descriptor of the same
// file leaves it, and it goes with the last descriptor, however the program
// ends. A file system that keeps no such locks leaves the file unlocked, as
// it was before there were locks.
DosError lock_whole_file(Handle handle, bool wait) {
    begin_waiting();
    int result;
    do {
        result = ::flock(handle, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && errno == EINTR);
    end_waiting();
    if (result == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
        return kOk;
    }
    return errno == EWOULDBLOCK ? kLockViolation : transfer_error(errno, kReadFault);
}

// A program that held the lock puts its new file in place by a rename and
// then lets go: the lock this one waited for is then on a file that has no
// name any more, and the name's new file is opened and locked in its turn.
DosError open_for_changing(const char* name, bool wait, Handle& handle) {
    while (true) {
        Handle opened = -1;
        const DosError error = open_with(name, O_RDONLY | O_NONBLOCK, opened);
        if (error != kOk) {
            return error;
        }
        struct stat held {};
        if (::fstat(opened, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(opened);
            return kAccessDenied;
        }
        const DosError locked = lock_whole_file(opened, wait);
        if (locked != kOk) {
            ::close(opened);
            return locked;
        }
        struct stat named {};
        if (::stat(name, &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino) {
            handle = opened;
            return kOk;
        }
        ::close(opened);
    }
}

bool is_disk_file(const char* name) {
    struct stat status {};
    return ::stat(name, &status) == 0 && S_ISREG(status.st_mode);
}

// A link is followed to its end (realpath), so that the file it leads to
// is replaced in its own folder and the link stays. A link that leads
// nowhere is written through, as create() does.
bool can_replace(const char* name, char* target) {
    static_assert(kFileNameCapacity >= PATH_MAX, "realpath() writes up to PATH_MAX bytes");
    struct stat status {};
    if (::lstat(name, &status) != 0) {
        if (errno != ENOENT || !directory_of_exists(name)) {
            return false;
        }
    } else if (S_ISLNK(status.st_mode)) {
        return ::realpath(name, target) != nullptr && is_disk_file(target);
    } else if (!S_ISREG(status.st_mode)) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    if (length >= kFileNameCapacity) {
        return false;
    }
    std::memcpy(target, name, length + 1);
    return true;
}

// Whether the user may write the file, as the system judges it for the
// program's own user (root may write any).
DosError may_write(const char* name) {
    if (::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) == 0 || errno == ENOENT) {
        return kOk;
    }
    return errno == ENOTDIR || errno == ENAMETOOLONG || errno == ELOOP ? kPathNotFound
                                                                       : kAccessDenied;
}

// The new file is a hidden file of the directory, `stem` and six characters
// of its own, unique among its entries, and ".tmp"; it gets the modes of
// the file it replaces (or those a new file gets), since it takes that
// file's place.
DosError create_beside(const char* name, const char* stem, char* beside, Handle& handle) {
    constexpr char kUnique[] = "XXXXXX.tmp";
    constexpr int kSuffixLength = 4;  // ".tmp"
    const char* slash = std::strrchr(name, '/');
    const std::size_t directory_length =
        slash == nullptr ? 0 : static_cast<std::size_t>(slash - name) + 1;
    const std::size_t stem_length = std::strlen(stem);
    if (directory_length + stem_length + sizeof kUnique > kFileNameCapacity) {
        return kPathNotFound;
    }
    std::memcpy(beside, name, directory_length);
    std::memcpy(beside + directory_length, stem, stem_length);
    std::memcpy(beside + directory_length + stem_length, kUnique, sizeof kUnique);
    make_size_limit_a_short_write();
    const int descriptor = ::mkostemps(beside, kSuffixLength, O_CLOEXEC);
    if (descriptor < 0) {
        return opening_error(errno, name);
    }
    struct stat older {};
    mode_t modes = 0;
    if (::stat(name, &older) == 0) {
        modes = older.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        modes = 0666 & ~mask;
    }
    ::fchmod(descriptor, modes);
    handle = descriptor;
    return kOk;
}

// A file system that cannot hand a file to its disk (EINVAL: a special one)
// has nothing more to give.
DosError commit(Handle handle) {
    if (::fsync(handle) != 0 && errno != EINVAL && errno != EROFS) {
        return transfer_error(errno, kWriteFault);
    }
    return kOk;
}

// The rename is on the disk only once the directory is: it is handed over
// too. The new file has its name whatever that gives, so no failure of it
// is reported.
DosError replace(const char* beside, const char* name) {
    if (::rename(beside, name) != 0) {
        return opening_error(errno, name);
    }
    const char* slash = std::strrchr(name, '/');
    static char directory[kFileNameCapacity];
    if (slash == nullptr) {
        directory[0] = '.';
        directory[1] = 0;
    } else {
        const std::size_t length = slash == name ? 1 : static_cast<std::size_t>(slash - name);
        std::memcpy(directory, name, length);
        directory[length] = 0;
    }
    const int folder = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return kOk;
}

void begin_run(SignalEnding ending_function) {
    open_missing_standard_descriptors();
    // A write to a pipe whose reader has gone fails with EPIPE instead of
    // ending the process: the program goes on with its files as if its text
    // had been shown. A file written to such a pipe fails as any write does.
    ::signal(SIGPIPE, SIG_IGN);
    take_ending_signals(ending_function);
}

void at_transfer_boundary() {
    if (pending_signal != 0 && ending == 0) {
        end_now(pending_signal);
    }
}

// The terminal is put back first (a program that took it over); then the
// signal, no longer handled and no longer blocked, ends the process as it
// would have without the program's handlers.
void end_as_signal(int number) {
    terminal::restore();
    ::signal(number, SIG_DFL);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    ::_exit(128 + number);
}

void write_standard_output(const char* text, std::size_t length) {
    static bool gone = false;  // nowhere left to report to
    gone = gone || !terminal::write_all(STDOUT_FILENO, text, length);
}

void write_error_line(const char* text) {
    char line[512];
    std::size_t length = std::strlen(text);
    if (length > sizeof line - 1) {
        length = sizeof line - 1;
    }
    std::memcpy(line, text, length);
    line[length++] = '\n';
    terminal::write_all(STDERR_FILENO, line, length);
}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool is_path_separator(char c) { return c == '/'; }

char path_separator() { return '/'; }

const char* standard_line_end() { return "\n"; }

void command_line_words(int argc, char** argv, Words& words) {
    for (int i = 1; i < argc; ++i) {
        words.add(argv[i]);
    }
}

void exit_process(int code) { ::_exit(code); }

}  // namespace suite::platform
