// LPTRECV: receives a transfer from the ATARI through LPT1.
#include "failure.h"
#include "full_screen.h"
#include "random.h"
#include "receiver.h"

namespace {

// The transfer: the only copy of the data until the file is written.
lptrecv::ReceiveStore store;

int run(const suite::Words&, suite::Console& console) {
    const char* problem = nullptr;
    lptrecv::Port* port = lptrecv::open_first_port(problem);
    if (port == nullptr) {
        console.line(problem);
        return lptrecv::kNoPortExit;
    }
    int code =
        lptrecv::run_receiver(*port, suite::platform::full_screen(), suite::platform::keyboard(),
                              suite::platform::random_source(), console, store);
    lptrecv::close_first_port();
    return code;
}

}  // namespace

int main(int argc, char** argv) { return suite::run_program(argc, argv, run); }
