// The ATARI's binary-load file (XEX): what a DOS of the ATARI loads and runs,
// and so do the loaders that work without one (an SD-card drive's, an
// emulator's). A mark, then segments to its end, each loaded where it says:
//
//     offset  width  content
//          0  2      $FF $FF, the mark
//          2  2      the address of the segment's first byte (little-endian)
//          4  2      the address of its last byte
//          6  n      its bytes: last - first + 1 of them
//      6 + n  ...    the next segment, the same way, to the end of the file
//                    (a segment may also begin with the mark again)
//
// A segment may load anywhere, the OS's own variables too: one over RUNAD
// ($02E0-$02E1) gives the address run once the whole file is in; one over
// INITAD ($02E2-$02E3) an address called as soon as that segment is in. A
// segment holds 1 to 65536 bytes and ends at $FFFF at the latest.
#pragma once

#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr std::size_t kXexMarkSize = 2;
inline constexpr std::uint8_t kXexMark[kXexMarkSize] = {0xFF, 0xFF};
inline constexpr std::size_t kSegmentHeaderSize = 4;

inline constexpr std::uint16_t kRunad = 0x02E0;
inline constexpr std::uint16_t kInitad = 0x02E2;

// The header of a segment of `size` bytes (1 or more, no further than
// $FFFF) loaded at `first`: its first and last addresses.
void build_segment_header(std::uint16_t first, std::uint32_t size,
                          std::uint8_t (&out)[kSegmentHeaderSize]);

// The whole segment that sets RUNAD to `run_address`.
inline constexpr std::size_t kRunSegmentSize = kSegmentHeaderSize + 2;
void build_run_segment(std::uint16_t run_address, std::uint8_t (&out)[kRunSegmentSize]);

}  // namespace formats
