// The DB lines of SRCBYTES: every input byte as a decimal number, 15 to a
// line (the last line 1 to 15).
//
//     input   0 1 2 ... 14 15 16
//     text    CR LF " DB 0,1,2,...,14" CR LF " DB 15,16"
//
// Each line begins with CR LF, so the line before it (the header's empty
// line, or the previous DB line) ends there; finish() ends the last one.
// No line ends with a comma.
#pragma once

#include <cstddef>
#include <cstdint>

#include "emitted.h"

namespace asmsource {

class NumberEmitter {
public:
    static constexpr std::size_t kItemsPerLine = 15;
    // CR LF, " DB " and three digits.
    static constexpr std::size_t kMostTextPerByte = 9;
    // The final CR LF.
    static constexpr std::size_t kMostEndingText = 2;

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    std::size_t finish(std::uint8_t* text) const;

private:
    std::size_t items_ = 0;  // input bytes already on the current line
};

}  // namespace asmsource
