#include "standard_output.h"

#include "decimal.h"
#include "platform.h"
#include "shown_word.h"

namespace suite {

void StandardOutput::text(const char* text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    this->text(text, length);
}

void StandardOutput::text(const char* text, std::size_t length) {
    while (length > 0) {
        if (length_ == kBufferSize) {
            flush();
        }
        std::size_t room = kBufferSize - length_;
        std::size_t count = length < room ? length : room;
        for (std::size_t i = 0; i < count; ++i) {
            buffer_[length_ + i] = text[i];
        }
        length_ += count;
        text += count;
        length -= count;
    }
}

void StandardOutput::number(std::uint64_t value) {
    char digits[kDecimalDigitsMax];
    text(digits, format_decimal(value, digits));
}

void StandardOutput::word(const char* word) {
    if (!platform::standard_output_is_terminal()) {
        text(word);
        return;
    }
    for (; *word != 0; ++word) {
        char shown[kShownByteMax];
        text(shown, shown_word_byte(static_cast<std::uint8_t>(*word), shown));
    }
}

void StandardOutput::end_line() {
    text(platform::standard_line_end());
    flush();
}

void StandardOutput::flush() {
    if (length_ != 0) {
        platform::write_standard_output(buffer_, length_);
        length_ = 0;
    }
}

}  // namespace suite
