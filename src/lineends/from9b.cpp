#include "blocks.h"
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

// Converts as many bytes as the input holds when the conversion begins: a
// file that grows meanwhile is cut there, and one that shrinks ends the run
// with a read failure.
std::uint64_t convert_to_pc(suite::File& input, suite::File& output) {
    static std::uint8_t in[kInputBlockSize];
    static std::uint8_t out[PcLineEnds::output_max(kInputBlockSize)];
    PcLineEnds converter;
    std::uint64_t remaining = input.size();
    while (remaining > 0) {
        const std::size_t block =
            remaining < kInputBlockSize ? static_cast<std::size_t>(remaining) : kInputBlockSize;
        input.read_exact(in, block);
        output.write(out, converter.convert(in, block, out));
        remaining -= block;
    }
    return converter.change_count();
}

}  // namespace

int run_from9b(const suite::Words& words, suite::Console& console) {
    return run_frame(kTexts, convert_to_pc, words, console);
}

}  // namespace lineends
