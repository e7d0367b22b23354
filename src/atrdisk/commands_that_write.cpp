// The commands that write an image: create, add, delete and boot.
#include <cstddef>
#include <cstdint>

#include "atari_name.h"
#include "boot_code.h"
#include "commands.h"
#include "console.h"
#include "decimal.h"
#include "disk.h"
#include "entry_name.h"
#include "exit_codes.h"
#include "failure.h"
#include "file.h"
#include "file_system.h"
#include "image_access.h"
#include "image_file.h"
#include "messages.h"
#include "platform.h"
#include "reports.h"

namespace atrdisk {

namespace {

using namespace suite::colour;
using formats::Dos2Layout;
using suite::Console;

class FileSource final : public ByteSource {
public:
    explicit FileSource(suite::File& file) : file_(file) {}
    std::size_t read(std::uint8_t* out, std::size_t size) override {
        return file_.read_up_to(out, size);
    }

private:
    suite::File& file_;
};

// The ATARI names of the files whose paths create and add are given; false,
// with the refusal shown, when one cannot be an ATARI name or two are one:
// atrdisk writes no name DOS would not write itself.
bool take_names(const Request& request, AtariName* names, Console& console) {
    for (int i = 0; i < request.name_count; ++i) {
        const char* word = request.names[i];
        if (const NameRule rule = atari_name_of_path(word, names[i]); rule != NameRule::kept) {
            show_not_an_atari_name(console, word, rule);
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

}  // namespace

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

}  // namespace atrdisk
