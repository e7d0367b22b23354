// 64-bit division for a CPU that divides at most 64 by 32 bits.
//
// The compiler calls the run-time helpers for every 64-bit division; these
// are the portable cores they use, kept apart so the host can test them.
#pragma once

#include <cstdint>

namespace suite::dos {

// The quotient of `dividend` by a non-zero `divisor`; the remainder goes to
// `remainder`.
std::uint64_t divide_unsigned(std::uint64_t dividend, std::uint64_t divisor,
                              std::uint64_t& remainder);

// Truncating division as C++ defines it: the quotient rounds toward zero and
// the remainder takes the sign of the dividend.
std::int64_t divide_signed(std::int64_t dividend, std::int64_t divisor, std::int64_t& remainder);

}  // namespace suite::dos
