// What the three DB emitters have in common.
//
// An emitter turns input bytes into assembler source text. Its take() is
// handed the next input bytes and room for text; it takes bytes, in order,
// for as long as the room left can hold the most text one byte can produce
// (the emitter's kMostTextPerByte), and says how many it took and how much
// text it wrote. Given at least that much room it always takes a byte. Its
// finish() writes the end of the text into kMostEndingText bytes of room.
//
// The emitter's state lives for the whole run, so neither the pieces the
// input comes in nor the room the text goes to change the text.
#pragma once

#include <cstddef>

namespace asmsource {

struct Emitted {
    std::size_t taken;    // input bytes
    std::size_t written;  // text bytes
};

}  // namespace asmsource
