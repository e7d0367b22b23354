#include "picture_files.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "atari_colours.h"

namespace picture::test {

namespace {

void put_le(std::string& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

std::size_t index_of(const std::vector<Colour>& table, Colour colour) {
    return static_cast<std::size_t>(std::find(table.begin(), table.end(), colour) - table.begin());
}

void on_png_write(png_structp png, png_bytep data, std::size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

}  // namespace

Colour atari(std::uint8_t value) {
    const formats::Rgb& rgb = formats::kAtariColours[value];
    return {rgb.red, rgb.green, rgb.blue};
}

std::vector<Colour> colours_of(const Pixels& pixels) {
    std::vector<Colour> table;
    for (const Colour& colour : pixels.colour) {
        if (index_of(table, colour) == table.size()) {
            table.push_back(colour);
        }
    }
    return table;
}

std::string png_file(const Pixels& pixels, PngKind kind, const std::vector<bool>& transparent) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the picture");
    }
    png_set_write_fn(png, &out, on_png_write, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
                 static_cast<png_uint_32>(pixels.height), kind.depth, kind.colour_type,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const std::vector<Colour> table = colours_of(pixels);
    if (kind.colour_type == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette;
        for (const Colour& c : table) {
            palette.push_back({c.red, c.green, c.blue});
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    if (kind.depth < 8) {
        png_set_packing(png);
    }
    if (kind.depth == 16) {
        png_set_swap(png);  // the rows below are written low byte first
    }
    const bool alpha = (kind.colour_type & PNG_COLOR_MASK_ALPHA) != 0;
    const bool grey = (kind.colour_type & PNG_COLOR_MASK_COLOR) == 0;
    const int samples = kind.colour_type == PNG_COLOR_TYPE_PALETTE ? 1 : (grey ? 1 : 3) + alpha;
    const int bytes = kind.depth == 16 ? 2 : 1;
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < pixels.height; ++y) {
            std::vector<png_byte> row;
            for (int x = 0; x < pixels.width; ++x) {
                const Colour c = pixels.at(x, y);
                std::vector<int> values;
                if (kind.colour_type == PNG_COLOR_TYPE_PALETTE) {
                    values.push_back(static_cast<int>(index_of(table, c)));
                } else if (grey) {
                    values.push_back(c.red);
                } else {
                    values = {c.red, c.green, c.blue};
                }
                if (alpha) {
                    const bool clear =
                        !transparent.empty() &&
                        transparent.at(static_cast<std::size_t>(y * pixels.width + x));
                    values.push_back(clear ? 0 : 255);
                }
                for (int value : values) {
                    if (kind.colour_type != PNG_COLOR_TYPE_PALETTE && kind.depth < 8) {
                        value >>= 8 - kind.depth;  // the level's top bits
                    }
                    if (bytes == 2) {
                        const int wide = value * 257;
                        row.push_back(static_cast<png_byte>(wide & 0xFF));
                        row.push_back(static_cast<png_byte>(wide >> 8));
                    } else {
                        row.push_back(static_cast<png_byte>(value));
                    }
                }
            }
            (void)samples;
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string jpeg_file(const Pixels& pixels, int quality, bool grey, int orientation,
                      bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    if (orientation != 0) {
        // "Exif\0\0", a little-endian TIFF header, one directory of one
        // entry: tag 0x0112, SHORT, count 1, the value.
        std::string exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
        exif += static_cast<char>(orientation);
        exif += std::string("\0\0\0\0\0\0\0", 7);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned>(exif.size()));
    }
    std::vector<JSAMPLE> row;
    for (int y = 0; y < pixels.height; ++y) {
        row.clear();
        for (int x = 0; x < pixels.width; ++x) {
            const Colour c = pixels.at(x, y);
            row.push_back(c.red);
            if (!grey) {
                row.push_back(c.green);
                row.push_back(c.blue);
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(memory), size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return out;
}

namespace {

// The runs of one row for RLE: runs of equal indices as encoded runs, and
// rows of 3 or more different indices in absolute mode.
void encode_rle_row(const std::vector<int>& indices, bool four_bits, std::string& out) {
    std::size_t x = 0;
    while (x < indices.size()) {
        std::size_t run = 1;
        while (x + run < indices.size() && indices[x + run] == indices[x] && run < 255) {
            ++run;
        }
        if (run >= 2 || indices.size() - x < 3) {
            out += static_cast<char>(run);
            out += static_cast<char>(four_bits ? indices[x] << 4 | indices[x] : indices[x]);
            x += run;
            continue;
        }
        // Absolute mode up to the next pair of equal indices.
        std::size_t count = 0;
        while (x + count < indices.size() && count < 255 &&
               !(x + count + 1 < indices.size() && indices[x + count] == indices[x + count + 1])) {
            ++count;
        }
        if (count < 3) {
            out += static_cast<char>(1);
            out += static_cast<char>(four_bits ? indices[x] << 4 : indices[x]);
            ++x;
            continue;
        }
        out += '\0';
        out += static_cast<char>(count);
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) {
            if (!four_bits) {
                bytes += static_cast<char>(indices[x + i]);
            } else if (i % 2 == 0) {
                bytes += static_cast<char>(indices[x + i] << 4);
            } else {
                bytes.back() = static_cast<char>(bytes.back() | indices[x + i]);
            }
        }
        if (bytes.size() % 2 == 1) {
            bytes += '\0';
        }
        out += bytes;
        x += count;
    }
    out += std::string("\0\0", 2);
}

}  // namespace

std::string bmp_file(const Pixels& pixels, BmpKind kind) {
    const bool core = kind == BmpKind::core24 || kind == BmpKind::core8;
    int bits = 24;
    std::uint32_t compression = 0;
    switch (kind) {
        case BmpKind::bgrx32:
            bits = 32;
            break;
        case BmpKind::fields32_alpha:
            bits = 32;
            compression = 3;
            break;
        case BmpKind::rgb555:
            bits = 16;
            break;
        case BmpKind::fields565:
            bits = 16;
            compression = 3;
            break;
        case BmpKind::indexed1:
            bits = 1;
            break;
        case BmpKind::indexed4:
            bits = 4;
            break;
        case BmpKind::indexed8:
        case BmpKind::core8:
            bits = 8;
            break;
        case BmpKind::rle4:
            bits = 4;
            compression = 2;
            break;
        case BmpKind::rle8:
            bits = 8;
            compression = 1;
            break;
        default:
            break;
    }
    const std::vector<Colour> table = colours_of(pixels);
    const bool indexed = bits <= 8;
    const std::uint32_t info_size = core ? 12 : (kind == BmpKind::fields32_alpha ? 124 : 40);
    std::string masks;
    if (kind == BmpKind::fields565) {
        put_le(masks, 0xF800, 4);
        put_le(masks, 0x07E0, 4);
        put_le(masks, 0x001F, 4);
    }
    std::string colour_table;
    if (indexed) {
        const std::size_t entries = std::size_t{1} << bits;
        for (std::size_t k = 0; k < entries; ++k) {
            const Colour c = k < table.size() ? table[k] : Colour{0, 0, 0};
            colour_table += static_cast<char>(c.blue);
            colour_table += static_cast<char>(c.green);
            colour_table += static_cast<char>(c.red);
            if (!core) {
                colour_table += '\0';
            }
        }
    }
    std::string rows;
    const bool top_down = kind == BmpKind::rgb24_top_down;
    for (int stored = 0; stored < pixels.height; ++stored) {
        const int y = top_down ? stored : pixels.height - 1 - stored;
        std::vector<int> indices;
        std::string row;
        std::uint32_t bit_buffer = 0;
        int bit_count = 0;
        for (int x = 0; x < pixels.width; ++x) {
            const Colour c = pixels.at(x, y);
            if (indexed) {
                indices.push_back(static_cast<int>(index_of(table, c)));
                bit_buffer = bit_buffer << bits | static_cast<std::uint32_t>(indices.back());
                bit_count += bits;
                if (bit_count == 8) {
                    row += static_cast<char>(bit_buffer);
                    bit_buffer = 0;
                    bit_count = 0;
                }
            } else if (bits == 16) {
                const std::uint32_t value =
                    kind == BmpKind::rgb555
                        ? std::uint32_t{c.red} >> 3 << 10 | std::uint32_t{c.green} >> 3 << 5 |
                              std::uint32_t{c.blue} >> 3
                        : std::uint32_t{c.red} >> 3 << 11 | std::uint32_t{c.green} >> 2 << 5 |
                              std::uint32_t{c.blue} >> 3;
                put_le(row, value, 2);
            } else {
                row += static_cast<char>(c.blue);
                row += static_cast<char>(c.green);
                row += static_cast<char>(c.red);
                if (bits == 32) {
                    row += kind == BmpKind::fields32_alpha ? '\xFF' : '\0';
                }
            }
        }
        if (bit_count != 0) {
            row += static_cast<char>(bit_buffer << (8 - bit_count));
        }
        if (compression == 1 || compression == 2) {
            encode_rle_row(indices, compression == 2, rows);
        } else {
            row.append((4 - row.size() % 4) % 4, '\0');
            rows += row;
        }
    }
    if (compression == 1 || compression == 2) {
        rows += std::string("\0\x01", 2);
    }
    const std::uint32_t offset =
        14 + info_size + static_cast<std::uint32_t>(masks.size() + colour_table.size());
    std::string out = "BM";
    put_le(out, offset + static_cast<std::uint32_t>(rows.size()), 4);
    put_le(out, 0, 4);
    put_le(out, offset, 4);
    put_le(out, info_size, 4);
    if (core) {
        put_le(out, static_cast<std::uint32_t>(pixels.width), 2);
        put_le(out, static_cast<std::uint32_t>(pixels.height), 2);
        put_le(out, 1, 2);
        put_le(out, static_cast<std::uint32_t>(bits), 2);
    } else {
        put_le(out, static_cast<std::uint32_t>(pixels.width), 4);
        put_le(out, static_cast<std::uint32_t>(top_down ? -pixels.height : pixels.height), 4);
        put_le(out, 1, 2);
        put_le(out, static_cast<std::uint32_t>(bits), 2);
        put_le(out, compression, 4);
        put_le(out, static_cast<std::uint32_t>(rows.size()), 4);
        put_le(out, 2835, 4);
        put_le(out, 2835, 4);
        put_le(out, 0, 4);  // every entry of the table
        put_le(out, 0, 4);
        if (info_size == 124) {
            // Red, green, blue and alpha masks, then the rest of the V5 header.
            put_le(out, 0x00FF0000, 4);
            put_le(out, 0x0000FF00, 4);
            put_le(out, 0x000000FF, 4);
            put_le(out, 0xFF000000, 4);
            out.append(124 - 56, '\0');
        }
    }
    return out + masks + colour_table + rows;
}

}  // namespace picture::test
