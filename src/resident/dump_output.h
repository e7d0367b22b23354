// The file a dump writes: bytes gathered in a small buffer and handed to
// the file services a block at a time. The first failure is kept; from then
// on nothing more is written, and the dump abandons the file, so a dump that
// could not be made leaves no broken file behind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dump_files.h"

namespace resident {

// Room for the longest name a dump writes (8.3) and its terminator.
inline constexpr std::size_t kDumpNameSize = 13;
inline constexpr std::size_t kDumpBufferSize = 512;

class DumpOutput {
public:
    explicit constexpr DumpOutput(DumpFiles& files) : files_(files) {}
    DumpOutput(const DumpOutput&) = delete;
    DumpOutput& operator=(const DumpOutput&) = delete;

    // Creates the file, truncating an existing one, for `size` bytes: when
    // the disk has no room for them, the file is abandoned at once and
    // kWriteFailure returned.
    suite::DosError create(const char* name, std::uint32_t size);
    // Creates the file only when the name is free (else kFileExists).
    suite::DosError create_new(const char* name, std::uint32_t size);

    void put(std::uint8_t byte) {
        if (length_ == kDumpBufferSize) {
            flush();
        }
        buffer_[length_++] = byte;
    }
    void put_bytes(const std::uint8_t* bytes, std::size_t size);
    void put_text(const char* text);

    // True once a write has failed.
    bool failed() const { return error_ != suite::kOk; }

    // Writes out the buffer and closes the file; when anything failed the
    // file is abandoned instead and false is returned.
    bool close();
    // Closes and deletes the file, whatever its state.
    void abandon();

private:
    suite::DosError adopt(suite::DosError error, const char* name, std::uint32_t size);
    void flush();

    DumpFiles& files_;
    bool open_ = false;
    suite::DosError error_ = suite::kOk;
    char name_[kDumpNameSize] = {};
    std::size_t length_ = 0;
    std::uint8_t buffer_[kDumpBufferSize] = {};
};

}  // namespace resident
