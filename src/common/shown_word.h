// How a word from the command line (a file name, as typed) is shown on a
// terminal.
//
// A name may hold any byte. On a terminal the bytes below 32 and 127 would
// act as control codes (ESC starts a sequence, BEL rings), so there they are
// shown in caret notation instead: ESC as ^[, BEL as ^G, DEL as ^?. Every
// other byte is shown as it is. Plain output and DOS keep every byte of a
// word, since there the texts are byte for byte those of the programs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

// The most characters one byte of a word is shown as.
inline constexpr std::size_t kShownByteMax = 2;

// The shown form of `byte` in `out`; returns its length.
inline std::size_t shown_word_byte(std::uint8_t byte, char* out) {
    if (byte < 32 || byte == 127) {
        out[0] = '^';
        out[1] = static_cast<char>(byte ^ 0x40);  // 27 gives '[', 7 'G', 127 '?'
        return 2;
    }
    out[0] = static_cast<char>(byte);
    return 1;
}

}  // namespace suite
