// SMP2WAV and DIG2WAV: one preview built twice, once for each packed sample
// format. A sample file becomes the WAV recording of what the ATARI plays
// for it; only the format and the texts tell the two apart.
#include <cstdint>

#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "messages.h"
#include "programs.h"
#include "sample_format.h"
#include "sample_preview.h"
#include "wav_header.h"
#include "words.h"

namespace preview {

namespace {

using namespace suite::colour;

struct SamplePreview {
    const char* banner;
    const char* description;
    const char* usage;
    const char* not_the_format;  // the refusal of a file without the magic
    const sound::SampleFormat& format;
};

constexpr SamplePreview kSmpPreview{
    "SMP2WAV v1.0",
    "Convert *.SMP file into *.WAV file",
    "Use:  SMP2WAV  file.smp file.wav",
    " is not an SMP file.",
    sound::kSmp,
};

constexpr SamplePreview kDigPreview{
    "DIG2WAV v1.0",
    "Convert *.DIG file into *.WAV file",
    "Use:  DIG2WAV  file.dig file.wav",
    " is not a DIG file.",
    sound::kDig,
};

constexpr char kTooShort[] = " is too short.";
constexpr char kRateZero[] = " has rate byte 0.";
constexpr char kTooLarge[] = " is too large.";

// Sample bytes read at a time.
constexpr std::size_t kBlockSize = 2048;

// The header; the ending of the refusal when the file is not one of the
// format's or plays nothing, else nullptr.
const char* read_sample_header(const SamplePreview& preview, suite::File& input,
                               std::uint8_t& rate_byte) {
    std::uint8_t header[sound::kMaxFileHeaderSize] = {};
    const std::size_t got = input.read_up_to(header, sound::file_header_size(preview.format));
    switch (check_sample_header(preview.format, header, got)) {
        case SampleVerdict::not_sample_file:
            return preview.not_the_format;
        case SampleVerdict::too_short:
            return kTooShort;
        case SampleVerdict::rate_zero:
            return kRateZero;
        case SampleVerdict::ok:
            break;
    }
    rate_byte = header[sound::rate_byte_offset(preview.format)];
    return nullptr;
}

void write_wav_header(suite::File& output, std::uint8_t rate_byte, std::uint32_t data_size) {
    std::uint8_t header[sound::kWavHeaderSize];
    sound::build_mono_8bit_wav_header(playing_rate(rate_byte), data_size, header);
    output.write(header, sizeof header);
}

// Writes the levels of every sample that plays behind the header; false,
// with the rest left unread, when there are more than a WAV file can hold.
// The number of levels is known only at the end, so the header's sizes are
// written last, over the first header.
bool write_wav(const SamplePreview& preview, suite::File& input, suite::File& output,
               std::uint8_t rate_byte) {
    write_wav_header(output, rate_byte, 0);
    SampleUnpacker unpacker(preview.format);
    static std::uint8_t samples[kBlockSize];
    static std::uint8_t levels[2 * kBlockSize];
    std::uint32_t level_count = 0;
    while (!unpacker.ended()) {
        const std::size_t got = input.read_some(samples, sizeof samples);
        if (got == 0) {
            break;
        }
        const std::size_t count = unpacker.unpack(samples, got, levels);
        if (count > sound::kLargestWavData - level_count) {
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
int run_with(const SamplePreview& preview, const suite::Words& words, suite::Console& console) {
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
    // A refused file leaves no output: it is created only for a good header.
    if (const char* refusal = read_sample_header(preview, input, rate_byte)) {
        suite::show_refusal(console, sample_name, refusal);
        return suite::kExitFailure;
    }
    suite::File output;
    if (!suite::create_or_report(output, wav_name, console)) {
        return suite::kExitFailure;
    }
    if (!write_wav(preview, input, output, rate_byte)) {
        output.close();
        suite::File::erase(wav_name);
        suite::show_refusal(console, sample_name, kTooLarge);
        return suite::kExitFailure;
    }
    // Everything is stored before the success is shown.
    output.flush();
    console.set_foreground(kGreen);
    console.line("Convert: O.K.");
    input.close();
    output.close();
    console.restore_starting_colour();
    console.end_line();
    return suite::kExitSuccess;
}

}  // namespace

int smp2wav::run(const suite::Words& words, suite::Console& console) {
    return run_with(kSmpPreview, words, console);
}

int dig2wav::run(const suite::Words& words, suite::Console& console) {
    return run_with(kDigPreview, words, console);
}

}  // namespace preview
