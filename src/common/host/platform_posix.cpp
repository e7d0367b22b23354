// The host platform: POSIX files, standard output and the process.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform.h"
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

DosError open_with(const char* name, int flags, Handle& handle) {
    int descriptor;
    do {
        descriptor = ::open(name, flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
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

DosError read(Handle handle, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    while (true) {
        ssize_t count = ::read(handle, buffer, size);
        if (count >= 0) {
            got = static_cast<std::size_t>(count);
            return kOk;
        }
        if (errno != EINTR) {
            return transfer_error(errno, kReadFault);
        }
    }
}

DosError write(Handle handle, const std::uint8_t* buffer, std::size_t size, std::size_t& written) {
    written = 0;
    while (written < size) {
        ssize_t count = ::write(handle, buffer + written, size - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0 || errno == ENOSPC || errno == EFBIG || errno == EDQUOT) {
            return kOk;  // a short write: the caller reports the disk as full
        }
        return transfer_error(errno, kWriteFault);
    }
    return kOk;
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

DosError is_stored_file(Handle handle, bool& stored) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) {
        return transfer_error(errno, kReadFault);
    }
    stored = S_ISREG(status.st_mode);
    return kOk;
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

void begin_run() {
    // A write to a pipe whose reader has gone fails with EPIPE instead of
    // ending the process: the program goes on with its files as if its text
    // had been shown. A file written to such a pipe fails as any write does.
    ::signal(SIGPIPE, SIG_IGN);
}

void write_standard_output(const char* text, std::size_t length) {
    static bool gone = false;
    while (length > 0 && !gone) {
        ssize_t count = ::write(STDOUT_FILENO, text, length);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            gone = true;  // nowhere left to report to
            return;
        }
        text += count;
        length -= static_cast<std::size_t>(count);
    }
}

void write_error_line(const char* text) {
    char line[512];
    std::size_t length = std::strlen(text);
    if (length > sizeof line - 1) {
        length = sizeof line - 1;
    }
    std::memcpy(line, text, length);
    line[length++] = '\n';
    const char* at = line;
    while (length > 0) {
        ssize_t count = ::write(STDERR_FILENO, at, length);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        at += count;
        length -= static_cast<std::size_t>(count);
    }
}

bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

const char* standard_line_end() { return "\n"; }

void command_line_words(int argc, char** argv, Words& words) {
    for (int i = 1; i < argc; ++i) {
        words.add(argv[i]);
    }
}

void exit_process(int code) { ::_exit(code); }

}  // namespace suite::platform
