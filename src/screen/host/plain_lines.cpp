#include "plain_lines.h"

#include <cstdint>

#include "cp852.h"

namespace suite {

namespace {

bool is_drawing_character(char32_t character) {
    return character == U' ' || (character >= U'\u2500' && character <= U'\u259F');
}

}  // namespace

void PlainLines::add(const char* cp852, std::size_t length) {
    for (std::size_t i = 0; i < length && length_ < kTextRoom; ++i) {
        text_[length_++] = cp852[i];
    }
}

std::size_t PlainLines::end_text(char (&line)[kLineMostWritten]) {
    std::size_t first = 0;
    std::size_t last = length_;
    length_ = 0;
    while (first < last && text_[first] == ' ') {
        ++first;
    }
    while (last > first && text_[last - 1] == ' ') {
        --last;
    }
    bool has_text = false;
    for (std::size_t i = first; i < last; ++i) {
        if (!is_drawing_character(cp852_to_unicode(static_cast<std::uint8_t>(text_[i])))) {
            has_text = true;
        }
    }
    if (!has_text) {
        return 0;
    }
    std::size_t length = 0;
    for (std::size_t i = first; i < last; ++i) {
        length += cp852_to_utf8(static_cast<std::uint8_t>(text_[i]), line + length);
    }
    line[length++] = '\n';
    return length;
}

}  // namespace suite
