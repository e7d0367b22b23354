// TO9B: a PC text file becomes an ATARI text file, every CR LF (or LF CR)
// pair one 155, and the text ending with 155.
#include <cstdint>

#include "blocks.h"
#include "file.h"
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

// Converts the input to its end; returns the number of changes.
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

int to9b::run(const suite::Words& words, suite::Console& console) {
    if (words.count() != 2) {
        show_usage(kTexts, console);
        return 0;
    }
    const char* input_name = words[0];
    const char* output_name = words[1];

    // The input is only read, so a read-only file is converted too.
    suite::File input;
    if (input.open_for_reading(input_name) != suite::kOk) {
        show_not_found(input_name, console);
        return 0;
    }
    suite::File output;
    output.create_or_fail(output_name);

    const std::uint64_t change_count = convert_to_atari(input, output);
    input.close();
    output.close();
    show_report(change_count, console);
    return 0;
}

}  // namespace lineends
