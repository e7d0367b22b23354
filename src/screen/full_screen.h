// The whole 80 x 25 text screen and the keyboard, for a program that takes
// the screen over instead of writing lines.
//
// A FullScreen is a Console with a cursor that can be placed anywhere, the
// video mode, the cursor shape and the colour table. Positions count from 0
// at the top left corner, as the video BIOS counts them. begin() and end()
// both set text mode 3 (the screen cleared in light grey on black, the
// standard colour table, the normal cursor); begin() takes the display over,
// end() hands it back so that plain console output follows. On DOS the two
// are the same mode switch; on the host they enter and leave the terminal's
// alternate screen.
//
// The colour table has 256 entries of three 6-bit components (0 to 63).
#pragma once

#include <cstddef>
#include <cstdint>

#include "console.h"

namespace suite {

inline constexpr unsigned kScreenColumns = 80;
inline constexpr unsigned kScreenRows = 25;
inline constexpr unsigned kColourEntries = 256;
inline constexpr std::uint8_t kColourComponentMax = 63;

// The attribute text mode 3 clears the screen with: light grey on black.
inline constexpr std::uint8_t kTextModeAttribute = 0x07;
// The cursor shape word of text mode 3: start scan line in the high byte,
// end scan line in the low byte.
inline constexpr std::uint16_t kNormalCursorShape = 0x0607;

struct ColourEntry {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const ColourEntry&) const = default;
};

class FullScreen : public Console {
public:
    void begin() {
        put_begin();
        set_attribute(kTextModeAttribute);
    }
    void end() {
        put_end();
        set_attribute(kTextModeAttribute);
    }
    void move_to(unsigned column, unsigned row) { put_move(column, row); }
    void set_cursor_shape(std::uint16_t shape) { put_cursor_shape(shape); }
    void set_colour(std::uint8_t entry, ColourEntry colour) { put_colour(entry, colour); }
    // `count` copies of one code page 852 character.
    void repeat(char cp852, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            put_text(&cp852, 1);
        }
    }

protected:
    FullScreen() : Console(kTextModeAttribute) {}
    ~FullScreen() = default;

    virtual void put_begin() = 0;
    virtual void put_end() = 0;
    virtual void put_move(unsigned column, unsigned row) = 0;
    virtual void put_cursor_shape(std::uint16_t shape) = 0;
    virtual void put_colour(std::uint8_t entry, ColourEntry colour) = 0;
};

class Keyboard {
public:
    static constexpr std::uint8_t kEscape = 27;

    // Takes the next waiting key: true with its character code (0 for a key
    // that has none, such as an arrow), false at once when no key waits.
    virtual bool poll(std::uint8_t& key) = 0;
    // True when a key waits. The key is not taken: it stays in the input,
    // for this program or, on DOS, the next. The host takes a key that was
    // only waited for when it hands the terminal back, so that the key does
    // not appear at the shell's prompt.
    virtual bool key_available() = 0;

protected:
    ~Keyboard() = default;
};

namespace platform {
// The whole-screen console of this run and its keyboard. Nothing on the
// display changes until begin().
FullScreen& full_screen();
Keyboard& keyboard();
}  // namespace platform

}  // namespace suite
