// Simulated files for the dumps: a directory held in memory, with entries
// that are not files, and failures on demand.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "dump_files.h"

namespace resident::test {

class SimulatedFiles final : public DumpFiles {
public:
    bool exists(const char* name) override;
    suite::DosError create(const char* name) override;
    suite::DosError create_new(const char* name) override;
    suite::DosError write(const std::uint8_t* bytes, std::size_t size) override;
    suite::DosError close() override;
    suite::DosError erase(const char* name) override;
    bool has_room(std::uint32_t bytes) override;

    // Files by name and their bytes.
    std::map<std::string, std::string> files;
    // Entries that are not files (directories, volume labels).
    std::set<std::string> other_entries;
    // When set, decides which names exist instead of the two above.
    std::function<bool(const char*)> taken;
    // Every name exists (quicker than `taken` for all hundred million).
    bool everything_taken = false;

    // Creating fails with this error when not kOk.
    suite::DosError create_error = suite::kOk;
    // Names that appear between the test for an entry and the creation.
    std::set<std::string> appearing;
    // Bytes the disk still takes; a write beyond stores what fits.
    std::size_t free_space = static_cast<std::size_t>(-1);
    suite::DosError close_error = suite::kOk;
    // False: the free space cannot be told beforehand, and only the writes
    // find out.
    bool room_known = true;

    // The file being written; empty when none is open.
    std::string open_name;
    int creations = 0;
    int writes = 0;
};

}  // namespace resident::test
