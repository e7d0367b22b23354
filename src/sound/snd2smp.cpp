// SND2SMP: any recording becomes an SMP or DIG file ready for the ATARI's
// four bits: mixed to one channel, resampled to a rate the ATARI plays,
// rid of its DC, raised to the level that keeps the most of it and
// quantised to the 16 levels, with dither; then packed as sndpack and
// sndnybl pack.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "atari_rates.h"
#include "block.h"
#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "four_bits.h"
#include "messages.h"
#include "programs.h"
#include "recording_input.h"
#include "resampler.h"
#include "sample_file.h"
#include "sample_packer.h"
#include "word_reader.h"
#include "words.h"

namespace sound {

namespace {

using namespace suite::colour;

constexpr char kRateWord[] = "--rate=";
constexpr char kDitherWord[] = "--dither=";

struct Call {
    const char* recording_name = nullptr;
    const char* output_name = nullptr;
    std::int64_t rate = kDefaultRate;
    Dither dither = Dither::shaped;
};

// A whole number of up to 9 digits.
bool read_number(const char* digits, std::int64_t& value) {
    value = 0;
    int count = 0;
    for (const char* at = digits; *at != 0; ++at, ++count) {
        if (*at < '0' || *at > '9' || count == 9) {
            return false;
        }
        value = value * 10 + (*at - '0');
    }
    return count > 0;
}

constexpr suite::Choice<Dither> kDithers[] = {
    {"shaped", Dither::shaped}, {"tpdf", Dither::tpdf}, {"none", Dither::none}};

// The options (each at most once), then the two names.
suite::WordsRead read_call(const suite::Words& words, Call& call) {
    suite::WordReader reader;
    reader.add_value(kRateWord, read_number, call.rate, "the rate is a whole number of Hz");
    reader.add_choice(kDitherWord, kDithers, call.dither, "the dithering is none, tpdf or shaped");
    const suite::WordsRead read = reader.read(words, 0, 2, 2);
    if (read.ok()) {
        call.recording_name = read.names[0];
        call.output_name = read.names[1];
    }
    return read;
}

// True when `name` ends in ".dig", in any case.
bool names_dig(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length < 4) {
        return false;
    }
    const char* end = name + length - 4;
    const char dig[] = ".dig";
    for (int i = 0; i < 4; ++i) {
        const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] + 32) : end[i];
        if (c != dig[i]) {
            return false;
        }
    }
    return true;
}

void show_rate_refusal(suite::Console& console, std::int64_t rate) {
    const NearestRates nearest = nearest_playable_rates(rate);
    console.set_foreground(kLightRed);
    console.text("The ATARI does not play ");
    console.number(rate);
    console.text(" Hz: ");
    if (nearest.below == nearest.above) {
        console.text("the nearest rate it plays is ");
        console.number(nearest.below);
    } else {
        console.text("the nearest rates it plays are ");
        console.number(nearest.below);
        console.text(" and ");
        console.number(nearest.above);
    }
    console.line(" Hz (N x 124, N from 1 to 255).");
    console.restore_starting_colour();
    console.end_line();
}

// The sound at the ATARI's rate, in a block that grows as it is read.
class Signal {
public:
    std::uint32_t count() const { return count_; }
    float* samples() { return reinterpret_cast<float*>(block_.bytes_to_fill(0, nullptr)); }

    void add(const float* in, std::size_t count) {
        if (count_ + count > capacity_) {
            grow(count_ + count);
        }
        std::memcpy(samples() + count_, in, count * sizeof(float));
        count_ += static_cast<std::uint32_t>(count);
    }

private:
    void grow(std::size_t least) {
        std::size_t capacity = capacity_ == 0 ? 65536 : 2 * std::size_t{capacity_};
        while (capacity < least) {
            capacity *= 2;
        }
        // A block keeps its memory, so the samples go into a larger one
        // and back into this one, made as large.
        suite::Block larger;
        larger.allocate(static_cast<std::uint32_t>(capacity * sizeof(float)));
        if (count_ > 0) {
            larger.write(0, block_.bytes_to_read(0, count_ * sizeof(float), nullptr),
                         count_ * sizeof(float));
        }
        block_.allocate(static_cast<std::uint32_t>(capacity * sizeof(float)));
        block_.write(0, larger.bytes_to_read(0, count_ * sizeof(float), nullptr),
                     count_ * sizeof(float));
        capacity_ = static_cast<std::uint32_t>(capacity);
    }

