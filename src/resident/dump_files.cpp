/*
 * Passes file work to the platform layer through one kept handle: a successful create or
 * create_new must come before write and close, which use that handle.
 */
#include "dump_files.h"

#include "disk_room.h"

namespace resident {

using suite::DosError;

bool PlatformDumpFiles::exists(const char* name) { return suite::platform::entry_exists(name); }

DosError PlatformDumpFiles::create(const char* name) {
    return suite::platform::create_file(name, handle_);
}

DosError PlatformDumpFiles::create_new(const char* name) {
    return suite::platform::create_new_file(name, handle_);
}

DosError PlatformDumpFiles::write(const std::uint8_t* bytes, std::size_t size) {
    std::size_t written = 0;
    DosError error = suite::platform::write(handle_, bytes, size, written);
    // A full disk may take fewer bytes without an error: 300 of 512 becomes kWriteFailure.
    if (error == suite::kOk && written != size) {
        return suite::kWriteFailure;
    }
    return error;
}

DosError PlatformDumpFiles::close() { return suite::platform::close(handle_); }

DosError PlatformDumpFiles::erase(const char* name) { return suite::platform::erase(name); }

bool PlatformDumpFiles::has_room(std::uint32_t bytes) {
    std::uint64_t free = 0;
    // Unknown free space counts as room, leaving a full disk to show up in write.
    return !current_drive_free_space(free) || free >= bytes;
}

}  // namespace resident
