// JPEG pictures, baseline and progressive, grey, colour and CMYK, through
// Debian's libjpeg-turbo, turned as the camera's EXIF orientation says.
// libjpeg's errors, and its warnings too (a warning is a damaged file that
// it would show with grey or repeated blocks), end the reading through a
// longjmp back into read_jpeg, with libjpeg's words for the fault.
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "orientation.h"
#include "picture_input.h"

namespace picture {

namespace {

// A turned picture is held whole: when it would take more pixels than this
// (32 MB at most), libjpeg decodes it at a half, a quarter or an eighth of
// its size.
constexpr std::uint64_t kMostHeldPixels = std::uint64_t{1} << 23;
// The memory libjpeg may take, for a progressive picture's coefficients:
// 64 MB, or for a larger file on a disk 64 times its size, up to 1 GB, so
// that a small file cannot take much.
constexpr std::uint64_t kLeastLibraryMemory = std::uint64_t{1} << 26;
constexpr std::uint64_t kMostLibraryMemory = std::uint64_t{1} << 30;
constexpr std::uint64_t kLibraryMemoryPerFileByte = 64;
constexpr std::size_t kBufferSize = 4096;
constexpr unsigned kExifMarker = JPEG_APP0 + 1;

struct JpegReading {
    jpeg_error_mgr errors;  // first, so that libjpeg's pointer to it is this
    jmp_buf jump;
    jpeg_source_mgr source;
    PictureFile* file;
    Fitter* fitter;
    bool cut_short = false;
    bool too_large = false;
    bool too_many_pixels = false;
    char reason[JMSG_LENGTH_MAX] = {};
    std::uint8_t buffer[kBufferSize];
    JSAMPLE* row = nullptr;
    JSAMPLE* held = nullptr;
    std::uint8_t* rgb = nullptr;
};

JpegReading& reading_of(j_common_ptr info) { return *reinterpret_cast<JpegReading*>(info->err); }

[[noreturn]] void on_error(j_common_ptr info) {
    JpegReading& reading = reading_of(info);
    if (!reading.cut_short) {
        info->err->format_message(info, reading.reason);
    }
    std::longjmp(reading.jump, 1);
}

void on_message(j_common_ptr info, int level) {
    if (level < 0) {
        on_error(info);
    }
}

void on_start(j_decompress_ptr) {}
void on_end(j_decompress_ptr) {}

boolean on_fill(j_decompress_ptr info) {
    JpegReading& reading = reading_of(reinterpret_cast<j_common_ptr>(info));
    const std::size_t got = reading.file->read_up_to(reading.buffer, kBufferSize);
    if (got == 0) {
        reading.cut_short = true;
        on_error(reinterpret_cast<j_common_ptr>(info));
    }
    reading.source.next_input_byte = reading.buffer;
    reading.source.bytes_in_buffer = got;
    return TRUE;
}

void on_skip(j_decompress_ptr info, long count) {
    JpegReading& reading = reading_of(reinterpret_cast<j_common_ptr>(info));
    if (count <= 0) {
        return;
    }
    auto left = static_cast<std::uint64_t>(count);
    const std::uint64_t in_buffer = reading.source.bytes_in_buffer;
    if (left <= in_buffer) {
        reading.source.next_input_byte += left;
        reading.source.bytes_in_buffer -= static_cast<std::size_t>(left);
        return;
    }
    left -= in_buffer;
    reading.source.bytes_in_buffer = 0;
    if (!reading.file->skip(left)) {
        reading.cut_short = true;
        on_error(reinterpret_cast<j_common_ptr>(info));
    }
}

int orientation_of(j_decompress_ptr info) {
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == kExifMarker) {
            const int orientation = exif_orientation(marker->data, marker->data_length);
            if (orientation != 1) {
                return orientation;
            }
        }
    }
    return 1;
}

// Red, green and blue of one decoded pixel: RGB as it is, CMYK as ink (Adobe
// writes it inverted, 0 for full ink).
void to_rgb(const JSAMPLE* in, bool cmyk, bool inverted, std::uint8_t* out) {
    if (!cmyk) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return;
    }
    const std::uint32_t key = inverted ? in[3] : 255u - in[3];
    for (int channel = 0; channel < 3; ++channel) {
        const std::uint32_t paper = inverted ? in[channel] : 255u - in[channel];
        out[channel] = static_cast<std::uint8_t>((paper * key + 127) / 255);
    }
}

std::uint64_t library_memory(PictureFile& file) {
    const std::uint64_t by_size = file.stored_size() * kLibraryMemoryPerFileByte;
    return by_size < kLeastLibraryMemory  ? kLeastLibraryMemory
           : by_size > kMostLibraryMemory ? kMostLibraryMemory
                                          : by_size;
}

