// The main sequence of LPTRECV: whatever the ATARI sends through the cable
// into LPT1 is received, counted and saved as atari.000 (or the next free
// atari.NNN).
#pragma once

#include "console.h"
#include "full_screen.h"
#include "port.h"
#include "random.h"
#include "receive_store.h"
#include "words.h"

namespace lptrecv {

// The exit code when every name from atari.000 to atari.999 is taken.
inline constexpr int kNoFreeNameExit = 1;
// The exit code when LPT1 cannot be had.
inline constexpr int kNoPortExit = 1;

// Takes LPT1 (or says on standard error why it cannot, with kNoPortExit),
// runs the receiver on it and on this machine's screen, keyboard and random
// numbers, and lets the port go; returns the exit code.
int run(const suite::Words& words, suite::Console& console);

// The receiver on the devices given: sets the port's lines, takes the
// screen, receives one transfer into `store`, shows the report, saves the
// file and waits for a key; ESC gives up without saving. Ends with the
// farewell on `console`; returns the exit code.
int run_receiver(Port& port, suite::FullScreen& screen, suite::Keyboard& keyboard,
                 suite::RandomSource& random, suite::Console& console, ReceiveStore& store);

}  // namespace lptrecv
