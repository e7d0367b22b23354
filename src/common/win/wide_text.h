// Names between the portable code's UTF-8 and the UTF-16 of the Windows API.
//
// Windows hands a program its command line in UTF-16 and takes file names in
// UTF-16; the portable code keeps every word as bytes. A word goes to UTF-8
// and comes back to UTF-16 unit for unit, also where it is not well-formed
// UTF-16: a surrogate without its partner becomes the three bytes UTF-8
// would give its code point (as WTF-8 does), and back again, so that every
// name the system can hold reaches the same file as typed.
//
//     UTF-16 units                   UTF-8 bytes
//     0000-007F                      0xxxxxxx
//     0080-07FF                      110xxxxx 10xxxxxx
//     0800-FFFF (lone surrogates     1110xxxx 10xxxxxx 10xxxxxx
//       too)
//     D800-DBFF DC00-DFFF (a pair)   11110xxx 10xxxxxx 10xxxxxx 10xxxxxx
//
// A byte that starts no such sequence (not from a word: a name a program
// made up) becomes U+FFFD.
#pragma once

#include <cstddef>

namespace suite::wide {

// The bytes of the UTF-8 of `text`, without its terminating zero.
std::size_t utf8_length(const char16_t* text);
// Writes the UTF-8 of `text` and a zero into `out`, which holds
// utf8_length(text) + 1 bytes.
void to_utf8(const char16_t* text, char* out);

// Writes the UTF-16 of `text` and a zero into `out`, which holds `capacity`
// units; false when it does not fit.
bool to_utf16(const char* text, char16_t* out, std::size_t capacity);

}  // namespace suite::wide
