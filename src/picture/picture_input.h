// The picture file as its readers take it, and what they say when they
// refuse it.
//
// The first bytes are read to tell the format (PNG, JPEG or BMP by their
// signatures) and then handed to the format's reader before the rest of the
// file, so that every reader reads its file from the start, also from a pipe.
// Each reader gives the pixels to a Fitter and ends with true once the
// picture is whole, or with a refusal: the end of the line "File NAME ..."
// that says what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file.h"
#include "fitting.h"

namespace picture {

// The longest signature: PNG's eight bytes.
inline constexpr std::size_t kSignatureSize = 8;

class PictureFile {
public:
    explicit PictureFile(suite::File& file);

    // The first bytes of the file (fewer when it is shorter).
    const std::uint8_t* signature() const { return signature_; }
    std::size_t signature_size() const { return signature_size_; }

    // Up to `size` bytes from the start of the file on; fewer only at its end.
    std::size_t read_up_to(std::uint8_t* out, std::size_t size);
    // Exactly `size` bytes; false when the file ends first.
    bool read_exact(std::uint8_t* out, std::size_t size) { return read_up_to(out, size) == size; }
    // Reads and drops `count` bytes; false when the file ends first.
    bool skip(std::uint64_t count);
    // The bytes read so far.
    std::uint64_t position() const { return position_; }
    // The size of a file on a disk; 0 for a pipe, whose size is not known.
    std::uint64_t stored_size();

private:
    suite::File& file_;
    std::uint8_t signature_[kSignatureSize] = {};
    std::size_t signature_size_ = 0;
    std::size_t handed_ = 0;  // of the signature
    std::uint64_t position_ = 0;
};

// The end of the refusal line, built from pieces.
class Refusal {
public:
    static constexpr std::size_t kCapacity = 160;

    // Replaces the text with `first`, then the rest of the pieces.
    Refusal& say(const char* first) {
        length_ = 0;
        text_[0] = 0;
        return add(first);
    }
    // Adds text, cut at the capacity; control bytes of a library's reason
    // become blanks.
    Refusal& add(const char* piece);
    Refusal& add_number(std::uint64_t number);
    const char* text() const { return text_; }

private:
    char text_[kCapacity + 1] = {};
    std::size_t length_ = 0;
};

enum class PictureFormat { png, jpeg, bmp, unknown };

PictureFormat format_of(const PictureFile& file);

// Each reader reads the whole picture into `fitter`; false with `refusal`
// set when the file is not one it can read.
bool read_bmp(PictureFile& file, Fitter& fitter, Refusal& refusal);
// PNG and JPEG are read through the system's libraries on Linux and
// Windows (libpng and libjpeg-turbo, the Windows Imaging Component); the DOS
// program names the Linux program instead.
bool read_png(PictureFile& file, Fitter& fitter, Refusal& refusal);
bool read_jpeg(PictureFile& file, Fitter& fitter, Refusal& refusal);
// A file of none of the three: the Windows program reads GIF and TIFF too,
// through the Windows Imaging Component; elsewhere it is refused with
// kNotAPicture.
bool read_other(PictureFile& file, Fitter& fitter, Refusal& refusal);

inline constexpr char kNotAPicture[] = " is not a PNG, JPEG or BMP picture.";

// The refusal of a file that ends before its picture does.
inline constexpr char kCutShort[] = " is cut short.";
// The refusal of a picture wider or higher than kLargestInputSide.
inline constexpr char kTooLarge[] = " is too large (more than 65535 pixels a side).";

// The most pixels a picture may have, about a second of fitting: a small
// file can declare a picture of billions of pixels that costs minutes.
inline constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 26;
inline constexpr char kTooManyPixels[] = " is too large (more than 67108864 pixels).";
// True when a picture of `width` x `height` may be read; else false with
// `refusal` set.
bool within_pixel_limit(std::uint64_t width, std::uint64_t height, Refusal& refusal);
inline constexpr char kNoPixels[] = " holds no pixels.";

}  // namespace picture
