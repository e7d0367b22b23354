// LPTSAVE: the receiver's store and saving on DOS, without a sender.
//
//     LPTSAVE n     puts n bytes (decimal) of a known pattern into a receive
//                   store, as the receiver does byte by byte, and saves them
//                   under the first free atari.NNN; standard output gets
//                   "stored dropped name" (the name, or "-" when none was
//                   free)
//
// Exit code 0 when saved, 3 when no name was free, 1 for a bad line.
#include <cstdint>

#include "decimal.h"
#include "platform.h"
#include "receive_store.h"
#include "saving.h"
#include "words.h"

namespace {

using namespace suite;

constexpr int kNoFreeName = 3;

// The pattern the test expects at `offset`.
std::uint8_t pattern(std::uint32_t offset) {
    return static_cast<std::uint8_t>(offset ^ (offset >> 8) ^ (offset >> 16));
}

std::uint32_t parse(const char* text) {
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<std::uint32_t>(*text - '0');
    }
    return value;
}

void write_text(const char* text, std::size_t length) {
    platform::write_standard_output(text, length);
}

void write_number(std::uint32_t value) {
    char digits[kDecimalDigitsMax];
    write_text(digits, format_decimal(std::uint64_t{value}, digits));
    write_text(" ", 1);
}

lptrecv::ReceiveStore store;

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (words.count() != 1) {
        return 1;
    }
    std::uint32_t count = parse(words[0]);
    for (std::uint32_t at = 0; at < count; ++at) {
        store.add(pattern(at));
    }
    lptrecv::FileName name;
    bool saved = lptrecv::save_transfer(store, name);
    write_number(store.stored());
    write_number(store.dropped());
    if (saved) {
        write_text(name, lptrecv::kFileNameLength);
    } else {
        write_text("-", 1);
    }
    return saved ? 0 : kNoFreeName;
}
