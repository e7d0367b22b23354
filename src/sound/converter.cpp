// SNDPACK and SNDNYBL: one converter built twice, once for each packed
// sample format. A WAV recording becomes packed 4-bit samples for the
// ATARI; only the format's texts and layout tell the two apart.
#include <cstdint>

#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "messages.h"
#include "platform_config.h"
#include "programs.h"
#include "report.h"
#include "sample_file.h"
#include "sample_packer.h"
#include "wav_findings.h"
#include "wav_header.h"
#include "words.h"

namespace sound {

// The formats this program reads and writes.
using namespace formats;

namespace {

using namespace suite::colour;

// Labels in code page 852: "Częstotliwość : " and "Ilość bajtów  : ".
constexpr char kFileLabel[] = "File          : ";
constexpr char kTypeLabel[] = "Typ           : ";
constexpr char kFrequencyLabel[] = "Cz\xA9stotliwo\x98\x86 : ";
constexpr char kByteCountLabel[] = "Ilo\x98\x86 bajt\xA2w  : ";
constexpr char kDurationLabel[] = "Czas [s]      :";

// The warnings, one for each finding in the order of WavFinding; each names
// the sox option of the README's recipe that mends it. The rate's warning is
// made of pieces around its numbers:
//     Warning: the ATARI plays it at 12276 Hz, not 44100 (sox -r 31620).
//     Warning: the ATARI does not play 31744 Hz (sox -r 31620).
constexpr char kNotWavWarning[] = "Warning: not a WAV file: it plays as noise (sox makes one).";
constexpr char kLayoutWarning[] =
    "Warning: not the plain 44-byte header: other bytes play too (sox writes it).";
constexpr char kNotPcmWarning[] =
    "Warning: not PCM: the samples play as noise (sox -e unsigned-integer).";
constexpr char kNot8BitWarning[] = "Warning: not 8 bits a sample: it plays as noise (sox -b 8).";
constexpr char kNotMonoWarning[] =
    "Warning: not mono: the channels play one after the other (sox -c 1).";
constexpr char kRatePlayedWarning[] = "Warning: the ATARI plays it at ";
constexpr char kRatePlayedNot[] = " Hz, not ";
constexpr char kRateUnplayedWarning[] = "Warning: the ATARI does not play ";
constexpr char kRateUnplayedHz[] = " Hz";
constexpr char kRateRemedy[] = " (sox -r ";
constexpr char kRateRemedyEnd[] = ").";

constexpr const char* kWarnings[] = {kNotWavWarning,  kLayoutWarning,  kNotPcmWarning,
                                     kNot8BitWarning, kNotMonoWarning, nullptr};
static_assert(sizeof kWarnings / sizeof kWarnings[0] ==
              static_cast<std::size_t>(WavFinding::rate) + 1);

void show_field(suite::Console& console, const char* label) {
    console.set_foreground(kLightBlue);
    console.text(label);
    console.set_foreground(kWhite);
}

void show_rate_warning(suite::Console& console, std::int32_t sample_rate) {
    const std::int32_t played = played_rate(sample_rate);
    if (played == 0) {
        console.text(kRateUnplayedWarning);
        console.number(sample_rate);
        console.text(kRateUnplayedHz);
    } else {
        console.text(kRatePlayedWarning);
        console.number(played);
        console.text(kRatePlayedNot);
        console.number(sample_rate);
    }
    console.text(kRateRemedy);
    console.number(suited_rate(sample_rate));
    console.line(kRateRemedyEnd);
}

// One line in yellow for each finding.
void show_warnings(suite::Console& console, const WavFindings& findings, std::int32_t sample_rate) {
    if (findings.count == 0) {
        return;
    }
    console.set_foreground(kYellow);
    for (std::size_t i = 0; i < findings.count; ++i) {
        if (findings.items[i] == WavFinding::rate) {
            show_rate_warning(console, sample_rate);
        } else {
            console.line(kWarnings[static_cast<std::size_t>(findings.items[i])]);
        }
    }
}

// The report, and the warnings between its two closing empty lines, so
// that they stand on the cleared screen right under the values they are
// about.
void show_report(suite::Console& console, const char* wav_name, const WavHeader& wav,
                 const WavFindings& findings) {
    console.set_foreground(kLightBlue);
    console.clear_screen();
    console.end_line();

    show_field(console, kFileLabel);
    console.write_word(wav_name);
    console.end_line();

    show_field(console, kTypeLabel);
    console.line(wav.channels == 1 ? "MONO" : "STEREO");

    show_field(console, kFrequencyLabel);
    console.number(report_frequency(wav.sample_rate));
    console.line(" kHz");

    show_field(console, kByteCountLabel);
    console.number(wav.data_size);
    console.end_line();

    show_field(console, kDurationLabel);
    char duration[kDurationTextMax];
    console.text(duration, format_duration(wav.data_size, wav.sample_rate, duration));
    console.end_line();

    console.end_line();
    show_warnings(console, findings, wav.sample_rate);
    console.end_line();
}

// Writes the whole output file: header, packed samples of every byte behind
// the WAV header, and what ends the file.
void pack_samples(const SampleFile& format, suite::File& input, suite::File& output,
                  const char* wav_name, const WavHeader& wav) {
    std::uint8_t header[kMaxFileHeaderSize];
    output.write(header, build_file_header(format, wav, wav_name, header));

    SamplePacker packer(format);
    static std::uint8_t data[suite::kStreamBlockSize];
    static std::uint8_t samples[suite::kStreamBlockSize / 2 + 2];
    while (std::size_t got = input.read_some(data, sizeof data)) {
        output.write(samples, packer.pack(data, got, samples));
    }
    output.write(samples, packer.finish(samples));
}

// What tells the two builds apart: their texts and the file they write.
struct Build {
    const char* banner;
    const char* description;
    const char* usage;
    // SNDPACK ends its usage screen with one more empty line, in yellow.
    bool yellow_empty_line_after_usage;
    const SampleFile& file;
};

constexpr Build kSndpack{
    "SNDPACK v1.0", "Convert *.WAV file into *.SMP file", "Use:  SNDPACK  file.wav file.smp", true,
    kSmp,
};

constexpr Build kSndnybl{
    "SNDNYBL v1.0", "Convert *.WAV file into *.DIG file", "Use:  SNDNYBL  file.wav file.dig", false,
    kDig,
};

// The run of both builds: `build` is all they differ in.
int run_build(const Build& build, const suite::Words& words, suite::Console& console) {
    if (words.count() != 2) {
        suite::show_usage(console, build.banner, build.description, build.usage,
                          build.yellow_empty_line_after_usage);
        return suite::kExitUsage;
    }
    const char* wav_name = words[0];
    const char* output_name = words[1];

    suite::File input;
    if (!suite::open_or_report(input, wav_name, console)) {
        return suite::kExitFailure;
    }
    suite::File output;
    if (!suite::create_or_report(output, output_name, console)) {
        return suite::kExitFailure;
    }
    // The output exists before the header is read: a WAV shorter than its
    // header ends the run with a read failure and leaves the output empty,
    // before the screen is cleared.
    std::uint8_t block[kWavHeaderSize];
    input.read_exact(block, sizeof block);
    const WavHeader wav = decode_wav_header(block);

    show_report(console, wav_name, wav, judge_wav_header(block));
    pack_samples(build.file, input, output, wav_name, wav);
    // Everything is stored before the success is shown: a full disk ends the
    // run without it.
    output.flush();
    input.close();
    output.close();
    suite::show_success(console, suite::Success::converted);
    return suite::kExitSuccess;
}

}  // namespace

int sndpack::run(const suite::Words& words, suite::Console& console) {
    return run_build(kSndpack, words, console);
}

int sndnybl::run(const suite::Words& words, suite::Console& console) {
    return run_build(kSndnybl, words, console);
}

}  // namespace sound
