// PNG and JPEG on DOS: the formats made for the web and for cameras are
// read only by the Linux and Windows programs, through the libraries made to
// read them safely.
#include "picture_input.h"

namespace picture {

bool read_png(PictureFile&, Fitter&, Refusal& refusal) {
    refusal.say(" is a PNG picture: the Linux program pic2gfx reads it.");
    return false;
}

bool read_jpeg(PictureFile&, Fitter&, Refusal& refusal) {
    refusal.say(" is a JPEG picture: the Linux program pic2gfx reads it.");
    return false;
}

}  // namespace picture
