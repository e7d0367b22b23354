// TXTSNAP: the test harness's hands on the DOS text screen.
//
//     TXTSNAP S file       saves the 80 x 25 cells of text memory (character,
//                          attribute; 4000 bytes) and then the cursor's row
//                          and column, one byte each
//     TXTSNAP C aa row     fills the screen with blanks of attribute aa (hex)
//                          and puts the cursor at the start of row (decimal)
//     TXTSNAP M nn         sets video mode nn (hex)
//     TXTSNAP V            ends with the current video mode as exit code
//     TXTSNAP K name       writes name.RDY, waits for a key (BIOS: int 16h)
//                          and saves its ASCII and scan codes in name.KEY
//                          (other keys waiting behind it are dropped)
//     TXTSNAP D name       the same through DOS's direct console input
//                          (int 21h function 06h): the character in name.KEY
//     TXTSNAP X code       ends with exit code `code` (decimal)
//
// Exit code 0 (or the one asked for), 1 for a command it does not know.
#include <cstdint>

#include "far.h"
#include "file.h"
#include "keyboard.h"
#include "platform.h"
#include "video.h"
#include "words.h"

namespace {

using namespace suite;

constexpr std::uint16_t kCells = 80 * 25;

unsigned parse(const char* text, unsigned base) {
    unsigned value = 0;
    for (; *text != 0; ++text) {
        char c = *text;
        unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                         : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                         : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                                                : base;
        if (digit >= base) {
            break;
        }
        value = value * base + digit;
    }
    return value;
}

std::uint16_t page_offset() { return dos::far_get16(dos::kBiosData, dos::kBiosPageOffset); }

int save(const char* name) {
    File file;
    if (file.create(name) != kOk) {
        return 1;
    }
    std::uint8_t row[160];
    for (std::uint16_t line = 0; line < 25; ++line) {
        dos::far_read(dos::kTextMemory, static_cast<std::uint16_t>(page_offset() + line * 160), row,
                      sizeof row);
        file.write(row, sizeof row);
    }
    dos::CursorPosition at = dos::cursor_position(dos::video_state().page);
    file.put(at.row);
    file.put(at.column);
    file.close();
    return 0;
}

int clear(unsigned attribute, unsigned row) {
    dos::far_fill16(dos::kTextMemory, page_offset(),
                    static_cast<std::uint16_t>(attribute << 8 | ' '), kCells);
    dos::set_cursor_position(dos::video_state().page,
                             dos::CursorPosition{static_cast<std::uint8_t>(row), 0});
    return 0;
}

// `name` with `extension` (".RDY") behind it, in `out`.
const char* with_extension(const char* name, const char* extension, char (&out)[16]) {
    unsigned at = 0;
    for (; *name != 0 && at < 8; ++name) {
        out[at++] = *name;
    }
    for (; *extension != 0; ++extension) {
        out[at++] = *extension;
    }
    out[at] = 0;
    return out;
}

// Tells the harness that the program now waits for a key, takes the key
// and saves what it got.
int save_key(const char* name, bool through_dos) {
    char file_name[16];
    File ready;
    if (ready.create(with_extension(name, ".RDY", file_name)) != kOk) {
        return 1;
    }
    ready.close();
    std::uint8_t bytes[2] = {};
    unsigned count = 1;
    if (through_dos) {
        while (!dos::direct_console_input(bytes[0])) {
        }
    } else {
        while (!dos::key_waiting()) {
        }
        dos::Key key = dos::read_key();
        bytes[0] = key.ascii;
        bytes[1] = key.scan;
        count = 2;
        // A press repeated by the harness leaves nothing behind.
        while (dos::key_waiting()) {
            dos::read_key();
        }
    }
    File file;
    if (file.create(with_extension(name, ".KEY", file_name)) != kOk) {
        return 1;
    }
    file.write(bytes, count);
    file.close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    const char* verb = words.count() > 0 ? words[0] : "";
    if (verb[0] == 'S' && words.count() == 2) {
        return save(words[1]);
    }
    if (verb[0] == 'C' && words.count() == 3) {
        return clear(parse(words[1], 16), parse(words[2], 10));
    }
    if (verb[0] == 'M' && words.count() == 2) {
        dos::set_video_mode(static_cast<std::uint8_t>(parse(words[1], 16)));
        return 0;
    }
    if (verb[0] == 'V' && words.count() == 1) {
        return dos::video_state().mode;
    }
    if ((verb[0] == 'K' || verb[0] == 'D') && words.count() == 2) {
        return save_key(words[1], verb[0] == 'D');
    }
    if (verb[0] == 'X' && words.count() == 2) {
        return static_cast<int>(parse(words[1], 10));
    }
    return 1;
}
