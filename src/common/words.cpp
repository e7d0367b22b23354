#include "words.h"

namespace suite {

namespace {
bool is_separator(char byte) { return static_cast<unsigned char>(byte) <= ' '; }
}  // namespace

void Words::add(const char* word) {
    if (count_ < kMaxWords) {
        words_[count_] = word;
    }
    ++count_;
}

void split_command_tail(const char* tail, std::size_t length, char* storage, Words& words) {
    std::size_t out = 0;
    std::size_t at = 0;
    while (at < length) {
        while (at < length && is_separator(tail[at])) {
            ++at;
        }
        if (at == length) {
            break;
        }
        const char* word = storage + out;
        while (at < length && !is_separator(tail[at])) {
            storage[out++] = tail[at++];
        }
        storage[out++] = 0;
        words.add(word);
    }
    // Every word already ends in a zero; an empty tail still leaves an empty
    // string (writing past the last word's zero would leave the storage).
    if (out == 0) {
        storage[0] = 0;
    }
}

const char* word_after(const char* word, const char* prefix) {
    for (; *prefix != 0; ++word, ++prefix) {
        if (*word != *prefix) {
            return nullptr;
        }
    }
    return word;
}

bool word_is(const char* word, const char* expected) {
    const char* rest = word_after(word, expected);
    return rest != nullptr && *rest == 0;
}

}  // namespace suite
