// The line-colour picture (GFL, formats/line_picture.h) of pic2gfx: the
// header, the rows with the margins in value 0, then every line's registers.
#pragma once

#include <cstdint>

#include "block.h"
#include "file.h"
#include "fitting.h"

namespace picture {

// The rows of a picture fitted at `place`, packed as GFX and GFL hold them,
// from the top, the margins in value 0: `indices` holds each fitted pixel's
// index, shown as `value_of[index]` (as it stands when `value_of` is null).
void write_placed_rows(suite::File& output, const Placement& place, const suite::Block& indices,
                       const std::uint8_t* value_of);

// `indices` holds the GFX value of each pixel of the fitted picture, and
// `registers` the four registers of each of the picture's gfx_height lines.
void write_line_picture(suite::File& output, const Placement& place, const suite::Block& indices,
                        const suite::Block& registers);

}  // namespace picture
