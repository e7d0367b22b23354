// ATRDISK: files between the PC and ATR images of the ATARI's disks in the
// layout of DOS 2.0S and DOS 2.5 (see dos2.h), one command a run.
#include <cstddef>
#include <cstdint>

#include "atari_name.h"
#include "boot_code.h"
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
#include "programs.h"
#include "words.h"

namespace atrdisk {

namespace {

using namespace suite::colour;
using formats::Dos2Layout;
using suite::Console;

constexpr int kMostNames = suite::Words::kMaxWords;

enum class Command { create, add, list, extract, remove, boot };

// What the command line asks for.
struct Request {
    Command command = Command::list;
    const Dos2Layout* layout = nullptr;  // create's density, when one is asked for
    bool boot = false;                   // create's --boot: the loader in the boot sectors
    const char* image = nullptr;
    const char* directory = nullptr;  // extract's -C
    const char* names[kMostNames] = {};
    int name_count = 0;
};

// `word` is `lower` in any case: DOS users type commands in upper case.
bool is_word(const char* word, const char* lower) {
    for (; *lower != 0; ++word, ++lower) {
        const char c = *word >= 'A' && *word <= 'Z' ? static_cast<char>(*word - 'A' + 'a') : *word;
        if (c != *lower) {
            return false;
        }
    }
    return *word == 0;
}

bool parse_command(const char* word, Command& command) {
    static const struct {
        const char* word;
        Command command;
    } kCommands[] = {{"create", Command::create}, {"add", Command::add},
                     {"list", Command::list},     {"extract", Command::extract},
                     {"delete", Command::remove}, {"boot", Command::boot}};
    for (const auto& known : kCommands) {
        if (is_word(word, known.word)) {
            command = known.command;
            return true;
        }
    }
    return false;
}

// create's options: the disk's density.
bool parse_density(const char* word, const Dos2Layout*& layout) {
    if (is_word(word, "--enhanced")) {
        layout = &formats::kEnhancedDensity;
    } else if (is_word(word, "--double")) {
        layout = &formats::kDoubleDensity;
    }
    return layout != nullptr;
}

// False for words that make no request: the usage screen.
bool parse_request(const suite::Words& words, Request& request) {
    if (words.count() < 2 || words.count() > kMostNames ||
        !parse_command(words[0], request.command)) {
        return false;
    }
    for (int i = 1; i < words.count(); ++i) {
        const char* word = words[i];
        if (request.command == Command::create && request.layout == nullptr &&
            parse_density(word, request.layout)) {
            continue;
        }
        if (request.command == Command::create && is_word(word, "--boot") && !request.boot) {
            request.boot = true;
        } else if (request.command == Command::extract && is_word(word, "-c") &&
                   request.directory == nullptr && i + 1 < words.count()) {
            request.directory = words[++i];
        } else if (word[0] == '-') {
            return false;
        } else if (request.image == nullptr) {
            request.image = word;
        } else {
            request.names[request.name_count++] = word;
        }
    }
    if (request.image == nullptr) {
        return false;
    }
    switch (request.command) {
        case Command::add:
        case Command::remove:
            return request.name_count > 0;
        case Command::list:
        case Command::boot:
            return request.name_count == 0;
        case Command::create:
        case Command::extract:
            break;
    }
    return true;
}

void show_usage(Console& console) {
    console.set_foreground(kLightRed);
    console.line("ATRDISK v1.0");
    console.line("Files on ATR disk images of DOS 2.0S and DOS 2.5");
    console.end_line();
    console.set_foreground(kYellow);
    console.line("Use:  ATRDISK create [--enhanced | --double] [--boot] image.atr [file ...]");
    console.line("      ATRDISK add image.atr file ...");
    console.line("      ATRDISK list image.atr");
    console.line("      ATRDISK extract image.atr [name ...] [-C dir]");
    console.line("      ATRDISK delete image.atr name ...");
    console.line("      ATRDISK boot image.atr");
    console.end_line();
    console.restore_starting_colour();
    console.end_line();
}

// A refusal: one line in light red, then an empty line in the starting
// colour once the message ends.
class Refusal {
public:
    explicit Refusal(Console& console) : console_(console) { console.set_foreground(kLightRed); }
    ~Refusal() {
        console_.end_line();
        console_.restore_starting_colour();
        console_.end_line();
    }
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;

