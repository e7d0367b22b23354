// SMP2WAV and DIG2WAV: one preview built twice, once for each packed sample
// format. A sample file becomes the WAV recording of what the ATARI plays
// for it; only the format and the texts tell the two apart.
#include <cstdint>

#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "messages.h"
#include "platform_config.h"
#include "programs.h"
#include "sample_file.h"
#include "sample_preview.h"
#include "wav_header.h"
#include "words.h"

namespace preview {

// The formats this program reads and writes.
using namespace formats;

namespace {

using namespace suite::colour;

struct SamplePreview {
    const char* banner;
    const char* description;
    const char* usage;
    const char* not_the_format;  // the refusal of a file without the magic
    const char* other_format;    // the refusal of a file of the other format
    const formats::SampleFile& format;
};

constexpr SamplePreview kSmpPreview{
    "SMP2WAV v1.0",
    "Convert *.SMP file into *.WAV file",
    "Use:  SMP2WAV  file.smp file.wav",
    " is not an SMP file.",
    " is a DIG file: dig2wav reads it.",
    formats::kSmp,
};

constexpr SamplePreview kDigPreview{
    "DIG2WAV v1.0",        "Convert *.DIG file into *.WAV file", "Use:  DIG2WAV  file.dig file.wav",
    " is not a DIG file.", " is an SMP file: smp2wav reads it.", formats::kDig,
};

constexpr char kTooShort[] = " is too short.";
constexpr char kRateZero[] = " has rate byte 0.";
constexpr char kTooLarge[] = " is too large.";

// The levels written at a time, and the sample bytes read for them: blocks
// that go straight between the system and the program. One pair serves the
// search for SMP's end byte and then the WAV.
struct Blocks {
    std::uint8_t samples[suite::kStreamBlockSize / 2];
    std::uint8_t levels[suite::kStreamBlockSize];
};

Blocks& blocks() {
    static Blocks shared;
    return shared;
}

// The header of the file `name`; the ending of the refusal when the file is
// not one of the format's or plays nothing, else nullptr.
const char* read_sample_header(const SamplePreview& preview, suite::File& input, const char* name,
                               std::uint8_t& rate_byte) {
    std::uint8_t header[formats::kMaxFileHeaderSize] = {};
    std::size_t got = input.read_up_to(header, formats::file_header_size(preview.format));
    const std::size_t wanted = bytes_to_judge(preview.format, header, got);
    if (got < wanted) {
        got += input.read_up_to(header + got, wanted - got);
    }
    switch (check_sample_file(preview.format, header, got, name)) {
        case SampleVerdict::not_sample_file:
            return preview.not_the_format;
        case SampleVerdict::other_format:
            return preview.other_format;
        case SampleVerdict::too_short:
            return kTooShort;
        case SampleVerdict::rate_zero:
            return kRateZero;
        case SampleVerdict::ok:
            break;
    }
    rate_byte = header[formats::rate_byte_offset(preview.format)];
    return nullptr;
}

void write_wav_header(suite::File& output, std::uint8_t rate_byte, std::uint32_t data_size) {
    std::uint8_t header[formats::kWavHeaderSize];
    formats::build_mono_8bit_wav_header(playing_rate(rate_byte), data_size, header);
    output.write(header, sizeof header);
}

// Whether the samples that play behind the header make more than `largest`
// levels, for an input whose size is known, before any output exists. DIG
// plays every byte, so its size says it. SMP stops at its end byte, so a
// file too large by its size is searched for one among the bytes that would
// fit, and read again from behind its header afterwards.
bool known_too_large(const SamplePreview& preview, suite::File& input, std::uint32_t largest) {
    const std::size_t header_size = formats::file_header_size(preview.format);
    const std::uint64_t size = input.size();
    const std::uint64_t sample_bytes = size > header_size ? size - header_size : 0;
    if (2 * sample_bytes <= largest) {
        return false;
    }
    if (!preview.format.end_byte) {
        return true;
    }
    SampleUnpacker unpacker(preview.format);
    auto& [samples, levels] = blocks();
    std::uint64_t level_count = 0;
    while (!unpacker.ended() && level_count <= largest) {
        const std::size_t got = input.read_some(samples, sizeof samples);
        if (got == 0) {
            break;
        }
        level_count += unpacker.unpack(samples, got, levels);
    }
    input.seek(header_size);
    return level_count > largest;
}

// Writes the levels of every sample that plays behind the header; false,
// with the rest left unread, when there are more than `largest`, the most a
// WAV file holds. The number of levels is known only at the end, so the
// header's sizes are written last, over the first header.
bool write_wav(const SamplePreview& preview, suite::File& input, suite::File& output,
               std::uint8_t rate_byte, std::uint32_t largest) {
    write_wav_header(output, rate_byte, 0);
    SampleUnpacker unpacker(preview.format);
    auto& [samples, levels] = blocks();
    std::uint32_t level_count = 0;
    while (!unpacker.ended()) {
        const std::size_t got = input.read_some(samples, sizeof samples);
        if (got == 0) {
            break;
        }
        const std::size_t count = unpacker.unpack(samples, got, levels);
        if (count > largest - level_count) {
            return false;
        }
        output.write(levels, count);
        level_count += static_cast<std::uint32_t>(count);
    }
    output.seek(0);
    write_wav_header(output, rate_byte, level_count);
    return true;
}

// The run of both builds: `preview` is all they differ in.
int run_with(const SamplePreview& preview, const suite::Words& words, suite::Console& console,
             std::uint32_t largest) {
    if (words.count() != 2) {
        suite::show_usage(console, preview.banner, preview.description, preview.usage);
        return suite::kExitUsage;
    }
    const char* sample_name = words[0];
    const char* wav_name = words[1];

    suite::File input;
    if (!suite::open_or_report(input, sample_name, console)) {
        return suite::kExitFailure;
    }
    std::uint8_t rate_byte = 0;
    // A refused file leaves no output: it is created only for a good header
    // and, where the input's size is known, for samples that fit.
    const char* refusal = read_sample_header(preview, input, sample_name, rate_byte);
    if (refusal == nullptr && input.size_is_known() && known_too_large(preview, input, largest)) {
        refusal = kTooLarge;
    }
    if (refusal != nullptr) {
        suite::show_refusal(console, sample_name, refusal);
        return suite::kExitFailure;
    }
    // The WAV is written beside an older file of its name and takes its
    // place only when whole: a pipe found too large on the way, a failure or
    // a signal leaves the older file as it was.
    suite::File output;
    if (!suite::create_replacing_or_report(output, wav_name, console)) {
        return suite::kExitFailure;
    }
    if (!write_wav(preview, input, output, rate_byte, largest)) {
        output.close();  // not put in place: the older file stays
        suite::show_refusal(console, sample_name, kTooLarge);
        return suite::kExitFailure;
    }
    // Everything is stored, under its name, before the success is shown.
    output.put_in_place();
    input.close();
    suite::show_success(console, suite::Success::converted);
    return suite::kExitSuccess;
}

}  // namespace

int smp2wav::run(const suite::Words& words, suite::Console& console) {
    return run_with(kSmpPreview, words, console, formats::kLargestWavData);
}

int smp2wav::run_up_to(const suite::Words& words, suite::Console& console, std::uint32_t largest) {
    return run_with(kSmpPreview, words, console, largest);
}

int dig2wav::run(const suite::Words& words, suite::Console& console) {
    return run_with(kDigPreview, words, console, formats::kLargestWavData);
}

int dig2wav::run_up_to(const suite::Words& words, suite::Console& console, std::uint32_t largest) {
    return run_with(kDigPreview, words, console, largest);
}

}  // namespace preview
