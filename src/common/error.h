// DOS error numbers and the operations that can fail.
//
// Every failure in the suite is described by the number DOS itself would give
// for it, so a run on the host and a run on DOS end with the same exit code.
#pragma once

#include <cstdint>

namespace suite {

using DosError = std::uint16_t;

inline constexpr DosError kOk = 0;
inline constexpr DosError kFileNotFound = 2;
inline constexpr DosError kPathNotFound = 3;
inline constexpr DosError kTooManyOpenFiles = 4;
inline constexpr DosError kAccessDenied = 5;
inline constexpr DosError kInvalidHandle = 6;
// The numbers DOS gives for a device that fails to write or to read; the
// host has no numbers of its own for such faults and takes these.
inline constexpr DosError kWriteFault = 29;
inline constexpr DosError kReadFault = 30;
// A file another program holds locked.
inline constexpr DosError kLockViolation = 33;
inline constexpr DosError kFileExists = 80;
inline constexpr DosError kReadFailure = 100;
inline constexpr DosError kWriteFailure = 101;
inline constexpr DosError kOutOfMemory = 203;

// The operation that failed: the first half of the location in the
// "Runtime error NNN at OOOO:LLLL." line (the second half is the source line
// of the call).
enum class Operation : std::uint16_t {
    open = 0x0001,
    create = 0x0002,
    read = 0x0003,
    write = 0x0004,
    seek = 0x0005,
    size = 0x0006,
    close = 0x0007,
    erase = 0x0008,
    memory = 0x0009,
    arithmetic = 0x000A,
};

}  // namespace suite
