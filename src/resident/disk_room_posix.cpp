/*
 * Free space comes from the file system that holds the working directory.
 */
#include <sys/statvfs.h>

#include <cstdint>

#include "disk_room.h"

namespace resident {

bool current_drive_free_space(std::uint64_t& bytes) {
    struct statvfs status {};
    if (statvfs(".", &status) != 0) {
        return false;
    }
    // f_bavail counts f_frsize units, without root's reserve.
    bytes = std::uint64_t{status.f_bavail} * status.f_frsize;
    return true;
}

}  // namespace resident
