// The names of files on the ATARI's disks, and the PC's names for them.
//
// DOS 2 names a file with 1 to 8 letters and digits, the first a letter, and
// an extension of up to 3 letters and digits, stored in the directory in
// upper case, each part filled with blanks. A PC name becomes such a name
// with its letters in upper case, its dot between the two parts; a PC name
// that cannot become one is refused with the rule it breaks, never changed
// into another. (Names other tools wrote on a disk are read as they stand:
// see entry_name.h.)
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos2.h"

namespace atrdisk {

// A name as the directory stores it: 8 and 3 characters, blanks after each part.
struct AtariName {
    char stored[formats::kStoredNameLength];
};

// The rule a name breaks.
enum class NameRule {
    kept,
    characters,        // only letters, digits and one dot
    first_letter,      // the first must be a letter
    name_length,       // at most 8 characters before the dot
    extension_length,  // at most 3 after it
};

// The PC's paths: '/' parts them, and on DOS also '\\' and a drive's ':';
// a path joined from parts takes the target's own separator.
bool is_path_separator(char c);
char path_separator();

// The ATARI name `word` spells, in upper case ("note.txt" is NOTE.TXT).
// Returns the rule the name breaks, or NameRule::kept.
NameRule atari_name(const char* word, AtariName& name);
// The same for the file a PC path names: its last part (after the last '/',
// on DOS also '\' or a drive's ':').
NameRule atari_name_of_path(const char* path, AtariName& name);

// The rule, as the words that end a refusal ("the first must be a letter").
const char* rule_text(NameRule rule);

bool same_name(const AtariName& a, const AtariName& b);

}  // namespace atrdisk
