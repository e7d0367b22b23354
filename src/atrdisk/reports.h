// What atrdisk shows: its refusals, the counts of sectors, a report's end,
// and what the checks of an image found, one line each.
#pragma once

#include <cstddef>

#include "atari_name.h"
#include "console.h"
#include "entry_name.h"
#include "file_system.h"
#include "image_file.h"
#include "messages.h"

namespace atrdisk {

// A refusal: one line in light red, then an empty line in the starting
// colour once the message ends.
class Refusal {
public:
    explicit Refusal(suite::Console& console) : message_(console, suite::colour::kLightRed) {}

    Refusal& text(const char* text) {
        message_.text(text);
        return *this;
    }
    Refusal& text(const char* text, std::size_t length) {
        message_.text(text, length);
        return *this;
    }
    Refusal& word(const char* word) {
        message_.word(word);
        return *this;
    }
    Refusal& number(unsigned value) {
        message_.number(value);
        return *this;
    }
    // An ATARI name as it stands on the disk (see entry_name.h).
    Refusal& name(const AtariName& name) {
        char shown[kShownNameSize];
        shown_name(name, shown);
        message_.text(shown);
        return *this;
    }

private:
    suite::Message message_;
};

// `value` with at least three digits, as DOS shows its counts of sectors.
void show_count(suite::Console& console, unsigned value);
void show_free_sectors(suite::Console& console, unsigned free);
// The end of a report: the starting colour and an empty line.
void end_report(suite::Console& console);

// That the name `word`, as typed, is no ATARI name, and why.
void show_not_an_atari_name(suite::Console& console, const char* word, NameRule rule);

// Why the file `image` is no disk image atrdisk reads, in one line.
void show_image_fault(suite::Console& console, const char* image, const LoadedImage& loaded);
// What a check of the file system on `image` found, in one line.
void show_finding(suite::Console& console, const char* image, const FileSystem& files,
                  const Check& check);

}  // namespace atrdisk
