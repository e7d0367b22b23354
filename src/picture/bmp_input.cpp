// BMP pictures of every depth, with or without run-length compression,
// rows from the bottom or the top: the headers through formats/bmp_picture.h,
// the pixels here, each field and each run checked against the picture.
#include "bmp_picture.h"
#include "bytes.h"
#include "picture_input.h"

namespace picture {

namespace {

using formats::BmpEncoding;
using formats::BmpPicture;
using formats::BmpPictureVerdict;

// Bytes of a row read at a time: whole pixels of 2, 3 and 4 bytes (small,
// for the DOS program's segment).
constexpr std::size_t kChunkBytes = 12;
constexpr std::size_t kChunkPixels = kChunkBytes * 8;

struct Colours {
    std::uint8_t rgb[256][3] = {};  // entries the file does not hold stay black
};

bool cut_short(Refusal& refusal) {
    refusal.say(kCutShort);
    return false;
}

bool refuse_header(BmpPictureVerdict verdict, std::uint32_t bits, std::uint32_t compression,
                   Refusal& refusal) {
    switch (verdict) {
        case BmpPictureVerdict::unknown_depth:
            refusal.say(" is a BMP of ").add_number(bits).add(" bits a pixel, which is not read.");
            break;
        case BmpPictureVerdict::unknown_compression:
            refusal.say(" is a BMP of compression ")
                .add_number(compression)
                .add(", which is not read.");
            break;
        case BmpPictureVerdict::too_large:
            refusal.say(kTooLarge);
            break;
        case BmpPictureVerdict::no_pixels:
            refusal.say(kNoPixels);
            break;
        default:
            refusal.say(" has a bad BMP header.");
            break;
    }
    return false;
}

bool damaged(Refusal& refusal, const char* what) {
    refusal.say(" has damaged BMP pixels: ").add(what).add(".");
    return false;
}

std::uint8_t scaled_to_byte(std::uint32_t value, const formats::MaskShape& shape) {
    return static_cast<std::uint8_t>((value * 255 + shape.largest / 2) / shape.largest);
}

// A pixel of 16 or 32 bits through the masks; one with alpha flattened onto
// black.
void unmask(std::uint32_t pixel, const BmpPicture& picture, std::uint8_t* rgb) {
    for (int channel = 0; channel < 3; ++channel) {
        const formats::MaskShape shape = formats::mask_shape(picture.masks[channel]);
        rgb[channel] = scaled_to_byte((pixel & picture.masks[channel]) >> shape.shift, shape);
    }
    if (picture.masks[3] != 0) {
        const formats::MaskShape shape = formats::mask_shape(picture.masks[3]);
        const std::uint32_t alpha =
            scaled_to_byte((pixel & picture.masks[3]) >> shape.shift, shape);
        for (int channel = 0; channel < 3; ++channel) {
            rgb[channel] = static_cast<std::uint8_t>((rgb[channel] * alpha + 127) / 255);
        }
    }
}

// The pixels of `size` bytes of a row, from its pixel `first` on, into
// `rgb`; returns how many (never past the row's end).
std::size_t unpack(const std::uint8_t* bytes, std::size_t size, std::uint32_t first,
                   const BmpPicture& picture, const Colours& colours, std::uint8_t* rgb) {
    std::size_t count = 0;
    const std::uint32_t left = picture.width - first;
    auto put = [&](const std::uint8_t* colour) {
        if (count < left) {
            rgb[3 * count] = colour[0];
            rgb[3 * count + 1] = colour[1];
            rgb[3 * count + 2] = colour[2];
            ++count;
        }
    };
    switch (picture.bits) {
        case 1:
        case 4:
        case 8: {
            const std::uint32_t bits = picture.bits;
            const std::uint32_t mask = (1u << bits) - 1;
            for (std::size_t i = 0; i < size; ++i) {
                for (std::int32_t shift = 8 - static_cast<std::int32_t>(bits); shift >= 0;
                     shift -= static_cast<std::int32_t>(bits)) {
                    put(colours.rgb[bytes[i] >> shift & mask]);
                }
            }
            break;
        }
        case 24:
            for (std::size_t i = 0; i + 3 <= size; i += 3) {
                const std::uint8_t colour[3] = {bytes[i + 2], bytes[i + 1], bytes[i]};
                put(colour);
            }
            break;
        default: {
            const std::size_t step = picture.bits / 8;
            for (std::size_t i = 0; i + step <= size; i += step) {
                const std::uint32_t pixel =
                    step == 2 ? suite::read_le16(bytes, i) : suite::read_le32(bytes, i);
                std::uint8_t colour[3];
                unmask(pixel, picture, colour);
                put(colour);
            }
            break;
        }
    }
    return count;
}

bool read_plain_rows(PictureFile& file, const BmpPicture& picture, const Colours& colours,
                     Fitter& fitter, Refusal& refusal) {
    const std::uint64_t stride = formats::bmp_stride(picture);
    const std::uint64_t data = (std::uint64_t{picture.width} * picture.bits + 7) / 8;
    std::uint8_t bytes[kChunkBytes];
    static std::uint8_t rgb[kChunkPixels * 3];
    for (std::uint32_t row = 0; row < picture.height; ++row) {
        std::uint32_t pixels = 0;
        for (std::uint64_t done = 0; done < data;) {
            const std::size_t size =
                data - done < kChunkBytes ? static_cast<std::size_t>(data - done) : kChunkBytes;
            if (!file.read_exact(bytes, size)) {
                return cut_short(refusal);
            }
            const std::size_t count = unpack(bytes, size, pixels, picture, colours, rgb);
            fitter.add_pixels(rgb, count);
            pixels += static_cast<std::uint32_t>(count);
            done += size;
        }
        // Some writers leave out the padding of the last row.
        if (row + 1 < picture.height && !file.skip(stride - data)) {
            return cut_short(refusal);
        }
    }
    return true;
}

// One row of a compressed picture, black where the runs leave pixels out.
class RunRow {
public:
    explicit RunRow(std::uint32_t width) : width_(width) {
        row_.allocate(width * 3);
        clear();
    }
    void put(std::uint32_t x, const std::uint8_t* colour) { row_.write(x * 3, colour, 3); }
    void hand_to(Fitter& fitter) {
        std::uint8_t chunk[kChunkBytes * 3];
        for (std::uint32_t done = 0; done < width_;) {
            const std::uint32_t count = width_ - done < kChunkBytes ? width_ - done : kChunkBytes;
            row_.read(done * 3, chunk, count * 3);
            fitter.add_pixels(chunk, count);
            done += count;
        }
        clear();
    }

private:
    void clear() {
        const std::uint8_t black[3] = {};
        for (std::uint32_t x = 0; x < width_; ++x) {
            row_.write(x * 3, black, 3);
        }
    }
    std::uint32_t width_;
    suite::Block row_;
};

bool read_runs(PictureFile& file, const BmpPicture& picture, const Colours& colours, Fitter& fitter,
               Refusal& refusal) {
    const bool four_bits = picture.encoding == BmpEncoding::rle4;
    RunRow row(picture.width);
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    auto end_row = [&]() {
        row.hand_to(fitter);
        ++y;
        x = 0;
    };
    auto black_rows_to_the_end = [&]() {
        end_row();
        for (; y < picture.height; ++y) {
            fitter.add_repeated(0, 0, 0, picture.width);
        }
    };
    while (y < picture.height) {
        std::uint8_t pair[2];
        if (!file.read_exact(pair, 2)) {
            return cut_short(refusal);
        }
        if (pair[0] != 0) {
            // A run of pair[0] pixels of one index, or of two alternating.
            // Some writers (ImageMagick's among them) let a run reach past
            // the end of its row: the row keeps its own pixels, as every
            // other reader's does, and the rest is dropped.
            const std::uint32_t count = pair[0] < picture.width - x ? pair[0] : picture.width - x;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t index =
                    four_bits ? (i % 2 == 0 ? pair[1] >> 4 : pair[1] & 15) : pair[1];
                row.put(x++, colours.rgb[index]);
            }
            continue;
        }
        switch (pair[1]) {
            case 0:  // end of the row
                end_row();
                break;
            case 1:  // end of the picture
                black_rows_to_the_end();
                return true;
            case 2: {  // a move right and up
                std::uint8_t move[2];
                if (!file.read_exact(move, 2)) {
                    return cut_short(refusal);
                }
                if (x + move[0] > picture.width || y + move[1] >= picture.height) {
                    return damaged(refusal, "a move past the edge of the picture");
                }
                const std::uint32_t new_x = x + move[0];
                for (std::uint32_t up = 0; up < move[1]; ++up) {
                    end_row();
                }
                x = new_x;
                break;
            }
            default: {  // pair[1] indices as they are, padded to 2 bytes
                const std::uint32_t count = pair[1];
                const std::uint32_t size = four_bits ? (count + 1) / 2 : count;
                std::uint8_t bytes[256];
                if (!file.read_exact(bytes, size + size % 2)) {
                    return cut_short(refusal);
                }
                for (std::uint32_t i = 0; i < count; ++i) {
                    if (x >= picture.width) {
                        return damaged(refusal, "a run past the end of its row");
                    }
                    const std::uint8_t index =
                        four_bits ? (i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 15) : bytes[i];
                    row.put(x++, colours.rgb[index]);
                }
                break;
            }
        }
    }
    return true;
}

}  // namespace

