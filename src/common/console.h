// The text console of the 80 x 25 colour text mode, as the programs see it.
//
// An attribute is the byte the text screen keeps for every cell:
//
//     bit  7      6 5 4        3 2 1 0
//          blink  background   foreground
//
// Texts are code page 852 bytes. The console notes its starting colour when
// it is made, before anything is written; programs set it again before they
// end. Words from the command line are written with write_word(), which shows
// them in the platform's own encoding (on a terminal with their control bytes
// made visible, see shown_word.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

namespace colour {
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;
}  // namespace colour

inline constexpr std::uint8_t kBlinkBit = 0x80;
inline constexpr std::uint8_t kForegroundMask = 0x0F;
inline constexpr std::uint8_t kBackgroundMask = 0x70;

class Console {
public:
    std::uint8_t attribute() const { return attribute_; }
    std::uint8_t starting_attribute() const { return starting_attribute_; }

    // Foreground 0 to 15, optionally blinking; the background is kept.
    void set_foreground(std::uint8_t foreground, bool blink = false);
    // Background 0 to 7; the foreground and blink are kept.
    void set_background(std::uint8_t background);
    void set_attribute(std::uint8_t attribute);
    void restore_starting_colour() { set_attribute(starting_attribute_); }

    // Code page 852 text, without line ends.
    void text(const char* cp852);
    void text(const char* cp852, std::size_t length) { put_text(cp852, length); }
    // A command-line word, as typed.
    void write_word(const char* word);
    void number(std::int64_t value);
    void end_line() { put_line_end(); }
    // Text followed by a line end.
    void line(const char* cp852) {
        text(cp852);
        end_line();
    }
    // Clears the screen in the current colour; the cursor goes to the top left.
    void clear_screen() { put_clear(); }
    // Hands every waiting character to the device.
    void flush() { put_flush(); }
    // Leaves the device as it was found; after this only standard output is
    // written (used by the failure wrapper before its line).
    void release() { put_release(); }

protected:
    explicit Console(std::uint8_t starting_attribute)
        : attribute_(starting_attribute), starting_attribute_(starting_attribute) {}
    ~Console() = default;

    // Called when the attribute changes; attribute() already holds the new one.
    virtual void put_attribute() = 0;
    virtual void put_text(const char* cp852, std::size_t length) = 0;
    virtual void put_word(const char* word, std::size_t length) = 0;
    virtual void put_line_end() = 0;
    virtual void put_clear() = 0;
    virtual void put_flush() {}
    virtual void put_release() { put_flush(); }

    // For backends that learn the starting colour only after construction.
    void note_starting_attribute(std::uint8_t attribute) {
        attribute_ = attribute;
        starting_attribute_ = attribute;
    }

private:
    std::uint8_t attribute_;
    std::uint8_t starting_attribute_;
};

}  // namespace suite
