// The free space of the drive the dumps write to: the current drive, where
// their names without drive or folder lead.
#pragma once

#include <cstdint>

namespace resident {

// The bytes still free on the current drive; false when the system cannot
// tell.
bool current_drive_free_space(std::uint64_t& bytes);

}  // namespace resident
