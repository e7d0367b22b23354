// The hot-key frame on a DOS PC.
//
// The timer entry (entry_dos.S) calls resident_timer_tick() on every tick;
// DOS's idle interrupt calls resident_dos_idle() while the prompt waits for
// a key. Both run on the tool's own stacks with DS = ES = SS = the tool's
// segment. A dump runs only when DOS may be entered (the InDOS count and the
// critical-error flag, located once at installation); around it the tool
// becomes the current process, catches critical errors and breaks itself,
// and puts back the interrupted program's extended error information, so
// the program finds DOS as it left it.
#include "resident_dos.h"

#include <cstdint>

#include "dos_call.h"
#include "far.h"
#include "port_io.h"

namespace {

using suite::dos::near_offset;
using suite::dos::port_in;
using suite::dos::port_out;

struct FarPointer {
    std::uint16_t offset;
    std::uint16_t segment;
};

}  // namespace

extern "C" {
// entry_dos.S
extern FarPointer resident_previous_timer;
extern FarPointer resident_previous_idle;
void resident_timer_entry();
void resident_idle_entry();
void resident_critical_error_entry();
void resident_break_entry();
// The linker script: the end of everything the program keeps.
extern char __bss_end[];

void resident_timer_tick();
void resident_dos_idle();
}

namespace resident {

namespace {

constexpr std::uint8_t kTimerVector = 0x08;
constexpr std::uint8_t kBreakVector = 0x23;
constexpr std::uint8_t kCriticalErrorVector = 0x24;
constexpr std::uint8_t kIdleVector = 0x28;

// DOS functions (AH).
constexpr std::uint8_t kSetVector = 0x25;
constexpr std::uint8_t kStayResident = 0x31;
constexpr std::uint16_t kInDosAddress = 0x3400;
constexpr std::uint8_t kGetVector = 0x35;
constexpr std::uint8_t kFreeMemory = 0x49;
constexpr std::uint16_t kSetProcess = 0x5000;
constexpr std::uint16_t kGetProcess = 0x5100;
constexpr std::uint16_t kGetExtendedError = 0x5900;
constexpr std::uint16_t kSwappableDataArea = 0x5D06;
constexpr std::uint16_t kSetExtendedError = 0x5D0A;

// The PSP field holding the segment of the program's environment.
constexpr std::uint16_t kEnvironmentField = 0x2C;

// Timer channel 2 drives the speaker: mode 3 (square wave), both bytes of
// the divisor, from a clock of 1,193,181 Hz; bits 0 and 1 of port 0x61 gate
// the channel and connect it to the speaker.
constexpr PortNumber kTimerCommandPort = 0x43;
constexpr PortNumber kTimerChannel2Port = 0x42;
constexpr std::uint8_t kChannel2SquareWave = 0xB6;
constexpr std::uint32_t kTimerClockHertz = 1193181;
constexpr std::uint8_t kSpeakerBits = 0x03;

// Bit 4 of port 0x61 changes every 15.085 microseconds (memory refresh):
// 66 changes make a millisecond. A machine whose bit stands still is not
// waited on for ever.
constexpr std::uint8_t kRefreshBit = 0x10;
constexpr unsigned kRefreshChangesPerMs = 66;
constexpr unsigned kMaxRefreshReads = 4000;

std::uint16_t code_segment() {
    std::uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

FarPointer get_vector(std::uint8_t vector) {
    std::uint16_t ax = static_cast<std::uint16_t>(kGetVector << 8 | vector);
    std::uint16_t offset;
    std::uint16_t segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w1\n\tpopw %%es"
                 : "+a"(ax), "=d"(segment), "=b"(offset)
                 :
                 : "cc");
    return FarPointer{offset, segment};
}

void set_vector(std::uint8_t vector, FarPointer handler) {
    std::uint16_t ax = static_cast<std::uint16_t>(kSetVector << 8 | vector);
    asm volatile("pushw %%ds\n\tmovw %w2, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(ax), "d"(handler.offset), "b"(handler.segment)
                 : "memory", "cc");
}

FarPointer own(void (*handler)()) {
    return FarPointer{near_offset(reinterpret_cast<const void*>(handler)), code_segment()};
}

std::uint16_t current_process() {
    std::uint16_t ax = kGetProcess;
    std::uint16_t bx;
    asm volatile("int $0x21" : "+a"(ax), "=b"(bx) : : "cc");
    return bx;
}

void set_current_process(std::uint16_t psp) {
    std::uint16_t ax = kSetProcess;
    asm volatile("int $0x21" : "+a"(ax) : "b"(psp) : "memory", "cc");
}

// The extended error information of the last DOS call that failed, in the
// layout DOS takes it back in (function 5D0Ah): AX, BX, CX, DX, SI, DI, DS,
// ES, a reserved word, the computer and the process.
struct ExtendedError {
    std::uint16_t words[11];
};
constexpr int kErrorAx = 0;
constexpr int kErrorBx = 1;
constexpr int kErrorCx = 2;
constexpr int kErrorDi = 5;
constexpr int kErrorEs = 7;

ExtendedError extended_error() {
    ExtendedError error{};
    std::uint16_t ax = kGetExtendedError;
    std::uint16_t bx = 0;
    std::uint16_t cx;
    std::uint16_t di;
    std::uint16_t es;
    // Function 59h returns a pointer in ES:DI and changes DX, SI, BP and DS.
    asm volatile(
        "pushl %%ebp\n\tpushw %%ds\n\tpushw %%es\n\tint $0x21\n\t"
        "movw %%es, %%dx\n\tpopw %%es\n\tpopw %%ds\n\tpopl %%ebp"
        : "+a"(ax), "+b"(bx), "=c"(cx), "=D"(di), "=d"(es)
        :
        : "esi", "memory", "cc");
    error.words[kErrorAx] = ax;
    error.words[kErrorBx] = bx;
    error.words[kErrorCx] = cx;
    error.words[kErrorDi] = di;
    error.words[kErrorEs] = es;
    return error;
}

void set_extended_error(const ExtendedError& error) {
    std::uint16_t ax = kSetExtendedError;
    asm volatile("int $0x21" : "+a"(ax) : "d"(near_offset(&error)) : "memory", "cc");
}

// The PC as the frame sees it.
class DosMachine final : public Machine {
public:
    constexpr DosMachine() = default;

