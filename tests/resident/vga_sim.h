// A simulated VGA card: the register files of the CRT controller, sequencer,
// graphics controller and attribute controller with their index registers,
// the attribute flip-flop (with or without a toggle register that shows it;
// palette entries 0x00 to 0x0F take data only while the display is
// blanked), the miscellaneous output register, the 256-entry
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
    PortNumber port;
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

    std::uint8_t in(PortNumber port) override;
    void out(PortNumber port, std::uint8_t value) override;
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
    // What CRT controller index 0x24 reads.
    enum class ToggleRegister {
        // Bit 7 the flip-flop (set: data), bits 0 to 5 the attribute index.
        flip_flop,
        // The attribute index alone, whatever the flip-flop (as DOSBox).
        attribute_index,
        // No register there: all bits set.
        absent,
    };
    ToggleRegister toggle_register = ToggleRegister::flip_flop;

    std::uint8_t dac_read_index = 0;
    std::uint8_t dac_write_index = 0;
    int dac_component = 0;
    bool dac_reading = false;

    std::vector<PortAccess> accesses;
    // Attribute data writes that gave a register another value, even for a
    // moment.
    int attribute_changes = 0;

private:
    std::uint8_t toggle_value() const;
    void write_attribute(std::uint8_t value);
};

}  // namespace resident::test
