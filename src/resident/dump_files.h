// The file services a dump uses, one file at a time.
//
// Inside the timer interrupt nothing may end the program, so every call
// reports its failure as a DOS error number and the dump decides what to do.
#pragma once

#include <cstddef>
#include <cstdint>

#include "error.h"
#include "platform.h"

namespace resident {

class DumpFiles {
public:
    // True when any directory entry (file, directory, ...) has that name.
    virtual bool exists(const char* name) = 0;
    // Creates the file empty; an existing file of that name is truncated.
    virtual suite::DosError create(const char* name) = 0;
    // Creates the file only when no entry has that name (else kFileExists).
    virtual suite::DosError create_new(const char* name) = 0;
    // Writes all `size` bytes to the file created last; a short write is
    // kWriteFailure.
    virtual suite::DosError write(const std::uint8_t* bytes, std::size_t size) = 0;
    virtual suite::DosError close() = 0;
    virtual suite::DosError erase(const char* name) = 0;
    // False when the current drive is known to have fewer than `bytes`
    // free: a file of that size cannot be written there.
    virtual bool has_room(std::uint32_t bytes) = 0;

protected:
    ~DumpFiles() = default;
};

// The files of the machine the tool runs on.
class PlatformDumpFiles final : public DumpFiles {
public:
    bool exists(const char* name) override;
    suite::DosError create(const char* name) override;
    suite::DosError create_new(const char* name) override;
    suite::DosError write(const std::uint8_t* bytes, std::size_t size) override;
    suite::DosError close() override;
    suite::DosError erase(const char* name) override;
    bool has_room(std::uint32_t bytes) override;

private:
    suite::platform::Handle handle_ = -1;
};

}  // namespace resident
