// PNG, JPEG, GIF and TIFF on Windows, through the Windows Imaging Component
// (WIC), the system's own decoders, which are made for files from anywhere
// (wine has them too). The file is read whole into memory, up to
// kMostFileBytes, so that a pipe serves as well as a file; the first frame is
// converted to 8-bit BGRA and handed to the fitter row by row, its alpha
// flattened onto black as on Linux, and a JPEG is turned as its EXIF
// orientation says. The limits are the Linux program's: the sides, the
// pixels, the pictures held whole.
#include <wincodec.h>
#include <windows.h>

#include <cstdlib>

#include "orientation.h"
#include "picture_input.h"

namespace picture {

namespace {

// 256 MiB, which also keeps the size within the DWORD that InitializeFromMemory takes.
constexpr std::uint64_t kMostFileBytes = std::uint64_t{1} << 28;
// A turned picture is held whole, as on Linux: up to this many pixels.
constexpr std::uint64_t kMostHeldPixels = std::uint64_t{1} << 23;

// Takes null as well, for the steps a reading never reached, and clears the pointer so that a
// second call does nothing.
template <typename Interface>
void release(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// Everything one reading holds, given back at its end whatever way it ends.
struct WicReading {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    std::uint8_t* pixels = nullptr;  // a row, or a turned picture whole
    std::uint8_t* rgb = nullptr;
    bool com_started = false;
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;

    WicReading() = default;
    WicReading(const WicReading&) = delete;
    WicReading& operator=(const WicReading&) = delete;
    // The order matters: the interfaces must be released while COM still runs, and the stream
    // reads from `bytes` in place, so it goes before that buffer is freed.
    ~WicReading() {
        release(converter);
        release(frame);
        release(decoder);
        release(stream);
        release(factory);
        if (com_started) {
            CoUninitialize();
        }
        std::free(bytes);
        std::free(pixels);
        std::free(rgb);
    }
};

// Reads until a read comes up short, in a buffer that doubles from 64 KiB and reaches the limit
// after twelve doublings. The buffer belongs to `reading` throughout, so no path has to free it
// here.
bool read_whole(PictureFile& file, WicReading& reading, Refusal& refusal) {
    std::size_t room = 0;
    for (;;) {
        if (reading.size == room) {
            if (room >= kMostFileBytes) {
                refusal.say(" is too large to read (more than ")
                    .add_number(kMostFileBytes)
                    .add(" bytes).");
                return false;
            }
            room = room == 0 ? 65536 : room * 2;
            // Kept apart from reading.bytes: when realloc fails the old block is still allocated,
            // and the destructor must find it there.
            auto* larger = static_cast<std::uint8_t*>(std::realloc(reading.bytes, room));
            if (larger == nullptr) {
                refusal.say(" is too large to read.");
                return false;
            }
            reading.bytes = larger;
        }
        const std::size_t wanted = room - reading.size;
        const std::size_t got = file.read_up_to(reading.bytes + reading.size, wanted);
        reading.size += got;
        // A short read is the end. A file of exactly 65536 bytes fills the first buffer, so the
        // loop goes round once more, and the read of 0 bytes ends it.
        if (got < wanted) {
            return true;
        }
    }
}

// The orientation of a JPEG's first EXIF segment, among the segments before
// its pixels.
int jpeg_orientation(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::uint8_t kExifSegment = 0xE1;
    constexpr std::uint8_t kStartOfScan = 0xDA;
    // The segments begin after the two bytes of the start-of-image marker.
    std::size_t at = 2;
    while (at + 4 <= size && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        if (marker == kStartOfScan) {
            break;
        }
        // The length is big-endian and counts its own two bytes but not the marker's. A segment at
        // 2 with length 16 has its 14 bytes of data at 6 to 19, and the next marker is at 20.
        const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > size) {
            break;
        }
        if (marker == kExifSegment) {
            const int orientation = exif_orientation(bytes + at + 4, length - 2);
            // APP1 segments can also carry other data, such as XMP, for which exif_orientation
            // gives 1 too, so the search goes on past a 1.
            if (orientation != 1) {
                return orientation;
            }
        }
        at += 2 + length;
    }
    return 1;
}

// Swaps blue and red and scales each channel by alpha, rounding to the nearest: 200 at alpha 128
// gives (25600 + 127) / 255 = 100. At alpha 255 a channel comes out unchanged.
void to_rgb(const std::uint8_t* bgra, std::uint8_t* rgb) {
    const std::uint32_t alpha = bgra[3];
    for (int channel = 0; channel < 3; ++channel) {
        rgb[channel] = static_cast<std::uint8_t>((bgra[2 - channel] * alpha + 127) / 255);
    }
}

void say_damaged(Refusal& refusal, const char* format, HRESULT result) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    char hex[11] = "0x";
    // Unsigned, so that the shifts below bring in zeros although a failing HRESULT is negative.
    const auto code = static_cast<std::uint32_t>(result);
    for (int k = 0; k < 8; ++k) {
        // The highest four bits come first and leading zeros stay, so E_FAIL reads 0x80004005: two
        // characters, eight digits and the closing zero fill the array of 11.
        hex[2 + k] = kDigits[code >> (28 - 4 * k) & 15];
    }
    hex[10] = 0;
    refusal.say(" is a damaged ")
        .add(format)
        .add(" file (the Windows Imaging Component's error ")
        .add(hex)
        .add(").");
}

// Takes a file from its bytes to the fitter's rows. Up to the frame's size each WIC step runs only
// if the one before succeeded, so `result` keeps the first failure for the message. The size is
// checked before a pixel buffer is allocated or the fitter started.
bool decode(PictureFile& file, Fitter& fitter, Refusal& refusal, const char* format, bool is_jpeg) {
    WicReading reading;
    if (!read_whole(file, reading, refusal)) {
        return false;
    }
    const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // A thread where COM was already started gives S_FALSE, which counts as success and must be
    // matched by CoUninitialize too. A failing call must not be matched, and does not end the
    // reading by itself: the factory below decides.
    reading.com_started = SUCCEEDED(started);
    HRESULT result =
        CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, reinterpret_cast<void**>(&reading.factory));
    if (FAILED(result)) {
        refusal.say(" could not be read: the Windows Imaging Component did not start.");
        return false;
    }
    result = reading.factory->CreateStream(&reading.stream);
    if (SUCCEEDED(result)) {
        result =
            reading.stream->InitializeFromMemory(reading.bytes, static_cast<DWORD>(reading.size));
    }
    if (SUCCEEDED(result)) {
        result = reading.factory->CreateDecoderFromStream(
            reading.stream, nullptr, WICDecodeMetadataCacheOnDemand, &reading.decoder);
    }
    if (SUCCEEDED(result)) {
        result = reading.decoder->GetFrame(0, &reading.frame);
    }
    UINT width = 0;
    UINT height = 0;
    if (SUCCEEDED(result)) {
        result = reading.frame->GetSize(&width, &height);
    }
    if (FAILED(result)) {
        say_damaged(refusal, format, result);
        return false;
    }
    if (width == 0 || height == 0) {
        refusal.say(kNoPixels);
        return false;
    }
    if (width > kLargestInputSide || height > kLargestInputSide) {
        refusal.say(kTooLarge);
        return false;
    }
    if (!within_pixel_limit(width, height, refusal)) {
        return false;
    }
    const int orientation = is_jpeg ? jpeg_orientation(reading.bytes, reading.size) : 1;
    const bool turned = is_turned(orientation);
    const std::uint32_t shown_width = turned ? height : width;
    const std::uint32_t shown_height = turned ? width : height;
    // Mirrored and half-turned pictures count here too, not only quarter turns: every orientation
    // but 1 takes its pixels through source_of from the whole picture. The limit is 2^23 pixels of
    // 4 bytes, so 32 MiB, which fits the UINT sizes CopyPixels takes.
    if (orientation != 1 && std::uint64_t{width} * height > kMostHeldPixels) {
        refusal.say(" is turned and too large to hold (more than ")
            .add_number(kMostHeldPixels)
            .add(" pixels).");
        return false;
    }
    result = reading.factory->CreateFormatConverter(&reading.converter);
    if (SUCCEEDED(result)) {
        // Whatever the frame's own pixel format, the rows come out as four bytes a pixel with
        // alpha not yet multiplied in, as to_rgb expects.
        result = reading.converter->Initialize(reading.frame, GUID_WICPixelFormat32bppBGRA,
                                               WICBitmapDitherTypeNone, nullptr, 0.0,
                                               WICBitmapPaletteTypeCustom);
    }
    const std::size_t row_bytes = std::size_t{width} * 4;
    reading.pixels =
        static_cast<std::uint8_t*>(std::malloc(orientation == 1 ? row_bytes : row_bytes * height));
    reading.rgb = static_cast<std::uint8_t*>(std::malloc(std::size_t{shown_width} * 3));
    if (reading.pixels == nullptr || reading.rgb == nullptr) {
        refusal.say(" is too large to decode.");
        return false;
    }
    fitter.start(shown_width, shown_height, false);
    if (orientation == 1) {
        for (UINT y = 0; y < height && SUCCEEDED(result); ++y) {
            // A rectangle one row high, so that an unturned picture needs only one row in memory,
            // whatever its height.
            const WICRect row{0, static_cast<INT>(y), static_cast<INT>(width), 1};
            result = reading.converter->CopyPixels(&row, static_cast<UINT>(row_bytes),
                                                   static_cast<UINT>(row_bytes), reading.pixels);
            if (SUCCEEDED(result)) {
                for (UINT x = 0; x < width; ++x) {
                    to_rgb(reading.pixels + 4 * x, reading.rgb + 3 * x);
                }
                fitter.add_pixels(reading.rgb, width);
            }
        }
    } else {
        result =
            reading.converter->CopyPixels(nullptr, static_cast<UINT>(row_bytes),
                                          static_cast<UINT>(row_bytes * height), reading.pixels);
        for (std::uint32_t y = 0; y < shown_height && SUCCEEDED(result); ++y) {
            for (std::uint32_t x = 0; x < shown_width; ++x) {
                // Goes through the pixels in the order shown, because the fitter is given rows
                // from the top. With orientation 6, shown row y is stored column y read from the
                // bottom up.
                const std::size_t from = source_of(orientation, x, y, width, height);
                to_rgb(reading.pixels + 4 * from, reading.rgb + 3 * x);
            }
            fitter.add_pixels(reading.rgb, shown_width);
        }
    }
    // Rows copied before a failure have already gone to the fitter, so false also means that what
    // it holds is incomplete.
    if (FAILED(result)) {
        say_damaged(refusal, format, result);
        return false;
    }
    return true;
}

// The size is passed along because the TIFF signatures contain a zero byte, where a C string would
// end. A file shorter than the signature does not match.
bool starts_with(const PictureFile& file, const char* text, std::size_t size) {
    if (file.signature_size() < size) {
        return false;
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (file.signature()[i] != static_cast<std::uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool read_png(PictureFile& file, Fitter& fitter, Refusal& refusal) {
    return decode(file, fitter, refusal, "PNG", false);
}

bool read_jpeg(PictureFile& file, Fitter& fitter, Refusal& refusal) {
    return decode(file, fitter, refusal, "JPEG", true);
}

bool read_other(PictureFile& file, Fitter& fitter, Refusal& refusal) {
    if (starts_with(file, "GIF87a", 6) || starts_with(file, "GIF89a", 6)) {
        return decode(file, fitter, refusal, "GIF", false);
    }
    // The two byte orders of TIFF: the number 42, the code of '*', follows in 16 bits, low byte
    // first after II and high byte first after MM.
    if (starts_with(file, "II*\0", 4) || starts_with(file, "MM\0*", 4)) {
        return decode(file, fitter, refusal, "TIFF", false);
    }
    refusal.say(kNotAPicture);
    return false;
}

}  // namespace picture
