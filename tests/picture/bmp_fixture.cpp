#include "bmp_fixture.h"

#include <stdexcept>

#include "process.h"
#include "temp_dir.h"

namespace picture::test {

namespace {
void put_le(std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}
}  // namespace

std::string BmpFile::bytes() const {
    const std::uint32_t pixel_offset = 14 + info_header_size + 4 * table_entries + gap;
    std::string out = "BM";
    put_le(out, pixel_offset + static_cast<std::uint32_t>(pixels.size()), 4);  // file size
    put_le(out, 0, 4);                                                         // reserved
    put_le(out, pixel_offset, 4);
    put_le(out, info_header_size, 4);
    put_le(out, static_cast<std::uint32_t>(width), 4);
    put_le(out, static_cast<std::uint32_t>(height), 4);
    put_le(out, 1, 2);  // planes
    put_le(out, bits_per_pixel, 2);
    put_le(out, compression, 4);
    put_le(out, static_cast<std::uint32_t>(pixels.size()), 4);  // image size
    put_le(out, 2835, 4);                                       // 72 dpi across
    put_le(out, 2835, 4);                                       // and down
    put_le(out, colour_count, 4);
    put_le(out, 0, 4);  // important colours
    if (info_header_size > 40) {
        out.append(info_header_size - 40, '\0');
    }
    for (std::uint32_t k = 0; k < table_entries; ++k) {
        auto it = colours.find(static_cast<int>(k));
        Bgr c = it == colours.end() ? Bgr{0, 0, 0} : it->second;
        out.push_back(static_cast<char>(c.blue));
        out.push_back(static_cast<char>(c.green));
        out.push_back(static_cast<char>(c.red));
        out.push_back('\0');
    }
    out.append(gap, '\x5A');
    return out + pixels;
}

std::string gfx_file(std::uint16_t width, std::uint16_t height, const std::string& packed) {
    std::string out = "GFX\x0F";
    put_le(out, width, 2);
    put_le(out, height, 2);
    out += std::string("\x00\x12\x14\x16\x00\x00\x00\x00\x00", 9);
    return out + packed;
}

std::string patterned_bmp(int width, int height) {
    BmpFile bmp;
    bmp.width = width;
    bmp.height = -height;
    bmp.colours = {{1, {0, 0, 200}}, {2, {0, 200, 0}}, {3, {200, 0, 0}}};
    const int stride = (width + 3) / 4 * 4;
    bmp.pixels.assign(static_cast<std::size_t>(stride * height), '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bmp.pixels[static_cast<std::size_t>(y * stride + x)] =
                static_cast<char>(((x * 7 + y * 3) ^ (x * y + y / 3)) % 4);
        }
    }
    return bmp.bytes();
}

std::string picquad_gfx(const std::string& bmp) {
    using namespace suite::test;
    TempDir dir;
    write_file(dir / "in.bmp", bmp);
    ProcessResult result = run_process(program_path("picquad"), {"in.bmp", "out.gfx"}, dir.path());
    if (result.exit_code != 0 || !file_exists(dir / "out.gfx")) {
        throw std::runtime_error("picquad failed: " + result.output);
    }
    return read_file(dir / "out.gfx");
}

std::string pic2gfx_gfx(const std::string& picture) {
    using namespace suite::test;
    TempDir dir;
    write_file(dir / "in.pic", picture);
    ProcessResult result = run_process(program_path("pic2gfx"), {"in.pic", "out.gfx"}, dir.path());
    if (result.exit_code != 0 || !file_exists(dir / "out.gfx")) {
        throw std::runtime_error("pic2gfx failed: " + result.output);
    }
    return read_file(dir / "out.gfx");
}

int gfx_value(const std::string& gfx, int x, int y) {
    const std::size_t width =
        static_cast<std::uint8_t>(gfx.at(4)) + 256u * static_cast<std::uint8_t>(gfx.at(5));
    const std::size_t row_size = (width + 3) / 4;
    const auto byte = static_cast<std::uint8_t>(
        gfx.at(17 + static_cast<std::size_t>(y) * row_size + static_cast<std::size_t>(x / 4)));
    return byte >> (6 - 2 * (x % 4)) & 3;
}

BmpFile example_bmp() {
    BmpFile bmp;
    bmp.colours = {{1, {2, 0, 0}},  {2, {0, 0, 100}}, {4, {0, 160, 0}},
                   {9, {0, 0, 50}}, {3, {9, 9, 9}},   {200, {1, 2, 3}}};
    bmp.pixels = std::string("\x07\x07\x02\x09", 4) + std::string("\x02\x01\x04\x07", 4);
    return bmp;
}

const std::string kExampleGfx("GFX\x0F\x04\x00\x02\x00\x00\x12\x14\x16\x00\x00\x00\x00\x00\x6C\x05",
                              19);

}  // namespace picture::test
