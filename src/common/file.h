// Files with DOS semantics: byte files read and written through buffers.
//
// Opening and creating return a DOS error number, for programs that show
// their own message. Every other operation is checked: a failure ends the
// program under the failure convention with its DOS error number (100 for a
// read that delivers fewer bytes than asked for, 101 for a write that stores
// fewer). Files being written are known to the failure wrapper, which writes
// out their buffers before the program ends, so an output keeps every byte
// written before a failure, and a signal ends the program only between two
// transfers, with every output whole.
//
// A program whose output is worth nothing unfinished (a WAV file whose sizes
// are written last) creates it as a replacement: a new file beside the
// output that takes its name only when whole, and is on the disk itself
// before it does, so that an older file of that name outlives every
// refusal, failure, signal and power cut. A program that changes a file
// (reads it, then writes it anew) opens it for changing first: the lock it
// takes keeps two such programs from changing it at once, so that neither
// loses the other's change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "error.h"
#include "failure.h"
#include "platform.h"
#include "platform_config.h"

namespace suite {

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // A file still open is closed (checked).
    ~File();

    // Opens an existing file for reading only. On failure the file stays
    // closed and the DOS error number is returned.
    DosError open_for_reading(const char* name);
    // Opens an existing file on a disk for reading, to be changed and put
    // back with create_replacing(): while it stays open, another program
    // that opens the same file for changing waits for it (with `wait`) or
    // is refused with kLockViolation. A file that is no file on a disk (a
    // pipe, a FIFO, a device) cannot be put back and is refused
    // (kAccessDenied) before anything is read from it.
    DosError open_for_changing(const char* name, bool wait = true);
    // Creates the file empty; an existing file of the same name is truncated,
    // unless it is a file this program has open (kAccessDenied).
    DosError create(const char* name);
    // The same, for a program that creates its output before it opens its
    // input: `name` is also refused when it is the same existing file as
    // `spared`, however spelled, so the input is not emptied unread.
    DosError create_sparing(const char* name, const char* spared);
    // Creates the file only when no entry of that name exists (kFileExists).
    DosError create_new(const char* name);
    // Creates a replacement for `name`: a new file beside it, which
    // put_in_place() gives the name; until then an older file of that name
    // stays as it was, and a failure or a signal takes the new file away.
    // For a link, the file it leads to is replaced, beside that file, and
    // the link stays. A device or a pipe of that name is written in place,
    // as create() does. Refused (kAccessDenied) before anything is written
    // for a file the user may not write, and for a file this program has
    // open other than for changing; refused_by_folder() tells when the
    // folder is what takes no new file.
    DosError create_replacing(const char* name);
    // True when the last create_replacing() was refused because the folder
    // takes no new file, though the file itself may be written.
    bool refused_by_folder() const { return refused_by_folder_; }

    // The same, checked, for a program that has no message of its own for a
    // file it cannot open or create: the failure ends it under the failure
    // convention with the system's reason, at the caller's line.
    void open_for_reading_or_fail(const char* name, unsigned line = __builtin_LINE());
    void create_or_fail(const char* name, unsigned line = __builtin_LINE());
    void create_sparing_or_fail(const char* name, const char* spared,
                                unsigned line = __builtin_LINE());
    // False, with the file closed, when an entry of that name exists.
    bool create_new_or_fail(const char* name, unsigned line = __builtin_LINE());

    bool is_open() const { return open_; }

    // The next byte of the input; false at the end of the file.
    bool next(std::uint8_t& byte, unsigned line = __builtin_LINE()) {
        if (read_position_ != read_length_) {
            byte = buffer_[read_position_++];
            return true;
        }
        return refill_and_next(byte, line);
    }
    // The next byte, which must be there (else run-time error 100).
    std::uint8_t read_byte(unsigned line = __builtin_LINE()) {
        std::uint8_t byte = 0;
        if (!next(byte, line)) {
            fail(kReadFailure, Operation::read, line);
        }
        return byte;
    }
    // Exactly `size` bytes (else run-time error 100).
    void read_exact(std::uint8_t* out, std::size_t size, unsigned line = __builtin_LINE());
    // Up to `size` bytes; 0 only at the end of the file.
    std::size_t read_some(std::uint8_t* out, std::size_t size, unsigned line = __builtin_LINE());
    // `size` bytes, or fewer only when the file ends first: for a program
    // that refuses a file too short with a message of its own. Returns the
    // number read.
    std::size_t read_up_to(std::uint8_t* out, std::size_t size, unsigned line = __builtin_LINE());

