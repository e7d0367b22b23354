// FROM9B: an ATARI text file becomes a PC text file, every 155 a CR LF.
#include <cstdint>

#include "blocks.h"
#include "file.h"
#include "frame.h"
#include "line_ends.h"
#include "programs.h"

namespace lineends {

namespace {

constexpr FrameTexts kTexts{
    "FROM9B v1.0",
    "Convert code <155> to codes <13,10>",
    "   Usage: FROM9B <infile> <outfile>",
};

// Converts the input to its end, whether a file, a pipe or a device; returns
// the number of changes. A file that grows meanwhile is read to its new end;
// one that ends before the size it had when the conversion began has shrunk
// under the reader, and the run ends with a read failure once what it held
// is written.
std::uint64_t convert_to_pc(suite::File& input, suite::File& output) {
    static std::uint8_t in[kInputBlockSize];
    static std::uint8_t out[PcLineEnds::output_max(kInputBlockSize)];
    PcLineEnds converter;
    const std::uint64_t size_at_start = input.size();
    std::uint64_t read_count = 0;
    while (const std::size_t got = input.read_some(in, sizeof in)) {
        output.write(out, converter.convert(in, got, out));
        read_count += got;
    }
    if (read_count < size_at_start) {
        suite::fail(suite::kReadFailure, suite::Operation::read);
    }
    return converter.change_count();
}

}  // namespace

int from9b::run(const suite::Words& words, suite::Console& console) {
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

    const std::uint64_t change_count = convert_to_pc(input, output);
    input.close();
    output.close();
    show_report(change_count, console);
    return 0;
}

}  // namespace lineends
