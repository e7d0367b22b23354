// What the compiler expects of the run-time library: block moves, 64-bit
// division, static construction and the few C++ hooks a freestanding program
// still references. Nothing here may itself lead the compiler to call these
// functions, so the moves are string instructions written out.
#include <cstddef>
#include <cstdint>

#include "divide.h"
#include "error.h"
#include "failure.h"
#include "platform.h"

namespace {

// Errors of the run-time itself, numbered as a DOS run-time reports them.
constexpr suite::DosError kDivisionByZero = 200;
constexpr suite::DosError kAbstractCall = 211;

// Functions registered for the normal end of the program, run last first.
constexpr int kMaxExitFunctions = 8;
void (*exit_functions[kMaxExitFunctions])();
int exit_function_count = 0;

[[noreturn]] void divided_by_zero() { suite::fail(kDivisionByZero, suite::Operation::arithmetic); }

}  // namespace

extern "C" {

int main(int argc, char** argv);

// The linker script brackets the static constructors with these.
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();

// Entered from crt0 with the segment set up and .bss zeroed.
[[noreturn]] void suite_dos_start() {
    for (void (**constructor)() = __init_array_start; constructor != __init_array_end;
         ++constructor) {
        (*constructor)();
    }
    int code = main(0, nullptr);
    while (exit_function_count > 0) {
        exit_functions[--exit_function_count]();
    }
    suite::platform::exit_process(code);
}

int atexit(void (*function)()) {
    if (exit_function_count == kMaxExitFunctions) {
        return -1;
    }
    exit_functions[exit_function_count++] = function;
    return 0;
}

void* memcpy(void* destination, const void* source, std::size_t count) {
    void* d = destination;
    asm volatile("rep movsb" : "+D"(d), "+S"(source), "+c"(count) : : "memory");
    return destination;
}

void* memmove(void* destination, const void* source, std::size_t count) {
    auto* d = static_cast<unsigned char*>(destination);
    auto* s = static_cast<const unsigned char*>(source);
    if (d <= s || d >= s + count) {
        asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
    } else if (count != 0) {
        // Overlapping with the destination above: copy from the end down.
        d += count - 1;
        s += count - 1;
        asm volatile("std\n\trep movsb\n\tcld" : "+D"(d), "+S"(s), "+c"(count) : : "memory");
    }
    return destination;
}

void* memset(void* destination, int value, std::size_t count) {
    void* d = destination;
    asm volatile("rep stosb" : "+D"(d), "+c"(count) : "a"(value) : "memory");
    return destination;
}

int memcmp(const void* first, const void* second, std::size_t count) {
    auto* a = static_cast<const unsigned char*>(first);
    auto* b = static_cast<const unsigned char*>(second);
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

std::size_t strlen(const char* text) {
    const char* end = text;
    while (*end != 0) {
        ++end;
    }
    return static_cast<std::size_t>(end - text);
}

std::uint64_t __udivdi3(std::uint64_t dividend, std::uint64_t divisor) {
    if (divisor == 0) {
        divided_by_zero();
    }
    std::uint64_t remainder;
    return suite::dos::divide_unsigned(dividend, divisor, remainder);
}

std::uint64_t __umoddi3(std::uint64_t dividend, std::uint64_t divisor) {
    if (divisor == 0) {
        divided_by_zero();
    }
    std::uint64_t remainder;
    suite::dos::divide_unsigned(dividend, divisor, remainder);
    return remainder;
}

std::int64_t __divdi3(std::int64_t dividend, std::int64_t divisor) {
    if (divisor == 0) {
        divided_by_zero();
    }
    std::int64_t remainder;
    return suite::dos::divide_signed(dividend, divisor, remainder);
}

std::int64_t __moddi3(std::int64_t dividend, std::int64_t divisor) {
    if (divisor == 0) {
        divided_by_zero();
    }
    std::int64_t remainder;
    suite::dos::divide_signed(dividend, divisor, remainder);
    return remainder;
}

std::uint64_t __udivmoddi4(std::uint64_t dividend, std::uint64_t divisor,
                           std::uint64_t* remainder) {
    if (divisor == 0) {
        divided_by_zero();
    }
    std::uint64_t rest;
    std::uint64_t quotient = suite::dos::divide_unsigned(dividend, divisor, rest);
    if (remainder != nullptr) {
        *remainder = rest;
    }
    return quotient;
}

std::int64_t __divmoddi4(std::int64_t dividend, std::int64_t divisor, std::int64_t* remainder) {
    if (divisor == 0) {
        divided_by_zero();
    }
    std::int64_t rest;
    std::int64_t quotient = suite::dos::divide_signed(dividend, divisor, rest);
    if (remainder != nullptr) {
        *remainder = rest;
    }
    return quotient;
}

int __popcountsi2(unsigned value) {
    int count = 0;
    for (; value != 0; value &= value - 1) {
        ++count;
    }
    return count;
}

void __cxa_pure_virtual() { suite::fail(kAbstractCall, suite::Operation::arithmetic); }

}  // extern "C"

// No object is ever taken from a heap on DOS; the deleting destructors that
// virtual destructors bring along still name these.
void operator delete(void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}
