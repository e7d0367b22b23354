// The main sequences of SNDPACK and SNDNYBL, one converter built twice:
//
//     SNDPACK  a WAV recording  -> an SMP file of packed 4-bit samples
//     SNDNYBL  a WAV recording  -> a DIG file of packed 4-bit samples
//
// Each checks the words, opens the WAV and creates the output, shows the
// report, packs the samples and ends with "Convert: O.K."; each returns the
// exit code.
#pragma once

#include "console.h"
#include "words.h"

namespace sound {

namespace sndpack {
int run(const suite::Words& words, suite::Console& console);
}

namespace sndnybl {
int run(const suite::Words& words, suite::Console& console);
}

// SND2SMP: any recording (WAV, FLAC, Ogg Vorbis) -> an SMP or DIG file,
// resampled, levelled and quantised for the ATARI's four bits.
namespace snd2smp {
int run(const suite::Words& words, suite::Console& console);
}

}  // namespace sound
