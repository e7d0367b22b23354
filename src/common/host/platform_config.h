// Sizes that depend on the target: the host has memory to spare.
#pragma once

#include <cstddef>

namespace suite {

// Bytes buffered by every open file.
inline constexpr std::size_t kFileBufferSize = 64 * 1024;

// Room for the name an open file keeps (a path as long as the system takes).
inline constexpr std::size_t kFileNameRoom = 4096;

}  // namespace suite
