#include "vga.h"

namespace resident {

namespace {

bool toggle_shows_data(Ports& vga) {
    vga.out(kCrtcIndexPort, kCrtcAttributeToggleIndex);
    std::uint8_t toggle = vga.in(kCrtcDataPort);
    return (toggle & kAttributeToggleAtData) != 0;
}

bool same_index(std::uint8_t first, std::uint8_t second) {
    return ((first ^ second) & kAttributeIndexBits) == 0;
}

// Tells the two steps apart by their effect: written at the index step, a
// value of another index becomes the index; written at the data step, it goes
// to the selected register and the index stays. The value written is the
// register's own, so the data step changes nothing; only a value that reads
// like the index itself cannot tell the steps apart, and one bit of it is
// changed. After the data step the register is given its value back and the
// flip-flop is left at index, which the restore knows to turn to data.
bool probe_shows_data(Ports& vga, std::uint8_t index) {
    std::uint8_t value = vga.in(kAttributeReadPort);
    std::uint8_t probe = same_index(value, index) ? value ^ 1 : value;
    vga.out(kAttributePort, probe);
    bool at_data = same_index(vga.in(kAttributePort), index);
    if (at_data) {
        vga.out(kAttributePort, index);
        vga.out(kAttributePort, value);
    }
    return at_data;
}

}  // namespace

FlipFlopReading choose_flip_flop_reading(Ports& vga) {
    std::uint8_t crtc_index = vga.in(kCrtcIndexPort);
    std::uint8_t attribute_index = vga.in(kAttributePort);
    vga.in(kInputStatusPort);
    bool shows_index = !toggle_shows_data(vga);
    // The index as it is, so the display stays as it is.
    vga.out(kAttributePort, attribute_index);
    bool shows_data = toggle_shows_data(vga);
    vga.in(kInputStatusPort);
    vga.out(kCrtcIndexPort, crtc_index);
    return shows_index && shows_data ? FlipFlopReading::toggle_register : FlipFlopReading::probe;
}

RegisterSelection save_register_selection(Ports& vga, FlipFlopReading reading) {
    RegisterSelection selection{};
    selection.crtc_index = vga.in(kCrtcIndexPort);
    selection.sequencer_index = vga.in(kSequencerIndexPort);
    selection.graphics_index = vga.in(kGraphicsIndexPort);
    selection.attribute_index = vga.in(kAttributePort);
    selection.attribute_at_data = reading == FlipFlopReading::toggle_register
                                      ? toggle_shows_data(vga)
                                      : probe_shows_data(vga, selection.attribute_index);
    return selection;
}

void restore_register_selection(Ports& vga, const RegisterSelection& selection) {
    vga.out(kCrtcIndexPort, selection.crtc_index);
    vga.out(kSequencerIndexPort, selection.sequencer_index);
    vga.out(kGraphicsIndexPort, selection.graphics_index);
    // Writing the index leaves the flip-flop at data; reading 0x3DA turns it
    // back to index where the program had it there.
    vga.in(kInputStatusPort);
    vga.out(kAttributePort, selection.attribute_index);
    if (!selection.attribute_at_data) {
        vga.in(kInputStatusPort);
    }
}

DacSelection save_dac_selection(Ports& vga) {
    DacSelection selection{};
    selection.reading = (vga.in(kDacStatePort)&kDacStateReading) == kDacStateReading;
    selection.write_index = vga.in(kDacWriteIndexPort);
    return selection;
}

void restore_dac_selection(Ports& vga, const DacSelection& selection) {
    if (selection.reading) {
        // While reading, the write index runs one entry ahead of the read index.
        vga.out(kDacReadIndexPort, static_cast<std::uint8_t>(selection.write_index - 1));
    } else {
        vga.out(kDacWriteIndexPort, selection.write_index);
    }
}

}  // namespace resident
