// The line-colour picture (GFL, formats/line_picture.h) of pic2gfx: the
// header, the rows with the margins in value 0, then every line's registers.
#pragma once

#include "block.h"
#include "file.h"
#include "fitting.h"

namespace picture {

// `indices` holds the GFX value of each pixel of the fitted picture, and
// `registers` the four registers of each of the picture's gfx_height lines.
void write_line_picture(suite::File& output, const Placement& place, const suite::Block& indices,
                        const suite::Block& registers);

}  // namespace picture
