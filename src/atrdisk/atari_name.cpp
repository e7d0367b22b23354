#include "atari_name.h"

#include "platform.h"
#include "platform_config.h"

namespace atrdisk {

namespace {

using formats::kExtensionLength;
using formats::kNameLength;

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The last part of a path.
const char* last_part(const char* path) {
    const char* part = path;
    for (const char* at = path; *at != 0; ++at) {
        if (is_path_separator(*at)) {
            part = at + 1;
        }
    }
    return part;
}

}  // namespace

bool is_path_separator(char c) { return suite::platform::is_path_separator(c); }

char path_separator() { return suite::platform::path_separator(); }

NameRule atari_name_of_path(const char* path, AtariName& name) {
    return atari_name(last_part(path), name);
}

NameRule atari_name(const char* part, AtariName& name) {
    for (char& c : name.stored) {
        c = ' ';
    }
    std::size_t name_length = 0;
    std::size_t extension_length = 0;
    bool in_extension = false;
    for (const char* at = part; *at != 0; ++at) {
        const char c = upper(*at);
        if (c == '.' && !in_extension) {
            in_extension = true;
            continue;
        }
        if (!is_letter(c) && !is_digit(c)) {
            return NameRule::characters;
        }
        std::size_t& length = in_extension ? extension_length : name_length;
        const std::size_t width = in_extension ? kExtensionLength : kNameLength;
        if (length < width) {
            name.stored[(in_extension ? kNameLength : 0) + length] = c;
        }
        ++length;
    }
    if (name_length == 0 || !is_letter(upper(part[0]))) {
        return NameRule::first_letter;
    }
    if (name_length > kNameLength) {
        return NameRule::name_length;
    }
    if (extension_length > kExtensionLength) {
        return NameRule::extension_length;
    }
    return NameRule::kept;
}

const char* rule_text(NameRule rule) {
    switch (rule) {
        case NameRule::characters:
            return "only letters, digits and one dot";
        case NameRule::first_letter:
            return "the first must be a letter";
        case NameRule::name_length:
            return "at most 8 characters before the dot";
        case NameRule::extension_length:
            return "at most 3 characters after the dot";
        case NameRule::kept:
            break;
    }
    return "";
}

bool same_name(const AtariName& a, const AtariName& b) {
    for (std::size_t i = 0; i < formats::kStoredNameLength; ++i) {
        if (a.stored[i] != b.stored[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace atrdisk
