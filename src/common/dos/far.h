// Memory outside the program's own segment: text memory, VGA memory, blocks
// taken from DOS. The compiler knows only the one segment (CS = DS = ES =
// SS), so every access to another segment goes through these helpers, which
// load ES or DS around a single instruction and put it back.
//
// Offsets are 16-bit offsets inside the given segment; a count never carries
// an access past the end of the segment (callers split larger moves).
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite::dos {

using Segment = std::uint16_t;

inline constexpr Segment kTextMemory = 0xB800;
inline constexpr Segment kGraphicsMemory = 0xA000;
inline constexpr Segment kBiosData = 0x0040;

// The segment and offset of byte `linear` counted from the start of
// `segment`, with the offset kept below 16 so a move of up to 65520 bytes
// stays inside the segment.
struct FarAddress {
    Segment segment;
    std::uint16_t offset;
};
inline FarAddress far_address(Segment segment, std::uint32_t linear) {
    return FarAddress{static_cast<Segment>(segment + (linear >> 4)),
                      static_cast<std::uint16_t>(linear & 0xF)};
}

inline std::uint8_t far_get8(Segment segment, std::uint16_t offset) {
    std::uint8_t value;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tmovb %%es:(%k2), %0\n\tpopw %%es"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
    return value;
}

inline std::uint16_t far_get16(Segment segment, std::uint16_t offset) {
    std::uint16_t value;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tmovw %%es:(%k2), %0\n\tpopw %%es"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
    return value;
}

inline void far_set8(Segment segment, std::uint16_t offset, std::uint8_t value) {
    asm volatile("pushw %%es\n\tmovw %w0, %%es\n\tmovb %2, %%es:(%k1)\n\tpopw %%es"
                 :
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "q"(value)
                 : "memory");
}

inline void far_set16(Segment segment, std::uint16_t offset, std::uint16_t value) {
    asm volatile("pushw %%es\n\tmovw %w0, %%es\n\tmovw %w2, %%es:(%k1)\n\tpopw %%es"
                 :
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "r"(value)
                 : "memory");
}

// `count` bytes from the far address into the program's memory.
inline void far_read(Segment segment, std::uint16_t offset, void* out, std::uint16_t count) {
    std::uint32_t source = offset;
    std::uint32_t length = count;
    asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\trep movsb\n\tpopw %%ds"
                 : "+S"(source), "+D"(out), "+c"(length)
                 : "r"(segment)
                 : "memory");
}

// `count` bytes from the program's memory to the far address.
inline void far_write(Segment segment, std::uint16_t offset, const void* in, std::uint16_t count) {
    std::uint32_t destination = offset;
    std::uint32_t length = count;
    asm volatile("pushw %%es\n\tmovw %w3, %%es\n\trep movsb\n\tpopw %%es"
                 : "+S"(in), "+D"(destination), "+c"(length)
                 : "r"(segment)
                 : "memory");
}

// `count` 16-bit words of `value` from the far address on.
inline void far_fill16(Segment segment, std::uint16_t offset, std::uint16_t value,
                       std::uint16_t count) {
    std::uint32_t destination = offset;
    std::uint32_t length = count;
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\trep stosw\n\tpopw %%es"
                 : "+D"(destination), "+c"(length)
                 : "r"(segment), "a"(value)
                 : "memory");
}

// `count` 16-bit words from one far address to another, lowest first: safe
// for overlapping areas when the destination lies below the source.
inline void far_move16(Segment to_segment, std::uint16_t to_offset, Segment from_segment,
                       std::uint16_t from_offset, std::uint16_t count) {
    std::uint32_t source = from_offset;
    std::uint32_t destination = to_offset;
    std::uint32_t length = count;
    asm volatile(
        "pushw %%ds\n\tpushw %%es\n\tmovw %w3, %%es\n\tmovw %w4, %%ds\n\t"
        "rep movsw\n\tpopw %%es\n\tpopw %%ds"
        : "+S"(source), "+D"(destination), "+c"(length)
        : "r"(to_segment), "r"(from_segment)
        : "memory");
}

}  // namespace suite::dos
