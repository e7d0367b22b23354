#include "wav_recording.h"

#include <cstring>

#include "bytes.h"

namespace sound {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
constexpr std::uint32_t kShortestFormat = 16;
constexpr std::uint32_t kLongestFormat = 1024;
// Data sizes from here up are the stand-ins of a writer that could not go
// back to set the size.
constexpr std::uint64_t kStandInSizes = 0x80000000u;

bool is_tag(const std::uint8_t* bytes, const char* tag) { return std::memcmp(bytes, tag, 4) == 0; }

}  // namespace

std::size_t WavRecording::read_bytes(std::uint8_t* out, std::size_t size) {
    if (in_memory_) {
        const std::size_t left = memory_.size() - memory_at_;
        const std::size_t count = size < left ? size : left;
        std::memcpy(out, memory_.data() + memory_at_, count);
        memory_at_ += count;
        return count;
    }
    const std::size_t got = file_->read_up_to(out, size);
    position_ += got;
    return got;
}

bool WavRecording::skip(std::uint64_t count) {
    std::uint8_t block[4096];
    while (count > 0) {
        const std::size_t part =
            count < sizeof block ? static_cast<std::size_t>(count) : sizeof block;
        if (read_bytes(block, part) != part) {
            return false;
        }
        count -= part;
    }
    return true;
}

bool WavRecording::read_format(std::uint32_t size, RefusalText& refusal) {
    if (size < kShortestFormat || size > kLongestFormat) {
        refusal.say(" has a format chunk of a size no WAV has.");
        return false;
    }
    std::uint8_t format[kLongestFormat + 1];
    const std::uint32_t padded = size + (size & 1);
    if (read_bytes(format, padded) != padded) {
        refusal.say(" is cut short.");
        return false;
    }
    std::uint16_t code = suite::read_le16(format, 0);
    const std::uint16_t channels = suite::read_le16(format, 2);
    const std::uint32_t rate = suite::read_le32(format, 4);
    const std::uint16_t frame_bytes = suite::read_le16(format, 12);
    const std::uint16_t bits = suite::read_le16(format, 14);
    if (code == kExtensible && size >= 40) {
        code = suite::read_le16(format, 24);
    }
    if (code == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        sample_ = bits == 8    ? Sample::unsigned8
                  : bits == 16 ? Sample::signed16
                  : bits == 24 ? Sample::signed24
                               : Sample::signed32;
    } else if (code == kFloat && (bits == 32 || bits == 64)) {
        sample_ = bits == 32 ? Sample::float32 : Sample::float64;
    } else {
        refusal.say(" holds samples other than PCM of 8, 16, 24 or 32 bits or float.");
        return false;
    }
    if (channels == 0 || channels > kMostInputChannels) {
        refusal.say(" has more channels than snd2smp mixes (64), or none.");
        return false;
    }
    if (frame_bytes != channels * (bits / 8)) {
        refusal.say(" has a format chunk that does not add up.");
        return false;
    }
    channels_ = channels;
    rate_ = rate;
    frame_bytes_ = frame_bytes;
    return true;
}

