// The main sequence of ATRDISK, which carries files between the PC and the
// ATARI's disks as ATR images in the layout of DOS 2.0S and DOS 2.5:
//
//     create  a new image holding the files given
//     add     the files given onto an image
//     list    the directory as DOS shows it, and the free sectors
//     extract files from an image onto the PC, byte for byte
//     delete  files from an image
//
// Every command checks its words and names first, reads the image whole and
// follows every file's chain before it changes anything. An image is
// written beside the old one and takes its name only when whole, so a
// refusal, a failure or a signal leaves the old image as it was; an
// extracted file never takes the place of one on the PC. Returns the exit
// code.
#pragma once

#include "console.h"
#include "words.h"

namespace atrdisk {

int run(const suite::Words& words, suite::Console& console);

}  // namespace atrdisk
