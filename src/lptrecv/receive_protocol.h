// The receive protocol of the cable from the ATARI.
//
// Every byte travels as four 2-bit groups, the least significant pair first,
// and one special group, the end marker, closes the transfer. The table below
// is the handshake of both ends: the README's section on the cable and the
// ATARI's sender (atari/lptsend/transfer.s) point here, and the sender names
// its steps by these numbers. One group on the wire, the lines as the PC
// names them (port.h), the receiver's side in brackets:
//
//     step  sender                               receiver
//     0     waits until D4 is high               [polls the phase and the keyboard]
//     1     puts the group on PAPER OUT and ACK
//           with the phase lines low: phase 0x00
//           (the end marker leaves this step out)
//     2     raises SELECT: phase 0x10 (the end   [sees the phase on 1 + 10 reads]
//           marker: 0x18, SELECT and ERROR high
//           in one write, any group lines)
//     3     holds lines and phase                [reads until six reads agree]
//     4                                          [pulls D4 low]
//     5     on D4 low: SELECT low and ERROR      [waits for phase 0x08]
//           high in one write: phase 0x08
//     6     holds phase 0x08                     [raises D4]
//     7     on D4 high: the group is done, and
//           the next one begins at step 1
//
// A phase counts when ten more reads after the first add up to ten times
// its value (the sum, not each read, is tested). Phase 0x18 is only ever the
// end marker's: from 0x08 (step 6) a data group goes through 0x00 (step 1,
// ERROR falls as the group goes on the lines) before SELECT rises (step 2).
// There is no time limit; ESC while polling for a group, or while waiting
// for the sender's answer, gives up. The data register stays 0xFF except for
// D4 during steps 4 to 6.
#pragma once

#include <cstdint>

#include "full_screen.h"
#include "port.h"

namespace lptrecv {

enum class Outcome : std::uint8_t { data_group, end_marker, cancelled };

struct Group {
    Outcome outcome;
    std::uint8_t value;  // 0 to 3 for a data group
};

// Sets every data line high; the first thing the receiver does.
void open_port(Port& port);

// Waits for the next group and acknowledges it.
Group receive_group(Port& port, suite::Keyboard& keyboard);

// Where the received stream goes.
class StreamListener {
public:
    // Once, when the first group has arrived, whatever it is.
    virtual void first_group_arrived() = 0;
    // For every byte completed by four groups.
    virtual void byte_received(std::uint8_t byte) = 0;

protected:
    ~StreamListener() = default;
};

enum class StreamEnd : std::uint8_t { end_marker, cancelled };

// Receives groups until the end marker or ESC. The groups of a byte that the
// end marker cuts short are dropped.
StreamEnd receive_stream(Port& port, suite::Keyboard& keyboard, StreamListener& listener);

}  // namespace lptrecv