    // Where DOS keeps its InDOS count and critical-error flag.
    void locate_dos_flags() {
        std::uint16_t ax = kInDosAddress;
        std::uint16_t offset;
        std::uint16_t segment;
        asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w1\n\tpopw %%es"
                     : "+a"(ax), "=d"(segment), "=b"(offset)
                     :
                     : "cc");
        in_dos_ = FarPointer{offset, segment};
        // The swappable data area starts with the critical-error flag; DOS
        // versions without it keep the flag just before the InDOS count.
        ax = kSwappableDataArea;
        std::uint16_t area_offset;
        std::uint16_t area_segment;
        bool carry;
        asm volatile("pushw %%ds\n\tint $0x21\n\tmovw %%ds, %w2\n\tpopw %%ds"
                     : "=@ccc"(carry), "+a"(ax), "=b"(area_segment), "=S"(area_offset)
                     :
                     : "ecx", "edx", "cc");
        critical_error_ = carry ? FarPointer{static_cast<std::uint16_t>(offset - 1), segment}
                                : FarPointer{area_offset, area_segment};
    }

    std::uint8_t in(PortNumber port) override { return port_in(port); }
    void out(PortNumber port, std::uint8_t value) override { port_out(port, value); }

    void tone_on(std::uint16_t hertz) override {
        std::uint32_t divisor = kTimerClockHertz / hertz;
        port_out(kTimerCommandPort, kChannel2SquareWave);
        port_out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor));
        port_out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor >> 8));
        port_out(kSystemControlPort,
                 static_cast<std::uint8_t>(port_in(kSystemControlPort) | kSpeakerBits));
    }

    void tone_off() override {
        port_out(kSystemControlPort,
                 static_cast<std::uint8_t>(port_in(kSystemControlPort) & ~kSpeakerBits));
    }

    void wait_1ms() override {
        std::uint8_t last = port_in(kSystemControlPort) & kRefreshBit;
        unsigned changes = 0;
        for (unsigned reads = 0; changes < kRefreshChangesPerMs && reads < kMaxRefreshReads;
             ++reads) {
            std::uint8_t now = port_in(kSystemControlPort) & kRefreshBit;
            if (now != last) {
                ++changes;
                last = now;
            }
        }
    }

    std::uint8_t dos_depth() override {
        return suite::dos::far_get8(in_dos_.segment, in_dos_.offset);
    }

    bool dos_critical_error() override {
        return suite::dos::far_get8(critical_error_.segment, critical_error_.offset) != 0;
    }

    // As an interrupt: the flags, then a far call. Handlers further down the
    // chain need not keep the 32-bit halves of the registers.
    void pass_tick_on() override {
        asm volatile(
            "pushal\n\tpushw %%ds\n\tpushw %%es\n\t"
            "pushfw\n\tlcallw *%%cs:resident_previous_timer\n\t"
            "popw %%es\n\tpopw %%ds\n\tpopal"
            :
            :
            : "memory", "cc");
    }

