// An image in and out: read whole from its file (opened for changing, under
// a lock, when it is to be written back), its file system read and checked,
// and the new image written beside the old one. Each shows its refusal
// itself and returns false.
#pragma once

#include "console.h"
#include "disk.h"
#include "dos2.h"
#include "file.h"
#include "file_system.h"

namespace atrdisk {

using formats::Dos2Layout;
using suite::Console;

// Reads the image from `input`, opened on `image`, into `disk`; false, with
// the refusal shown, when it is no disk image.
bool load_or_report(suite::File& input, const char* image, Disk& disk, const Dos2Layout*& layout,
                    Console& console);

// Reads the image `image` into `disk`; false, with the refusal shown, when
// it cannot be opened or is no disk image.
bool read_image(const char* image, Disk& disk, const Dos2Layout*& layout, Console& console);

// Opens the image `image` to be changed and written back: `input` keeps
// it locked until the new image is in its place, so that two commands at
// once on one image wait for each other and neither loses the other's
// files. False, with the refusal shown, when it cannot be opened, or is
// not a file on a disk (a pipe or a device cannot be written back).
bool open_for_changing(suite::File& input, const char* image, Console& console);

// Reads the image `image` into `disk` as read_image() does, from `input`
// opened for changing.
bool read_image_to_change(suite::File& input, const char* image, Disk& disk,
                          const Dos2Layout*& layout, Console& console);

// Reads the file system of an image that was read; false, with the
// refusal shown, when it has a fault, or (with `agreeing`) when its VTOC or
// directory disagrees with its files: nothing is written to such a disk.
bool read_files(const char* image, FileSystem& files, bool agreeing, Console& console);

// Writes the image beside the file `image` and gives it that name once
// whole; false, with the message shown, when it cannot be created.
bool write_image(const Disk& disk, const char* image, Console& console);

}  // namespace atrdisk
