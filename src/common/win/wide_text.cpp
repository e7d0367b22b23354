#include "wide_text.h"

namespace suite::wide {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The next code point of `text` at `at` (a surrogate pair as one), and
// where the one after it starts.
char32_t next_point(const char16_t* text, std::size_t& at) {
    const char32_t unit = text[at++];
    if (is_high_surrogate(unit) && is_low_surrogate(text[at])) {
        const char32_t low = text[at++];
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    return unit;
}

std::size_t length_of(char32_t point) {
    return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

// The code point of the sequence at `text`, and its length; a byte that
// starts no whole sequence is U+FFFD, one byte long.
char32_t decode(const unsigned char* text, std::size_t& length) {
    const unsigned char first = text[0];
    length = 1;
    if (first < 0x80) {
        return first;
    }
    std::size_t more = 0;
    char32_t point = 0;
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        more = 1, point = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        more = 2, point = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        more = 3, point = first & 0x07, least = 0x10000;
    } else {
        return kReplacement;
    }
    for (std::size_t i = 1; i <= more; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return kReplacement;
        }
        point = point << 6 | (text[i] & 0x3F);
    }
    if (point < least || point > 0x10FFFF) {
        return kReplacement;  // an overlong form, or beyond Unicode
    }
    length = more + 1;
    return point;
}

}  // namespace

std::size_t utf8_length(const char16_t* text) {
    std::size_t length = 0;
    for (std::size_t at = 0; text[at] != 0;) {
        length += length_of(next_point(text, at));
    }
    return length;
}

void to_utf8(const char16_t* text, char* out) {
    for (std::size_t at = 0; text[at] != 0;) {
        const char32_t point = next_point(text, at);
        switch (length_of(point)) {
            case 1:
                *out++ = static_cast<char>(point);
                break;
            case 2:
                *out++ = static_cast<char>(0xC0 | point >> 6);
                *out++ = static_cast<char>(0x80 | (point & 0x3F));
                break;
            case 3:
                *out++ = static_cast<char>(0xE0 | point >> 12);
                *out++ = static_cast<char>(0x80 | (point >> 6 & 0x3F));
                *out++ = static_cast<char>(0x80 | (point & 0x3F));
                break;
            default:
                *out++ = static_cast<char>(0xF0 | point >> 18);
                *out++ = static_cast<char>(0x80 | (point >> 12 & 0x3F));
                *out++ = static_cast<char>(0x80 | (point >> 6 & 0x3F));
                *out++ = static_cast<char>(0x80 | (point & 0x3F));
                break;
        }
    }
    *out = 0;
}

bool to_utf16(const char* text, char16_t* out, std::size_t capacity) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t used = 0;
    for (std::size_t at = 0; bytes[at] != 0;) {
        std::size_t length = 0;
        const char32_t point = decode(bytes + at, length);
        at += length;
        const std::size_t units = point >= 0x10000 ? 2 : 1;
        if (used + units + 1 > capacity) {
            return false;
        }
        if (units == 2) {
            out[used++] = static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out[used++] = static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            out[used++] = static_cast<char16_t>(point);
        }
    }
    if (used + 1 > capacity) {
        return false;
    }
    out[used] = 0;
    return true;
}

}  // namespace suite::wide
