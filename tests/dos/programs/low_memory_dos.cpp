// LOWMEM: runs a program on a machine with little free memory.
//
//     LOWMEM kb PROGRAM.EXE [arguments]
//
// takes all free memory from DOS but what PROGRAM.EXE needs to be loaded
// (its copy of the environment and the one 64 KB block a program of the
// suite keeps) and `kb` KB, runs the program, and ends with its exit code.
// The program then finds about `kb` KB for the blocks it takes itself. The
// block taken here lies below the program, so the program's own memory and
// what it leaves free are one stretch up to the end of memory.
//
//     LOWMEM Gkb PROGRAM.COM [arguments]
//
// gives the program only `kb` KB from its PSP on (less than the 64 KB a
// program of the suite keeps), right below a guard block of 64 KB that must
// come back unchanged: the program may touch no memory beyond its own.
//
// Exit code 250 when LOWMEM cannot set this up: bad arguments, too little
// memory to begin with, or a program DOS cannot start; 251 when the guard
// block was written to.
#include <cstdint>

#include "dos_call.h"
#include "execute_dos.h"
#include "far.h"
#include "platform.h"
#include "words.h"

namespace {

using namespace suite;

constexpr std::uint8_t kSetupFailed = 250;
constexpr std::uint8_t kGuardTouched = 251;

constexpr std::uint8_t kAllocate = 0x48;
constexpr std::uint8_t kFree = 0x49;

// What the program to be run takes before it asks for blocks, in
// paragraphs: the 64 KB from its PSP on, its environment (ours with its own
// name) and the memory control blocks in front of the two and of the stretch
// left free.
constexpr std::uint16_t kProgramParagraphs = 0x1000;
constexpr std::uint16_t kControlBlocks = 3;
constexpr std::uint16_t kEnvironmentOffset = 0x2C;
constexpr std::uint16_t kNameRoom = 80;  // its full name, and room DOS keeps free

std::uint32_t parse_decimal(const char* text) {
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<std::uint32_t>(*text - '0');
    }
    return value;
}

std::uint16_t own_segment() {
    std::uint16_t segment;
    asm volatile("movw %%ds, %0" : "=r"(segment));
    return segment;
}

// Bytes of our environment: its strings up to the empty one.
std::uint16_t environment_bytes() {
    dos::Segment environment = dos::far_get16(own_segment(), kEnvironmentOffset);
    std::uint16_t at = 0;
    while (at < 0x7FFF && dos::far_get16(environment, at) != 0) {
        ++at;
    }
    return static_cast<std::uint16_t>(at + 2);
}

// The largest block DOS could give, in paragraphs.
std::uint16_t largest_free() {
    dos::Registers r;
    r.ax = kAllocate << 8;
    r.bx = 0xFFFF;
    dos::dos_call(r);
    return r.bx;
}

bool allocate(std::uint16_t paragraphs, std::uint16_t& segment) {
    dos::Registers r;
    r.ax = kAllocate << 8;
    r.bx = paragraphs;
    if (dos::dos_call(r)) {
        return false;
    }
    segment = r.ax;
    return true;
}

void release(std::uint16_t segment) {
    std::uint16_t ax = kFree << 8;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax)
                 : "r"(segment)
                 : "memory", "cc");
}

// The guard block's words, and the check that they are all still there.
constexpr std::uint16_t kGuardParagraphs = 0x1000;
constexpr std::uint16_t kGuardWord = 0xA55A;

// DOSBox's loader itself leaves three words at the top of a .COM's segment,
// inside the guard: the entry offset 0100h, the segment and a zero. The
// program must touch no other word, nor change these.
constexpr std::uint16_t kEntryOffset = 0x100;
constexpr std::uint32_t kLoaderWords = 3;

bool guard_intact(dos::Segment guard) {
    std::uint32_t first = 0;
    std::uint16_t loader[kLoaderWords] = {};
    unsigned changed = 0;
    for (std::uint32_t at = 0; at < kGuardParagraphs * 16u; at += 2) {
        dos::FarAddress word = dos::far_address(guard, at);
        std::uint16_t value = dos::far_get16(word.segment, word.offset);
        if (value == kGuardWord) {
            continue;
        }
        if (changed++ == 0) {
            first = at;
        }
        if (at >= first + 2 * kLoaderWords) {
            return false;
        }
        loader[(at - first) / 2] = value;
    }
    return changed == 0 || (loader[0] == kEntryOffset && loader[2] == 0);
}

// The program's block (environment and PSP onwards) in a hole of `hole`
// paragraphs with the guard block right above it and all other memory taken.
int run_below_guard(std::uint16_t hole, const char* name, const std::uint8_t* tail) {
    std::uint16_t below = 0;
    std::uint16_t guard = 0;
    std::uint16_t rest = 0;
    if (!allocate(hole, below) || !allocate(kGuardParagraphs, guard) ||
        !allocate(largest_free(), rest)) {
        return kSetupFailed;
    }
    for (std::uint16_t half = 0; half < 2; ++half) {
        dos::far_fill16(static_cast<dos::Segment>(guard + half * 0x800), 0, kGuardWord, 0x4000);
    }
    release(below);
    if (!dos::execute(name, tail)) {
        return kSetupFailed;
    }
    const std::uint8_t code = dos::child_exit_code();
    const bool intact = guard_intact(guard);
    release(guard);
    release(rest);
    return intact ? code : kGuardTouched;
}

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (words.count() < 2) {
        return kSetupFailed;
    }

    // The program's command tail: the words after its name.
    static dos::CommandTail tail;
    dos::make_tail(words, 2, tail);

    const bool guarded = words[0][0] == 'G';
    const std::uint32_t left = parse_decimal(words[0] + (guarded ? 1 : 0)) * 64;
    const std::uint32_t environment = (environment_bytes() + 2u + kNameRoom + 15u) / 16u;
    if (guarded) {
        return run_below_guard(static_cast<std::uint16_t>(left + environment + kControlBlocks),
                               words[1], tail);
    }
    const std::uint32_t needed = left + environment + kProgramParagraphs + kControlBlocks;
    const std::uint16_t largest = largest_free();
    std::uint16_t taken = 0;
    if (largest <= needed || !allocate(static_cast<std::uint16_t>(largest - needed), taken)) {
        return kSetupFailed;
    }
    if (!dos::execute(words[1], tail)) {
        release(taken);
        return kSetupFailed;
    }
    const std::uint8_t code = dos::child_exit_code();
    release(taken);
    return code;
}
