// Command-line words.
//
// The words of a command line are separated by blanks or control characters
// (any byte up to 32); there is no quoting, and each word is used exactly as
// typed. On the host the words are the arguments as the shell passed them;
// on Windows the command line as every Windows program splits it
// (CommandLineToArgvW), each word in UTF-8.
#pragma once

#include <cstddef>

namespace suite {

class Words {
public:
    static constexpr int kMaxWords = 64;

    // How many words the command line held, kept or not.
    int count() const { return count_; }
    // The word at `index`; an empty word past the kept ones, so that a loop
    // up to count() never reads outside them.
    const char* operator[](int index) const {
        return index >= 0 && index < kMaxWords && index < count_ ? words_[index] : "";
    }

    // Adds a word; words past kMaxWords are counted but not kept, so a
    // program that needs exactly two still sees that there are too many.
    void add(const char* word);

private:
    const char* words_[kMaxWords] = {};
    int count_ = 0;
};

// True when `word` is exactly `expected`.
bool word_is(const char* word, const char* expected);
// The rest of `word` after `prefix` ("--syntax=ca65" after "--syntax=" is
// "ca65"), or nullptr when the word does not begin with it.
const char* word_after(const char* word, const char* prefix);

// Splits a raw command tail of `length` bytes into words. The words are
// copied, each with a terminating zero, into `storage`, which needs
// length + 1 bytes.
void split_command_tail(const char* tail, std::size_t length, char* storage, Words& words);

}  // namespace suite
