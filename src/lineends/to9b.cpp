// TO9B: a PC text file becomes an ATARI text file, every CR LF (or LF CR)
// pair one 155, and the text ending with 155.
#include <cstdint>

#include "file.h"
#include "frame.h"
#include "line_ends.h"
#include "platform_config.h"
#include "programs.h"

namespace lineends {

namespace {

constexpr FrameTexts kTexts{
    "TO9B v1.0",
    "Convert codes <13,10> to code <155>",
    "   Usage: TO9B <infile> <outfile>",
    "          TO9B --lf <infile> <outfile>   (Linux text: LF ends a line too)",
};

// Converts the input to its end; returns the number of changes.
std::uint64_t convert_to_atari(suite::File& input, suite::File& output, PcText text) {
    static std::uint8_t in[suite::kStreamBlockSize];
    static std::uint8_t out[AtariLineEnds::output_max(suite::kStreamBlockSize)];
    AtariLineEnds converter(text);
    while (const std::size_t got = input.read_some(in, sizeof in)) {
        output.write(out, converter.convert(in, got, out));
    }
    output.write(out, converter.finish(out));
    return converter.change_count();
}

}  // namespace

int to9b::run(const suite::Words& words, suite::Console& console) {
    return run_frame(kTexts, convert_to_atari, words, console);
}

}  // namespace lineends
