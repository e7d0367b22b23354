// SNDPACK and SNDNYBL, one source built twice: SOUND_FORMAT_DIG picks the
// DIG build.
#include "conversion.h"
#include "failure.h"

namespace {

constexpr const sound::SampleFormat& kFormat = SOUND_FORMAT_DIG ? sound::kDig : sound::kSmp;

int run(const suite::Words& words, suite::Console& console) {
    return sound::run_conversion(kFormat, words, console);
}

}  // namespace

int main(int argc, char** argv) { return suite::run_program(argc, argv, run); }
