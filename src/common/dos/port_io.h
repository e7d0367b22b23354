// 8-bit reads and writes of the PC's I/O ports.
#pragma once

#include <cstdint>

namespace suite::dos {

inline std::uint8_t port_in(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

inline void port_out(std::uint16_t port, std::uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

}  // namespace suite::dos
