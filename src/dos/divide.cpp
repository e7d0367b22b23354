#include "divide.h"

namespace suite::dos {

std::uint64_t divide_unsigned(std::uint64_t dividend, std::uint64_t divisor,
                              std::uint64_t& remainder) {
    if (divisor > dividend) {
        remainder = dividend;
        return 0;
    }
    if ((dividend >> 32) == 0) {
        // Both fit in 32 bits: one hardware division.
        std::uint32_t n = static_cast<std::uint32_t>(dividend);
        std::uint32_t d = static_cast<std::uint32_t>(divisor);
        remainder = n % d;
        return n / d;
    }
    // Long division, one quotient bit at a time, starting at the highest bit
    // where the divisor still fits.
    int shift = 0;
    while ((divisor >> 63) == 0 && (divisor << 1) <= dividend) {
        divisor <<= 1;
        ++shift;
    }
    std::uint64_t quotient = 0;
    for (; shift >= 0; --shift) {
        quotient <<= 1;
        if (dividend >= divisor) {
            dividend -= divisor;
            quotient |= 1;
        }
        divisor >>= 1;
    }
    remainder = dividend;
    return quotient;
}

std::int64_t divide_signed(std::int64_t dividend, std::int64_t divisor, std::int64_t& remainder) {
    bool negative_dividend = dividend < 0;
    bool negative_divisor = divisor < 0;
    // Magnitudes through unsigned arithmetic, so the most negative value has one.
    std::uint64_t n = negative_dividend ? 0 - static_cast<std::uint64_t>(dividend)
                                        : static_cast<std::uint64_t>(dividend);
    std::uint64_t d = negative_divisor ? 0 - static_cast<std::uint64_t>(divisor)
                                       : static_cast<std::uint64_t>(divisor);
    std::uint64_t r = 0;
    std::uint64_t q = divide_unsigned(n, d, r);
    remainder = static_cast<std::int64_t>(negative_dividend ? 0 - r : r);
    return static_cast<std::int64_t>(negative_dividend != negative_divisor ? 0 - q : q);
}

}  // namespace suite::dos
