#include "blocks.h"
#include "frame.h"
#include "line_ends.h"
#include "programs.h"

namespace lineends {

namespace {

constexpr FrameTexts kTexts{
    "TO9B v1.0",
    "Convert codes <13,10> to code <155>",
    "   Usage: TO9B <infile> <outfile>",
};

std::uint64_t convert_to_atari(suite::File& input, suite::File& output) {
    static std::uint8_t in[kInputBlockSize];
    static std::uint8_t out[AtariLineEnds::output_max(kInputBlockSize)];
    AtariLineEnds converter;
    while (const std::size_t got = input.read_some(in, sizeof in)) {
        output.write(out, converter.convert(in, got, out));
    }
    output.write(out, converter.finish(out));
    return converter.change_count();
}

}  // namespace

int run_to9b(const suite::Words& words, suite::Console& console) {
    return run_frame(kTexts, convert_to_atari, words, console);
}

}  // namespace lineends
