// LPTRECV with a simulated ATARI at the other end of the cable, for runs on
// a machine without a parallel port: the tests' end-to-end runs, the
// benchmark and the demonstration.
//
//     lptrecv_sim --idle       the ATARI never starts sending
//     lptrecv_sim FILE         it sends the bytes of FILE and the end marker
//     lptrecv_sim FILE stop    it sends them and stops in the next handshake
//
// With no word it shows these lines and ends with the usage's exit code:
// a receiver waiting for nothing would wait until ESC.
//
// Everything else is the real program: the whole-screen console and the
// keyboard of the host, the random colours, the saving.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "exit_codes.h"
#include "full_screen.h"
#include "program.h"
#include "programs.h"
#include "random.h"
#include "simulated_sender.h"
#include "words.h"

namespace {

lptrecv::test::SimulatedSender sender;
lptrecv::ReceiveStore store;
// Read as the transfer goes, so that a long one costs the simulation no
// memory: the receiver's store is the only copy of what was sent.
std::ifstream sent;

bool next_sent_byte(std::uint8_t& byte) {
    int next = sent.rdbuf()->sbumpc();
    if (next == EOF) {
        return false;
    }
    byte = static_cast<std::uint8_t>(next);
    return true;
}

constexpr char kIdle[] = "--idle";

int run(const suite::Words& words, suite::Console& console) {
    if (words.count() == 0) {
        console.line("usage: lptrecv_sim --idle       the ATARI never starts sending");
        console.line("       lptrecv_sim FILE         it sends FILE and the end marker");
        console.line("       lptrecv_sim FILE stop    it sends FILE and stops in the handshake");
        return suite::kExitUsage;
    }
    if (std::strcmp(words[0], kIdle) != 0) {
        sent.open(words[0], std::ios::binary);
        if (!sent) {
            console.text("lptrecv_sim: cannot read ");
            console.line(words[0]);
            return 2;
        }
        sender.send_bytes_from(next_sent_byte);
        if (words.count() >= 2 && std::strcmp(words[1], "stop") == 0) {
            sender.stop_in_handshake();
        } else {
            sender.send_end_marker();
        }
    }
    return lptrecv::run_receiver(sender, suite::platform::full_screen(),
                                 suite::platform::keyboard(), suite::platform::random_source(),
                                 console, store);
}

}  // namespace

int main(int argc, char** argv) { return suite::run_program(argc, argv, "lptrecv_sim", run); }