bool read_bmp(PictureFile& file, Fitter& fitter, Refusal& refusal) {
    std::uint8_t headers[formats::kBmpHeadersRoom + 16] = {};
    if (!file.read_exact(headers, formats::kBmpStartSize)) {
        return cut_short(refusal);
    }
    const std::uint32_t info_size = formats::bmp_info_header_size(headers);
    if (info_size == 0) {
        return refuse_header(BmpPictureVerdict::bad_header, 0, 0, refusal);
    }
    const std::uint32_t known =
        info_size < formats::kBmpLargestKnownInfo ? info_size : formats::kBmpLargestKnownInfo;
    if (!file.read_exact(headers + formats::kBmpStartSize, 14 + known - formats::kBmpStartSize)) {
        return cut_short(refusal);
    }
    const std::uint32_t masks = formats::bmp_masks_behind_header(headers);
    if (masks != 0 && !file.read_exact(headers + 14 + formats::kBmpInfoHeaderSize, masks)) {
        return cut_short(refusal);
    }
    BmpPicture picture{};
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    const BmpPictureVerdict verdict =
        formats::decode_bmp_picture(headers, picture, bits, compression);
    if (verdict != BmpPictureVerdict::ok) {
        return refuse_header(verdict, bits, compression, refusal);
    }
    if (!within_pixel_limit(picture.width, picture.height, refusal)) {
        return false;
    }
    if (!file.skip(info_size - known)) {
        return cut_short(refusal);
    }

    Colours colours;
    for (std::uint32_t k = 0; k < picture.stored_entries; ++k) {
        std::uint8_t entry[4];
        if (!file.read_exact(entry, picture.entry_size)) {
            return cut_short(refusal);
        }
        colours.rgb[k][0] = entry[2];
        colours.rgb[k][1] = entry[1];
        colours.rgb[k][2] = entry[0];
    }
    if (!file.skip(picture.pixel_offset - file.position())) {
        return cut_short(refusal);
    }

    fitter.start(picture.width, picture.height, !picture.top_down);
    if (picture.encoding == BmpEncoding::rle8 || picture.encoding == BmpEncoding::rle4) {
        return read_runs(file, picture, colours, fitter, refusal);
    }
    return read_plain_rows(file, picture, colours, fitter, refusal);
}

}  // namespace picture
