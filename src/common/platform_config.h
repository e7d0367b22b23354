// Sizes that depend on the target, side by side. The build says which target
// it is for (SUITE_TARGET_DOS is 1 in the DOS build, 0 in the host's), so the
// portable code sees one header and constants it can size arrays with.
#pragma once

#include <cstddef>

namespace suite {

inline constexpr bool kTargetIsDos = SUITE_TARGET_DOS != 0;

// Bytes buffered by every open file. On DOS code, data and stack share one
// 64 KB segment, and file buffers live on the stack with their files; the
// host has memory to spare.
inline constexpr std::size_t kFileBufferSize = kTargetIsDos ? 1024 : 64 * 1024;

// Room for the name an open file keeps: on DOS its longest full name and its
// zero, on the host a path as long as the system takes.
inline constexpr std::size_t kFileNameRoom = kTargetIsDos ? 128 : 4096;

}  // namespace suite
