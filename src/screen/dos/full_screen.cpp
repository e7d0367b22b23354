// The whole screen and the keyboard of a DOS run: text memory, the video
// BIOS for mode and cursor, the VGA's colour table through its ports, keys
// from DOS (int 21h function 06h) and the BIOS (int 16h).
#include "full_screen.h"

#include "keyboard.h"
#include "port_io.h"
#include "text_memory.h"
#include "video.h"

namespace suite::platform {

namespace {

// The VGA colour table: the entry to write goes to the index port, then its
// three components, one after the other, to the data port.
constexpr std::uint16_t kColourWriteIndex = 0x3C8;
constexpr std::uint16_t kColourData = 0x3C9;

class DosFullScreen final : public FullScreen {
public:
    DosFullScreen() : screen_(dos::text_memory()) {}

private:
    void put_begin() override { screen_.set_text_mode(); }
    void put_end() override { screen_.set_text_mode(); }
    // A failure puts text mode 3 back before its line, as the normal end
    // does: the standard colour table and the normal cursor, so the prompt
    // that follows is not drawn in the program's colours.
    void put_release() override { screen_.set_text_mode(); }
    void put_attribute() override {}
    void put_text(const char* cp852, std::size_t length) override {
        screen_.put(cp852, length, attribute());
    }
    void put_word(const char* word, std::size_t length) override { put_text(word, length); }
    void put_line_end() override { screen_.end_line(attribute()); }
    void put_clear() override { screen_.clear(attribute()); }
    void put_move(unsigned column, unsigned row) override { screen_.move_to(column, row); }
    void put_cursor_shape(std::uint16_t shape) override {
        dos::set_cursor_shape(static_cast<std::uint8_t>(shape >> 8),
                              static_cast<std::uint8_t>(shape));
    }
    void put_colour(std::uint8_t entry, ColourEntry colour) override {
        dos::port_out(kColourWriteIndex, entry);
        dos::port_out(kColourData, colour.red & kColourComponentMax);
        dos::port_out(kColourData, colour.green & kColourComponentMax);
        dos::port_out(kColourData, colour.blue & kColourComponentMax);
    }

    dos::TextMemory& screen_;
};

class DosKeyboard final : public Keyboard {
public:
    bool poll(std::uint8_t& key) override {
        if (!dos::direct_console_input(key)) {
            return false;
        }
        if (key == 0) {
            // A key without a character comes as 0 and then its scan code:
            // both are one key.
            std::uint8_t scan = 0;
            dos::direct_console_input(scan);
        }
        return true;
    }
    bool key_available() override { return dos::key_waiting(); }
};

}  // namespace

FullScreen& full_screen() {
    static DosFullScreen screen;
    return screen;
}

Keyboard& keyboard() {
    static DosKeyboard keys;
    return keys;
}

}  // namespace suite::platform