    void put(std::uint8_t byte, unsigned line = __builtin_LINE()) {
        if (write_length_ == kFileBufferSize) {
            flush(line);
        }
        buffer_[write_length_++] = byte;
    }
    void write(const std::uint8_t* bytes, std::size_t size, unsigned line = __builtin_LINE());
    void write(const char* text, unsigned line = __builtin_LINE());

    // True when the file is stored on a disk, so that size() is known before
    // it is read; false for a pipe, a FIFO or a device, whose size() is 0 and
    // whose length is known only once it has been read to its end.
    bool size_is_known() const { return platform::size_is_known(handle_); }
    // The size of the file as stored, plus what waits in the buffer.
    std::uint64_t size(unsigned line = __builtin_LINE());
    void seek(std::uint64_t position, unsigned line = __builtin_LINE());
    // Hands the buffered bytes to the system.
    void flush(unsigned line = __builtin_LINE());
    // Writes out the buffer and closes (for a file opened for changing,
    // also ends its lock). A replacement closed so, not put in place, is
    // taken away as unfinished, and the older file stays as it was.
    void close(unsigned line = __builtin_LINE());
    // Closes a replacement and gives it the output's name, once it is on
    // the disk itself (for a file not made by create_replacing(), the same
    // as close()).
    void put_in_place(unsigned line = __builtin_LINE());

    // write() and close() for a program that reports a failed write with a
    // message of its own (a file made by create() or create_new()): the DOS
    // error number comes back instead of the failure line. After a failed
    // write the file stays open, for discard().
    DosError try_write(const std::uint8_t* bytes, std::size_t size);
    DosError try_close();
    // Gives up a file made by create_new() (or a replacement): closes it
    // without writing out its buffer and deletes it, whatever fails on the
    // way.
    void discard();

    // Deletes a (closed) file by name; a failure ends the program.
    static void erase(const char* name, unsigned line = __builtin_LINE());

    // The program whose replacements are made: their hidden names start
    // with it (".atrdisk-disk.atr-..."), so that one a program had no
    // chance to take away (a power cut, SIGKILL) tells who made it. The
    // program wrapper sets it.
    static void set_program_name(const char* program);

private:
    // How every open output ends when the program ends without closing it:
    // its buffer is written out, or a replacement is taken away.
    static void end_outputs();

    DosError adopt(DosError error, const char* name, platform::Handle handle, bool output);
    void close_handle(unsigned line);
    bool is_open_elsewhere(const char* name, bool even_for_changing = true) const;
    bool refill_and_next(std::uint8_t& byte, unsigned line);
    std::size_t read_directly(std::uint8_t* out, std::size_t size, unsigned line);
    [[noreturn]] void fail_with(DosError error, Operation operation, unsigned line);
    void fail_unless_ok(DosError error, Operation operation, unsigned line);
    DosError write_out_buffer();

    char name_[kFileNameCapacity] = {};  // as given when opened; empty if too long
    // A replacement's own name, while it has not taken name_; else empty.
    char beside_[kFileNameCapacity] = {};
    platform::Handle handle_ = -1;
    bool open_ = false;
    bool output_ = false;
    bool changing_ = false;  // opened for changing: a replacement may take its place
    bool refused_by_folder_ = false;
    std::size_t read_position_ = 0;
    std::size_t read_length_ = 0;
    std::size_t write_length_ = 0;
    std::uint8_t buffer_[kFileBufferSize];
};

}  // namespace suite
