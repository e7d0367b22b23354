// A simulated VGA card: the register files of the CRT controller, sequencer,
// graphics controller and attribute controller with their index registers,
// the attribute flip-flop, the miscellaneous output register, the 256-entry
// DAC with its read and write index, and 64,000 bytes of screen memory. Every
// port access is recorded in order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vga.h"

namespace resident::test {

struct PortAccess {
    bool write;
    Port port;
    std::uint8_t value;
    bool operator==(const PortAccess&) const = default;
};

std::string describe(const PortAccess& access);
std::string describe(const std::vector<PortAccess>& accesses);

struct DacEntry {
    std::uint8_t red, green, blue;
    bool operator==(const DacEntry&) const = default;
};

class SimulatedVga final : public Vga {
public:
    SimulatedVga();

    std::uint8_t in(Port port) override;
    void out(Port port, std::uint8_t value) override;
    void read_screen(std::uint16_t offset, std::uint8_t* out, std::size_t count) override;

    // The program's own use of the DAC, without recording.
    void select_dac_read(std::uint8_t entry);
    void select_dac_write(std::uint8_t entry);

    std::array<std::uint8_t, 256> crtc{};
    std::array<std::uint8_t, 256> sequencer{};
    std::array<std::uint8_t, 256> graphics{};
    std::array<std::uint8_t, 32> attribute{};
    std::uint8_t misc_output = 0x63;
    std::array<DacEntry, kDacEntries> dac{};
    std::vector<std::uint8_t> screen;

    std::uint8_t crtc_index = 0;
    std::uint8_t sequencer_index = 0;
    std::uint8_t graphics_index = 0;
    // With bit 5, display on.
    std::uint8_t attribute_index = kAttributeDisplayOn;
    // The flip-flop: true when the next write to 0x3C0 is data.
    bool attribute_at_data = false;
    // False for a card on which CRT controller index 0x24 reads as 0.
    bool toggle_register_readable = true;

    std::uint8_t dac_read_index = 0;
    std::uint8_t dac_write_index = 0;
    int dac_component = 0;
    bool dac_reading = false;

    std::vector<PortAccess> accesses;
    // Attribute data written through 0x3C0: a dump must never write any.
    int attribute_data_writes = 0;
};

}  // namespace resident::test
