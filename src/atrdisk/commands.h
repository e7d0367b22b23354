// atrdisk's commands, each carrying out a request (request.h) and
// returning the exit code: those that write an image
// (commands_that_write.cpp) and those that only read one
// (commands_that_read.cpp).
#pragma once

#include "console.h"
#include "file_system.h"
#include "request.h"

namespace atrdisk {

using suite::Console;

// A new image holding the request's files (see create_image's refusals in
// the manual page); an existing file is never taken for it.
int create_image(const Request& request, Console& console);

// The request's files onto its image.
int add_to_image(const Request& request, Console& console);

// The files the request names, off its image.
int delete_files(const Request& request, Console& console);

// Writes the loader into the boot sectors of an image, and keeps the
// sectors it takes after them in the VTOC; a disk whose boot sectors are a
// DOS's, or whose files hold those sectors, is refused.
int make_bootable(const Request& request, Console& console);

// The directory as DOS shows it, and the free sectors.
int list_image(const Request& request, Console& console);

// The numbers of the files the request names, or of every file when it
// names none; false, with the refusal shown, when one is not on the disk.
// A name is the file's as it stands on the disk (one another tool wrote in
// lower case, say), else the ATARI name it spells, in either case.
bool named_files(const Request& request, const FileSystem& files, unsigned* numbers, int& count,
                 Console& console);

// Extracts the files named; the ones before a failure stay on the PC.
int extract_files(const Request& request, Console& console);

}  // namespace atrdisk
