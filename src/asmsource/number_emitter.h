// The DB lines of SRCBYTES: every input byte as a decimal number, 15 to a
// line (the last line 1 to 15).
//
//     input   0 1 2 ... 14 15 16
//     text    CR LF " DB 0,1,2,...,14" CR LF " DB 15,16"
//
// Each line begins with CR LF, so the line before it (the header's empty
// line, or the previous DB line) ends there; finish() ends the last one.
// No line ends with a comma.
//
// A dialect's lines of numbers (dialect.h) are the same lines with its
// directive in place of " DB ".
#pragma once

#include <cstddef>
#include <cstdint>

#include "emitted.h"

namespace asmsource {

class NumberEmitter {
public:
    static constexpr std::size_t kItemsPerLine = 15;
    // CR LF, the longest directive (" .BYTE ") and three digits.
    static constexpr std::size_t kMostTextPerByte = 12;
    // The final CR LF.
    static constexpr std::size_t kMostEndingText = 2;

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    std::size_t finish(std::uint8_t* text) const;

    // `directive` is the start of a line, its blanks included: " DB " for
    // the default form, up to 7 characters.
    explicit NumberEmitter(const char* directive = " DB ");

private:
    // CR LF and the directive but its last blank, which the first item's
    // comma becomes; copied whole, the text keeping its length.
    std::uint8_t line_start_[8];
    std::size_t line_start_length_;
    std::size_t items_ = 0;  // input bytes already on the current line
};

}  // namespace asmsource
