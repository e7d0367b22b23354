// The registers of VGA mode 13h (320 x 200, 256 colours) for the simulated
// card, as the BIOS sets them.
#pragma once

#include <cstdint>

#include "vga_sim.h"

namespace resident::test {

// Stores the values straight into the card's public arrays instead of going through out(). So
// accesses records nothing, attribute_changes keeps its count, and the index registers and
// flip-flop stay as they were.
inline void set_mode_13h_registers(SimulatedVga& vga) {
    const std::uint8_t crtc[25] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00,
                                   0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C, 0x8E,
                                   0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
    // Entries 0x00 to 0x0F would be dropped by write_attribute() while attribute_index has its
    // display-on bit set, as it has in a new SimulatedVga.
    const std::uint8_t attribute[21] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                        0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                        0x0E, 0x0F, 0x41, 0x00, 0x0F, 0x00, 0x00};
    const std::uint8_t graphics[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF};
    const std::uint8_t sequencer[5] = {0x03, 0x01, 0x0F, 0x00, 0x0E};
    for (int i = 0; i < 25; ++i) vga.crtc[i] = crtc[i];
    for (int i = 0; i < 21; ++i) vga.attribute[i] = attribute[i];
    for (int i = 0; i < 9; ++i) vga.graphics[i] = graphics[i];
    for (int i = 0; i < 5; ++i) vga.sequencer[i] = sequencer[i];
    vga.misc_output = 0x63;
}

}  // namespace resident::test