    suite::Block block_;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
};

constexpr std::size_t kFramesAtATime = 4096;

// Each channel's mean (its DC), and the channels' sums of products about
// their means, for the mix.
void measure_channels(RecordingReader& reader, double* means, double* products) {
    const int channels = reader.channels();
    static float frames[kFramesAtATime * kMostInputChannels];
    static double sums[kMostInputChannels];
    std::memset(sums, 0, sizeof sums);
    double count = 0;
    while (std::size_t got = reader.read(frames, kFramesAtATime)) {
        for (std::size_t f = 0; f < got; ++f) {
            const float* frame = frames + f * static_cast<std::size_t>(channels);
            for (int a = 0; a < channels; ++a) {
                sums[a] += frame[a];
                for (int b = a; b < channels; ++b) {
                    products[a * channels + b] += double{frame[a]} * frame[b];
                }
            }
        }
        count += static_cast<double>(got);
    }
    for (int a = 0; a < channels; ++a) {
        means[a] = count > 0 ? sums[a] / count : 0;
    }
    for (int a = 0; a < channels; ++a) {
        for (int b = a; b < channels; ++b) {
            products[a * channels + b] -= count * means[a] * means[b];
            products[b * channels + a] = products[a * channels + b];
        }
    }
}

// Takes the DC off each channel, mixes them and resamples the whole
// recording into `signal`: the DC goes first, so that the resampler sees no
// step at the start. False when it is longer than the longest it takes.
bool read_signal(RecordingReader& reader, double to_rate, Signal& signal) {
    const int channels = reader.channels();
    static double means[kMostInputChannels];
    static double weights[kMostInputChannels];
    static double products[kMostInputChannels * kMostInputChannels];
    std::memset(products, 0, sizeof products);
    measure_channels(reader, means, products);
    mix_weights(products, channels, weights);
    reader.rewind();
    double dc = 0;
    for (int c = 0; c < channels; ++c) {
        dc += weights[c] * means[c];
    }

    const double longest = kLongestSeconds * to_rate;
    Resampler resampler(reader.rate(), to_rate);
    static float frames[kFramesAtATime * kMostInputChannels];
    static float mono[kFramesAtATime];
    static float out[kFramesAtATime * 256];
    const std::size_t room = sizeof out / sizeof out[0];
    while (std::size_t got = reader.read(frames, kFramesAtATime)) {
        for (std::size_t f = 0; f < got; ++f) {
            const float* frame = frames + f * static_cast<std::size_t>(channels);
            double sum = -dc;
            for (int c = 0; c < channels; ++c) {
                sum += weights[c] * frame[c];
            }
            mono[f] = static_cast<float>(sum);
        }
        signal.add(out, resampler.process(mono, got, out, room));
        if (signal.count() > longest) {
            return false;
        }
    }
    while (std::size_t made = resampler.finish(out, room)) {
        signal.add(out, made);
    }
    return signal.count() <= longest;
}

void show_field(suite::Console& console, const char* label, const char* value) {
    console.set_foreground(kLightBlue);
    console.text(label);
    console.set_foreground(kWhite);
    console.line(value);
}

const char* dither_name(Dither dither) {
    switch (dither) {
        case Dither::none:
            return "none";
        case Dither::tpdf:
            return "tpdf";
        case Dither::shaped:
            return "shaped";
    }
    return "";
}

struct Facts {
    const char* recording_name;
    int channels;
    double input_rate;
    double input_seconds;
    std::int32_t rate;
    std::uint32_t samples;
    Preparation preparation;
    Dither dither;
};

