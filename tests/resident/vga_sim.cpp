/*
 * Answers port reads and writes from plain arrays, so that code written against Vga can run
 * without a card and be checked for what it did. in() and out() pick the register by port and
 * append to accesses; a data port acts on the register its index port chose last. Some state
 * crosses ports: reading the input status port resets the attribute flip-flop, and DAC reads and
 * writes share one component counter. The two select functions serve out() and can also be called
 * directly, which leaves no record.
 */
#include "vga_sim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace resident::test {

std::string describe(const PortAccess& access) {
    char text[24];
    std::snprintf(text, sizeof text, "%s %03X = %02X", access.write ? "out" : "in", access.port,
                  access.value);
    return text;
}

std::string describe(const std::vector<PortAccess>& accesses) {
    std::string text;
    for (const PortAccess& access : accesses) {
        text += describe(access) + "\n";
    }
    return text;
}

namespace {

constexpr std::size_t kScreenBytes = std::size_t{kGraphicsWidth} * kGraphicsHeight;
// Six bits: the register number and, in bit 5, display on. kAttributeRegisterMask drops that bit,
// so 0x31 selects register 0x11 and the result fits the 32-entry array.
constexpr std::uint8_t kAttributeIndexMask = 0x3F;
constexpr std::uint8_t kAttributeRegisterMask = 0x1F;
constexpr std::uint8_t kAttributePaletteRegisters = 0x10;
constexpr std::uint8_t kDacComponentMask = 0x3F;

// Returns a reference so that the same choice serves reading and writing. Callers keep which at 0
// to 2 by wrapping dac_component at 3.
std::uint8_t& component(DacEntry& entry, int which) {
    return which == 0 ? entry.red : which == 1 ? entry.green : entry.blue;
}

}  // namespace

SimulatedVga::SimulatedVga() : screen(kScreenBytes, 0) {}

std::uint8_t SimulatedVga::in(PortNumber port) {
    // A port without a case below reads as all bits set, and the read is still recorded.
    std::uint8_t value = 0xFF;
    switch (port) {
        case kAttributePort:
            value = attribute_index;
            break;
        case kAttributeReadPort:
            value = attribute[attribute_index & kAttributeRegisterMask];
            break;
        case kSequencerIndexPort:
            value = sequencer_index;
            break;
        case kSequencerDataPort:
            value = sequencer[sequencer_index];
            break;
        case kDacStatePort:
            value = dac_reading ? kDacStateReading : 0x00;
            break;
        case kDacWriteIndexPort:
            value = dac_write_index;
            break;
        case kDacDataPort:
            value = component(dac[dac_read_index], dac_component);
            // After blue both indexes move on, so the write index stays one ahead, as
            // select_dac_read() left it. Both are bytes and wrap from 255 to 0.
            if (++dac_component == 3) {
                dac_component = 0;
                ++dac_read_index;
                ++dac_write_index;
            }
            break;
        case kMiscOutputReadPort:
            value = misc_output;
            break;
        case kGraphicsIndexPort:
            value = graphics_index;
            break;
        case kGraphicsDataPort:
            value = graphics[graphics_index];
            break;
        case kCrtcIndexPort:
            value = crtc_index;
            break;
        case kCrtcDataPort:
            if (crtc_index == kCrtcAttributeToggleIndex) {
                value = toggle_value();
            } else {
                value = crtc[crtc_index];
            }
            break;
        case kInputStatusPort:
            // The next write to the attribute port is then an index, whatever the flip-flop held
            // before.
            attribute_at_data = false;
            value = 0x00;
            break;
        default:
            break;
    }
    accesses.push_back({false, port, value});
    return value;
}

void SimulatedVga::out(PortNumber port, std::uint8_t value) {
    // Recorded before it is decoded, so writes that change nothing appear in accesses too.
    accesses.push_back({true, port, value});
    switch (port) {
        case kAttributePort:
            if (attribute_at_data) {
                write_attribute(value);
            } else {
                attribute_index = value & kAttributeIndexMask;
            }
            // Turns even when write_attribute() dropped the value, so index and data keep
            // alternating.
            attribute_at_data = !attribute_at_data;
            break;
        case kSequencerIndexPort:
            sequencer_index = value;
            break;
        case kSequencerDataPort:
            sequencer[sequencer_index] = value;
            break;
        case kDacReadIndexPort:
            select_dac_read(value);
            break;
        case kDacWriteIndexPort:
            select_dac_write(value);
            break;
        case kDacDataPort:
            // Keeps six bits: 0xFF is stored as 0x3F.
            component(dac[dac_write_index], dac_component) = value & kDacComponentMask;
            if (++dac_component == 3) {
                dac_component = 0;
                ++dac_write_index;
            }
            break;
        case kGraphicsIndexPort:
            graphics_index = value;
            break;
        case kGraphicsDataPort:
            graphics[graphics_index] = value;
            break;
        case kCrtcIndexPort:
            crtc_index = value;
            break;
        case kCrtcDataPort:
            crtc[crtc_index] = value;
            break;
        default:
            break;
    }
}

std::uint8_t SimulatedVga::toggle_value() const {
    switch (toggle_register) {
        case ToggleRegister::flip_flop:
            // With index 0x20 and data expected next this gives 0xA0.
            return static_cast<std::uint8_t>((attribute_at_data ? kAttributeToggleAtData : 0) |
                                             attribute_index);
        case ToggleRegister::attribute_index:
            return attribute_index;
        case ToggleRegister::absent:
            break;
    }
    return 0xFF;
}

void SimulatedVga::write_attribute(std::uint8_t value) {
    std::uint8_t index = attribute_index & kAttributeRegisterMask;
    // Tests the full index, since the masked one has lost the display-on bit. Registers from 0x10
    // up take data with the display on or off.
    if (index < kAttributePaletteRegisters && (attribute_index & kAttributeDisplayOn) != 0) {
        return;
    }
    if (attribute[index] != value) {
        attribute[index] = value;
        ++attribute_changes;
    }
}

void SimulatedVga::read_screen(std::uint16_t offset, std::uint8_t* out, std::size_t count) {
    // A failed ASSERT_LE returns at once, leaving out untouched. The sum is a std::size_t, so a
    // high offset cannot wrap in 16 bits and pass.
    ASSERT_LE(offset + count, screen.size());
    std::memcpy(out, screen.data() + offset, count);
}

void SimulatedVga::select_dac_read(std::uint8_t entry) {
    dac_read_index = entry;
    // The cast wraps entry 255 to 0.
    dac_write_index = static_cast<std::uint8_t>(entry + 1);
    dac_component = 0;
    dac_reading = true;
}

void SimulatedVga::select_dac_write(std::uint8_t entry) {
    dac_write_index = entry;
    dac_component = 0;
    dac_reading = false;
}

}  // namespace resident::test
