// Sizes that depend on the target: the host has memory to spare.
#pragma once

#include <cstddef>

namespace suite {

// Bytes buffered by every open file.
inline constexpr std::size_t kFileBufferSize = 64 * 1024;

}  // namespace suite
