// A self-running file as the makers write it: the binary-load mark, the
// ATARI code's segment, the segments of what it shows or plays, and RUNAD
// at the code's start last, so that the code runs once all of it is in.
//
// The code is one of the ATARI's programs linked for the purpose (GFXRUN,
// SMPRUN), carried in the maker as a header generated from its link. It
// finds what it shows or plays at addresses fixed by that link, so every
// other segment goes to an address the header names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "block.h"
#include "console.h"
#include "file.h"

namespace xex {

struct AtariCode {
    std::uint16_t address;  // where it loads
    const std::uint8_t* bytes;
    std::size_t size;
    std::uint16_t run_address;
};

// The mark and the code's segment.
void write_start(suite::File& output, const AtariCode& code);
// A segment of `size` bytes (at least 1) at `first`.
void write_segment(suite::File& output, std::uint16_t first, const std::uint8_t* bytes,
                   std::size_t size);
// A segment's header alone, for bytes the caller writes after it.
void write_segment_header(suite::File& output, std::uint16_t first, std::uint32_t size);
// RUNAD, the last segment.
void write_end(suite::File& output, const AtariCode& code);

// An input too large for the ATARI, refused in one line: "File NAME is too
// large for the ATARI: N bytes needed, M free." in light red, then an empty
// line in the starting colour.
void show_too_large(suite::Console& console, const char* name, std::uint64_t needed,
                    std::uint32_t free);

}  // namespace xex
