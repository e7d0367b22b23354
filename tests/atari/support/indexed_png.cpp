/*
 * Turns the bytes of a PNG file into a picture's size, colour map and one index a pixel.
 * decode_indexed_png() walks the chunks in file order and only gathers: size, colours and
 * compressed bytes. After IEND it inflates those bytes in one go and undoes the row filters, since
 * the inflated length follows from the size. Input that a check rejects ends in a
 * std::runtime_error, so no half-filled picture is returned.
 */
#include "indexed_png.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace suite::test {

namespace {

//     offset  size  content
//          0     8  the signature
//          8     -  chunks: length (4, big-endian), type (4), data, CRC (4)
// IHDR: width (4), height (4), bit depth, colour type (3: indexed),
// compression, filter, interlace. PLTE: red, green, blue of each index in
// turn. The IDAT chunks together are one zlib stream of rows, each a filter
// type byte and then the row's bytes.
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t kSignatureSize = 8;
constexpr int kIndexedColour = 3;

// The bounds check also ends the chunk walk when IEND is absent: the next length is then read past
// the end and throws. The bytes 00 00 01 50 give 336.
std::uint32_t read_be32(const std::string& bytes, std::size_t offset) {
    if (offset + 4 > bytes.size()) {
        throw std::runtime_error("PNG: cut short");
    }
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed, and its
        // sign bits would overwrite the higher bytes.
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    }
    return value;
}

// `size` goes in as the room and comes back as the bytes written, so a stream that is too long
// fails in zlib and one that is too short fails the comparison. unfilter() relies on this exact
// length when it indexes the rows.
std::string inflate_all(const std::string& compressed, std::size_t expected) {
    std::string out(expected, '\0');
    uLongf size = static_cast<uLongf>(expected);
    int result = ::uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                              reinterpret_cast<const Bytef*>(compressed.data()),
                              static_cast<uLong>(compressed.size()));
    if (result != Z_OK || size != expected) {
        throw std::runtime_error("PNG: the pixel data does not inflate to its size");
    }
    return out;
}

// Picks the neighbour nearest to left + up - up_left; ties go to left, then up, as the format
// demands. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and the result is
// 20.
std::uint8_t paeth(int left, int up, int up_left) {
    int estimate = left + up - up_left;
    int to_left = std::abs(estimate - left);
    int to_up = std::abs(estimate - up);
    int to_up_left = std::abs(estimate - up_left);
    if (to_left <= to_up && to_left <= to_up_left) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(to_up <= to_up_left ? up : up_left);
}

// Undoes the filters, one byte a pixel.
void unfilter(const std::string& raw, IndexedPicture& picture) {
    const std::size_t width = static_cast<std::size_t>(picture.width);
    picture.index.assign(width * static_cast<std::size_t>(picture.height), 0);
    for (int row = 0; row < picture.height; ++row) {
        // Input rows are one byte longer than output rows: at width 336, row 2 starts at 674 in
        // `raw` but at 672 in the picture.
        const std::size_t in = static_cast<std::size_t>(row) * (width + 1);
        std::uint8_t* out = picture.index.data() + static_cast<std::size_t>(row) * width;
        // Predictions use pixels already restored, so rows must run downwards and columns
        // rightwards. Neighbours outside the picture count as 0.
        const std::uint8_t* above = row > 0 ? out - width : nullptr;
        const int filter = static_cast<std::uint8_t>(raw[in]);
        for (std::size_t x = 0; x < width; ++x) {
            const int value = static_cast<std::uint8_t>(raw[in + 1 + x]);
            const int left = x > 0 ? out[x - 1] : 0;
            const int up = above != nullptr ? above[x] : 0;
            const int up_left = above != nullptr && x > 0 ? above[x - 1] : 0;
            int predicted = 0;
            switch (filter) {
                case 0:
                    predicted = 0;
                    break;
                case 1:
                    predicted = left;
                    break;
                case 2:
                    predicted = up;
                    break;
                case 3:
                    predicted = (left + up) / 2;
                    break;
                case 4:
                    predicted = paeth(left, up, up_left);
                    break;
                default:
                    throw std::runtime_error("PNG: unknown filter " + std::to_string(filter));
            }
            // The sum wraps at 256, which is how a filter stores a decrease: 255 with a prediction
            // of 5 gives 4.
            out[x] = static_cast<std::uint8_t>(value + predicted);
        }
    }
}

}  // namespace

IndexedPicture decode_indexed_png(const std::string& png) {
    if (png.compare(0, kSignatureSize, kSignature, kSignatureSize) != 0) {
        throw std::runtime_error("not a PNG file");
    }
    IndexedPicture picture;
    std::string compressed;
    for (std::size_t at = kSignatureSize;;) {
        const std::uint32_t length = read_be32(png, at);
        // The 12 covers the length, type and CRC around the data. An IHDR of 13 bytes at offset 8
        // needs 33 bytes, and the next chunk starts at 33.
        if (at + 12 + length > png.size()) {
            throw std::runtime_error("PNG: a chunk runs past the end");
        }
        const std::string type = png.substr(at + 4, 4);
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            picture.width = static_cast<int>(read_be32(png, data));
            picture.height = static_cast<int>(read_be32(png, data + 4));
            const int depth = static_cast<std::uint8_t>(png[data + 8]);
            const int colour_type = static_cast<std::uint8_t>(png[data + 9]);
            const int interlace = static_cast<std::uint8_t>(png[data + 12]);
            if (depth != 8 || colour_type != kIndexedColour || interlace != 0) {
                throw std::runtime_error("PNG: not 8-bit colour indices without interlace");
            }
        } else if (type == "PLTE") {
            for (std::size_t entry = data; entry + 3 <= data + length; entry += 3) {
                picture.colours.push_back(PngColour{static_cast<std::uint8_t>(png[entry]),
                                                    static_cast<std::uint8_t>(png[entry + 1]),
                                                    static_cast<std::uint8_t>(png[entry + 2])});
            }
        } else if (type == "IDAT") {
            // A chunk boundary may fall anywhere in the zlib stream, so the pieces are joined
            // before inflating.
            compressed += png.substr(data, length);
        } else if (type == "IEND") {
            break;
        }
        at = data + length + 4;
    }
    // Both fields start at 0, so this also catches a file without IHDR.
    if (picture.width <= 0 || picture.height <= 0) {
        throw std::runtime_error("PNG: no picture size");
    }
    const std::size_t raw_size =
        static_cast<std::size_t>(picture.width + 1) * static_cast<std::size_t>(picture.height);
    unfilter(inflate_all(compressed, raw_size), picture);
    return picture;
}

}  // namespace suite::test
