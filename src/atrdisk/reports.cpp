#include "reports.h"

#include <cstddef>
#include <cstdint>

#include "atari_name.h"
#include "console.h"
#include "decimal.h"
#include "disk.h"
#include "entry_name.h"
#include "exit_codes.h"
#include "failure.h"
#include "file.h"
#include "file_system.h"
#include "image_file.h"
#include "messages.h"
#include "platform.h"

namespace atrdisk {

namespace {

using namespace suite::colour;
using formats::Dos2Layout;
using suite::Console;

}  // namespace

void show_not_an_atari_name(Console& console, const char* word, NameRule rule) {
    Refusal(console)
        .text("Name ")
        .word(word)
        .text(" is no ATARI name: ")
        .text(rule_text(rule))
        .text(".");
}

void show_count(Console& console, unsigned value) {
    char digits[suite::kDecimalDigitsMax];
    const std::size_t length = suite::format_decimal(std::uint64_t{value}, digits);
    for (std::size_t i = length; i < 3; ++i) {
        console.text("0");
    }
    console.text(digits, length);
}

void show_free_sectors(Console& console, unsigned free) {
    show_count(console, free);
    console.line(" FREE SECTORS");
}

void end_report(Console& console) {
    console.restore_starting_colour();
    console.end_line();
}

void show_image_fault(Console& console, const char* image, const LoadedImage& loaded) {
    Refusal refusal(console);
    refusal.text("File ").word(image);
    switch (loaded.fault) {
        case ImageFault::not_atr:
            refusal.text(" is not an ATR disk image.");
            break;
        case ImageFault::geometry:
            refusal.text(" is no whole number of sectors of 128 or 256 bytes.");
            break;
        case ImageFault::layout:
            refusal.text(" has ")
                .number(loaded.geometry.sector_count)
                .text(" sectors of ")
                .number(loaded.geometry.sector_size)
                .text(" bytes: not a disk of DOS 2.");
            break;
        case ImageFault::shorter:
            refusal.text(" is shorter than its header says.");
            break;
        case ImageFault::longer:
            refusal.text(" is longer than its header says.");
            break;
        case ImageFault::none:
            break;
    }
}

// What each finding says, in the order of Finding: %I the image's name, %N
// the file's, %E the number of its entry, %S the sector, %V and %O the
// values the check found.
constexpr const char* kFindingTexts[] = {
    "",
    "File %I holds no DOS 2 disk: its VTOC starts with %V, not 2.",
    "Entry %E of the directory of %I has flags DOS does not write: %V.",
    "Entry %E of the directory of %I is a subdirectory of MyDOS (flags %V), which DOS 2 does "
    "not read.",
    "Entry %E of the directory of %I is a file of MyDOS with 16-bit sector links (flags %V), "
    "which DOS 2 does not read.",
    "Entries %V and %E of the directory of %I are both %N.",
    "%N on %I starts at sector %S, outside the files.",
    "The chain of %N on %I leaves the files: sector %V leads to %S.",
    "The chain of %N on %I comes back to sector %S: it loops.",
    "Sector %S of %N on %I carries file number %V, not %E.",
    "Sector %S of %N on %I says it holds %V bytes, more than it has.",
    "The directory of %I gives %N %V sectors; its chain has %O.",
    "The VTOC of %I marks sector %S of %N free.",
    "The VTOC of %I marks sector %S in use, but no file holds it.",
    "The VTOC of %I marks sector %S free, which DOS keeps for itself.",
    "The VTOC of %I counts %V free sectors; its bitmap has %O.",
    "The second VTOC of %I counts %V free sectors; its bitmap has %O.",
    "The second VTOC of %I disagrees with the first on sector %S.",
};
static_assert(sizeof kFindingTexts / sizeof kFindingTexts[0] ==
              static_cast<std::size_t>(Finding::copy_differs) + 1);

// What a check found, in one line.
void show_finding(Console& console, const char* image, const FileSystem& files,
                  const Check& check) {
    Refusal refusal(console);
    for (const char* at = kFindingTexts[static_cast<std::size_t>(check.finding)]; *at != 0;) {
        if (*at != '%') {
            std::size_t length = 0;
            while (at[length] != 0 && at[length] != '%') {
                ++length;
            }
            refusal.text(at, length);
            at += length;
            continue;
        }
        switch (at[1]) {
            case 'I':
                refusal.word(image);
                break;
            case 'N':
                refusal.name(files.entry(check.entry).name);
                break;
            case 'E':
                refusal.number(check.entry);
                break;
            case 'S':
                refusal.number(check.sector);
                break;
            case 'V':
                refusal.number(check.value);
                break;
            default:
                refusal.number(check.other);
                break;
        }
        at += 2;
    }
}

}  // namespace atrdisk
