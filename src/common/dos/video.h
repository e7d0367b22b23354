// The video BIOS (int 10h) and what the BIOS keeps about the screen.
#pragma once

#include <cstdint>

#include "dos_call.h"
#include "far.h"

namespace suite::dos {

inline constexpr std::uint8_t kTextMode80x25 = 0x03;
inline constexpr std::uint8_t kGreyTextMode80x25 = 0x02;
inline constexpr std::uint8_t kGraphicsMode320x200 = 0x13;

// BIOS data area (segment 0x40): offset of the active page in text memory,
// and the number of rows less one (EGA and later).
inline constexpr std::uint16_t kBiosPageOffset = 0x4E;
inline constexpr std::uint16_t kBiosLastRow = 0x84;

// One int 10h call. Some BIOSes change SI, DI and BP in it: they are saved.
inline void video_bios(Registers& r) {
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "esi", "edi", "memory", "cc");
}

struct VideoState {
    std::uint8_t mode;
    std::uint8_t columns;
    std::uint8_t page;
};

inline VideoState video_state() {
    Registers r;
    r.ax = 0x0F00;
    video_bios(r);
    return VideoState{static_cast<std::uint8_t>(r.ax & 0x7F), static_cast<std::uint8_t>(r.ax >> 8),
                      static_cast<std::uint8_t>(r.bx >> 8)};
}

inline void set_video_mode(std::uint8_t mode) {
    Registers r;
    r.ax = mode;
    video_bios(r);
}

// The cursor's scan lines, top and bottom (bit 5 of `top` hides it).
inline void set_cursor_shape(std::uint8_t top, std::uint8_t bottom) {
    Registers r;
    r.ax = 0x0100;
    r.cx = static_cast<std::uint16_t>(top << 8 | bottom);
    video_bios(r);
}

struct CursorPosition {
    std::uint8_t row;
    std::uint8_t column;
};

inline CursorPosition cursor_position(std::uint8_t page) {
    Registers r;
    r.ax = 0x0300;
    r.bx = static_cast<std::uint16_t>(page << 8);
    video_bios(r);
    return CursorPosition{static_cast<std::uint8_t>(r.dx >> 8), static_cast<std::uint8_t>(r.dx)};
}

inline void set_cursor_position(std::uint8_t page, CursorPosition position) {
    Registers r;
    r.ax = 0x0200;
    r.bx = static_cast<std::uint16_t>(page << 8);
    r.dx = static_cast<std::uint16_t>(position.row << 8 | position.column);
    video_bios(r);
}

// The attribute of the character under the cursor.
inline std::uint8_t attribute_at_cursor(std::uint8_t page) {
    Registers r;
    r.ax = 0x0800;
    r.bx = static_cast<std::uint16_t>(page << 8);
    video_bios(r);
    return static_cast<std::uint8_t>(r.ax >> 8);
}

}  // namespace suite::dos
