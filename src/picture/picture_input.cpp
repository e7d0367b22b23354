#include "picture_input.h"

#include "decimal.h"

namespace picture {

PictureFile::PictureFile(suite::File& file) : file_(file) {
    signature_size_ = file_.read_up_to(signature_, kSignatureSize);
}

std::size_t PictureFile::read_up_to(std::uint8_t* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size && handed_ < signature_size_) {
        out[done++] = signature_[handed_++];
    }
    if (done < size) {
        done += file_.read_up_to(out + done, size - done);
    }
    position_ += done;
    return done;
}

std::uint64_t PictureFile::stored_size() { return file_.size_is_known() ? file_.size() : 0; }

bool PictureFile::skip(std::uint64_t count) {
    std::uint8_t dropped[256];
    while (count > 0) {
        const std::size_t size =
            count < sizeof dropped ? static_cast<std::size_t>(count) : sizeof dropped;
        if (!read_exact(dropped, size)) {
            return false;
        }
        count -= size;
    }
    return true;
}

Refusal& Refusal::add(const char* piece) {
    for (; *piece != 0 && length_ < kCapacity; ++piece) {
        const auto byte = static_cast<std::uint8_t>(*piece);
        text_[length_++] = byte < 32 || byte == 127 ? ' ' : *piece;
    }
    text_[length_] = 0;
    return *this;
}

Refusal& Refusal::add_number(std::uint64_t number) {
    char digits[suite::kDecimalDigitsMax + 1];
    digits[suite::format_decimal(number, digits)] = 0;
    return add(digits);
}

bool within_pixel_limit(std::uint64_t width, std::uint64_t height, Refusal& refusal) {
    if (height != 0 && width > kMostPixels / height) {
        refusal.say(kTooManyPixels);
        return false;
    }
    return true;
}

PictureFormat format_of(const PictureFile& file) {
    const std::uint8_t* bytes = file.signature();
    const std::size_t size = file.signature_size();
    constexpr std::uint8_t kPng[kSignatureSize] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size == kSignatureSize) {
        bool png = true;
        for (std::size_t i = 0; i < kSignatureSize; ++i) {
            png = png && bytes[i] == kPng[i];
        }
        if (png) {
            return PictureFormat::png;
        }
    }
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return PictureFormat::jpeg;
    }
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return PictureFormat::bmp;
    }
    return PictureFormat::unknown;
}

}  // namespace picture
