#include "number_emitter.h"

#include <array>

namespace asmsource {

namespace {

// The decimal text of every byte value, its digits in the first bytes of a
// four-byte cell and their count in the last one, so that a number is one
// fixed-size copy and an add.
struct DecimalTable {
    std::array<std::array<std::uint8_t, 4>, 256> cells{};

    constexpr DecimalTable() {
        for (unsigned value = 0; value < 256; ++value) {
            std::array<std::uint8_t, 4>& cell = cells[value];
            unsigned length = 0;
            if (value >= 100) {
                cell[length++] = static_cast<std::uint8_t>('0' + value / 100);
            }
            if (value >= 10) {
                cell[length++] = static_cast<std::uint8_t>('0' + value / 10 % 10);
            }
            cell[length++] = static_cast<std::uint8_t>('0' + value % 10);
            cell[3] = static_cast<std::uint8_t>(length);
        }
    }
};

constexpr DecimalTable kDecimal;

constexpr std::uint8_t kLineStart[] = {'\r', '\n', ' ', 'D', 'B', ' '};

// Writes the number and returns the end of its digits; the cell's fourth
// byte lands past them and is overwritten by what follows.
inline std::uint8_t* put_number(std::uint8_t* out, std::uint8_t value) {
    const std::array<std::uint8_t, 4>& cell = kDecimal.cells[value];
    out[0] = cell[0];
    out[1] = cell[1];
    out[2] = cell[2];
    out[3] = cell[3];
    return out + cell[3];
}

}  // namespace

std::size_t NumberEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text) {
    std::uint8_t* out = text;
    const std::uint8_t* end = input + count;
    while (input != end) {
        if (items_ == 0) {
            for (std::uint8_t byte : kLineStart) {
                *out++ = byte;
            }
        } else {
            *out++ = ',';
        }
        out = put_number(out, *input++);
        if (++items_ == kItemsPerLine) {
            items_ = 0;
        }
    }
    return static_cast<std::size_t>(out - text);
}

std::size_t NumberEmitter::finish(std::uint8_t* text) const {
    text[0] = '\r';
    text[1] = '\n';
    return 2;
}

}  // namespace asmsource
