// FULLWR: writes to a new file on a full disk and deletes it again.
//
//     FULLWR name   creates `name` exclusively, writes 512 bytes (0, 1, 2,
//                   ...), closes and deletes it
//
// FULLWR.BIN gets, as 16-bit little-endian words: the errors of the
// creation and of the write, the bytes written, the errors of the close
// and of the deletion, and 1 when an entry of that name is left (else 0).
#include <cstdint>

#include "platform.h"
#include "words.h"

namespace {

using namespace suite;

constexpr std::size_t kWriteSize = 512;

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (words.count() != 1) {
        return 1;
    }
    const char* name = words[0];
    std::uint8_t bytes[kWriteSize];
    for (std::size_t i = 0; i < kWriteSize; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    platform::Handle handle = -1;
    std::size_t written = 0;
    std::uint16_t results[6] = {};
    results[0] = platform::create_new_file(name, handle);
    results[1] = platform::write(handle, bytes, kWriteSize, written);
    results[2] = static_cast<std::uint16_t>(written);
    results[3] = platform::close(handle);
    results[4] = platform::erase(name);
    results[5] = platform::entry_exists(name) ? 1 : 0;

    std::uint8_t saved[sizeof results];
    for (std::size_t i = 0; i < 6; ++i) {
        saved[2 * i] = static_cast<std::uint8_t>(results[i]);
        saved[2 * i + 1] = static_cast<std::uint8_t>(results[i] >> 8);
    }
    if (platform::create_file("C:FULLWR.BIN", handle) != kOk) {
        return 1;
    }
    bool done =
        platform::write(handle, saved, sizeof saved, written) == kOk && written == sizeof saved;
    return platform::close(handle) == kOk && done ? 0 : 1;
}
