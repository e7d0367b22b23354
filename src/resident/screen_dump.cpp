#include "screen_dump.h"

#include "bmp_header.h"

namespace resident {

// The formats this program reads and writes.
using namespace formats;

namespace {

// The header is the suite's BMP header for an 8-bit picture of the screen's size.
static_assert(formats::written_bmp_size(kGraphicsWidth, kGraphicsHeight) == kPictureFileSize);
static_assert(formats::kBmpHeaderSize == kPictureHeaderSize);
static_assert(kDacEntries == formats::kPaletteEntries);

// The DAC keeps 6 bits per component; the picture takes them times 4, so
// 63 becomes 252.
constexpr int kComponentShift = 2;

std::uint8_t picture_component(std::uint8_t dac_component) {
    return static_cast<std::uint8_t>(dac_component << kComponentShift);
}

void write_colour_table(Vga& vga, DumpOutput& output) {
    DacSelection selection = save_dac_selection(vga);
    for (std::uint16_t entry = 0; entry < kDacEntries; ++entry) {
        vga.out(kDacReadIndexPort, static_cast<std::uint8_t>(entry));
        std::uint8_t red = vga.in(kDacDataPort);
        std::uint8_t green = vga.in(kDacDataPort);
        std::uint8_t blue = vga.in(kDacDataPort);
        output.put(picture_component(blue));
        output.put(picture_component(green));
        output.put(picture_component(red));
        output.put(0x00);
    }
    restore_dac_selection(vga, selection);
}

void write_pixels(Vga& vga, DumpOutput& output) {
    std::uint8_t row_pixels[kGraphicsWidth];
    for (std::uint16_t row = kGraphicsHeight; row-- > 0 && !output.failed();) {
        vga.read_screen(static_cast<std::uint16_t>(row * kGraphicsWidth), row_pixels,
                        kGraphicsWidth);
        output.put_bytes(row_pixels, kGraphicsWidth);
    }
}

}  // namespace

void fill_picture_header(std::uint8_t (&header)[kPictureHeaderSize]) {
    formats::build_bmp_header(kGraphicsWidth, kGraphicsHeight, header);
}

PictureName::PictureName() : text_{'0', '0', '0', '0', '0', '0', '0', '1', '.', 'b', 'm', 'p', 0} {}

bool PictureName::advance() {
    for (int i = kDigits - 1; i >= 0; --i) {
        if (text_[i] != '9') {
            ++text_[i];
            return true;
        }
        text_[i] = '0';
    }
    return false;
}

bool create_next_picture(DumpFiles& files, DumpOutput& output) {
    PictureName name;
    do {
        // Any entry counts as taken, whatever it is and whether or not it
        // could be opened; creating the file exclusively keeps a name taken
        // in the meantime from being replaced.
        if (files.exists(name.text())) {
            continue;
        }
        suite::DosError error = output.create_new(name.text(), kPictureFileSize);
        if (error == suite::kOk) {
            return true;
        }
        if (error != suite::kFileExists) {
            return false;
        }
    } while (name.advance());
    return false;
}

bool write_screen_dump(Vga& vga, DumpFiles& files, DumpOutput& output) {
    if (!create_next_picture(files, output)) {
        return false;
    }
    std::uint8_t header[kPictureHeaderSize];
    fill_picture_header(header);
    output.put_bytes(header, kPictureHeaderSize);
    write_colour_table(vga, output);
    write_pixels(vga, output);
    if (output.failed()) {
        output.abandon();
        return false;
    }
    return true;
}

}  // namespace resident