void show_report(suite::Console& console, const Facts& facts) {
    char value[160];
    console.end_line();
    console.set_foreground(kLightBlue);
    console.text("File          : ");
    console.set_foreground(kWhite);
    console.write_word(facts.recording_name);
    console.end_line();
    std::snprintf(value, sizeof value, "%.0f Hz, %d channel%s, %.2f s", facts.input_rate,
                  facts.channels, facts.channels == 1 ? "" : "s", facts.input_seconds);
    show_field(console, "Recording     : ", value);
    const auto rate_byte = formats::rate_byte(facts.rate);
    std::snprintf(value, sizeof value, "%d Hz (%.1f Hz on PAL, %.1f Hz on NTSC)", facts.rate,
                  true_rate(kPal, rate_byte), true_rate(kNtsc, rate_byte));
    show_field(console, "Plays at      : ", value);
    std::snprintf(value, sizeof value, "%u samples, %.2f s", facts.samples,
                  facts.samples / static_cast<double>(facts.rate));
    show_field(console, "Samples       : ", value);
    const Preparation& chosen = facts.preparation;
    const Evening& evening = kEvenings[chosen.evening];
    if (chosen.evening == 0) {
        std::snprintf(value, sizeof value, "as it is, %+.0f dB from the peak",
                      chosen.above_peak_db);
    } else if (evening.follows == Follows::peaks) {
        std::snprintf(value, sizeof value,
                      "evened (quiet passages raised %.0f %% of the way, %.0f ms), %+.0f dB from "
                      "the peak",
                      100 * (1 - evening.exponent), 1000 * evening.seconds, chosen.above_peak_db);
    } else {
        std::snprintf(value, sizeof value,
                      "evened (quiet passages raised %.0f %% of the way, by their power over %.0f "
                      "ms), %+.0f dB from the peak",
                      100 * (1 - evening.exponent), 1000 * evening.seconds, chosen.above_peak_db);
    }
    show_field(console, "Level         : ", value);
    std::snprintf(value, sizeof value, "%.2f %% of the samples at the limits, %.1f dB kept",
                  100 * chosen.clipped_share, chosen.kept_db);
    show_field(console, "Quantised     : ", value);
    show_field(console, "Dither        : ", dither_name(facts.dither));
    console.end_line();
}

// The warnings of a sound longer than the ATARI's memory.
void show_memory_warnings(suite::Console& console, const formats::SampleFile& format,
                          std::uint32_t samples, std::int32_t rate) {
    char line[200];
    const double seconds = samples / static_cast<double>(rate);
    console.set_foreground(kYellow);
    if (samples > smpplay_samples()) {
        std::snprintf(line, sizeof line,
                      "Warning: %.2f s is too long for SMPPLAY on a 64 KB ATARI: it plays the "
                      "first %u samples, %.2f s.",
                      seconds, smpplay_samples(), smpplay_samples() / static_cast<double>(rate));
        console.line(line);
    }
    const std::uint32_t self_running = self_running_samples(format);
    if (samples > self_running) {
        std::snprintf(line, sizeof line,
                      "Warning: %s takes up to %u samples, %.2f s: cut it to that length for a "
                      "self-running file.",
                      &format == &formats::kDig ? "dig2xex" : "smp2xex", self_running,
                      self_running / static_cast<double>(rate));
        console.line(line);
    }
}

// The name the sample file keeps: the recording's name as typed, less its
// extension (the header takes a WAV's name less its last four characters,
// so four stand-ins take the extension's place).
void name_for_header(const char* recording_name, char* out, std::size_t room) {
    std::size_t length = std::strlen(recording_name);
    std::size_t stem = length;
    for (std::size_t i = length; i-- > 0;) {
        if (recording_name[i] == '/' || recording_name[i] == '\\') {
            break;
        }
        if (recording_name[i] == '.') {
            stem = i;
            break;
        }
    }
    stem = stem + 5 > room ? room - 5 : stem;
    std::memcpy(out, recording_name, stem);
    std::memcpy(out + stem, "....", 5);
}

void write_sample_file(suite::File& output, const formats::SampleFile& format,
                       const char* recording_name, std::int32_t rate, const suite::Block& levels,
                       std::uint32_t count) {
    static char name[suite::kFileNameCapacity + 5];
    name_for_header(recording_name, name, sizeof name);
    const formats::WavHeader wav{1, rate, static_cast<std::int32_t>(count)};
    std::uint8_t header[formats::kMaxFileHeaderSize];
    output.write(header, formats::build_file_header(format, wav, name, header));
    SamplePacker packer(format);
    static std::uint8_t packed[kFramesAtATime / 2 + 2];
    for (std::uint32_t at = 0; at < count; at += kFramesAtATime) {
        const std::size_t size = count - at < kFramesAtATime ? count - at : kFramesAtATime;
        output.write(packed, packer.pack(levels.bytes_to_read(at, size, nullptr), size, packed));
    }
    output.write(packed, packer.finish(packed));
}

}  // namespace

