// PNG pictures through Debian's libpng, which is made for files from
// anywhere: every colour type and depth becomes 8-bit RGBA, and the alpha is
// flattened onto black. A fault libpng finds in the file ends the reading
// through its longjmp, back into read_png, with libpng's words for it.
#include <png.h>

#include <cstdlib>

#include "picture_input.h"

namespace picture {

namespace {

// Interlaced pictures come in seven passes over the whole picture, so they
// are held whole: up to this many pixels (4 bytes each, 32 MB).
constexpr std::uint64_t kMostHeldPixels = std::uint64_t{1} << 23;
// The most memory libpng may take for one chunk other than the pixels (a
// text, a colour profile, also once decompressed): a chunk may declare up
// to 2 GB, which libpng would take before it finds the file shorter.
constexpr png_alloc_size_t kMostChunkBytes = png_alloc_size_t{1} << 22;
// The most chunks other than the pixels that libpng keeps.
constexpr png_uint_32 kMostKeptChunks = 256;

struct PngReading {
    PictureFile* file;
    Fitter* fitter;
    bool cut_short = false;
    bool too_large = false;
    bool too_many_pixels = false;
    bool too_large_to_hold = false;
    bool chunk_too_large = false;
    char reason[128] = {};
    // Where the bytes read stand among the chunks: how many are left of the
    // signature or of a chunk's data and checksum, and the next chunk's
    // header (its length and its name) as far as it has come.
    std::uint64_t part_left = 8;
    std::uint8_t header[8] = {};
    int header_size = 0;
    png_bytep row = nullptr;      // one row of RGBA
    png_bytep held = nullptr;     // an interlaced picture's rows
    std::uint8_t* rgb = nullptr;  // one row of RGB
};

void on_error(png_structp png, png_const_charp message) {
    auto* reading = static_cast<PngReading*>(png_get_error_ptr(png));
    std::size_t length = 0;
    for (; message[length] != 0 && length + 1 < sizeof reading->reason; ++length) {
        reading->reason[length] = message[length];
    }
    reading->reason[length] = 0;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Every chunk's length, seen as its header goes by and before libpng takes
// memory for its data: only the pixels (IDAT, which libpng reads piece by
// piece) may be longer than kMostChunkBytes.
void screen_chunks(png_structp png, PngReading& reading, png_const_bytep bytes, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        if (reading.part_left > 0) {
            const std::size_t left = size - at;
            const std::size_t step =
                reading.part_left < left ? static_cast<std::size_t>(reading.part_left) : left;
            reading.part_left -= step;
            at += step;
            continue;
        }
        reading.header[reading.header_size++] = bytes[at++];
        if (reading.header_size == sizeof reading.header) {
            const png_uint_32 length = png_get_uint_32(reading.header);
            const bool pixels = reading.header[4] == 'I' && reading.header[5] == 'D' &&
                                reading.header[6] == 'A' && reading.header[7] == 'T';
            if (!pixels && length > kMostChunkBytes) {
                reading.chunk_too_large = true;
                png_error(png, "a chunk too large");
            }
            reading.header_size = 0;
            reading.part_left = std::uint64_t{length} + 4;
        }
    }
}

void on_read(png_structp png, png_bytep out, std::size_t size) {
    auto* reading = static_cast<PngReading*>(png_get_io_ptr(png));
    if (reading->file->read_up_to(out, size) != size) {
        reading->cut_short = true;
        png_error(png, "the file ends early");
    }
    screen_chunks(png, *reading, out, size);
}

void hand_row(PngReading& reading, png_const_bytep rgba, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t alpha = rgba[4 * x + 3];
        for (int channel = 0; channel < 3; ++channel) {
            reading.rgb[3 * x + channel] =
                static_cast<std::uint8_t>((rgba[4 * x + channel] * alpha + 127) / 255);
        }
    }
    reading.fitter->add_pixels(reading.rgb, width);
}

// All of the reading that libpng may leave by its longjmp: no object here
// needs its destructor, and whatever it takes is kept in `reading`.
bool decode(png_structp png, png_infop info, PngReading& reading) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width > kLargestInputSide || height > kLargestInputSide) {
        reading.too_large = true;
        return false;
    }
    if (std::uint64_t{width} * height > kMostPixels) {
        reading.too_many_pixels = true;
        return false;
    }
    const int colour_type = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) {
        png_error(png, "unexpected row size");
    }
    reading.row = static_cast<png_bytep>(std::malloc(std::size_t{width} * 4));
    reading.rgb = static_cast<std::uint8_t*>(std::malloc(std::size_t{width} * 3));
    if (reading.row == nullptr || reading.rgb == nullptr) {
        png_error(png, "out of memory");
    }
    reading.fitter->start(width, height, false);
    if (passes == 1) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reading.row, nullptr);
            hand_row(reading, reading.row, width);
        }
    } else {
        if (std::uint64_t{width} * height > kMostHeldPixels) {
            reading.too_large_to_hold = true;
            return false;
        }
        reading.held = static_cast<png_bytep>(std::calloc(std::size_t{width} * height, 4));
        if (reading.held == nullptr) {
            png_error(png, "out of memory");
        }
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, reading.held + std::size_t{y} * width * 4, nullptr);
            }
        }
        for (png_uint_32 y = 0; y < height; ++y) {
            hand_row(reading, reading.held + std::size_t{y} * width * 4, width);
        }
    }
    // The chunks after the pixels, up to IEND, with their checksums.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool read_png(PictureFile& file, Fitter& fitter, Refusal& refusal) {
    PngReading reading{&file, &fitter};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, on_error, on_warning);
    if (png == nullptr) {
        refusal.say(" could not be read: libpng did not start.");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        refusal.say(" could not be read: libpng did not start.");
        return false;
    }
    png_set_read_fn(png, &reading, on_read);
    // Sides are checked here, with a message of their own, up to what libpng
    // takes at most.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_chunk_malloc_max(png, kMostChunkBytes);
    png_set_chunk_cache_max(png, kMostKeptChunks);
    const bool read = decode(png, info, reading);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(reading.row);
    std::free(reading.held);
    std::free(reading.rgb);
    if (read) {
        return true;
    }
    if (reading.cut_short) {
        refusal.say(kCutShort);
    } else if (reading.too_large) {
        refusal.say(kTooLarge);
    } else if (reading.too_many_pixels) {
        refusal.say(kTooManyPixels);
    } else if (reading.chunk_too_large) {
        refusal.say(" has a PNG chunk too large to read (more than ")
            .add_number(kMostChunkBytes)
            .add(" bytes).");
    } else if (reading.too_large_to_hold) {
        refusal.say(" is interlaced and too large to hold (more than ")
            .add_number(kMostHeldPixels)
            .add(" pixels).");
    } else {
        refusal.say(" is a damaged PNG file (").add(reading.reason).add(").");
    }
    return false;
}

}  // namespace picture
