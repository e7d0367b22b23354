#include "image_access.h"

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

}  // namespace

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

bool read_image(const char* image, Disk& disk, const Dos2Layout*& layout, Console& console) {
    suite::File input;
    return suite::open_or_report(input, image, console) &&
           load_or_report(input, image, disk, layout, console);
}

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

bool read_image_to_change(suite::File& input, const char* image, Disk& disk,
                          const Dos2Layout*& layout, Console& console) {
    return open_for_changing(input, image, console) &&
           load_or_report(input, image, disk, layout, console);
}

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

bool write_image(const Disk& disk, const char* image, Console& console) {
    suite::File output;
    if (!suite::create_replacing_or_report(output, image, console)) {
        return false;
    }
    save_image(disk, output);
    output.put_in_place();
    return true;
}

}  // namespace atrdisk
