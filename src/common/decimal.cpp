#include "decimal.h"

namespace suite {

std::size_t format_decimal(std::uint64_t value, char* out) {
    char reversed[kDecimalDigitsMax];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = reversed[count - 1 - i];
    }
    return count;
}

std::size_t format_decimal(std::int64_t value, char* out) {
    if (value >= 0) {
        return format_decimal(static_cast<std::uint64_t>(value), out);
    }
    out[0] = '-';
    // Negate in unsigned arithmetic so that the most negative value works.
    std::uint64_t magnitude = 0 - static_cast<std::uint64_t>(value);
    return 1 + format_decimal(magnitude, out + 1);
}

}  // namespace suite
