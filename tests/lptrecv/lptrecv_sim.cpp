// LPTRECV with a simulated ATARI at the other end of the cable, for runs on
// a machine without a parallel port: the tests' end-to-end runs, the
// benchmark and the demonstration.
//
//     lptrecv_sim              the ATARI never starts sending
//     lptrecv_sim FILE         it sends the bytes of FILE and the end marker
//     lptrecv_sim FILE stop    it sends them and stops in the next handshake
//
// Everything else is the real program: the whole-screen console and the
// keyboard of the host, the random colours, the saving.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "failure.h"
#include "full_screen.h"
#include "programs.h"
#include "random.h"
#include "simulated_sender.h"
#include "words.h"

namespace {

lptrecv::test::SimulatedSender sender;
lptrecv::ReceiveStore store;

int run(const suite::Words& words, suite::Console& console) {
    sender.keep_records(false);
    if (words.count() >= 1) {
        std::ifstream in(words[0], std::ios::binary);
        if (!in) {
            console.text("lptrecv_sim: cannot read ");
            console.line(words[0]);
            return 2;
        }
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        sender.send_bytes(bytes);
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

int main(int argc, char** argv) { return suite::run_program(argc, argv, run); }
