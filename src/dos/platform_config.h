// Sizes that depend on the target: on DOS code, data and stack share one
// 64 KB segment, and file buffers live on the stack with their files.
#pragma once

#include <cstddef>

namespace suite {

// Bytes buffered by every open file.
inline constexpr std::size_t kFileBufferSize = 1024;

// Room for the name an open file keeps: DOS's longest full name and its zero.
inline constexpr std::size_t kFileNameRoom = 128;

}  // namespace suite
