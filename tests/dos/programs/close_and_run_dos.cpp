// CLOSERUN: runs a program with one of its standard handles closed.
//
//     CLOSERUN n PROGRAM.EXE [arguments]
//
// closes our handle `n` (0 standard input, 1 standard output, 2 standard
// error), so that the program inherits it closed, runs the program, and ends
// with its exit code. A program that does not mind would give the handle to
// the first file it opens.
//
// Exit code 250 when CLOSERUN cannot set this up: bad arguments, a handle
// that is not open, or a program DOS cannot start.
#include <cstdint>

#include "dos_call.h"
#include "execute_dos.h"
#include "platform.h"
#include "words.h"

namespace {

using namespace suite;

constexpr std::uint8_t kSetupFailed = 250;
constexpr std::uint8_t kClose = 0x3E;

bool close_handle(std::uint16_t handle) {
    dos::Registers r;
    r.ax = kClose << 8;
    r.bx = handle;
    return !dos::dos_call(r);
}

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (words.count() < 2 || words[0][0] < '0' || words[0][0] > '2' || words[0][1] != '\0') {
        return kSetupFailed;
    }
    static dos::CommandTail tail;
    dos::make_tail(words, 2, tail);
    if (!close_handle(static_cast<std::uint16_t>(words[0][0] - '0')) ||
        !dos::execute(words[1], tail)) {
        return kSetupFailed;
    }
    return dos::child_exit_code();
}
