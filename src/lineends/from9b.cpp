// FROM9B: an ATARI text file becomes a PC text file, every 155 a CR LF.
#include <cstdint>

#include "file.h"
#include "frame.h"
#include "line_ends.h"
#include "platform_config.h"
#include "programs.h"

namespace lineends {

namespace {

constexpr FrameTexts kTexts{
    "FROM9B v1.0",
    "Convert code <155> to codes <13,10>",
    "   Usage: FROM9B <infile> <outfile>",
    "          FROM9B --lf <infile> <outfile>   (Linux text: 155 becomes LF)",
};

// Converts the input to its end, whether a file, a pipe or a device; returns
// the number of changes. A file that grows meanwhile is read to its new end;
// one that ends before the size it had when the conversion began has shrunk
// under the reader, and the run ends with a read failure once what it held
// is written.
std::uint64_t convert_to_pc(suite::File& input, suite::File& output, PcText text) {
    static std::uint8_t in[suite::kStreamBlockSize];
    static std::uint8_t out[PcLineEnds::output_max(suite::kStreamBlockSize)];
    PcLineEnds converter(text);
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
    return run_frame(kTexts, convert_to_pc, words, console);
}

}  // namespace lineends
