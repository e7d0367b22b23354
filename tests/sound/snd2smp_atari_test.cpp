// SND2SMP in atari800: a file that snd2smp makes of a recording (16-bit
// stereo at 44,100 Hz) plays in SMPPLAY, in the POKEY record, sample for
// sample as smp2wav's preview of it says, at the rate it stores, on PAL
// and on NTSC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"
#include "recording_fixture.h"
#include "smpplay_playback.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

// The levels smp2wav's preview of `smp` holds, in playing order.
Samples preview_levels(const std::string& smp) {
    TempDir dir;
    write_file(dir / "in.smp", smp);
    const ProcessResult result =
        run_process(program_path("smp2wav"), {"in.smp", "out.wav"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << result.output;
    const std::string wav = read_file(dir / "out.wav");
    Samples levels;
    for (std::size_t at = 44; at < wav.size(); ++at) {
        levels.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(wav[at]) / 17));
    }
    return levels;
}

std::string stereo_recording() {
    using namespace sound::test;
    std::vector<double> frames;
    const std::vector<double> tone = sine(0.3, 44100, 330, 0.6);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double fade = static_cast<double>(tone.size() - i) / static_cast<double>(tone.size());
        frames.push_back(tone[i] * fade);
        frames.push_back(tone[i] * fade * 0.5);
    }
    return wav_of_frames({Encoding::pcm16, 2, 44100}, frames);
}

TEST(Snd2smpOnTheAtari, PlaysAsItsPreviewSaysOnPalAndNtsc) {
    const std::string smp = converted("snd2smp", stereo_recording());
    const Samples levels = preview_levels(smp);
    ASSERT_GT(levels.size(), 2000u);
    const SampleCase voice{"VOICE.SMP", smp, levels, 64, playing(levels, 64)};
    play_all(AtariMachine::TvSystem::pal, kPalLines, {voice});
    play_all(AtariMachine::TvSystem::ntsc, kNtscLines, {voice});
}

}  // namespace
}  // namespace suite::test
