#include "entry_name.h"

#include "shown_word.h"

namespace atrdisk {

namespace {

using formats::kExtensionLength;
using formats::kNameLength;

// The bytes of a part up to the blanks that fill it.
std::size_t part_length(const char* part, std::size_t width) {
    while (width > 0 && part[width - 1] == ' ') {
        --width;
    }
    return width;
}

bool is_pc_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_upper(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

// The part's bytes with every one a PC might not take as '_'.
std::size_t extracted_part(const char* part, std::size_t length, char* out) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = is_pc_character(part[i]) ? part[i] : '_';
    }
    return length;
}

}  // namespace

std::size_t show_stored(const char* stored, std::size_t length, char* out) {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < length; ++i) {
        shown += suite::shown_word_byte(static_cast<std::uint8_t>(stored[i]), out + shown);
    }
    return shown;
}

void shown_name(const AtariName& name, char (&out)[kShownNameSize]) {
    const char* extension = name.stored + kNameLength;
    std::size_t length = show_stored(name.stored, part_length(name.stored, kNameLength), out);
    const std::size_t extension_length = part_length(extension, kExtensionLength);
    if (extension_length > 0) {
        out[length++] = '.';
        length += show_stored(extension, extension_length, out + length);
    }
    out[length] = 0;
}

bool is_spelled(const char* word, const AtariName& name) {
    const char* extension = name.stored + kNameLength;
    const std::size_t base_length = part_length(name.stored, kNameLength);
    const std::size_t extension_length = part_length(extension, kExtensionLength);
    std::size_t at = 0;
    for (; at < base_length; ++at) {
        if (word[at] == 0 || word[at] != name.stored[at]) {
            return false;
        }
    }
    if (extension_length == 0) {
        return word[at] == 0;
    }
    if (word[at++] != '.') {
        return false;
    }
    for (std::size_t i = 0; i < extension_length; ++i, ++at) {
        if (word[at] == 0 || word[at] != extension[i]) {
            return false;
        }
    }
    return word[at] == 0;
}

void extracted_name(const AtariName& name, char (&out)[kExtractedNameSize]) {
    const char* extension = name.stored + kNameLength;
    std::size_t length = extracted_part(name.stored, part_length(name.stored, kNameLength), out);
    if (length == 0 || is_device_name(out, length)) {
        out[length++] = '_';
    }
    const std::size_t extension_length = part_length(extension, kExtensionLength);
    if (extension_length > 0) {
        out[length++] = '.';
        length += extracted_part(extension, extension_length, out + length);
    }
    out[length] = 0;
}

bool is_device_name(const char* base, std::size_t length) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    if (length == 3) {
        for (const char* device : kDevices) {
            if (same_upper(base, device, 3)) {
                return true;
            }
        }
        return false;
    }
    return length == 4 && (same_upper(base, "COM", 3) || same_upper(base, "LPT", 3)) &&
           base[3] >= '0' && base[3] <= '9';
}

bool same_pc_name(const char* a, const char* b) {
    for (; *a != 0 && *b != 0; ++a, ++b) {
        if (upper(*a) != upper(*b)) {
            return false;
        }
    }
    return *a == *b;
}

}  // namespace atrdisk
