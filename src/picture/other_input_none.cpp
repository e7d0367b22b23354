// Pictures of other formats than PNG, JPEG and BMP, on Linux and DOS: none
// is read.
#include "picture_input.h"

namespace picture {

bool read_other(PictureFile&, Fitter&, Refusal& refusal) {
    refusal.say(kNotAPicture);
    return false;
}

}  // namespace picture
