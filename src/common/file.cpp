#include "file.h"

#include <cstring>

#include "failure.h"

namespace suite {

namespace {

// The open files of the program: the failure wrapper writes out the outputs
// among them, and creating a file checks that it is none of them. A program
// has very few files open at once; a fixed table is enough, and a file
// beyond it is refused as DOS refuses a handle beyond its own table.
constexpr int kMaxOpenFiles = 8;
File* open_files[kMaxOpenFiles] = {};

bool register_file(File* file) {
    for (File*& slot : open_files) {
        if (slot == nullptr) {
            slot = file;
            return true;
        }
    }
    return false;
}

bool table_is_full() {
    for (const File* slot : open_files) {
        if (slot == nullptr) {
            return false;
        }
    }
    return true;
}

void unregister_file(File* file) {
    for (File*& slot : open_files) {
        if (slot == file) {
            slot = nullptr;
        }
    }
}

}  // namespace

File::~File() {
    if (open_) {
        close();
    }
}

DosError File::adopt(DosError error, const char* name, platform::Handle handle, bool output) {
    if (error != kOk) {
        return error;
    }
    std::size_t length = std::strlen(name);
    if (length < sizeof name_) {
        std::memcpy(name_, name, length + 1);
    } else {
        name_[0] = 0;
    }
    if (!register_file(this)) {
        platform::close(handle);
        return kTooManyOpenFiles;
    }
    if (output) {
        set_output_ending(end_outputs);
    }
    handle_ = handle;
    open_ = true;
    output_ = output;
    changing_ = false;
    read_position_ = read_length_ = write_length_ = 0;
    return kOk;
}

bool File::is_open_elsewhere(const char* name, bool even_for_changing) const {
    for (const File* file : open_files) {
        if (file != nullptr && file != this && file->name_[0] != 0 &&
            (even_for_changing || !file->changing_) && platform::same_file(file->name_, name)) {
            return true;
        }
    }
    return false;
}

DosError File::open_for_reading(const char* name) {
    if (table_is_full()) {
        return kTooManyOpenFiles;
    }
    platform::Handle handle = -1;
    DosError error = platform::open_for_reading(name, handle);
    return adopt(error, name, handle, false);
}

DosError File::open_for_changing(const char* name, bool wait) {
    if (table_is_full()) {
        return kTooManyOpenFiles;
    }
    platform::Handle handle = -1;
    const DosError opened = platform::open_for_changing(name, wait, handle);
    const DosError error = adopt(opened, name, handle, false);
    changing_ = error == kOk;
    return error;
}

DosError File::create(const char* name) {
    // Creating truncates: a file this program has open (its own input, say)
    // would be emptied before it is read.
    if (is_open_elsewhere(name)) {
        return kAccessDenied;
    }
    if (table_is_full()) {
        return kTooManyOpenFiles;
    }
    platform::Handle handle = -1;
    DosError error = platform::create_file(name, handle);
    return adopt(error, name, handle, true);
}

DosError File::create_sparing(const char* name, const char* spared) {
    if (platform::same_file(name, spared)) {
        return kAccessDenied;
    }
    return create(name);
}

DosError File::create_new(const char* name) {
    if (table_is_full()) {
        return kTooManyOpenFiles;
    }
    platform::Handle handle = -1;
    DosError error = platform::create_new_file(name, handle);
    return adopt(error, name, handle, true);
}

namespace {

char program_name[16] = "suite";

// The start of a replacement's hidden name: the program's name and the
// name of the file it takes the place of (".atrdisk-disk.atr-"), the
// latter cut where a character starts, so that the whole name stays within
// the 255 bytes a folder's entry takes.
void replacement_stem(const char* target, char (&stem)[256]) {
    constexpr std::size_t kRest = 10;  // six characters of its own and ".tmp"
    const char* base = target;
    for (const char* at = target; *at != 0; ++at) {
        if (platform::is_path_separator(*at)) {
            base = at + 1;
        }
    }
    std::size_t length = 0;
    stem[length++] = '.';
    for (const char* at = program_name; *at != 0; ++at) {
        stem[length++] = *at;
    }
    stem[length++] = '-';
    std::size_t base_length = std::strlen(base);
    const std::size_t room = sizeof stem - 1 - kRest - 1 - length;
    if (base_length > room) {
        base_length = room;
        while (base_length > 0 && (static_cast<unsigned char>(base[base_length]) & 0xC0) == 0x80) {
            --base_length;
        }
    }
    std::memcpy(stem + length, base, base_length);
    length += base_length;
    stem[length++] = '-';
    stem[length] = 0;
}

}  // namespace

void File::set_program_name(const char* program) {
    std::size_t length = std::strlen(program);
    if (length >= sizeof program_name) {
        length = sizeof program_name - 1;
    }
    std::memcpy(program_name, program, length);
    program_name[length] = 0;
}

DosError File::create_replacing(const char* name) {
    refused_by_folder_ = false;
    if (is_open_elsewhere(name, false)) {
        return kAccessDenied;
    }
    char target[kFileNameCapacity];
    if (!platform::can_replace(name, target)) {
        return create(name);
    }
    // A read-only file is the user's word that it stays as it is.
    if (const DosError refused = platform::may_write(target); refused != kOk) {
        return refused;
    }
    if (table_is_full()) {
        return kTooManyOpenFiles;
    }
    char stem[256];
    replacement_stem(target, stem);
    char beside[kFileNameCapacity];
    platform::Handle handle = -1;
    const DosError error = platform::create_beside(target, stem, beside, handle);
    if (error != kOk) {
        refused_by_folder_ = error == kAccessDenied && platform::entry_exists(target);
        return error;
    }
    const DosError adopted = adopt(error, target, handle, true);
    if (adopted != kOk) {
        platform::erase(beside);
        return adopted;
    }
    std::memcpy(beside_, beside, sizeof beside_);
    return kOk;
}

void File::open_for_reading_or_fail(const char* name, unsigned line) {
    fail_unless_ok(open_for_reading(name), Operation::open, line);
}

void File::create_or_fail(const char* name, unsigned line) {
    fail_unless_ok(create(name), Operation::create, line);
}

void File::create_sparing_or_fail(const char* name, const char* spared, unsigned line) {
    fail_unless_ok(create_sparing(name, spared), Operation::create, line);
}

bool File::create_new_or_fail(const char* name, unsigned line) {
    const DosError error = create_new(name);
    if (error == kFileExists) {
        return false;
    }
    fail_unless_ok(error, Operation::create, line);
    return true;
}

void File::fail_with(DosError error, Operation operation, unsigned line) {
    fail(error, operation, line);
}

void File::fail_unless_ok(DosError error, Operation operation, unsigned line) {
    if (error != kOk) {
        fail_with(error, operation, line);
    }
}

bool File::refill_and_next(std::uint8_t& byte, unsigned line) {
    std::size_t got = 0;
    DosError error = platform::read(handle_, buffer_, kFileBufferSize, got);
    if (error != kOk) {
        fail_with(error, Operation::read, line);
    }
    read_position_ = 0;
    read_length_ = got;
    if (got == 0) {
        return false;
    }
    byte = buffer_[read_position_++];
    return true;
}

// Out of line: the compiler that sees a small caller's array through here
// takes the large read, which that caller never makes, for an overflow.
[[gnu::noinline]] std::size_t File::read_directly(std::uint8_t* out, std::size_t size,
                                                  unsigned line) {
    std::size_t got = 0;
    DosError error = platform::read(handle_, out, size, got);
    if (error != kOk) {
        fail_with(error, Operation::read, line);
    }
    return got;
}

std::size_t File::read_some(std::uint8_t* out, std::size_t size, unsigned line) {
    if (size == 0) {
        return 0;
    }
    if (read_position_ == read_length_) {
        // Large requests go straight to the system; small ones through the buffer.
        if (size >= kFileBufferSize) {
            return read_directly(out, size, line);
        }
        std::uint8_t first = 0;
        if (!refill_and_next(first, line)) {
            return 0;
        }
        --read_position_;
    }
    std::size_t available = read_length_ - read_position_;
    std::size_t count = size < available ? size : available;
    std::memcpy(out, buffer_ + read_position_, count);
    read_position_ += count;
    return count;
}

std::size_t File::read_up_to(std::uint8_t* out, std::size_t size, unsigned line) {
    std::size_t done = 0;
    while (done < size) {
        std::size_t got = read_some(out + done, size - done, line);
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

void File::read_exact(std::uint8_t* out, std::size_t size, unsigned line) {
    if (read_up_to(out, size, line) != size) {
        fail_with(kReadFailure, Operation::read, line);
    }
}

DosError File::write_out_buffer() {
    if (write_length_ == 0) {
        return kOk;
    }
    // The bytes are forgotten before they are handed over, so that no later
    // ending (the failure wrapper after a short write, a signal at the next
    // transfer) writes them twice.
    const std::size_t length = write_length_;
    write_length_ = 0;
    std::size_t written = 0;
    DosError error = platform::write(handle_, buffer_, length, written);
    if (error == kOk && written != length) {
        error = kWriteFailure;
    }
    return error;
}

void File::flush(unsigned line) {
    DosError error = write_out_buffer();
    if (error != kOk) {
        fail_with(error, Operation::write, line);
    }
    platform::at_transfer_boundary();
}

// Small writes gather in the buffer. A larger one fills the buffer up and
// hands it over, goes straight to the system in whole buffers, and leaves
// the rest in the buffer: so the system is given whole buffers only, each
// ending on a boundary of its pages, which some file systems store far
// faster than a write that ends inside a page.
void File::write(const std::uint8_t* bytes, std::size_t size, unsigned line) {
    fail_unless_ok(try_write(bytes, size), Operation::write, line);
}

DosError File::try_write(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t room = kFileBufferSize - write_length_;
    if (size <= room) {
        std::memcpy(buffer_ + write_length_, bytes, size);
        write_length_ += size;
        return kOk;
    }
    std::memcpy(buffer_ + write_length_, bytes, room);
    write_length_ = kFileBufferSize;
    if (const DosError error = write_out_buffer(); error != kOk) {
        return error;
    }
    bytes += room;
    size -= room;
    const std::size_t whole = size - size % kFileBufferSize;
    if (whole > 0) {
        std::size_t written = 0;
        DosError error = platform::write(handle_, bytes, whole, written);
        if (error == kOk && written != whole) {
            error = kWriteFailure;
        }
        if (error != kOk) {
            return error;
        }
    }
    std::memcpy(buffer_, bytes + whole, size - whole);
    write_length_ = size - whole;
    // Only now is the whole block the file's: a signal ends the program
    // after it, not inside it.
    platform::at_transfer_boundary();
    return kOk;
}

void File::write(const char* text, unsigned line) {
    write(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text), line);
}

std::uint64_t File::size(unsigned line) {
    std::uint64_t stored = 0;
    DosError error = platform::file_size(handle_, stored);
    if (error != kOk) {
        fail_with(error, Operation::size, line);
    }
    return stored + write_length_;
}

void File::seek(std::uint64_t position, unsigned line) {
    if (output_) {
        flush(line);
    }
    read_position_ = read_length_ = 0;
    DosError error = platform::seek(handle_, position);
    if (error != kOk) {
        fail_with(error, Operation::seek, line);
    }
}

// A replacement that is closed without being put in place is unfinished:
// what it held is of no use to anyone, so it is taken away, and failures to
// close or erase it change nothing the program could report.
void File::close(unsigned line) {
    if (!open_) {
        return;
    }
    if (beside_[0] == 0) {
        close_handle(line);
        return;
    }
    unregister_file(this);
    open_ = false;
    platform::close(handle_);
    platform::erase(beside_);
    beside_[0] = 0;
}

// Writes out the buffer and closes. The file is forgotten before any failure
// is reported, so the wrapper does not try to write it out again.
void File::close_handle(unsigned line) {
    DosError error = output_ ? write_out_buffer() : kOk;
    unregister_file(this);
    open_ = false;
    DosError close_error = platform::close(handle_);
    if (error != kOk) {
        fail_with(error, Operation::write, line);
    }
    if (close_error != kOk) {
        fail_with(close_error, Operation::close, line);
    }
}

// A replacement is forgotten as a replacement before it is closed: should
// the closing fail, the wrapper then takes the new file away and no more.
void File::put_in_place(unsigned line) {
    if (!open_) {
        return;
    }
    if (beside_[0] == 0) {
        close_handle(line);
        return;
    }
    char beside[kFileNameCapacity];
    std::memcpy(beside, beside_, sizeof beside);
    DosError error = write_out_buffer();
    if (error == kOk) {
        error = platform::commit(handle_);
    }
    const DosError close_error = platform::close(handle_);
    unregister_file(this);
    open_ = false;
    beside_[0] = 0;
    DosError failure = error != kOk ? error : close_error;
    Operation operation = error != kOk ? Operation::write : Operation::close;
    if (failure == kOk) {
        failure = platform::replace(beside, name_);
        operation = Operation::create;
    }
    if (failure != kOk) {
        platform::erase(beside);
        fail_with(failure, operation, line);
    }
}

DosError File::try_close() {
    if (!open_) {
        return kOk;
    }
    const DosError error = output_ ? write_out_buffer() : kOk;
    unregister_file(this);
    open_ = false;
    const DosError close_error = platform::close(handle_);
    return error != kOk ? error : close_error;
}

void File::discard() {
    if (beside_[0] != 0) {
        close();
        return;
    }
    if (open_) {
        write_length_ = 0;
        unregister_file(this);
        open_ = false;
        platform::close(handle_);
    }
    if (name_[0] != 0) {
        platform::erase(name_);
    }
}

void File::erase(const char* name, unsigned line) {
    DosError error = platform::erase(name);
    if (error != kOk) {
        fail(error, Operation::erase, line);
    }
}

void File::end_outputs() {
    for (File* file : open_files) {
        if (file == nullptr || !file->output_) {
            continue;
        }
        if (file->beside_[0] != 0) {
            platform::close(file->handle_);
            platform::erase(file->beside_);
        } else {
            file->write_out_buffer();
        }
    }
}

}  // namespace suite