int snd2smp::run(const suite::Words& words, suite::Console& console) {
    Call call;
    const suite::WordsRead read = read_call(words, call);
    if (!read.ok()) {
        suite::show_fault(console, read);
        suite::show_usage(console, "SND2SMP v1.0",
                          "Convert a recording (WAV, FLAC, Ogg) into a *.SMP or *.DIG file",
                          "Use:  SND2SMP  [--rate=N] [--dither=none|tpdf|shaped] recording "
                          "file.smp");
        return suite::kExitUsage;
    }
    if (!is_playable_rate(call.rate)) {
        show_rate_refusal(console, call.rate);
        return suite::kExitFailure;
    }
    const auto rate = static_cast<std::int32_t>(call.rate);
    const formats::SampleFile& format = names_dig(call.output_name) ? formats::kDig : formats::kSmp;

    suite::File input;
    if (!suite::open_or_report(input, call.recording_name, console)) {
        return suite::kExitFailure;
    }
    RecordingReader reader;
    RefusalText refusal;
    Signal signal;
    if (!reader.open(input, refusal)) {
        suite::show_refusal(console, call.recording_name, refusal.text());
        return suite::kExitFailure;
    }
    if (reader.channels() < 1 || reader.channels() > kMostInputChannels) {
        suite::show_refusal(console, call.recording_name,
                            " has more channels than snd2smp mixes (64).");
        return suite::kExitFailure;
    }
    if (reader.rate() < kLowestInputRate || reader.rate() > kHighestInputRate) {
        suite::show_refusal(console, call.recording_name,
                            " has a sample rate outside 1000 to 768000 Hz.");
        return suite::kExitFailure;
    }
    if (!read_signal(reader, rate, signal)) {
        suite::show_refusal(console, call.recording_name,
                            " lasts longer than snd2smp takes (10 minutes).");
        return suite::kExitFailure;
    }
    if (reader.cut_short()) {
        suite::show_refusal(console, call.recording_name, " is cut short.");
        return suite::kExitFailure;
    }
    // Nothing would play: SMPPLAY refuses a file without samples.
    if (signal.count() == 0) {
        suite::show_refusal(console, call.recording_name, " holds no samples.");
        return suite::kExitFailure;
    }

    const std::uint32_t count = signal.count();
    float* samples = signal.samples();
    remove_dc(samples, count, rate);
    const bool no_zero_pair = format.zero_rule == formats::ZeroRule::becomes_one;
    suite::Block evened_block;
    evened_block.allocate(count * static_cast<std::uint32_t>(sizeof(float)));
    auto* evened = reinterpret_cast<float*>(evened_block.bytes_to_fill(0, nullptr));
    suite::Block levels;
    levels.allocate(count);
    std::uint8_t* level_bytes = levels.bytes_to_fill(0, nullptr);
    const Preparation preparation =
        choose_preparation(samples, count, rate, call.dither, no_zero_pair, evened, level_bytes);
    even_level(samples, evened, count, rate, kEvenings[preparation.evening]);
    quantise(evened, count, preparation.gain, call.dither, no_zero_pair, level_bytes);
    levels.store_filled(0, level_bytes, count);

    const Facts facts{call.recording_name,
                      reader.channels(),
                      reader.rate(),
                      count / static_cast<double>(rate),
                      rate,
                      count,
                      preparation,
                      call.dither};
    show_report(console, facts);
    show_memory_warnings(console, format, count, rate);

    // Written beside an older file of its name, which it replaces only when
    // whole.
    suite::File output;
    if (!suite::create_replacing_or_report(output, call.output_name, console)) {
        return suite::kExitFailure;
    }
    write_sample_file(output, format, call.recording_name, rate, levels, count);
    output.put_in_place();
    input.close();

    suite::show_success(console, suite::Success::converted);
    return suite::kExitSuccess;
}

}  // namespace sound
