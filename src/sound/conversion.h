// The run of SNDPACK and SNDNYBL: a WAV recording becomes packed 4-bit
// samples for the ATARI, in the SMP or the DIG format.
#pragma once

#include "console.h"
#include "sample_format.h"
#include "words.h"

namespace sound {

// Checks the words, opens the WAV and creates the output, shows the report,
// packs the samples and ends with "Convert: O.K."; returns the exit code.
int run_conversion(const SampleFormat& format, const suite::Words& words, suite::Console& console);

}  // namespace sound
