// The Windows program's own parts, in process on Linux: the WAV reader on
// every layout the tests build, on the files it refuses and on a pipe, and
// the windowed-sinc resampler against sines in and out of its band.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "file.h"
#include "recording_fixture.h"
#include "sinc_resampler.h"
#include "temp_dir.h"
#include "wav_recording.h"

namespace sound::test {
namespace {

using suite::test::TempDir;
using suite::test::write_file;

// Every frame `wav` holds, read twice (the second after rewind()); the
// refusal when it is refused.
struct Read {
    bool opened = false;
    std::string refusal;
    int channels = 0;
    double rate = 0;
    std::vector<float> samples;
    std::vector<float> again;
    bool cut_short = false;
};

Read read_all(const std::string& path) {
    suite::File file;
    EXPECT_EQ(file.open_for_reading(path.c_str()), suite::kOk);
    WavRecording wav;
    RefusalText refusal;
    Read read;
    read.opened = wav.open(file, refusal);
    read.refusal = refusal.text();
    if (!read.opened) {
        return read;
    }
    read.channels = wav.channels();
    read.rate = wav.rate();
    std::vector<float> block(1000 * static_cast<std::size_t>(wav.channels()));
    for (std::vector<float>* into : {&read.samples, &read.again}) {
        while (std::size_t got = wav.read(block.data(), 1000)) {
            into->insert(into->end(), block.begin(),
                         block.begin() + static_cast<long>(got) * wav.channels());
        }
        wav.rewind();
    }
    read.cut_short = wav.cut_short();
    return read;
}

Read read_bytes(const std::string& bytes) {
    TempDir dir;
    write_file(dir / "in.wav", bytes);
    return read_all(dir / "in.wav");
}

TEST(WavRecording, ReadsEveryLayoutWhereverItsDataLies) {
    const std::vector<double> frames = {0.0, 0.5, -0.5, 0.25, -1.0, 0.75};
    struct Case {
        const char* what;
        WavLayout layout;
        double tolerance;
    };
    const Case cases[] = {
        {"8 bits", {Encoding::unsigned8, 1, 8000}, 1.0 / 100},
        {"16 bits, stereo", {Encoding::pcm16, 2, 44100}, 1.0 / 30000},
        {"24 bits, a chunk before the data", {Encoding::pcm24, 3, 48000, true}, 1e-6},
        {"float", {Encoding::float32, 1, 22050}, 1e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = read_bytes(wav_of_frames(c.layout, frames));
        ASSERT_TRUE(read.opened) << read.refusal;
        EXPECT_EQ(read.channels, c.layout.channels);
        EXPECT_EQ(read.rate, c.layout.rate);
        ASSERT_EQ(read.samples.size(), frames.size() / static_cast<std::size_t>(c.layout.channels) *
                                           static_cast<std::size_t>(c.layout.channels));
        for (std::size_t i = 0; i < read.samples.size(); ++i) {
            EXPECT_NEAR(read.samples[i], frames[i], c.tolerance) << i;
        }
        EXPECT_EQ(read.again, read.samples);
        EXPECT_FALSE(read.cut_short);
    }
}

TEST(WavRecording, RefusesWhatIsNotAWavItReadsWithItsLine) {
    const std::string good = wav_of_frames({}, {0.1, 0.2, 0.3, 0.4});
    std::string lying = good;
    lying[32] = 7;  // bytes a frame: not channels x 2
    std::string mu_law = good;
    mu_law[20] = 7;
    std::string no_data = good.substr(0, 36);
    std::string data_first = "RIFF" + le(20, 4) + "WAVE" + "data" + le(0, 4);
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal;
    };
    const Case cases[] = {
        {"empty", "", " is empty."},
        {"FLAC", "fLaC\0\0\0\x22", " is a FLAC recording: the Linux program snd2smp reads it."},
        {"Ogg", "OggS\0\2", " is an Ogg recording: the Linux program snd2smp reads it."},
        {"text", "Just some words.",
         " is not a WAV recording (the Linux program snd2smp reads FLAC and Ogg too)."},
        {"cut in its format chunk", good.substr(0, 30), " is cut short."},
        {"no data chunk", no_data, " has no data chunk."},
        {"samples before the format", data_first, " has its samples before its format chunk."},
        {"a frame that does not add up", lying, " has a format chunk that does not add up."},
        {"mu-law", mu_law, " holds samples other than PCM of 8, 16, 24 or 32 bits or float."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = read_bytes(c.bytes);
        EXPECT_FALSE(read.opened);
        EXPECT_EQ(read.refusal, c.refusal);
    }
    // Cut inside its samples: what is there, and said to be cut short.
    const Read cut = read_bytes(good.substr(0, good.size() - 3));
    ASSERT_TRUE(cut.opened);
    EXPECT_EQ(cut.samples.size(), 2u);
    EXPECT_TRUE(cut.cut_short);
}

TEST(WavRecording, ReadsAPipeTwice) {
    const std::string bytes = wav_of_frames({Encoding::pcm16, 1, 7936}, sine(0.5, 7936, 300, 0.5));
    TempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    });
    const Read read = read_all(fifo);
    writer.join();
    ASSERT_TRUE(read.opened) << read.refusal;
    EXPECT_EQ(read.samples.size(), 3968u);
    EXPECT_EQ(read.again, read.samples);
}

// The amplitude of `hz` in `samples` at `rate` (a sine's projection).
double amplitude_of(const std::vector<float>& samples, double rate, double hz) {
    double c = 0;
    double s = 0;
    // The middle half: away from the ends.
    const std::size_t from = samples.size() / 4;
    const std::size_t to = 3 * samples.size() / 4;
    for (std::size_t i = from; i < to; ++i) {
        const double phase = 2 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        c += samples[i] * std::cos(phase);
        s += samples[i] * std::sin(phase);
    }
    return 2 * std::hypot(c, s) / static_cast<double>(to - from);
}

std::vector<float> resampled(const std::vector<double>& in, double from, double to) {
    SincResampler resampler(from, to);
    std::vector<float> out;
    std::vector<float> block;
    for (std::size_t at = 0; at < in.size(); at += 1000) {
        block.assign(in.begin() + static_cast<long>(at),
                     in.begin() + static_cast<long>(std::min(at + 1000, in.size())));
        std::vector<float> made(resampler.room_for(block.size()));
        made.resize(resampler.process(block.data(), block.size(), made.data()));
        out.insert(out.end(), made.begin(), made.end());
    }
    std::vector<float> rest(resampler.room_for(0));
    rest.resize(resampler.finish(rest.data()));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

TEST(SincResampler, KeepsTheBandAndStopsWhatLiesAboveIt) {
    struct Case {
        double from, to, hz;
        bool kept;
    };
    const Case cases[] = {
        {44100, 7936, 1000, true},  {44100, 7936, 3400, true}, {44100, 7936, 5000, false},
        {48000, 7936, 6000, false}, {7000, 31620, 2000, true}, {22050, 15872, 7000, true},
        {22050, 3968, 2500, false}, {8000, 7936, 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + ", " +
                     std::to_string(c.hz) + " Hz");
        const std::vector<double> in = sine(1.0, static_cast<std::uint32_t>(c.from), c.hz, 0.5);
        const std::vector<float> out = resampled(in, c.from, c.to);
        EXPECT_NEAR(static_cast<double>(out.size()), c.to, 1);
        const double kept = amplitude_of(out, c.to, c.hz) / 0.5;
        if (c.kept) {
            EXPECT_NEAR(kept, 1.0, 0.02);  // within 0.2 dB
        } else {
            // What folds back into the band: at least 60 dB down.
            double loudest = 0;
            for (std::size_t i = out.size() / 4; i < 3 * out.size() / 4; ++i) {
                loudest = std::max(loudest, std::fabs(double{out[i]}));
            }
            EXPECT_LT(loudest, 0.5e-3);
        }
    }
}

}  // namespace
}  // namespace sound::test
