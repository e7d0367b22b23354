// The colours the ATARI's colour table can show, and the nearest of them to
// a colour it cannot.
//
// A colour lighter, darker or more vivid than any blend of the table's own
// cannot be reached by dithering either: error diffusion would chase it
// with colours of other hues (mint and pink in a white sky), a pattern would
// mix in the blend that comes nearest by one of its parts. So each colour of
// the picture is first brought into what the table shows, keeping its hue:
//
//     in OKLab, around the colour's hue (one of 64 sectors), the table's
//     colours of about that hue (within 45 degrees: blends of neighbouring
//     hues reach between them) and its greys make a region of lightness L
//     against chroma C, their convex hull, down to true black; a colour
//     outside it becomes the nearest point of the region, with its own hue.
//
// White becomes the table's lightest grey and a vivid red the nearest red
// the table's reds reach; every colour inside stays as it is.
#pragma once

#include "block.h"
#include "colour_space.h"

namespace picture {

class TableRegion {
public:
    // Works out the regions of every sector (a block of about 4 KB, outside
    // the DOS program's segment).
    TableRegion();

    // `colour` itself when the table's colours can show it, else the nearest
    // colour of its hue that they can.
    Lab within(const Lab& colour) const;

private:
    suite::Block regions_;
};

}  // namespace picture
