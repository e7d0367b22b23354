// GFX2XEX.EXE, SMP2XEX.EXE and DIG2XEX.EXE in DOSBox: the same self-running
// files, byte for byte, and the same texts as the host programs, and the
// host's exit codes but 0 on every path they handle themselves.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "attributes.h"
#include "bmp_fixture.h"
#include "dos_machine.h"
#include "host_comparison.h"
#include "noise.h"
#include "process.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;
using picture::test::patterned_bmp;
using picture::test::picquad_gfx;

TEST(MakersOnDos, SameFilesAndTextsAsTheHostAndTheDosExitCodes) {
    const std::string chirp = read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav");
    const std::string dig_header = "DIG" + std::string(16, '\0') + std::string("\x02\x00\x40", 3);
    const std::vector<ConversionCase> cases = {
        {"the sunset", "gfx2xex", "SUNSET.GFX",
         picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp"))},
        {"wider than the screen", "gfx2xex", "WIDE.GFX", picquad_gfx(patterned_bmp(700, 48))},
        {"too large", "gfx2xex", "HUGE.GFX", picquad_gfx(patterned_bmp(320, 500))},
        {"not a GFX file", "gfx2xex", "TEXT.GFX", "Hello"},
        {"the chirp", "smp2xex", "CHIRP.SMP", converted("sndpack", chirp)},
        {"the chirp", "dig2xex", "CHIRP.DIG", converted("sndnybl", chirp)},
        {"an SMP file", "dig2xex", "CHIRP.SMP", converted("sndpack", chirp)},
        {"a DIG file", "smp2xex", "CHIRP.DIG", converted("sndnybl", chirp)},
        {"too large", "dig2xex", "LONG.DIG", dig_header + noise(40000)},
        {"only the header", "dig2xex", "EMPTY.DIG", dig_header},
    };
    expect_dos_conversions_as_host(cases, ".XEX");
}

}  // namespace
}  // namespace suite::test
