// Calls of the DOS services (int 21h).
//
// DOS reports a failure with the carry flag set and the error number in AX;
// on success AX holds the result.
#pragma once

#include <cstdint>

namespace suite::dos {

// The offset of `pointer` in the program's own segment, as DS:DX and the
// other near pointers of DOS calls take it.
inline std::uint16_t near_offset(const void* pointer) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// The registers a BIOS or DOS interrupt call takes and gives back.
struct Registers {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
};

// One int 21h call with DS:DX, if used, pointing into the program's segment;
// true when DOS set the carry flag.
inline bool dos_call(Registers& r) {
    bool carry;
    asm volatile("int $0x21"
                 : "=@ccc"(carry), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "memory");
    return carry;
}

}  // namespace suite::dos
