/*
 * Keeps a directory in memory and answers the dump's file calls from it, failing where a test has
 * asked for it. Creating a file empties its entry and notes its name in open_name, writes append
 * to that entry while free_space lasts, and closing clears the name. Calls in the wrong order show
 * up as failed expectations but still run on.
 */
#include "files_sim.h"

#include <gtest/gtest.h>

namespace resident::test {

using suite::DosError;
using suite::kOk;

bool SimulatedFiles::exists(const char* name) {
    if (everything_taken) {
        return true;
    }
    if (taken) {
        return taken(name);
    }
    return files.count(name) != 0 || other_entries.count(name) != 0;
}

DosError SimulatedFiles::create(const char* name) {
    EXPECT_TRUE(open_name.empty()) << "a dump opens one file at a time";
    ++creations;
    if (create_error != kOk) {
        return create_error;
    }
    if (other_entries.count(name) != 0) {
        return suite::kAccessDenied;
    }
    files[name].clear();
    open_name = name;
    return kOk;
}

DosError SimulatedFiles::create_new(const char* name) {
    // The entry goes in before the check, so unless `taken` decides otherwise the call ends in
    // kFileExists.
    if (appearing.count(name) != 0) {
        files[name] = "taken meanwhile";
    }
    if (exists(name)) {
        ++creations;
        return suite::kFileExists;
    }
    return create(name);
}

DosError SimulatedFiles::write(const std::uint8_t* bytes, std::size_t size) {
    EXPECT_FALSE(open_name.empty()) << "write without an open file";
    ++writes;
    // With 600 bytes free, a write of 1007 stores 600, leaves 0 and returns kWriteFailure.
    std::size_t stored = std::min(size, free_space);
    files[open_name].append(reinterpret_cast<const char*>(bytes), stored);
    free_space -= stored;
    return stored == size ? kOk : suite::kWriteFailure;
}

DosError SimulatedFiles::close() {
    EXPECT_FALSE(open_name.empty()) << "close without an open file";
    open_name.clear();
    return close_error;
}

DosError SimulatedFiles::erase(const char* name) {
    EXPECT_TRUE(open_name.empty()) << "erasing an open file";
    return files.erase(name) != 0 ? kOk : suite::kFileNotFound;
}

bool SimulatedFiles::has_room(std::uint32_t bytes) {
    EXPECT_FALSE(open_name.empty()) << "room is looked at for the file just created";
    return !room_known || bytes <= free_space;
}

}  // namespace resident::test
