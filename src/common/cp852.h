// Code page 852, the character set of every text the suite shows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

// The Unicode character that code page 852 byte `byte` stands for. Bytes
// below 128 are ASCII.
char32_t cp852_to_unicode(std::uint8_t byte);

// Writes the UTF-8 form of code page 852 byte `byte` into `out` (room for 3
// bytes); returns its length.
std::size_t cp852_to_utf8(std::uint8_t byte, char* out);

}  // namespace suite