bool WavRecording::open(suite::File& file, RefusalText& refusal) {
    file_ = &file;
    if (!file.size_is_known()) {
        // A pipe: all of it, so that the samples can be read twice.
        in_memory_ = true;
        std::uint8_t block[64 * 1024];
        while (std::size_t got = file.read_some(block, sizeof block)) {
            memory_.insert(memory_.end(), block, block + got);
        }
    }
    std::uint8_t riff[12];
    const std::size_t got = read_bytes(riff, sizeof riff);
    if (got == 0) {
        refusal.say(" is empty.");
        return false;
    }
    if (got >= 4 && is_tag(riff, "fLaC")) {
        refusal.say(" is a FLAC recording: the Linux program snd2smp reads it.");
        return false;
    }
    if (got >= 4 && is_tag(riff, "OggS")) {
        refusal.say(" is an Ogg recording: the Linux program snd2smp reads it.");
        return false;
    }
    if (got < sizeof riff || !is_tag(riff, "RIFF") || !is_tag(riff + 8, "WAVE")) {
        refusal.say(" is not a WAV recording (the Linux program snd2smp reads FLAC and Ogg too).");
        return false;
    }
    bool have_format = false;
    for (;;) {
        std::uint8_t chunk[8];
        if (read_bytes(chunk, sizeof chunk) != sizeof chunk) {
            refusal.say(have_format ? " has no data chunk." : " is cut short.");
            return false;
        }
        const std::uint32_t size = suite::read_le32(chunk, 4);
        if (is_tag(chunk, "fmt ")) {
            if (have_format || !read_format(size, refusal)) {
                if (have_format) {
                    refusal.say(" has two format chunks.");
                }
                return false;
            }
            have_format = true;
        } else if (is_tag(chunk, "data")) {
            if (!have_format) {
                refusal.say(" has its samples before its format chunk.");
                return false;
            }
            data_start_ = in_memory_ ? memory_at_ : position_;
            const std::uint64_t left =
                in_memory_ ? memory_.size() - memory_at_ : file.size() - position_;
            data_to_end_ = size >= kStandInSizes;
            data_size_ = data_to_end_ ? left : size;
            if (!data_to_end_ && size > left) {
                cut_short_ = true;
                data_size_ = left;
            }
            return true;
        } else if (!skip(std::uint64_t{size} + (size & 1))) {
            refusal.say(" is cut short.");
            return false;
        }
    }
}

void WavRecording::rewind() {
    if (in_memory_) {
        memory_at_ = static_cast<std::size_t>(data_start_);
    } else {
        file_->seek(data_start_);
        position_ = data_start_;
    }
    data_read_ = 0;
}

std::size_t WavRecording::read(float* out, std::size_t frames) {
    static std::uint8_t bytes[64 * 1024];
    const std::size_t most = sizeof bytes / frame_bytes_;
    frames = frames < most ? frames : most;
    const std::uint64_t left_frames = (data_size_ - data_read_) / frame_bytes_;
    frames = frames < left_frames ? frames : static_cast<std::size_t>(left_frames);
    const std::size_t wanted = frames * frame_bytes_;
    const std::size_t got = read_bytes(bytes, wanted);
    data_read_ += got;
    if (got < wanted) {
        cut_short_ = cut_short_ || !data_to_end_;
        data_size_ = data_read_;
    }
    const std::size_t count = got / frame_bytes_ * static_cast<std::size_t>(channels_);
    const std::uint8_t* at = bytes;
    for (std::size_t i = 0; i < count; ++i) {
        switch (sample_) {
            case Sample::unsigned8:
                out[i] = (at[0] - 128) / 128.0f;
                at += 1;
                break;
            case Sample::signed16:
                out[i] = static_cast<std::int16_t>(suite::read_le16(at, 0)) / 32768.0f;
                at += 2;
                break;
            case Sample::signed24: {
                const std::uint32_t raw = at[0] | at[1] << 8 | std::uint32_t{at[2]} << 16;
                const auto value = static_cast<std::int32_t>(raw << 8) >> 8;
                out[i] = static_cast<float>(value / 8388608.0);
                at += 3;
                break;
            }
            case Sample::signed32:
                out[i] = static_cast<float>(static_cast<std::int32_t>(suite::read_le32(at, 0)) /
                                            2147483648.0);
                at += 4;
                break;
            case Sample::float32: {
                const std::uint32_t raw = suite::read_le32(at, 0);
                float value = 0;
                std::memcpy(&value, &raw, sizeof value);
                out[i] = value == value ? value : 0.0f;  // not a NaN
                at += 4;
                break;
            }
            case Sample::float64: {
                const std::uint64_t raw =
                    suite::read_le32(at, 0) | std::uint64_t{suite::read_le32(at, 4)} << 32;
                double value = 0;
                std::memcpy(&value, &raw, sizeof value);
                out[i] = value == value ? static_cast<float>(value) : 0.0f;
                at += 8;
                break;
            }
        }
    }
    return got / frame_bytes_;
}

}  // namespace sound
