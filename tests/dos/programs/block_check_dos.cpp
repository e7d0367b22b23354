// BLKCOM / BLKEXE: checks the DOS blocks from inside DOS, built once as a .COM
// (which is given all memory and must give back what it does not keep) and
// once as an .EXE (which asks for its 64 KB only).
//
//     BLKCOM kb     takes two blocks of kb KB each, writes a pattern into
//                   both through every access path, and reads it back
//     BLKCOM BYTES n  only takes one block of n bytes
//
// Exit code 0 when every byte came back, 1 on a mismatch, and 203 (the
// failure line) when DOS has no memory for the blocks.
#include <cstdint>

#include "block.h"
#include "platform.h"
#include "words.h"

namespace {

using namespace suite;

std::uint8_t pattern(std::uint32_t offset, std::uint8_t salt) {
    return static_cast<std::uint8_t>(offset ^ (offset >> 8) ^ (offset >> 16) ^ salt);
}

// Writes through block writes of an odd length (so that they cross segment
// boundaries at every offset) and single bytes, then reads both ways.
bool check(Block& block, std::uint8_t salt) {
    constexpr std::uint32_t kPart = 999;
    std::uint8_t part[kPart];
    std::uint32_t size = block.size();
    for (std::uint32_t at = 0; at < size; at += kPart) {
        std::uint32_t count = size - at < kPart ? size - at : kPart;
        for (std::uint32_t i = 0; i < count; ++i) {
            part[i] = pattern(at + i, salt);
        }
        block.write(at, part, count);
    }
    for (std::uint32_t at = 0; at < size; ++at) {
        if (block.get(at) != pattern(at, salt)) {
            return false;
        }
        block.set(at, static_cast<std::uint8_t>(~pattern(at, salt)));
    }
    for (std::uint32_t at = 0; at < size; at += kPart) {
        std::uint32_t count = size - at < kPart ? size - at : kPart;
        block.read(at, part, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (part[i] != static_cast<std::uint8_t>(~pattern(at + i, salt))) {
                return false;
            }
        }
    }
    return true;
}

std::uint32_t parse_decimal(const char* text) {
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<std::uint32_t>(*text - '0');
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (words.count() == 2 && words[0][0] == 'B') {
        Block block;
        block.allocate(parse_decimal(words[1]));
        return 0;
    }
    if (words.count() != 1) {
        return 1;
    }
    std::uint32_t size = parse_decimal(words[0]) * 1024;
    Block first;
    Block second;
    first.allocate(size);
    second.allocate(size);
    bool good = check(first, 0x00) && check(second, 0x5A);
    // The first block is read again: writing the second must not have touched it.
    for (std::uint32_t at = 0; good && at < size; ++at) {
        good = first.get(at) == static_cast<std::uint8_t>(~pattern(at, 0x00));
    }
    return good ? 0 : 1;
}
