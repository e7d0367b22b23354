// The first parallel port, LPT1, as the receiver sees it.
//
// The sender drives four of the status inputs; the receiver answers on one
// line of the data output:
//
//     status bit   mask   line (connector pin)   role
//     3            0x08   ERROR (15)             phase
//     4            0x10   SELECT (13)            phase
//     5            0x20   PAPER OUT (12)         bit 0 of the group
//     6            0x40   ACK (10)               bit 1 of the group
//
//     data bit 4   0x10   D4 (6)                 acknowledge, low while it lasts
//
// Status bits 0 to 2 and 7 are never looked at. A test holds the ATARI
// sender's lines and phases (atari/lptsend/lptsend.inc) to the constants
// below (tests/atari/constants/).
#pragma once

#include <cstdint>

namespace lptrecv {

inline constexpr std::uint16_t kDataRegister = 0x378;
inline constexpr std::uint16_t kStatusRegister = 0x379;

inline constexpr std::uint8_t kPhaseMask = 0x18;
inline constexpr std::uint8_t kDataPhase = 0x10;    // SELECT high: a group is on the lines
inline constexpr std::uint8_t kEndPhase = 0x18;     // SELECT and ERROR high: the end marker
inline constexpr std::uint8_t kAnswerPhase = 0x08;  // ERROR high: the sender saw the acknowledge
inline constexpr std::uint8_t kGroupMask = 0x60;
inline constexpr unsigned kGroupShift = 5;
inline constexpr std::uint8_t kAcknowledgeLine = 0x10;  // D4
inline constexpr std::uint8_t kIdleData = 0xFF;         // every data line high

class Port {
public:
    // The current byte of the status register.
    virtual std::uint8_t read_status() = 0;
    // The byte last written to the data register.
    virtual std::uint8_t read_data() = 0;
    // Writes the data register; the lines follow at once.
    virtual void write_data(std::uint8_t value) = 0;

protected:
    ~Port() = default;
};

// LPT1 of this machine, or null when it cannot be had; `problem` is then one
// line (without its end) that names the port, the reason and, where there
// is a usual one, the remedy.
Port* open_first_port(const char*& problem);
// Lets the port go again at the end of the run.
void close_first_port();

}  // namespace lptrecv
