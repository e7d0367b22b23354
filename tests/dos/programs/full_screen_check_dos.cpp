// FSCHECK: the whole-screen console, the keyboard and the random source of
// DOS, seen from inside DOS.
//
//     FSCHECK S      takes the screen over and leaves it drawn: texts in two
//                    colours at two places, a hidden cursor, colour-table
//                    entry 1 changed; SCREEN.BIN gets the entry's three
//                    components and the cursor shape as the BIOS keeps it
//     FSCHECK K      writes KEYS.RDY, then takes keys until ESC, testing for
//                    a key before each poll; KEYS.BIN gets their codes
//     FSCHECK R      RANDOM.BIN gets 2000 numbers below 10
//     FSCHECK F      takes the screen over as S does, then fails with a
//                    write error (101) while it holds the screen
//     FSCHECK P      COLOURS.BIN gets colour-table entry 1 and the cursor
//                    shape as the BIOS keeps it, as S does, changing nothing
#include <cstdint>

#include "failure.h"
#include "far.h"
#include "file.h"
#include "full_screen.h"
#include "platform.h"
#include "port_io.h"
#include "random.h"
#include "words.h"

namespace {

using namespace suite;

constexpr std::uint16_t kColourReadIndex = 0x3C7;
constexpr std::uint16_t kColourData = 0x3C9;
// The BIOS keeps the cursor shape at 0040:0060 (end line, then start line).
constexpr std::uint16_t kBiosCursorShape = 0x60;

bool save(const char* name, const std::uint8_t* bytes, std::size_t count) {
    File file;
    if (file.create(name) != kOk) {
        return false;
    }
    file.write(bytes, count);
    file.close();
    return true;
}

void draw_screen(FullScreen& screen) {
    screen.begin();
    screen.move_to(10, 3);
    screen.set_foreground(colour::kYellow);
    screen.text("yellow at 10,3");
    screen.move_to(0, 24);
    screen.set_attribute(0x1F);
    screen.repeat('\xDB', 3);  // full blocks in code page 852
    screen.set_cursor_shape(0x2000);
    screen.set_colour(1, ColourEntry{63, 32, 1});
}

bool save_colour_and_cursor(const char* name) {
    std::uint8_t result[5];
    dos::port_out(kColourReadIndex, 1);
    result[0] = dos::port_in(kColourData);
    result[1] = dos::port_in(kColourData);
    result[2] = dos::port_in(kColourData);
    std::uint16_t shape = dos::far_get16(dos::kBiosData, kBiosCursorShape);
    result[3] = static_cast<std::uint8_t>(shape >> 8);
    result[4] = static_cast<std::uint8_t>(shape);
    return save(name, result, sizeof result);
}

int draw() {
    draw_screen(platform::full_screen());
    return save_colour_and_cursor("SCREEN.BIN") ? 0 : 1;
}

int fail_in_full_screen() {
    FullScreen& screen = platform::full_screen();
    draw_screen(screen);
    set_screen_console(&screen);
    fail(kWriteFailure, Operation::write);
}

int take_keys() {
    if (!save("KEYS.RDY", nullptr, 0)) {
        return 1;
    }
    Keyboard& keyboard = platform::keyboard();
    std::uint8_t keys[16];
    std::size_t count = 0;
    while (count < sizeof keys) {
        if (!keyboard.key_available()) {
            continue;
        }
        std::uint8_t key = 0;
        if (keyboard.poll(key)) {
            keys[count++] = key;
            if (key == Keyboard::kEscape) {
                break;
            }
        }
    }
    return save("KEYS.BIN", keys, count) ? 0 : 1;
}

int draw_numbers() {
    static std::uint8_t numbers[2000];
    RandomSource& source = platform::random_source();
    for (std::uint8_t& number : numbers) {
        number = static_cast<std::uint8_t>(source.next_below(10));
    }
    return save("RANDOM.BIN", numbers, sizeof numbers) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    char verb = words.count() == 1 ? words[0][0] : 0;
    switch (verb) {
        case 'S':
            return draw();
        case 'K':
            return take_keys();
        case 'R':
            return draw_numbers();
        case 'F':
            return fail_in_full_screen();
        case 'P':
            return save_colour_and_cursor("COLOURS.BIN") ? 0 : 1;
        default:
            return 1;
    }
}
