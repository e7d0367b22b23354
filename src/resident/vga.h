// The VGA card as the dumps see it: its ports at their colour addresses and
// the screen memory of mode 13h.
//
//   0x3C0  attribute controller: index and data written through one port,
//          chosen by a flip-flop; reading gives the index (bit 5: display on)
//   0x3C1  attribute controller data, read
//   0x3C4  sequencer index         0x3C5  sequencer data
//   0x3C7  write: DAC read index   read: DAC state (3 after a read index)
//   0x3C8  DAC write index (reads back as the entry the DAC moves to next)
//   0x3C9  DAC data: red, green, blue of one entry, 6 bits each
//   0x3CC  miscellaneous output, read (written at 0x3C2)
//   0x3CE  graphics controller index   0x3CF  graphics controller data
//   0x3D4  CRT controller index        0x3D5  CRT controller data
//   0x3DA  input status; reading it sets the attribute flip-flop to index
#pragma once

#include <cstddef>
#include <cstdint>

#include "ports.h"

namespace resident {

inline constexpr PortNumber kAttributePort = 0x3C0;
inline constexpr PortNumber kAttributeReadPort = 0x3C1;
inline constexpr PortNumber kSequencerIndexPort = 0x3C4;
inline constexpr PortNumber kSequencerDataPort = 0x3C5;
inline constexpr PortNumber kDacReadIndexPort = 0x3C7;
inline constexpr PortNumber kDacStatePort = 0x3C7;
inline constexpr PortNumber kDacWriteIndexPort = 0x3C8;
inline constexpr PortNumber kDacDataPort = 0x3C9;
inline constexpr PortNumber kMiscOutputReadPort = 0x3CC;
inline constexpr PortNumber kGraphicsIndexPort = 0x3CE;
inline constexpr PortNumber kGraphicsDataPort = 0x3CF;
inline constexpr PortNumber kCrtcIndexPort = 0x3D4;
inline constexpr PortNumber kCrtcDataPort = 0x3D5;
inline constexpr PortNumber kInputStatusPort = 0x3DA;

// Bit 5 of the attribute index: the display shows the picture. The index
// reads back in bits 0 to 5.
inline constexpr std::uint8_t kAttributeDisplayOn = 0x20;
inline constexpr std::uint8_t kAttributeIndexBits = 0x3F;
// On many cards CRT controller index 0x24 reads the attribute flip-flop in
// bit 7 (set: the next write to 0x3C0 is data); others read something else
// there (DOSBox: the attribute index).
inline constexpr std::uint8_t kCrtcAttributeToggleIndex = 0x24;
inline constexpr std::uint8_t kAttributeToggleAtData = 0x80;
// The DAC state after a read index was written.
inline constexpr std::uint8_t kDacStateReading = 0x03;

// Mode 13h: 320 x 200 pixels, one byte each, row after row from the top.
inline constexpr std::uint16_t kGraphicsWidth = 320;
inline constexpr std::uint16_t kGraphicsHeight = 200;
inline constexpr std::uint16_t kDacEntries = 256;

class Vga : public Ports {
public:
    // Copies `count` bytes of screen memory (segment 0xA000) from `offset`.
    virtual void read_screen(std::uint16_t offset, std::uint8_t* out, std::size_t count) = 0;

protected:
    ~Vga() = default;
};

// How the attribute flip-flop's state is found out.
enum class FlipFlopReading : std::uint8_t {
    // From the card's behaviour: a write to 0x3C0 either changes the index
    // or leaves it. Works on every card; a program between index and data
    // finds its register as it was, though it may have held a value one bit
    // off for a moment.
    probe,
    // From CRT controller index 0x24, which leaves the card untouched; only
    // for a card whose register shows the flip-flop.
    toggle_register,
};

// Toggle register where it shows the flip-flop, which it must do both after
// 0x3DA was read (index) and after an index was written (data); probe
// elsewhere. Run it where no program is between an attribute index and its
// data, as at installation: it leaves the flip-flop at index.
FlipFlopReading choose_flip_flop_reading(Ports& vga);

// What an interrupted program may have selected in the register files: the
// dumps change these selections and put them back afterwards, so a program
// interrupted between choosing a register and using it goes on unharmed.
struct RegisterSelection {
    std::uint8_t crtc_index;
    std::uint8_t sequencer_index;
    std::uint8_t graphics_index;
    std::uint8_t attribute_index;
    bool attribute_at_data;
};

// Leaves the card as found except for the CRT controller index and, after a
// probe, the attribute index and flip-flop, which the restore puts back.
RegisterSelection save_register_selection(Ports& vga, FlipFlopReading reading);
void restore_register_selection(Ports& vga, const RegisterSelection& selection);

// The DAC's index and direction. Which colour component comes next within an
// entry cannot be read; it restarts at red.
struct DacSelection {
    bool reading;
    std::uint8_t write_index;
};

DacSelection save_dac_selection(Ports& vga);
void restore_dac_selection(Ports& vga, const DacSelection& selection);

}  // namespace resident
