#include "word_reader.h"

namespace suite {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The rest of `word` after `prefix` in any case, or nullptr.
const char* word_after_in_any_case(const char* word, const char* prefix) {
    for (; *prefix != 0; ++word, ++prefix) {
        if (lower(*word) != lower(*prefix)) {
            return nullptr;
        }
    }
    return word;
}

bool is_option_like(const char* word) { return word[0] == '-' && word[1] != 0; }

}  // namespace

void WordReader::add(const Rule& rule) {
    if (rule_count_ < kMostOptions) {
        rules_[rule_count_++] = rule;
    }
}

void WordReader::add_switch(const char* word, bool& given) {
    given = false;
    add({word, Takes::nothing, nullptr,
         [](const Rule& rule, const char*) {
             *static_cast<bool*>(rule.into) = true;
             return true;
         },
         &given, nullptr, 0, nullptr});
}

void WordReader::add_next_word(const char* word, const char*& value, const char* form) {
    add({word, Takes::next_word, form,
         [](const Rule& rule, const char* text) {
             *static_cast<const char**>(rule.into) = text;
             return true;
         },
         &value, nullptr, 0, nullptr});
}

void WordReader::add_text(const char* prefix, const char*& value, const char* form,
                          bool (*valid)(const char* text)) {
    add({prefix, Takes::value, form,
         [](const Rule& rule, const char* text) {
             const auto check = reinterpret_cast<bool (*)(const char*)>(rule.reader);
             if (check != nullptr && !check(text)) {
                 return false;
             }
             *static_cast<const char**>(rule.into) = text;
             return true;
         },
         &value, nullptr, 0, reinterpret_cast<void (*)()>(valid)});
}

const WordReader::Rule* WordReader::rule_of(const char* word, const char*& value) const {
    for (int i = 0; i < rule_count_; ++i) {
        const Rule& rule = rules_[i];
        const char* rest = match_ == Case::any ? word_after_in_any_case(word, rule.word)
                                               : word_after(word, rule.word);
        if (rest != nullptr && (rule.takes == Takes::value || *rest == 0)) {
            value = rest;
            return &rule;
        }
    }
    return nullptr;
}

WordsRead WordReader::read(const Words& words, int first, int least_names, int most_names) const {
    WordsRead read;
    auto fault = [&read](WordsRead::Fault kind, const char* word, const char* form) {
        read.fault = kind;
        read.word = word;
        read.form = form;
        return read;
    };
    if (words.count() > Words::kMaxWords) {
        return fault(WordsRead::Fault::names, nullptr, nullptr);
    }
    bool given[kMostOptions] = {};
    const int count = words.count();
    for (int at = first; at < count; ++at) {
        const char* word = words[at];
        // Before the names, the names' own words are names whatever they
        // look like: two words are always a converter's two file names.
        const bool name_only = placement_ == Placement::before_names &&
                               (read.name_count > 0 || count - at <= least_names);
        const char* value = nullptr;
        const Rule* rule = name_only ? nullptr : rule_of(word, value);
        if (rule == nullptr) {
            if (!name_only && is_option_like(word)) {
                return fault(option_fault_of(word), word, form_of_value_word(word));
            }
            if (read.name_count == most_names) {
                return fault(WordsRead::Fault::names, nullptr, nullptr);
            }
            read.names[read.name_count++] = word;
            continue;
        }
        const auto index = static_cast<std::size_t>(rule - rules_);
        if (given[index]) {
            return fault(WordsRead::Fault::repeated, rule->word, rule->form);
        }
        given[index] = true;
        if (rule->takes == Takes::next_word) {
            if (at + 1 == count) {
                return fault(WordsRead::Fault::no_value, word, rule->form);
            }
            value = words[++at];
        }
        if (!rule->read(*rule, value)) {
            return fault(WordsRead::Fault::bad_value, word, rule->form);
        }
    }
    if (read.name_count < least_names) {
        return fault(WordsRead::Fault::names, nullptr, nullptr);
    }
    return read;
}

// An option's word without its value ("--size" of "--size="), or another
// that the program does not take.
WordsRead::Fault WordReader::option_fault_of(const char* word) const {
    return form_of_value_word(word) != nullptr ? WordsRead::Fault::no_value
                                               : WordsRead::Fault::unknown_option;
}

const char* WordReader::form_of_value_word(const char* word) const {
    for (int i = 0; i < rule_count_; ++i) {
        const Rule& rule = rules_[i];
        const char* rest = match_ == Case::any ? word_after_in_any_case(rule.word, word)
                                               : word_after(rule.word, word);
        if (rule.takes == Takes::value && rest != nullptr && rest[0] == '=' && rest[1] == 0) {
            return rule.form;
        }
    }
    return nullptr;
}

void show_fault(Console& console, const WordsRead& read) {
    if (read.fault == WordsRead::Fault::none || read.fault == WordsRead::Fault::names) {
        return;
    }
    console.set_foreground(colour::kLightRed);
    switch (read.fault) {
        case WordsRead::Fault::unknown_option:
            console.text("Unknown option ");
            console.write_word(read.word);
            break;
        case WordsRead::Fault::bad_value:
            console.write_word(read.word);
            console.text(": ");
            console.text(read.form);
            break;
        case WordsRead::Fault::repeated: {
            // The option's name, without the '=' of its value.
            std::size_t length = 0;
            while (read.word[length] != 0 && read.word[length] != '=') {
                ++length;
            }
            console.text(read.word, length);
            console.text(" is given twice");
            break;
        }
        case WordsRead::Fault::no_value:
            console.write_word(read.word);
            console.text(" needs its value: ");
            console.text(read.form);
            break;
        case WordsRead::Fault::none:
        case WordsRead::Fault::names:
            break;
    }
    console.end_line();
    console.restore_starting_colour();
}

}  // namespace suite
