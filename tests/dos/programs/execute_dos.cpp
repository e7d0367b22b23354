#include "execute_dos.h"

#include "dos_call.h"

namespace suite::dos {

namespace {

constexpr std::uint16_t kExecute = 0x4B00;
constexpr std::uint8_t kExitCodeOfChild = 0x4D;

// The stack pointer across EXEC (DOS before version 3 keeps only CS:IP of
// the caller), and whether EXEC failed; both reached through CS.
[[gnu::used]] std::uint32_t saved_stack asm("execute_saved_stack");
std::uint8_t exec_failed asm("execute_exec_failed");

// The EXEC parameter block: the environment (0: a copy of ours), the command
// tail and the two FCBs, each a far pointer (offset, then segment).
struct [[gnu::packed]] ExecBlock {
    std::uint16_t environment;
    std::uint16_t tail_offset;
    std::uint16_t tail_segment;
    std::uint16_t fcb1_offset;
    std::uint16_t fcb1_segment;
    std::uint16_t fcb2_offset;
    std::uint16_t fcb2_segment;
};

// Both FCBs of the child: no drive and a blank name. The suite's programs
// read their words from the command tail, never from the FCBs.
constexpr std::uint8_t kBlankFcb[20] = {0, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

std::uint16_t own_segment() {
    std::uint16_t segment;
    asm volatile("movw %%ds, %0" : "=r"(segment));
    return segment;
}

}  // namespace

void make_tail(const Words& words, int first, CommandTail& tail) {
    constexpr std::uint8_t kLongest = sizeof tail - 2;
    std::uint8_t length = 0;
    for (int i = first; i < words.count() && length < kLongest; ++i) {
        tail[1 + length++] = ' ';
        for (const char* c = words[i]; *c != '\0' && length < kLongest; ++c) {
            tail[1 + length++] = static_cast<std::uint8_t>(*c);
        }
    }
    tail[0] = length;
    tail[1 + length] = '\r';
}

bool execute(const char* name, const std::uint8_t* tail) {
    static ExecBlock block;
    const std::uint16_t segment = own_segment();
    const std::uint16_t fcb = near_offset(kBlankFcb);
    block = ExecBlock{0, near_offset(tail), segment, fcb, segment, fcb, segment};
    exec_failed = 0;
    // DS:DX the name, ES:BX the block (ES = DS in the program). Every
    // register is saved on our stack and SS:ESP in memory, so that they come
    // back whatever DOS leaves in them; SS = CS in the program.
    asm volatile(
        "pushal\n\t"
        "pushw %%ds\n\t"
        "pushw %%es\n\t"
        "movl %%esp, %%cs:execute_saved_stack\n\t"
        "int $0x21\n\t"
        "setc %%cs:execute_exec_failed\n\t"
        "cli\n\t"
        "movw %%cs, %%ax\n\t"
        "movw %%ax, %%ss\n\t"
        "movl %%cs:execute_saved_stack, %%esp\n\t"
        "sti\n\t"
        "popw %%es\n\t"
        "popw %%ds\n\t"
        "popal"
        :
        : "a"(kExecute), "d"(name), "b"(&block)
        : "memory", "cc");
    return exec_failed == 0;
}

std::uint8_t child_exit_code() {
    Registers r;
    r.ax = kExitCodeOfChild << 8;
    dos_call(r);
    // AH tells how the child ended (normally, by a break, ...); AL the code.
    return static_cast<std::uint8_t>(r.ax);
}

}  // namespace suite::dos
