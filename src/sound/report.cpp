#include "report.h"

#include "decimal.h"

namespace sound {

std::size_t format_duration(std::int32_t data_size, std::int32_t sample_rate, char* out) {
    char text[kDurationTextMax];
    std::size_t length = 0;
    if (sample_rate == 0) {
        for (char c : kNoDuration) {
            if (c != 0) {
                text[length++] = c;
            }
        }
    } else {
        // Whole hundredths, from the exact quotient of the two integers.
        std::int64_t numerator = std::int64_t{data_size} * 100;
        std::int64_t denominator = sample_rate;
        bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
        std::uint64_t a = static_cast<std::uint64_t>(numerator < 0 ? -numerator : numerator);
        std::uint64_t b = static_cast<std::uint64_t>(denominator < 0 ? -denominator : denominator);
        std::uint64_t hundredths = (2 * a + b) / (2 * b);

        if (negative) {
            text[length++] = '-';
        }
        length += suite::format_decimal(hundredths / 100, text + length);
        text[length++] = '.';
        text[length++] = static_cast<char>('0' + hundredths / 10 % 10);
        text[length++] = static_cast<char>('0' + hundredths % 10);
    }

    std::size_t padding = length < kDurationWidth ? kDurationWidth - length : 0;
    for (std::size_t i = 0; i < padding; ++i) {
        out[i] = ' ';
    }
    for (std::size_t i = 0; i < length; ++i) {
        out[padding + i] = text[i];
    }
    return padding + length;
}

}  // namespace sound
