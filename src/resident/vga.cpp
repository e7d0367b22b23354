#include "vga.h"

namespace resident {

RegisterSelection save_register_selection(Ports& vga) {
    RegisterSelection selection{};
    selection.crtc_index = vga.in(kCrtcIndexPort);
    selection.sequencer_index = vga.in(kSequencerIndexPort);
    selection.graphics_index = vga.in(kGraphicsIndexPort);
    selection.attribute_index = vga.in(kAttributePort);
    // A card without the toggle register reads it as index, the state that
    // every careful program sets up itself (by reading 0x3DA) before it
    // writes to 0x3C0.
    vga.out(kCrtcIndexPort, kCrtcAttributeToggleIndex);
    selection.attribute_at_data = (vga.in(kCrtcDataPort)&kAttributeToggleAtData) != 0;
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
