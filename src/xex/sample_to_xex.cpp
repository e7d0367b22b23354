// SMP2XEX and DIG2XEX: one maker built twice, once for each packed sample
// format. A sample file becomes a self-running file that plays it. The code
// is SMPRUN, SMPPLAY's player behind a main of its own (atari/smpplay/): it
// finds the sample file where SMPPLAY would load it, and the format and the
// size in a few bytes of its own. The file goes in as SMPPLAY reads it: the
// header and the sample bytes that play; of an SMP file, those before its
// end byte, which is left out (a file without one plays every byte there
// is). They must fit between the player and MEMTOP of a 64 KB ATARI with
// BASIC off.
#include <cstdint>

#include "block.h"
#include "block_file.h"
#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "messages.h"
#include "programs.h"
#include "sample_file.h"
#include "self_running_file.h"
#include "smprun.h"
#include "words.h"

namespace xex {

namespace {

using namespace suite::colour;
namespace code = atari_code::smprun;

constexpr AtariCode kPlayer{code::kCodeAddress, code::kCode, sizeof code::kCode, code::kRunAddress};
// The room for the sample file on a 64 KB ATARI.
constexpr std::uint32_t kFreeBytes = code::kFileTop - code::kFileAddress;

struct SampleMaker {
    const char* banner;
    const char* description;
    const char* usage;
    const char* not_the_format;  // the refusal of a file without the magic
    const char* other_format;    // the refusal of a file of the other format
    const formats::SampleFile& format;
    std::uint8_t format_code;  // what SMPRUN's facts call the format
};

constexpr SampleMaker kSmpMaker{
    "SMP2XEX v1.0",
    "Convert *.SMP file into self-running *.XEX file",
    "Use:  SMP2XEX  file.smp file.xex",
    " is not an SMP file.",
    " is a DIG file: dig2xex reads it.",
    formats::kSmp,
    code::kFormatSmp,
};

constexpr SampleMaker kDigMaker{
    "DIG2XEX v1.0",
    "Convert *.DIG file into self-running *.XEX file",
    "Use:  DIG2XEX  file.dig file.xex",
    " is not a DIG file.",
    " is an SMP file: smp2xex reads it.",
    formats::kDig,
    code::kFormatDig,
};

constexpr char kTooShort[] = " is too short.";
constexpr char kRateZero[] = " has rate byte 0.";
constexpr char kNoSamples[] = " has no samples.";

// SMPRUN's facts: the format, then the bytes of the sample file.
constexpr std::size_t kFactsSize = 3;

// Sample bytes read at a time.
constexpr std::size_t kChunkSize = 2048;

// The header of the file `name`; the ending of the refusal when the file is
// not one of the format's or plays nothing, else nullptr.
const char* read_sample_header(const SampleMaker& maker, suite::File& input, const char* name,
                               std::uint8_t (&header)[formats::kMaxFileHeaderSize]) {
    std::size_t got = input.read_up_to(header, formats::file_header_size(maker.format));
    const std::size_t wanted = formats::bytes_to_judge(maker.format, header, got);
    if (got < wanted) {
        got += input.read_up_to(header + got, wanted - got);
    }
    switch (formats::check_sample_file(maker.format, header, got, name)) {
        case formats::SampleVerdict::not_sample_file:
            return maker.not_the_format;
        case formats::SampleVerdict::other_format:
            return maker.other_format;
        case formats::SampleVerdict::too_short:
            return kTooShort;
        case formats::SampleVerdict::rate_zero:
            return kRateZero;
        case formats::SampleVerdict::ok:
            break;
    }
    return nullptr;
}

// The sample bytes that play, behind the header: as many as `samples` holds
// go into it, and the rest are only counted (a DIG of any size, on a pipe
// too). Returns how many play.
std::uint64_t read_samples(const SampleMaker& maker, suite::File& input, suite::Block& samples) {
    static std::uint8_t chunk[kChunkSize];
    std::uint64_t count = 0;
    while (true) {
        const std::size_t got = input.read_some(chunk, sizeof chunk);
        if (got == 0) {
            return count;
        }
        std::size_t playing = got;
        if (maker.format.end_byte) {
            for (playing = 0; playing < got && chunk[playing] != formats::kEndByte; ++playing) {
            }
        }
        if (count < samples.size()) {
            const std::uint32_t at = static_cast<std::uint32_t>(count);
            const std::uint32_t room = samples.size() - at;
            samples.write(at, chunk, playing < room ? playing : room);
        }
        count += playing;
        if (playing < got) {
            return count;  // the end byte
        }
    }
}

// The run of both builds: `maker` is all they differ in.
int run_with(const SampleMaker& maker, const suite::Words& words, suite::Console& console) {
    if (words.count() != 2) {
        suite::show_usage(console, maker.banner, maker.description, maker.usage);
        return suite::kExitUsage;
    }
    const char* sample_name = words[0];
    const char* xex_name = words[1];

    suite::File input;
    if (!suite::open_or_report(input, sample_name, console)) {
        return suite::kExitFailure;
    }
    std::uint8_t header[formats::kMaxFileHeaderSize] = {};
    const char* refusal = read_sample_header(maker, input, sample_name, header);
    if (refusal != nullptr) {
        suite::show_refusal(console, sample_name, refusal);
        return suite::kExitFailure;
    }
    // The samples that fit are held before the output is created, so a
    // refused file leaves none (and an older file of that name as it was).
    const std::uint32_t header_size =
        static_cast<std::uint32_t>(formats::file_header_size(maker.format));
    suite::Block samples;
    samples.allocate(kFreeBytes - header_size);
    const std::uint64_t sample_count = read_samples(maker, input, samples);
    const std::uint64_t file_size = header_size + sample_count;
    if (sample_count == 0) {
        suite::show_refusal(console, sample_name, kNoSamples);
        return suite::kExitFailure;
    }
    if (file_size > kFreeBytes) {
        show_too_large(console, sample_name, file_size, kFreeBytes);
        return suite::kExitFailure;
    }

    // The file is written beside an older file of its name and takes its
    // place only when whole.
    suite::File output;
    if (!suite::create_replacing_or_report(output, xex_name, console)) {
        return suite::kExitFailure;
    }
    write_start(output, kPlayer);
    const std::uint8_t facts[kFactsSize] = {maker.format_code, static_cast<std::uint8_t>(file_size),
                                            static_cast<std::uint8_t>(file_size >> 8)};
    write_segment(output, code::kFactsAddress, facts, sizeof facts);
    write_segment_header(output, code::kFileAddress, static_cast<std::uint32_t>(file_size));
    output.write(header, header_size);
    suite::write_from_block(output, samples, 0, static_cast<std::uint32_t>(sample_count));
    write_end(output, kPlayer);
    output.put_in_place();

    samples.release();
    input.close();
    suite::show_success(console, suite::Success::converted);
    return suite::kExitSuccess;
}

}  // namespace

int smp2xex::run(const suite::Words& words, suite::Console& console) {
    return run_with(kSmpMaker, words, console);
}

int dig2xex::run(const suite::Words& words, suite::Console& console) {
    return run_with(kDigMaker, words, console);
}

}  // namespace xex
