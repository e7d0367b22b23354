// The commands that only read an image: list and extract.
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

}  // namespace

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
                show_not_an_atari_name(console, word, rule);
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

}  // namespace atrdisk