private:
    FarPointer in_dos_{};
    FarPointer critical_error_{};
};

// Around the tool's dump: DOS sees the tool as the current process (its
// files go into the tool's handle table), critical errors fail the call
// that met them, breaks are ignored, and the interrupted program's
// extended error information is kept. The dump's file work ends in
// finish(), after the tone.
class DumpInDos final : public Dump {
public:
    constexpr DumpInDos() = default;

    void set_dump(Dump& dump, std::uint16_t own_process) {
        dump_ = &dump;
        own_process_ = own_process;
    }

    bool write() override {
        enter();
        bool written = dump_->write();
        if (!written) {
            leave();
        }
        return written;
    }

    bool finish() override {
        bool finished = dump_->finish();
        leave();
        return finished;
    }

private:
    void enter() {
        if (entered_) {
            return;
        }
        entered_ = true;
        saved_error_ = extended_error();
        interrupted_process_ = current_process();
        set_current_process(own_process_);
        saved_critical_error_ = get_vector(kCriticalErrorVector);
        saved_break_ = get_vector(kBreakVector);
        set_vector(kCriticalErrorVector, own(resident_critical_error_entry));
        set_vector(kBreakVector, own(resident_break_entry));
    }

    void leave() {
        if (!entered_) {
            return;
        }
        set_vector(kBreakVector, saved_break_);
        set_vector(kCriticalErrorVector, saved_critical_error_);
        set_current_process(interrupted_process_);
        set_extended_error(saved_error_);
        entered_ = false;
    }

    Dump* dump_ = nullptr;
    std::uint16_t own_process_ = 0;
    bool entered_ = false;
    std::uint16_t interrupted_process_ = 0;
    FarPointer saved_critical_error_{};
    FarPointer saved_break_{};
    ExtendedError saved_error_{};
};

DosMachine machine;
DumpInDos dump_in_dos;
HotKeyFrame frame{machine, dump_in_dos};

// Gives the environment block back to DOS: the handlers never read it.
void free_environment(std::uint16_t psp) {
    std::uint16_t environment = suite::dos::far_get16(psp, kEnvironmentField);
    if (environment == 0) {
        return;
    }
    std::uint16_t ax = kFreeMemory << 8;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax)
                 : "b"(environment)
                 : "memory", "cc");
    suite::dos::far_set16(psp, kEnvironmentField, 0);
}

}  // namespace

void stay_resident(Dump& dump) {
    // A .COM runs with CS at its PSP.
    std::uint16_t psp = code_segment();
    dump_in_dos.set_dump(dump, psp);
    machine.locate_dos_flags();
    resident_previous_timer = get_vector(kTimerVector);
    resident_previous_idle = get_vector(kIdleVector);
    free_environment(psp);
    set_vector(kIdleVector, own(resident_idle_entry));
    set_vector(kTimerVector, own(resident_timer_entry));

    // Everything from the PSP to the end of .bss, which holds the handler
    // stacks; the start-up stack above it is not needed any more.
    constexpr std::uint32_t kParagraph = 16;
    std::uint16_t paragraphs = static_cast<std::uint16_t>(
        (reinterpret_cast<std::uintptr_t>(__bss_end) + kParagraph - 1) / kParagraph);
    std::uint16_t ax = kStayResident << 8;  // exit code 0
    asm volatile("int $0x21" : : "a"(ax), "d"(paragraphs) : "memory");
    __builtin_unreachable();
}

}  // namespace resident

extern "C" void resident_timer_tick() { resident::frame.tick(); }

extern "C" void resident_dos_idle() { resident::frame.dos_idle(); }
