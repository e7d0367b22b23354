#include "preview_fixture.h"

#include <cstdio>
#include <stdexcept>

namespace preview::test {

namespace {

std::uint32_t le(const std::string& bytes, std::size_t offset, int size) {
    if (offset + static_cast<std::size_t>(size) > bytes.size()) {
        throw std::runtime_error("cut short before offset " + std::to_string(offset));
    }
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

void expect_field(const std::string& bytes, std::size_t offset, int size, std::uint32_t expected,
                  const char* what) {
    const std::uint32_t value = le(bytes, offset, size);
    if (value != expected) {
        throw std::runtime_error(std::string(what) + " is " + std::to_string(value) + ", not " +
                                 std::to_string(expected));
    }
}

void expect_tag(const std::string& bytes, std::size_t offset, const std::string& tag) {
    if (bytes.compare(offset, tag.size(), tag) != 0) {
        throw std::runtime_error("no \"" + tag + "\" at offset " + std::to_string(offset));
    }
}

}  // namespace

BmpPicture decode_preview_bmp(const std::string& bmp) {
    expect_tag(bmp, 0, "BM");
    BmpPicture picture;
    picture.width = static_cast<int>(le(bmp, 18, 4));
    picture.height = static_cast<int>(le(bmp, 22, 4));
    const std::size_t stride = (static_cast<std::size_t>(picture.width) + 3) / 4 * 4;
    const std::size_t pixel_size = stride * static_cast<std::size_t>(picture.height);
    expect_field(bmp, 2, 4, static_cast<std::uint32_t>(bmp.size()), "the file size field");
    expect_field(bmp, 6, 4, 0, "the reserved field");
    expect_field(bmp, 10, 4, 1078, "the pixel offset");
    expect_field(bmp, 14, 4, 40, "the info header size");
    expect_field(bmp, 26, 2, 1, "the planes");
    expect_field(bmp, 28, 2, 8, "the bits per pixel");
    expect_field(bmp, 30, 4, 0, "the compression");
    expect_field(bmp, 34, 4, static_cast<std::uint32_t>(pixel_size), "the pixel data size");
    for (std::size_t offset : {38u, 42u, 46u, 50u}) {
        expect_field(bmp, offset, 4, 0, "a resolution or colour count");
    }
    if (bmp.size() != 1078 + pixel_size) {
        throw std::runtime_error("a file of " + std::to_string(bmp.size()) + " bytes");
    }
    for (std::size_t entry = 0; entry < 256; ++entry) {
        const std::size_t at = 54 + 4 * entry;
        expect_field(bmp, at + 3, 1, 0, "the fourth byte of a colour");
        picture.colours.push_back(Rgb{static_cast<std::uint8_t>(bmp[at + 2]),
                                      static_cast<std::uint8_t>(bmp[at + 1]),
                                      static_cast<std::uint8_t>(bmp[at])});
    }
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t row = 1078 + static_cast<std::size_t>(picture.height - 1 - y) * stride;
        for (int x = 0; x < picture.width; ++x) {
            picture.index.push_back(
                static_cast<std::uint8_t>(bmp[row + static_cast<std::size_t>(x)]));
        }
        for (std::size_t pad = static_cast<std::size_t>(picture.width); pad < stride; ++pad) {
            expect_field(bmp, row + pad, 1, 0, "a padding byte");
        }
    }
    return picture;
}

WavRecording decode_preview_wav(const std::string& wav) {
    expect_tag(wav, 0, "RIFF");
    expect_field(wav, 4, 4, static_cast<std::uint32_t>(wav.size() - 8), "the RIFF size");
    expect_tag(wav, 8, "WAVEfmt ");
    expect_field(wav, 16, 4, 16, "the format chunk's size");
    expect_field(wav, 20, 2, 1, "the format");
    expect_field(wav, 22, 2, 1, "the channels");
    WavRecording recording;
    recording.rate = le(wav, 24, 4);
    expect_field(wav, 28, 4, recording.rate, "the bytes a second");
    expect_field(wav, 32, 2, 1, "the block size");
    expect_field(wav, 34, 2, 8, "the bits a sample");
    expect_tag(wav, 36, "data");
    expect_field(wav, 40, 4, static_cast<std::uint32_t>(wav.size() - 44), "the data size");
    recording.levels = wav.substr(44);
    return recording;
}

std::string gfx_with(std::uint16_t width, std::uint16_t height, std::array<std::uint8_t, 4> colours,
                     const std::string& rows) {
    std::string gfx = "GFX\x0F";
    for (std::uint16_t value : {width, height}) {
        gfx += static_cast<char>(value & 0xFF);
        gfx += static_cast<char>(value >> 8);
    }
    for (std::uint8_t colour : colours) {
        gfx += static_cast<char>(colour);
    }
    return gfx + std::string(5, '\0') + rows;
}

std::string describe(const Rgb& colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

}  // namespace preview::test
