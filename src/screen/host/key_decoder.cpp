#include "key_decoder.h"

#include <cstring>

#include "full_screen.h"

namespace suite {

namespace {

constexpr std::uint8_t kControlSequence = '[';
constexpr std::uint8_t kApplicationKey = 'O';
constexpr std::uint8_t kFirstFinalByte = 0x40;
constexpr std::uint8_t kLastFinalByte = 0x7E;

}  // namespace

void KeyDecoder::add(const std::uint8_t* bytes, std::size_t count) {
    if (count > room()) {
        count = room();
    }
    std::memcpy(pending_ + length_, bytes, count);
    length_ += count;
}

std::size_t KeyDecoder::sequence_length() const {
    if (length_ < 2) {
        return 0;
    }
    std::uint8_t second = pending_[1];
    if (second == Keyboard::kEscape) {
        return 1;  // the first ESC is a key of its own
    }
    if (second == kControlSequence) {
        for (std::size_t i = 2; i < length_; ++i) {
            if (pending_[i] >= kFirstFinalByte && pending_[i] <= kLastFinalByte) {
                return i + 1;
            }
        }
        return 0;
    }
    if (second == kApplicationKey) {
        return length_ >= 3 ? 3 : 0;
    }
    return 2;  // Alt with a key
}

bool KeyDecoder::next(std::uint8_t& key, std::int64_t time) {
    if (length_ == 0) {
        return false;
    }
    if (pending_[0] != Keyboard::kEscape) {
        key = pending_[0];
        drop(1);
        return true;
    }
    if (escape_seen_ < 0) {
        escape_seen_ = time;
    }
    bool gap_over = time - escape_seen_ >= kEscapeGap;
    std::size_t length = sequence_length();
    if (length == 1 || (length_ == 1 && gap_over)) {
        key = Keyboard::kEscape;
        drop(1);
        return true;
    }
    if (length == 0 && gap_over) {
        length = length_;  // a sequence cut short: one key all the same
    }
    if (length == 0) {
        return false;
    }
    key = 0;
    drop(length);
    return true;
}

void KeyDecoder::drop(std::size_t count) {
    std::memmove(pending_, pending_ + count, length_ - count);
    length_ -= count;
    escape_seen_ = -1;
}

}  // namespace suite
