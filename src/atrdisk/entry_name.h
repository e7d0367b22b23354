// The names of files as a disk's directory holds them, and the PC's names
// for the files extracted.
//
// DOS 2 writes names of upper-case letters and digits (atari_name.h), but
// other DOSes and PC tools write any bytes there, and DOS reads such a file
// all the same. So every name is read as it stands: it is shown, and named
// on the command line, as its bytes spell it, each part without the blanks
// that fill it; only on the way to the PC does it become a name every PC
// takes (Linux, Windows and DOS alike, so that one disk extracts the same
// everywhere):
//
//     a name on the disk            shown and named as   extracted as
//     NOTE.TXT (DOS's own)          NOTE.TXT             NOTE.TXT
//     lower case                    note.txt             note.txt
//     a blank inside a part         MY FILE.TXT          MY_FILE.TXT
//     other signs                   A-B.TXT, ../X        A_B.TXT, ___X
//     bytes above 127               code page 852        _ for each
//     control bytes (below 32, 127) ^A, ^[, ^?           _ for each
//     blanks only before the dot    .TXT                 _.TXT
//     a device of DOS and Windows   CON, NUL.TXT         CON_, NUL_.TXT
//
// The devices are CON, PRN, AUX, NUL, COM0 to COM9 and LPT0 to LPT9, in any
// case and with any extension: Windows and DOS open the device for such a
// name wherever the file is, so the base name is given a '_'.
#pragma once

#include <cstddef>

#include "atari_name.h"
#include "dos2.h"

namespace atrdisk {

// A name as shown: each byte at most two characters, a dot, the ending 0.
inline constexpr std::size_t kShownNameSize = 2 * formats::kStoredNameLength + 2;
// A name as extracted: the base name, its '_', a dot, the extension, the 0.
inline constexpr std::size_t kExtractedNameSize = formats::kStoredNameLength + 3;

// `length` stored bytes as the console shows them (control bytes in caret
// notation, the rest as they are, code page 852 above 127), into `out`
// (room for 2 x length); returns the length shown.
std::size_t show_stored(const char* stored, std::size_t length, char* out);

// "NAME.EXT", or "NAME" with no extension, as shown.
void shown_name(const AtariName& name, char (&out)[kShownNameSize]);

// True when `word`, as typed, is the name as it stands: its bytes up to
// the blanks that fill each part, a dot between the parts when there is an
// extension.
bool is_spelled(const char* word, const AtariName& name);

// The name the PC is given for the file: see the table above.
void extracted_name(const AtariName& name, char (&out)[kExtractedNameSize]);

// True when the `length` characters at `base` name a device of DOS and Windows.
bool is_device_name(const char* base, std::size_t length);

// True when two PC names are one to a PC that ignores case (Windows, DOS).
bool same_pc_name(const char* a, const char* b);

}  // namespace atrdisk