// libjpeg decodes at 1/2, 1/4 or 1/8 of the size where the fitted picture
// still takes at most a quarter of the pixels each way: each of its pixels
// is still the mean of at least 2 x 2 decoded ones, which libjpeg's scaled
// decoding averages from the full picture, and a large photograph costs a
// fraction of its full decoding.
void scale_for_fitting(jpeg_decompress_struct& info, const Fitter& fitter, bool turned) {
    while (info.scale_denom < 8) {
        const unsigned denom = info.scale_denom * 2;
        const std::uint32_t width = (info.image_width + denom - 1) / denom;
        const std::uint32_t height = (info.image_height + denom - 1) / denom;
        const Placement place =
            turned ? fitter.placement_for(height, width) : fitter.placement_for(width, height);
        const std::uint32_t fitted_across = turned ? place.height : place.width;
        const std::uint32_t fitted_down = turned ? place.width : place.height;
        if (width < 2u * fitted_across || height < 2u * fitted_down) {
            break;
        }
        info.scale_denom = denom;
    }
}

bool decode(jpeg_decompress_struct& info, JpegReading& reading) {
    if (setjmp(reading.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    const std::uint64_t most_memory = library_memory(*reading.file);
    info.mem->max_memory_to_use = static_cast<long>(most_memory);
    info.src = &reading.source;
    jpeg_save_markers(&info, kExifMarker, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const std::uint64_t coefficients = std::uint64_t{info.image_width} * info.image_height *
                                       static_cast<std::uint64_t>(info.num_components) * 2;
    if (info.progressive_mode && coefficients > most_memory) {
        reading.too_large = true;
        return false;
    }
    const int orientation = orientation_of(&info);
    scale_for_fitting(info, *reading.fitter, is_turned(orientation));
    if (orientation != 1) {
        while (info.scale_denom < 8 && std::uint64_t{info.image_width / info.scale_denom} *
                                               (info.image_height / info.scale_denom) >
                                           kMostHeldPixels) {
            info.scale_denom *= 2;
        }
    }
    jpeg_start_decompress(&info);
    const std::uint32_t width = info.output_width;
    const std::uint32_t height = info.output_height;
    const auto channels = static_cast<std::size_t>(info.output_components);
    const bool turned = is_turned(orientation);
    const std::uint32_t shown_width = turned ? height : width;
    const std::uint32_t shown_height = turned ? width : height;
    if (shown_width > kLargestInputSide || shown_height > kLargestInputSide) {
        reading.too_large = true;
        return false;
    }
    if (std::uint64_t{width} * height > kMostPixels) {
        reading.too_many_pixels = true;
        return false;
    }
    reading.rgb = static_cast<std::uint8_t*>(std::malloc(std::size_t{shown_width} * 3));
    if (orientation == 1) {
        reading.row = static_cast<JSAMPLE*>(std::malloc(std::size_t{width} * channels));
    } else {
        reading.held = static_cast<JSAMPLE*>(std::malloc(std::size_t{width} * height * channels));
    }
    if (reading.rgb == nullptr || (reading.row == nullptr && reading.held == nullptr)) {
        reading.too_large = true;
        return false;
    }
    const bool inverted = info.saw_Adobe_marker != 0;
    reading.fitter->start(shown_width, shown_height, false);
    while (info.output_scanline < height) {
        JSAMPLE* row = reading.row != nullptr
                           ? reading.row
                           : reading.held + std::size_t{info.output_scanline} * width * channels;
        jpeg_read_scanlines(&info, &row, 1);
        if (reading.row != nullptr) {
            for (std::uint32_t x = 0; x < width; ++x) {
                to_rgb(row + x * channels, cmyk, inverted, reading.rgb + 3 * x);
            }
            reading.fitter->add_pixels(reading.rgb, width);
        }
    }
    if (reading.held != nullptr) {
        for (std::uint32_t y = 0; y < shown_height; ++y) {
            for (std::uint32_t x = 0; x < shown_width; ++x) {
                const std::size_t from = source_of(orientation, x, y, width, height);
                to_rgb(reading.held + from * channels, cmyk, inverted, reading.rgb + 3 * x);
            }
            reading.fitter->add_pixels(reading.rgb, shown_width);
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool read_jpeg(PictureFile& file, Fitter& fitter, Refusal& refusal) {
    // Large, and the longjmp needs it in one place: it lives beside the
    // program's other buffers, not on the stack.
    static JpegReading reading;
    reading = JpegReading{};
    reading.file = &file;
    reading.fitter = &fitter;
    reading.source.init_source = on_start;
    reading.source.fill_input_buffer = on_fill;
    reading.source.skip_input_data = on_skip;
    reading.source.resync_to_restart = jpeg_resync_to_restart;
    reading.source.term_source = on_end;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&reading.errors);
    reading.errors.error_exit = on_error;
    reading.errors.emit_message = on_message;
    const bool read = decode(info, reading);
    jpeg_destroy_decompress(&info);
    std::free(reading.row);
    std::free(reading.held);
    std::free(reading.rgb);
    if (read) {
        return true;
    }
    if (reading.cut_short) {
        refusal.say(kCutShort);
    } else if (reading.too_many_pixels) {
        refusal.say(kTooManyPixels);
    } else if (reading.too_large) {
        refusal.say(" is too large to decode.");
    } else {
        refusal.say(" is a damaged JPEG file (").add(reading.reason).add(").");
    }
    return false;
}

}  // namespace picture
