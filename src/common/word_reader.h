// Reading a program's command line: its options and its names.
//
// A program says which options it takes, each bound to a variable of its
// own, and how many names (file names, as typed) follow; read() goes
// through the words once and fills the variables and the names. An option
// is one of
//
//     --lf            a switch: given or not
//     -C dir          a word with the next word as its value
//     --label=NAME    a value after '=': any text, or checked by the program
//     --dither=none   one of a table of choices
//     --size=WxH      a value read by a function of the program's
//
// each at most once. Options stand before the names (and the last words,
// as many as the names a program needs, are names whatever they look like:
// two words are always a converter's two file names), or
// (Placement::anywhere, for a program with commands) anywhere among them,
// where every word that begins with '-' must be an option. A word matches an option
// exactly, or in any case with Case::any (DOS users type in upper case).
//
// When the words make no call, the result says why, and show_fault() turns
// that into one line for the console, which a program shows before its
// usage screen: an unknown option, a value its option does not take (with
// what it takes), an option given twice or without its value. Too few or too
// many names need no line: the usage screen says it all.
//
// The reader keeps everything in fixed tables (no heap), so the same code
// reads a DOS command tail.
#pragma once

#include <cstddef>

#include "console.h"
#include "words.h"

namespace suite {

template <typename T>
struct Choice {
    const char* name;
    T value;
};

struct WordsRead {
    enum class Fault { none, names, unknown_option, bad_value, repeated, no_value };
    Fault fault = Fault::none;
    const char* word = nullptr;  // the word at fault
    const char* form = nullptr;  // what its option takes, in words
    // The names, in their order.
    const char* names[Words::kMaxWords] = {};
    int name_count = 0;

    bool ok() const { return fault == Fault::none; }
};

class WordReader {
public:
    enum class Placement { before_names, anywhere };
    enum class Case { exact, any };

    static constexpr int kMostOptions = 8;

    explicit WordReader(Placement placement = Placement::before_names, Case match = Case::exact)
        : placement_(placement), match_(match) {}

    // `word` alone; `given` becomes true.
    void add_switch(const char* word, bool& given);
    // `word`, then the next word as `value`.
    void add_next_word(const char* word, const char*& value, const char* form);
    // `prefix` ("--label=") and the rest of the word as `value`; `valid`,
    // when there is one, says whether it is a value of the option.
    void add_text(const char* prefix, const char*& value, const char* form,
                  bool (*valid)(const char* text) = nullptr);
    // `prefix` and one of the names of `choices`.
    template <typename T, std::size_t N>
    void add_choice(const char* prefix, const Choice<T> (&choices)[N], T& value, const char* form) {
        add({prefix, Takes::value, form, &read_choice<T>, &value, choices, N, nullptr});
    }
    // `prefix` and a value that `read` reads into `value` (false when it is
    // none of the option's).
    template <typename T>
    void add_value(const char* prefix, bool (*read)(const char* text, T& value), T& value,
                   const char* form) {
        add({prefix, Takes::value, form, &read_with<T>, &value, nullptr, 0,
             reinterpret_cast<void (*)()>(read)});
    }

    // The words from `first` on, with between `least_names` and
    // `most_names` names.
    WordsRead read(const Words& words, int first, int least_names, int most_names) const;

private:
    enum class Takes { nothing, next_word, value };
    struct Rule {
        const char* word;
        Takes takes;
        const char* form;
        // Reads `text` into the rule's variable; false when it is no value
        // of the option.
        bool (*read)(const Rule& rule, const char* text);
        void* into;
        const void* table;  // a choice's names and values
        std::size_t table_size;
        void (*reader)();  // a value's function, as the program gave it
    };

    template <typename T>
    static bool read_choice(const Rule& rule, const char* text) {
        const auto* choices = static_cast<const Choice<T>*>(rule.table);
        for (std::size_t i = 0; i < rule.table_size; ++i) {
            if (word_is(text, choices[i].name)) {
                *static_cast<T*>(rule.into) = choices[i].value;
                return true;
            }
        }
        return false;
    }
    template <typename T>
    static bool read_with(const Rule& rule, const char* text) {
        const auto read = reinterpret_cast<bool (*)(const char*, T&)>(rule.reader);
        return read(text, *static_cast<T*>(rule.into));
    }

    void add(const Rule& rule);
    // The rule `word` is an option of, and where its value begins; null
    // when it is none.
    const Rule* rule_of(const char* word, const char*& value) const;
    WordsRead::Fault option_fault_of(const char* word) const;
    // The form of the option that takes a value after `word` and '='.
    const char* form_of_value_word(const char* word) const;

    Placement placement_;
    Case match_;
    Rule rules_[kMostOptions] = {};
    int rule_count_ = 0;
};

// The line that says what is wrong with the words, in light red; nothing
// for a wrong number of names. The colour is the starting one afterwards.
void show_fault(Console& console, const WordsRead& read);

}  // namespace suite
