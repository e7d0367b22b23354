// An ATR image file read into a Disk, and a Disk written out as one.
#pragma once

#include <cstdint>

#include "disk.h"
#include "dos2.h"
#include "file.h"

namespace atrdisk {

// Why a file is not taken for a disk image.
enum class ImageFault {
    none,
    not_atr,   // too short for a header, or no ATR mark
    geometry,  // sectors of neither 128 nor 256 bytes, or no whole number of them
    layout,    // a number of sectors of a size no DOS 2 layout has
    shorter,   // fewer bytes than the header says
    longer,    // more bytes than the header says
};

struct LoadedImage {
    ImageFault fault;
    formats::AtrGeometry geometry;      // as the header says, for the refusal
    const formats::Dos2Layout* layout;  // the layout of a disk that was read
};

// The layout of DOS 2 with the sectors of `geometry`; null when none has them.
const formats::Dos2Layout* layout_of(const formats::AtrGeometry& geometry);

// Reads the whole image from `input` into `disk`. The header is judged
// before any memory is taken, so a file of no layout takes none; without
// memory for the image the program ends with run-time error 203.
LoadedImage load_image(suite::File& input, Disk& disk);

// Writes every byte of the image to `output`.
void save_image(const Disk& disk, suite::File& output);

}  // namespace atrdisk
