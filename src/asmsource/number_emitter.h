// The DB lines of SRCBYTES: every input byte as a decimal number, 15 to a
// line (the last line 1 to 15).
//
//     input   0 1 2 ... 14 15 16
//     text    CR LF " DB 0,1,2,...,14" CR LF " DB 15,16"
//
// Each line begins with CR LF, so the line before it (the header's empty
// line, or the previous DB line) ends there; finish() ends the last one.
// No line ends with a comma. The emitter's state lives for the whole run, so
// the text does not depend on how the input is cut into pieces.
#pragma once

#include <cstddef>
#include <cstdint>

namespace asmsource {

class NumberEmitter {
  public:
    static constexpr std::size_t kItemsPerLine = 15;
    // The most text one input byte can produce is CR LF, " DB " and three
    // digits (9 bytes); the digits are stored four at a time, so one byte of
    // room more is asked for.
    static constexpr std::size_t kMostTextPerByte = 10;
    static constexpr std::size_t kMostEndingText = 2;

    // Writes the text for `count` input bytes into `text`, which has room for
    // count * kMostTextPerByte bytes; returns the number of bytes written.
    std::size_t take(const std::uint8_t* input, std::size_t count, std::uint8_t* text);
    // The final CR LF.
    std::size_t finish(std::uint8_t* text) const;

  private:
    std::size_t items_ = 0;  // input bytes already on the current line
};

}  // namespace asmsource
