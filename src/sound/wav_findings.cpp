#include "wav_findings.h"

#include "bytes.h"

namespace sound {

// The formats this program reads and writes.
using namespace formats;

namespace {

bool has_tag(const std::uint8_t (&block)[kWavHeaderSize], std::size_t offset,
             const char (&tag)[kTagSize + 1]) {
    for (std::size_t i = 0; i < kTagSize; ++i) {
        if (block[offset + i] != static_cast<std::uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

void add(WavFindings& findings, bool found, WavFinding finding) {
    if (found) {
        findings.items[findings.count++] = finding;
    }
}

}  // namespace

WavFindings judge_wav_header(const std::uint8_t (&block)[kWavHeaderSize]) {
    if (!has_tag(block, kRiffTagOffset, kRiffTag) || !has_tag(block, kWaveTagOffset, kWaveTag)) {
        return WavFindings{{WavFinding::not_wav}, 1};
    }
    // Without "fmt " at its place the fields are other bytes: judging them
    // would only warn of what the file does not say.
    if (!has_tag(block, kFormatTagOffset, kFormatTag)) {
        return WavFindings{{WavFinding::other_layout}, 1};
    }
    WavFindings findings{};
    add(findings,
        suite::read_le32(block, kFormatSizeOffset) != kFormatChunkSize ||
            !has_tag(block, kDataTagOffset, kDataTag),
        WavFinding::other_layout);
    add(findings, suite::read_le16(block, kFormatOffset) != kPcm, WavFinding::not_pcm);
    add(findings, suite::read_le16(block, kBitsOffset) != kSampleBits, WavFinding::not_8_bit);
    add(findings, suite::read_le16(block, kChannelsOffset) != kMono, WavFinding::not_mono);
    const std::int32_t sample_rate = suite::read_le32_signed(block, kSampleRateOffset);
    const std::int32_t played = played_rate(sample_rate);
    add(findings, played != sample_rate || played == 0, WavFinding::rate);
    return findings;
}

}  // namespace sound
