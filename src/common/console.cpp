#include "console.h"

#include "decimal.h"

namespace suite {

namespace {
std::size_t length_of(const char* text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}
}  // namespace

void Console::set_foreground(std::uint8_t foreground, bool blink) {
    std::uint8_t attribute = (attribute_ & kBackgroundMask) | (foreground & kForegroundMask);
    if (blink) {
        attribute |= kBlinkBit;
    }
    set_attribute(attribute);
}

void Console::set_background(std::uint8_t background) {
    set_attribute((attribute_ & ~kBackgroundMask) | ((background << 4) & kBackgroundMask));
}

void Console::set_attribute(std::uint8_t attribute) {
    if (attribute != attribute_) {
        attribute_ = attribute;
        put_attribute();
    }
}

void Console::text(const char* cp852) { put_text(cp852, length_of(cp852)); }

void Console::write_word(const char* word) { put_word(word, length_of(word)); }

void Console::number(std::int64_t value) {
    char digits[kDecimalDigitsMax];
    put_text(digits, format_decimal(value, digits));
}

}  // namespace suite
