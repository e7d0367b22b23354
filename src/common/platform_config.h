// Sizes that depend on the target, side by side. The build says which target
// it is for (SUITE_TARGET_DOS is 1 in the DOS build, 0 in the others), so the
// portable code sees one header and constants it can size arrays with.
#pragma once

#include <cstddef>

namespace suite {

inline constexpr bool kTargetIsDos = SUITE_TARGET_DOS != 0;

// Bytes buffered by every open file. On DOS code, data and stack share one
// 64 KB segment, and file buffers live on the stack with their files; the
// host has memory to spare.
inline constexpr std::size_t kFileBufferSize = kTargetIsDos ? 1024 : 64 * 1024;

// Bytes a converter reads, and writes, at a time. Blocks at least as large as
// a file's buffer go straight between the system and the converter, without
// a copy through the buffer. On the host they are as large as a few stay in
// the processor's cache together; on DOS they share the segment with the
// program and its stack.
inline constexpr std::size_t kStreamBlockSize = kTargetIsDos ? 4 * 1024 : 256 * 1024;

// The longest name an open file keeps: on DOS its longest full name and its
// zero, on the host a path as long as the system takes.
inline constexpr std::size_t kFileNameCapacity = kTargetIsDos ? 128 : 4096;

}  // namespace suite
