// Decimal numbers as the suite writes them: no leading blanks or zeros, a
// minus sign for negative values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

inline constexpr std::size_t kDecimalDigitsMax = 21;

// Writes `value` into `out` (no terminator); returns the number of characters.
std::size_t format_decimal(std::int64_t value, char* out);
std::size_t format_decimal(std::uint64_t value, char* out);

}  // namespace suite
