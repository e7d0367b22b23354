// The preview of a line-colour picture (GFL, formats/line_picture.h): as a
// GFX picture's (gfx_preview.h), but each line in its own registers, and a
// register changed at a line shown in its new colour only from the column
// where the viewer's change lands (left of it, the line above's colour).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx.h"
#include "gfx_preview.h"

namespace preview {

// Widens `count` packed bytes of one line, starting at pixel `first_pixel`
// of it, into 4 x kPixelWidth BMP pixels each, in `out`: GFX value v shows
// register v of `line`, or of `above` left of the column where a change of
// it lands.
void widen_line_pixels(const std::uint8_t (&above)[formats::kGfxColours],
                       const std::uint8_t (&line)[formats::kGfxColours], std::uint32_t first_pixel,
                       const std::uint8_t* packed, std::size_t count, std::uint8_t* out);

}  // namespace preview
