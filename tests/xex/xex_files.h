// Binary-load files as the tests read them, with a reader of their own: the
// mark, then segments of a first and a last address (little-endian) and the
// bytes between, to the end of the file. And the ATARI code the makers
// carry, as the ATARI build linked it: the runner's XEX in build/atari/runners/
// and its labels, read from the files the build left, not from the header
// the makers were compiled with.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace xex::test {

struct Segment {
    std::uint16_t first;
    std::string bytes;
};

// Every segment of `xex`; throws std::runtime_error for a file without the
// mark or with a segment cut short or ending before it starts.
std::vector<Segment> read_segments(const std::string& xex);

// The file of `segments`, for a test that makes one of its own.
std::string binary_load_file(const std::vector<Segment>& segments);

// A segment's address as two bytes, low first (RUNAD's, INITAD's).
std::string address_bytes(std::uint16_t address);

inline constexpr std::uint16_t kRunad = 0x02E0;
inline constexpr std::uint16_t kInitad = 0x02E2;

// GFXRUN or SMPRUN as the ATARI build linked it.
struct Runner {
    Segment code;
    std::uint16_t run_address;
    std::map<std::string, std::uint16_t> labels;

    // The address (or the value) of an exported label; throws when absent.
    std::uint16_t label(const std::string& name) const;
};
Runner runner(const std::string& name);

}  // namespace xex::test
