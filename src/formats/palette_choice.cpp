#include "palette_choice.h"

#include <cstdint>

#include "file.h"
#include "messages.h"
#include "words.h"

namespace formats {

namespace {

const Rgb* colours_in_use = kAtariColours;
// A table of the user's own, as the file has it (in a block: the DOS
// program's segment has no room for it).
suite::Block own_colours;

constexpr char kNotPalette[] = " is not a colour table of 768 bytes.";

// The file's 768 bytes into own_colours; false when it holds more or fewer.
bool read_palette_file(suite::File& input) {
    own_colours.allocate(kPaletteFileSize + 1);
    std::uint8_t chunk[64];
    std::uint32_t got = 0;
    for (std::size_t count = 1; count != 0 && got <= kPaletteFileSize; got += count) {
        count = input.read_up_to(chunk, sizeof chunk);
        if (got + count > kPaletteFileSize + 1) {
            count = kPaletteFileSize + 1 - got;
        }
        own_colours.write(got, chunk, count);
    }
    return got == kPaletteFileSize;
}

}  // namespace

Rgb atari_colour(int value) {
    if (colours_in_use != nullptr) {
        return colours_in_use[value];
    }
    std::uint8_t rgb[3];
    own_colours.read(static_cast<std::uint32_t>(3 * value), rgb, sizeof rgb);
    return Rgb{rgb[0], rgb[1], rgb[2]};
}

bool choose_atari_colours(const char* word, suite::Console& console) {
    if (suite::word_is(word, "pal")) {
        colours_in_use = kAtariColours;
        return true;
    }
    if (suite::word_is(word, "ntsc")) {
        colours_in_use = kAtariNtscColours;
        return true;
    }
    suite::File input;
    if (!suite::open_or_report(input, word, console)) {
        return false;
    }
    if (!read_palette_file(input)) {
        suite::show_refusal(console, word, kNotPalette);
        return false;
    }
    input.close();
    colours_in_use = nullptr;
    return true;
}

}  // namespace formats
