// Carries a whole input through one of the DB emitters into the output.
//
// The input is read in blocks and the text gathered in a fixed block that is
// handed to the output whenever it is nearly full, so the memory used does
// not grow with the input, and after every input block, so that the text of
// everything read is the output's before the next read waits (a signal that
// ends the program there keeps it). An emitter never sees a block as such:
// it takes what the room for text allows and keeps its state from one call
// to the next.
#pragma once

#include <cstddef>
#include <cstdint>

#include "emitted.h"
#include "file.h"
#include "platform_config.h"

namespace asmsource {

inline constexpr std::size_t kInputBlockSize = suite::kStreamBlockSize;
inline constexpr std::size_t kTextBlockSize = suite::kStreamBlockSize;

// The input block and the text block, one pair for every emitter. They are
// defined in a source file of their own, not as statics of the template:
// MinGW places a template's zeroed statics in .data, which would carry their
// megabyte of zeros in every Windows program's file.
struct PumpBlocks {
    std::uint8_t input[kInputBlockSize];
    std::uint8_t text[kTextBlockSize];
};
PumpBlocks& pump_blocks();

// Returns the number of input bytes read.
template <typename Emitter>
std::uint64_t pump_source(suite::File& input, suite::File& output, Emitter& emitter) {
    static_assert(Emitter::kMostTextPerByte <= kTextBlockSize);
    static_assert(Emitter::kMostEndingText <= kTextBlockSize);

    PumpBlocks& blocks = pump_blocks();
    std::uint8_t* const block = blocks.input;
    std::uint8_t* const text = blocks.text;
    std::size_t length = 0;
    std::uint64_t read_count = 0;
    // Every write of the text is this one statement, so a failure names the
    // same line whichever block it meets, on DOS and on the host alike.
    const auto hand_over_text = [&] {
        output.write(text, length);
        length = 0;
    };
    while (std::size_t got = input.read_some(block, kInputBlockSize)) {
        read_count += got;
        for (std::size_t at = 0; at < got;) {
            if (kTextBlockSize - length < Emitter::kMostTextPerByte) {
                hand_over_text();
            }
            Emitted emitted =
                emitter.take(block + at, got - at, text + length, kTextBlockSize - length);
            at += emitted.taken;
            length += emitted.written;
        }
        hand_over_text();
    }
    length += emitter.finish(text + length);
    hand_over_text();
    return read_count;
}

}  // namespace asmsource
