// Carries a whole input through one of the DB emitters into the output.
//
// The input is read in blocks and the text gathered in a fixed block, so the
// memory used does not grow with the input. An emitter never sees a block as
// such: it takes pieces small enough that their text fits, and keeps its
// state from one piece to the next.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file.h"

namespace asmsource {

inline constexpr std::size_t kInputBlockSize = 1024;
inline constexpr std::size_t kTextBlockSize = 4096;

template <typename Emitter>
void pump_source(suite::File& input, suite::File& output, Emitter& emitter) {
    static_assert(Emitter::kMostTextPerByte <= kTextBlockSize);
    static_assert(Emitter::kMostEndingText <= kTextBlockSize);
    constexpr std::size_t kPiece = kTextBlockSize / Emitter::kMostTextPerByte;

    static std::uint8_t block[kInputBlockSize];
    static std::uint8_t text[kTextBlockSize];
    while (std::size_t got = input.read_some(block, sizeof block)) {
        for (std::size_t at = 0; at < got;) {
            std::size_t piece = got - at < kPiece ? got - at : kPiece;
            output.write(text, emitter.take(block + at, piece, text));
            at += piece;
        }
    }
    output.write(text, emitter.finish(text));
}

}  // namespace asmsource
