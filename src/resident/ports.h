// Port access: 8-bit reads and writes of a PC I/O port by its number.
//
// The resident tools reach the keyboard controller, the system control port
// and the VGA card only through this interface, so their logic runs against
// simulated hardware as well as against the real ports.
#pragma once

#include <cstdint>

namespace resident {

using PortNumber = std::uint16_t;

class Ports {
public:
    virtual std::uint8_t in(PortNumber port) = 0;
    virtual void out(PortNumber port, std::uint8_t value) = 0;

protected:
    // Never destroyed through this interface (the DOS build has no delete).
    ~Ports() = default;
};

}  // namespace resident
