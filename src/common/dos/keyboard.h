// The keyboard through the BIOS (int 16h) and DOS (int 21h function 06h).
#pragma once

#include <cstdint>

namespace suite::dos {

// A key as the BIOS gives it: the ASCII code (0 for function keys) and the
// scan code.
struct Key {
    std::uint8_t ascii;
    std::uint8_t scan;
};

// True when a key waits in the BIOS buffer; the key stays there.
inline bool key_waiting() {
    std::uint16_t ax = 0x0100;
    bool none;
    asm volatile("int $0x16" : "=@ccz"(none), "+a"(ax) : : "cc");
    return !none;
}

// The next key from the BIOS buffer, waiting for one.
inline Key read_key() {
    std::uint16_t ax = 0x0000;
    asm volatile("int $0x16" : "+a"(ax) : : "cc");
    return Key{static_cast<std::uint8_t>(ax), static_cast<std::uint8_t>(ax >> 8)};
}

// Direct console input without waiting (int 21h function 06h, DL = 0xFF):
// true and the character when one was there. A function key comes as 0 and
// then its scan code on the next call.
inline bool direct_console_input(std::uint8_t& character) {
    std::uint16_t ax = 0x0600;
    bool none;
    asm volatile("int $0x21" : "=@ccz"(none), "+a"(ax) : "d"(0xFF) : "cc");
    character = static_cast<std::uint8_t>(ax);
    return !none;
}

}  // namespace suite::dos
