// The VGA card of the PC: its ports and the screen memory at A000.
#pragma once

#include "far.h"
#include "port_io.h"
#include "vga.h"

namespace resident {

class DosVga final : public Vga {
public:
    constexpr DosVga() = default;

    std::uint8_t in(PortNumber port) override { return suite::dos::port_in(port); }
    void out(PortNumber port, std::uint8_t value) override { suite::dos::port_out(port, value); }
    void read_screen(std::uint16_t offset, std::uint8_t* out, std::size_t count) override {
        suite::dos::far_read(suite::dos::kGraphicsMemory, offset, out,
                             static_cast<std::uint16_t>(count));
    }
};

}  // namespace resident