    Refusal& text(const char* text) {
        console_.text(text);
        return *this;
    }
    Refusal& text(const char* text, std::size_t length) {
        console_.text(text, length);
        return *this;
    }
    Refusal& word(const char* word) {
        console_.write_word(word);
        return *this;
    }
    Refusal& number(unsigned value) {
        console_.number(value);
        return *this;
    }
    Refusal& name(const AtariName& name) {
        char shown[kShownNameSize];
        shown_name(name, shown);
        console_.text(shown);
        return *this;
    }

private:
    Console& console_;
};

// `value` with at least three digits, as DOS shows its counts of sectors.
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

// The end of a report: the starting colour and an empty line.
void end_report(Console& console) {
    console.restore_starting_colour();
    console.end_line();
}

// The ATARI names of the files whose paths create and add are given; false,
// with the refusal shown, when one cannot be an ATARI name or two are one:
// atrdisk writes no name DOS would not write itself.
bool take_names(const Request& request, AtariName* names, Console& console) {
    for (int i = 0; i < request.name_count; ++i) {
        const char* word = request.names[i];
        if (const NameRule rule = atari_name_of_path(word, names[i]); rule != NameRule::kept) {
            Refusal(console)
                .text("Name ")
                .word(word)
                .text(" is no ATARI name: ")
                .text(rule_text(rule))
                .text(".");
            return false;
        }
        for (int earlier = 0; earlier < i; ++earlier) {
            if (same_name(names[earlier], names[i])) {
                Refusal(console)
                    .text("Names ")
                    .word(request.names[earlier])
                    .text(" and ")
                    .word(word)
                    .text(" are one ATARI name, ")
                    .name(names[i])
                    .text(".");
                return false;
            }
        }
    }
    return true;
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

// Reads the image from `input`, opened on `image`, into `disk`; false, with
// the refusal shown, when it is no disk image.
bool load_or_report(suite::File& input, const char* image, Disk& disk, const Dos2Layout*& layout,
                    Console& console) {
    const LoadedImage loaded = load_image(input, disk);
    if (loaded.fault != ImageFault::none) {
        show_image_fault(console, image, loaded);
        return false;
    }
    layout = loaded.layout;
    return true;
}

// Reads the image `image` into `disk`; false, with the refusal shown, when
// it cannot be opened or is no disk image.
bool read_image(const char* image, Disk& disk, const Dos2Layout*& layout, Console& console) {
    suite::File input;
    return suite::open_or_report(input, image, console) &&
           load_or_report(input, image, disk, layout, console);
}

// Opens the image `image` to be changed and written back: `input` keeps
// it locked until the new image is in its place, so that two commands at
// once on one image wait for each other and neither loses the other's
// files. False, with the refusal shown, when it cannot be opened, or is
// not a file on a disk (a pipe or a device cannot be written back).
bool open_for_changing(suite::File& input, const char* image, Console& console) {
    suite::DosError error = input.open_for_changing(image, false);
    if (error == suite::kLockViolation) {
        console.set_foreground(kWhite);
        console.text("Disk ");
        console.write_word(image);
        console.line(" is being changed by another program: waiting for it.");
        console.flush();
        error = input.open_for_changing(image, true);
    }
    if (error == suite::kOk) {
        return true;
    }
    if (suite::platform::entry_exists(image) && !suite::platform::is_disk_file(image)) {
        Refusal(console).text("File ").word(image).text(
            " is no file on a disk: ATRDISK cannot write it back.");
    } else {
        suite::show_file_error(console, "Error by opening file : ", image);
    }
    return false;
}

// Reads the image `image` into `disk` as read_image() does, from `input`
// opened for changing.
bool read_image_to_change(suite::File& input, const char* image, Disk& disk,
                          const Dos2Layout*& layout, Console& console) {
    return open_for_changing(input, image, console) &&
           load_or_report(input, image, disk, layout, console);
}

// Reads the file system of an image that was read; false, with the
// refusal shown, when it has a fault, or (with `agreeing`) when its VTOC or
// directory disagrees with its files: nothing is written to such a disk.
bool read_files(const char* image, FileSystem& files, bool agreeing, Console& console) {
    if (const Check fault = files.read(); fault.found()) {
        show_finding(console, image, files, fault);
        return false;
    }
    if (!agreeing) {
        return true;
    }
    if (const Check disagreement = files.compare_vtoc(); disagreement.found()) {
        show_finding(console, image, files, disagreement);
        Refusal(console).text("ATRDISK writes to no disk whose VTOC disagrees with its files.");
        return false;
    }
    return true;
}

// Writes the image beside the file `image` and gives it that name once
// whole; false, with the message shown, when it cannot be created.
bool write_image(const Disk& disk, const char* image, Console& console) {
    suite::File output;
    if (!suite::create_replacing_or_report(output, image, console)) {
        return false;
    }
    save_image(disk, output);
    output.put_in_place();
    return true;
}

class FileSource final : public ByteSource {
public:
    explicit FileSource(suite::File& file) : file_(file) {}
    std::size_t read(std::uint8_t* out, std::size_t size) override {
        return file_.read_up_to(out, size);
    }

private:
    suite::File& file_;
};

// The bytes of an extracted file into a file of the PC; after a failed
// write the rest is passed by, and error() says why.
class FileSink final : public ByteSink {
public:
    explicit FileSink(suite::File& file) : file_(file) {}
    void write(const std::uint8_t* bytes, std::size_t size) override {
        if (error_ == suite::kOk) {
            error_ = file_.try_write(bytes, size);
            written_ += size;
        }
    }
    std::uint64_t written() const { return written_; }
    suite::DosError error() const { return error_; }

private:
    suite::File& file_;
    std::uint64_t written_ = 0;
    suite::DosError error_ = suite::kOk;
};

// Adds the request's files under `names`, their sectors into `sectors`;
// false, with the refusal shown, when one cannot be opened or finds no room.
bool add_files(const Request& request, const AtariName* names, FileSystem& files, unsigned* sectors,
               Console& console) {
    for (int i = 0; i < request.name_count; ++i) {
        suite::File input;
        if (!suite::open_or_report(input, request.names[i], console)) {
            return false;
        }
        FileSource source(input);
        const AddResult added = files.add(names[i], source);
        input.close();
        if (added.outcome == AddResult::Outcome::added) {
            sectors[i] = added.sectors;
            continue;
        }
        Refusal refusal(console);
        refusal.text("No room on ").word(request.image).text(" for ").name(names[i]);
        if (added.outcome == AddResult::Outcome::directory_full) {
            refusal.text(": its directory holds 64 files.");
        } else {
            refusal.text(": it needs ").text(added.more ? "more than " : "").number(added.sectors);
            refusal.text(added.sectors == 1 ? " sector, " : " sectors, ").number(added.free);
            refusal.text(added.free == 1 ? " is free." : " are free.");
        }
        return false;
    }
    return true;
}

void show_added(const Request& request, const AtariName* names, const unsigned* sectors,
                const FileSystem& files, Console& console) {
    console.set_foreground(kWhite);
    for (int i = 0; i < request.name_count; ++i) {
        char shown[kShownNameSize];
        shown_name(names[i], shown);
        console.text("Added     : ");
        console.text(shown);
        console.text(", ");
        console.number(sectors[i]);
        console.line(sectors[i] == 1 ? " sector" : " sectors");
    }
    show_free_sectors(console, files.free_sectors());
    end_report(console);
}

// Adds the files to the disk and writes the image; the exit code.
int add_and_write(const Request& request, const AtariName* names, Disk& disk, FileSystem& files,
                  Console& console) {
    unsigned sectors[kMostNames];
    if (!add_files(request, names, files, sectors, console)) {
        return suite::kExitFailure;
    }
    files.write_vtoc();
    if (!write_image(disk, request.image, console)) {
        return suite::kExitFailure;
    }
    show_added(request, names, sectors, files, console);
    return suite::kExitSuccess;
}

// False, with the refusal shown, for an atrdisk built without the loader.
bool has_loader(Console& console) {
    if (loader_sectors() > 0) {
        return true;
    }
    Refusal(console).text("This ATRDISK was built without cc65: it has no boot loader.");
    return false;
}

void show_loader(Console& console) {
    console.set_foreground(kWhite);
    console.text("Loader    : sectors 1-");
    console.number(loader_sectors());
    console.line(", the menu of the disk's files");
}

// The OS boots a disk through sectors of 128 bytes: the loader's sectors
// after the first three are 256 bytes long on a double-density disk.
bool loader_boots(const Dos2Layout& layout, Console& console) {
    if (layout.sector_size == 128) {
        return true;
    }
    Refusal(console).text(
        "The boot loader boots disks of single and enhanced density, not of double density.");
    return false;
}

int create_image(const Request& request, Console& console) {
    AtariName names[kMostNames];
    if (!take_names(request, names, console)) {
        return suite::kExitFailure;
    }
    // An image is never made in the place of another file.
    if (suite::platform::entry_exists(request.image)) {
        Refusal(console)
            .text("File ")
            .word(request.image)
            .text(" exists: ATRDISK creates a new image only.");
        return suite::kExitFailure;
    }
    const Dos2Layout& layout =
        request.layout != nullptr ? *request.layout : formats::kSingleDensity;
    Disk disk;
    if (!disk.allocate(formats::AtrGeometry{layout.sector_size, layout.sector_count})) {
        suite::fail(suite::kOutOfMemory, suite::Operation::memory);
    }
    if (request.boot && (!has_loader(console) || !loader_boots(layout, console))) {
        return suite::kExitFailure;
    }
    // A disk the ATARI boots from shows the menu of its files, or that it
    // holds no DOS.
    if (request.boot) {
        write_boot_loader(disk, layout);
    } else {
        write_message_boot_sector(disk, layout);
    }
    FileSystem files(disk, layout);
    files.format();
    if (request.boot) {
        files.take_boot_sectors(loader_sectors());
        show_loader(console);
    }
    return add_and_write(request, names, disk, files, console);
}

int add_to_image(const Request& request, Console& console) {
    AtariName names[kMostNames];
    Disk disk;
    const Dos2Layout* layout = nullptr;
    suite::File input;
    if (!take_names(request, names, console) ||
        !read_image_to_change(input, request.image, disk, layout, console)) {
        return suite::kExitFailure;
    }
    FileSystem files(disk, *layout);
    if (!read_files(request.image, files, true, console)) {
        return suite::kExitFailure;
    }
    for (int i = 0; i < request.name_count; ++i) {
        unsigned number = 0;
        if (files.find(names[i], number)) {
            Refusal(console)
                .text("Disk ")
                .word(request.image)
                .text(" holds ")
                .name(names[i])
                .text(" already.");
            return suite::kExitFailure;
        }
    }
    return add_and_write(request, names, disk, files, console);
}

const char* layout_text(const Dos2Layout& layout) {
    if (layout.second_vtoc) {
        return "DOS 2.5, enhanced density: 1040 sectors of 128 bytes";
    }
    return layout.sector_size == formats::kDoubleSectorSize
               ? "DOS 2, double density: 720 sectors of 256 bytes"
               : "DOS 2.0S, single density: 720 sectors of 128 bytes";
}

// The directory as DOS shows it: "*" for a locked file, the name and the
// extension filled with blanks, the count of sectors.
void show_directory(const char* image, const Dos2Layout& layout, const FileSystem& files,
                    Console& console) {
    console.set_foreground(kWhite);
    console.text("Disk      : ");
    console.write_word(image);
    console.end_line();
    console.text("Layout    : ");
    console.line(layout_text(layout));
    console.end_line();
    for (unsigned number = 0; number < files.entry_count(); ++number) {
        if (!files.is_file(number)) {
            continue;
        }
        const Entry& entry = files.entry(number);
        char shown[kShownNameSize];
        console.text(entry.locked() ? "* " : "  ");
        console.text(shown, show_stored(entry.name.stored, formats::kNameLength, shown));
        console.text(" ");
        console.text(shown, show_stored(entry.name.stored + formats::kNameLength,
                                        formats::kExtensionLength, shown));
        console.text(" ");
        show_count(console, entry.sectors);
        console.end_line();
    }
    show_free_sectors(console, files.free_sectors());
}

int list_image(const Request& request, Console& console) {
    Disk disk;
    const Dos2Layout* layout = nullptr;
    if (!read_image(request.image, disk, layout, console)) {
        return suite::kExitFailure;
    }
    FileSystem files(disk, *layout);
    if (!read_files(request.image, files, false, console)) {
        return suite::kExitFailure;
    }
    show_directory(request.image, *layout, files, console);
    if (const Check disagreement = files.compare_vtoc(); disagreement.found()) {
        show_finding(console, request.image, files, disagreement);
        return suite::kExitFailure;
    }
    end_report(console);
    return suite::kExitSuccess;
}

// The file whose name, as it stands on the disk, is `word` as typed.
bool find_spelled(const FileSystem& files, const char* word, unsigned& number) {
    for (unsigned candidate = 0; candidate < files.entry_count(); ++candidate) {
        if (files.is_file(candidate) && is_spelled(word, files.entry(candidate).name)) {
            number = candidate;
            return true;
        }
    }
    return false;
}

// The numbers of the files the request names, or of every file when it
// names none; false, with the refusal shown, when one is not on the disk.
// A name is the file's as it stands on the disk (one another tool wrote in
// lower case, say), else the ATARI name it spells, in either case.
bool named_files(const Request& request, const FileSystem& files, unsigned* numbers, int& count,
                 Console& console) {
    count = 0;
    if (request.name_count == 0) {
        for (unsigned number = 0; number < files.entry_count(); ++number) {
            if (files.is_file(number)) {
                numbers[count++] = number;
            }
        }
        return true;
    }
    for (int i = 0; i < request.name_count; ++i) {
        const char* word = request.names[i];
        unsigned& number = numbers[count++];
        if (!find_spelled(files, word, number)) {
            AtariName name;
            if (const NameRule rule = atari_name(word, name); rule != NameRule::kept) {
                Refusal(console)
                    .text("Name ")
                    .word(word)
                    .text(" is no ATARI name: ")
                    .text(rule_text(rule))
                    .text(".");
                return false;
            }
            if (!files.find(name, number)) {
                Refusal(console)
                    .text("Disk ")
                    .word(request.image)
                    .text(" holds no file ")
                    .name(name)
                    .text(".");
                return false;
            }
        }
        for (int earlier = 0; earlier < i; ++earlier) {
            if (numbers[earlier] == number) {
                Refusal(console)
                    .text("Names ")
                    .word(request.names[earlier])
                    .text(" and ")
                    .word(word)
                    .text(" are one ATARI name, ")
                    .name(files.entry(number).name)
                    .text(".");
                return false;
            }
        }
    }
    return true;
}

// The PC's path of an extracted file: its PC name (see entry_name.h) in the
// folder `directory` (the current one when null); false when it does not
// fit.
bool extracted_path(const char* directory, const AtariName& name,
                    char (&path)[suite::kFileNameCapacity]) {
    char pc_name[kExtractedNameSize];
    extracted_name(name, pc_name);
    std::size_t length = 0;
    if (directory != nullptr) {
        for (; directory[length] != 0; ++length) {
            if (length + 1 >= sizeof path) {
                return false;
            }
            path[length] = directory[length];
        }
        if (length > 0 && !is_path_separator(path[length - 1])) {
            path[length++] = path_separator();
        }
    }
    for (const char* at = pc_name; *at != 0; ++at) {
        if (length + 1 >= sizeof path) {
            return false;
        }
        path[length++] = *at;
    }
    path[length] = 0;
    return true;
}

// Checks, before anything is written, that every file can be extracted:
// its path fits, no file of the PC has its name, and no two of the files
// would take one name (to a PC that ignores case); false, with the refusal
// shown, when one cannot.
bool check_extracted(const Request& request, const FileSystem& files, const unsigned* numbers,
                     int count, Console& console) {
    char path[suite::kFileNameCapacity];
    for (int i = 0; i < count; ++i) {
        const AtariName& name = files.entry(numbers[i]).name;
        if (!extracted_path(request.directory, name, path)) {
            suite::show_file_error(console, "Error by creating file : ",
                                   request.directory != nullptr ? request.directory : "");
            return false;
        }
        if (suite::platform::entry_exists(path)) {
            Refusal(console).text("File ").word(path).text(" exists: ATRDISK overwrites no file.");
            return false;
        }
        char pc_name[kExtractedNameSize];
        extracted_name(name, pc_name);
        for (int earlier = 0; earlier < i; ++earlier) {
            const AtariName& earlier_name = files.entry(numbers[earlier]).name;
            char earlier_pc_name[kExtractedNameSize];
            extracted_name(earlier_name, earlier_pc_name);
            if (same_pc_name(earlier_pc_name, pc_name)) {
                Refusal(console)
                    .text("Files ")
                    .name(earlier_name)
                    .text(" and ")
                    .name(name)
                    .text(" on ")
                    .word(request.image)
                    .text(" are one name on the PC, ")
                    .text(pc_name)
                    .text(".");
                return false;
            }
        }
    }
    return true;
}

bool same_text(const char* a, const char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// What a failed write of an extracted file says of its reason.
const char* write_failure_text(suite::DosError error) {
    switch (error) {
        case suite::kWriteFailure:
            return "the disk is full";
        case suite::kAccessDenied:
            return "access denied";
        default:
            return "the system refused it";
    }
}

// Copies file `number` to `path`, a new file; false, with the message
// shown, when it cannot be created or written, and then nothing of it is
// left on the PC.
bool extract_file(const FileSystem& files, unsigned number, const char* path, Console& console) {
    suite::File output;
    const suite::DosError created = output.create_new(path);
    if (created == suite::kFileExists) {
        Refusal(console).text("File ").word(path).text(" exists: ATRDISK overwrites no file.");
        return false;
    }
    if (created != suite::kOk) {
        suite::show_file_error(console, "Error by creating file : ", path);
        return false;
    }
    FileSink sink(output);
    files.extract(number, sink);
    const suite::DosError written = sink.error() != suite::kOk ? sink.error() : output.try_close();
    if (written != suite::kOk) {
        output.discard();
        Refusal(console)
            .text("Error by writing file : ")
            .word(path)
            .text(" (")
            .text(write_failure_text(written))
            .text("): nothing of it is kept.");
        return false;
    }
    const Entry& entry = files.entry(number);
    char shown[kShownNameSize];
    shown_name(entry.name, shown);
    console.text("Extracted : ");
    console.text(shown);
    char pc_name[kExtractedNameSize];
    extracted_name(entry.name, pc_name);
    if (!same_text(pc_name, shown)) {
        console.text(" as ");
        console.text(pc_name);
    }
    console.text(", ");
    console.number(static_cast<std::int64_t>(sink.written()));
    console.line(sink.written() == 1 ? " byte" : " bytes");
    return true;
}

// Extracts the files named; the ones before a failure stay on the PC.
int extract_files(const Request& request, Console& console) {
    Disk disk;
    const Dos2Layout* layout = nullptr;
    if (!read_image(request.image, disk, layout, console)) {
        return suite::kExitFailure;
    }
    FileSystem files(disk, *layout);
    unsigned
        numbers[formats::kDirectoryEntries > kMostNames ? formats::kDirectoryEntries : kMostNames];
    int count = 0;
    if (!read_files(request.image, files, false, console) ||
        !named_files(request, files, numbers, count, console) ||
        !check_extracted(request, files, numbers, count, console)) {
        return suite::kExitFailure;
    }
    console.set_foreground(kWhite);
    char path[suite::kFileNameCapacity];
    for (int i = 0; i < count; ++i) {
        extracted_path(request.directory, files.entry(numbers[i]).name, path);
        if (!extract_file(files, numbers[i], path, console)) {
            return suite::kExitFailure;
        }
    }
    end_report(console);
    return suite::kExitSuccess;
}

int delete_files(const Request& request, Console& console) {
    Disk disk;
    const Dos2Layout* layout = nullptr;
    suite::File input;
    if (!read_image_to_change(input, request.image, disk, layout, console)) {
        return suite::kExitFailure;
    }
    FileSystem files(disk, *layout);
    unsigned numbers[kMostNames];
    int count = 0;
    if (!read_files(request.image, files, true, console) ||
        !named_files(request, files, numbers, count, console)) {
        return suite::kExitFailure;
    }
    for (int i = 0; i < count; ++i) {
        if (files.entry(numbers[i]).locked()) {
            Refusal(console)
                .name(files.entry(numbers[i]).name)
                .text(" on ")
                .word(request.image)
                .text(" is locked: DOS deletes no locked file.");
            return suite::kExitFailure;
        }
    }
    for (int i = 0; i < count; ++i) {
        files.remove(numbers[i]);
    }
    files.write_vtoc();
    if (!write_image(disk, request.image, console)) {
        return suite::kExitFailure;
    }
    console.set_foreground(kWhite);
    for (int i = 0; i < count; ++i) {
        const Entry& entry = files.entry(numbers[i]);
        char shown[kShownNameSize];
        shown_name(entry.name, shown);
        console.text("Deleted   : ");
        console.text(shown);
        console.text(", ");
        console.number(entry.sectors);
        console.line(entry.sectors == 1 ? " sector" : " sectors");
    }
    show_free_sectors(console, files.free_sectors());
    end_report(console);
    return suite::kExitSuccess;
}

// Writes the loader into the boot sectors of an image, and keeps the
// sectors it takes after them in the VTOC; a disk whose boot sectors are a
// DOS's, or whose files hold those sectors, is refused.
int make_bootable(const Request& request, Console& console) {
    Disk disk;
    const Dos2Layout* layout = nullptr;
    suite::File input;
    if (!has_loader(console) ||
        !read_image_to_change(input, request.image, disk, layout, console) ||
        !loader_boots(*layout, console)) {
        return suite::kExitFailure;
    }
    FileSystem files(disk, *layout);
    if (!read_files(request.image, files, true, console)) {
        return suite::kExitFailure;
    }
    std::uint8_t boot[kBootSectorSize];
    disk.read_sector(1, boot);
    if (boot[kBootDosFlagOffset] != 0) {
        Refusal(console)
            .text("Disk ")
            .word(request.image)
            .text(" boots its DOS: ATRDISK leaves its boot sectors as they are.");
        return suite::kExitFailure;
    }
    if (!files.take_boot_sectors(loader_sectors())) {
        Refusal(console)
            .text("The loader takes sectors 4-")
            .number(loader_sectors())
            .text(" of ")
            .word(request.image)
            .text(", which files hold.");
        return suite::kExitFailure;
    }
    write_boot_loader(disk, *layout);
    files.write_vtoc();
    if (!write_image(disk, request.image, console)) {
        return suite::kExitFailure;
    }
    show_loader(console);
    show_free_sectors(console, files.free_sectors());
    end_report(console);
    return suite::kExitSuccess;
}

}  // namespace

int run(const suite::Words& words, Console& console) {
    Request request;
    if (!parse_request(words, request)) {
        show_usage(console);
        return suite::kExitUsage;
    }
    switch (request.command) {
        case Command::create:
            return create_image(request, console);
        case Command::add:
            return add_to_image(request, console);
        case Command::list:
            return list_image(request, console);
        case Command::extract:
            return extract_files(request, console);
        case Command::remove:
            return delete_files(request, console);
        case Command::boot:
            return make_bootable(request, console);
    }
    return suite::kExitUsage;
}

}  // namespace atrdisk
