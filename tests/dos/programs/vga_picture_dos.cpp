// VGAPIC: the foreground program of the resident tools' tests.
//
//     VGAPIC F name   saves the largest free memory block, in paragraphs
//                     (16-bit little-endian), in `name`
//     VGAPIC P        three rounds, each ended by the harness pressing the
//                     hot key once the round's READYn.TXT exists:
//                       1  mode 13h, picture 1 and the DAC colours of
//                          vga_picture.h; REGS1.BIN gets the registers
//                       2  picture 2
//                       3  text mode 3; REGS3.BIN gets the registers
//                       4  with the nearly full disk A: current;
//                          FULL.BIN gets whether 00000001.bmp and dump.txt
//                          exist there afterwards (1 each) or not (0)
//                     Each round selects the registers of kSelections,
//                     In rounds 1 to 3 it
//                     idles with HLT until dump.txt and the round's picture
//                     (0000000n.bmp) exist, saves the selections as it then
//                     finds them in SELn.BIN and renames dump.txt to
//                     DUMPn.TXT. At the end KEYS.BIN gets the keys that
//                     reached the program (ASCII and scan code each) and
//                     AFTER.TXT is written.
//     VGAPIC A        the rounds of kAttributeRounds, each ended by the
//                     hot key once READYn.TXT exists: the round resets the
//                     attribute flip-flop and may write the attribute index,
//                     idles until dump.txt exists, deletes it, writes the
//                     index (if not yet) and the data, and saves in ATTRn.BIN
//                     the 21 attribute registers before the round, what
//                     0x3C0 reads after the data write, and the 21 registers
//                     after it.
//
// Exit code 0; 1 when a file cannot be written or a round waited too long.
#include <cstdint>

#include "far.h"
#include "file.h"
#include "keyboard.h"
#include "platform.h"
#include "port_io.h"
#include "vga_picture.h"
#include "video.h"
#include "words.h"

namespace {

using namespace suite;
using namespace suite::test;
using dos::port_in;
using dos::port_out;

constexpr std::uint16_t kAttributePort = 0x3C0;
constexpr std::uint16_t kAttributeReadPort = 0x3C1;
constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kSequencerData = 0x3C5;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kMiscOutputRead = 0x3CC;
constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kGraphicsData = 0x3CF;
constexpr std::uint16_t kCrtcIndex = 0x3D4;
constexpr std::uint16_t kCrtcData = 0x3D5;
constexpr std::uint16_t kInputStatus = 0x3DA;
constexpr std::uint16_t kKeyboardData = 0x60;
constexpr std::uint8_t kHotKey = 0x29;
constexpr std::uint8_t kAttributeDisplayOn = 0x20;

// The BIOS tick count at 0040:006C; about 18.2 a second.
constexpr std::uint16_t kBiosTicks = 0x6C;
constexpr std::uint32_t kRoundTicks = 10 * 18;

bool save(const char* name, const std::uint8_t* bytes, std::size_t count) {
    File file;
    if (file.create(name) != kOk) {
        return false;
    }
    file.write(bytes, count);
    file.close();
    return true;
}

void draw(int picture) {
    std::uint8_t row[kPictureWidth];
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            row[x] = picture_pixel(picture, x, y);
        }
        dos::far_write(dos::kGraphicsMemory, static_cast<std::uint16_t>(y * kPictureWidth), row,
                       kPictureWidth);
    }
}

void set_colours() {
    port_out(kDacWriteIndex, 0);
    for (int entry = 0; entry < 256; ++entry) {
        DacColour colour = dac_colour(entry);
        port_out(kDacData, colour.red);
        port_out(kDacData, colour.green);
        port_out(kDacData, colour.blue);
    }
}

// As dump.txt reads them; the display is on afterwards and the flip-flop
// at data.
void read_attribute_registers(std::uint8_t* values) {
    for (std::uint8_t index = 0; index < kRegisterSetSizes[1]; ++index) {
        port_in(kInputStatus);
        port_out(kAttributePort, index);
        values[index] = port_in(kAttributeReadPort);
        port_in(kInputStatus);
        port_out(kAttributePort, kAttributeDisplayOn);
    }
}

bool save_registers(const char* name) {
    std::uint8_t values[kRegisterCount];
    int at = 0;
    for (std::uint8_t index = 0; index < kRegisterSetSizes[0]; ++index) {
        port_out(kCrtcIndex, index);
        values[at++] = port_in(kCrtcData);
    }
    read_attribute_registers(values + at);
    at += kRegisterSetSizes[1];
    for (std::uint8_t index = 0; index < kRegisterSetSizes[2]; ++index) {
        port_out(kGraphicsIndex, index);
        values[at++] = port_in(kGraphicsData);
    }
    for (std::uint8_t index = 0; index < kRegisterSetSizes[3]; ++index) {
        port_out(kSequencerIndex, index);
        values[at++] = port_in(kSequencerData);
    }
    values[at++] = port_in(kMiscOutputRead);
    return save(name, values, sizeof values);
}

void select_registers() {
    port_out(kCrtcIndex, kSelections[0]);
    port_out(kSequencerIndex, kSelections[1]);
    port_out(kGraphicsIndex, kSelections[2]);
    port_out(kDacWriteIndex, kSelections[3]);
}

bool save_selections(const char* name) {
    std::uint8_t values[4] = {port_in(kCrtcIndex), port_in(kSequencerIndex),
                              port_in(kGraphicsIndex), port_in(kDacWriteIndex)};
    return save(name, values, sizeof values);
}

std::uint32_t ticks() {
    return static_cast<std::uint32_t>(dos::far_get16(dos::kBiosData, kBiosTicks + 2)) << 16 |
           dos::far_get16(dos::kBiosData, kBiosTicks);
}

// Sleeps from interrupt to interrupt until both files (or the one) exist.
bool idle_until(const char* first, const char* second = nullptr) {
    if (second == nullptr) {
        second = first;
    }
    std::uint32_t start = ticks();
    while (!platform::entry_exists(first) || !platform::entry_exists(second)) {
        if (ticks() - start > kRoundTicks) {
            return false;
        }
        asm volatile("sti\n\thlt");
    }
    return true;
}

// The tools act on the tick at which port 0x60 turns to the hot key, so a
// tick must see the last press released before the next one comes. DOSBox
// can hand a release and the next press over within one tick when it runs
// behind: the round is announced only once the release has stood for two
// ticks.
bool await_release() {
    std::uint32_t start = ticks();
    std::uint32_t released_at = start;
    bool released = false;
    for (;;) {
        std::uint32_t now = ticks();
        if (port_in(kKeyboardData) == kHotKey) {
            released = false;
        } else if (!released) {
            released = true;
            released_at = now;
        } else if (now - released_at >= 2) {
            return true;
        }
        if (now - start > kRoundTicks) {
            return false;
        }
        asm volatile("sti\n\thlt");
    }
}

bool rename_file(const char* from, const char* to) {
    std::uint16_t ax = 0x5600;
    bool carry;
    asm volatile("int $0x21" : "=@ccc"(carry), "+a"(ax) : "d"(from), "D"(to) : "memory");
    return !carry;
}

bool round(int number, const char* picture) {
    char ready[] = "READYn.TXT";
    char selections[] = "SELn.BIN";
    char dump[] = "DUMPn.TXT";
    ready[5] = selections[3] = dump[4] = static_cast<char>('0' + number);
    if (!await_release()) {
        return false;
    }
    select_registers();
    return save(ready, nullptr, 0) && idle_until("dump.txt", picture) &&
           save_selections(selections) && rename_file("dump.txt", dump);
}

// The keys that reached the program, ASCII and scan code each.
std::uint8_t keys[32];
std::size_t key_bytes = 0;

void take_keys() {
    while (key_bytes + 2 <= sizeof keys && dos::key_waiting()) {
        dos::Key key = dos::read_key();
        keys[key_bytes++] = key.ascii;
        keys[key_bytes++] = key.scan;
    }
}

void set_drive(std::uint8_t drive) {
    std::uint16_t ax = 0x0E00;
    asm volatile("int $0x21" : "+a"(ax) : "d"(drive) : "cc");
}

constexpr std::uint8_t kDriveA = 0;
constexpr std::uint8_t kDriveC = 2;

// The hot key pressed with a nearly full disk A: current: a dump that finds
// no room must leave no file there. Whether a file appears is the question,
// so the round ends two ticks after the key has reached the program.
bool full_disk_round() {
    take_keys();
    std::size_t before = key_bytes;
    set_drive(kDriveA);
    bool done = await_release() && save("C:READY4.TXT", nullptr, 0);
    std::uint32_t start = ticks();
    while (done && key_bytes == before) {
        if (ticks() - start > kRoundTicks) {
            done = false;
        }
        asm volatile("sti\n\thlt");
        take_keys();
    }
    for (std::uint32_t seen = ticks(); done && ticks() - seen < 2;) {
        asm volatile("sti\n\thlt");
    }
    std::uint8_t left[2] = {platform::entry_exists("00000001.bmp"),
                            platform::entry_exists("dump.txt")};
    set_drive(kDriveC);
    return done && save("FULL.BIN", left, sizeof left);
}

int photograph() {
    dos::set_video_mode(dos::kGraphicsMode320x200);
    draw(1);
    set_colours();
    bool done = save_registers("REGS1.BIN") && round(1, "00000001.bmp");
    if (done) {
        draw(2);
        done = round(2, "00000002.bmp");
    }
    if (done) {
        dos::set_video_mode(dos::kTextMode80x25);
        done = save_registers("REGS3.BIN") && round(3, "00000003.bmp");
    }
    done = done && full_disk_round();
    dos::set_video_mode(dos::kTextMode80x25);
    take_keys();
    bool keys_saved = save("KEYS.BIN", keys, key_bytes);
    return done && keys_saved && save("AFTER.TXT", nullptr, 0) ? 0 : 1;
}

// A program that is setting an attribute register when the hot key comes:
// the dump runs between its index write and its data write (or, in a round
// that writes nothing before the key, after its reset of the flip-flop).
bool attribute_round(int number, const AttributeRound& plan) {
    char ready[] = "READYn.TXT";
    char result[] = "ATTRn.BIN";
    ready[5] = result[4] = static_cast<char>('0' + number);
    constexpr int kCount = kRegisterSetSizes[1];
    std::uint8_t values[2 * kCount + 1];
    if (!await_release()) {
        return false;
    }
    read_attribute_registers(values);
    port_in(kInputStatus);
    if (plan.index_before_key) {
        port_out(kAttributePort, plan.index);
    }
    bool dumped =
        save(ready, nullptr, 0) && idle_until("dump.txt") && platform::erase("dump.txt") == kOk;
    if (!plan.index_before_key) {
        port_out(kAttributePort, plan.index);
    }
    port_out(kAttributePort, plan.data);
    values[kCount] = port_in(kAttributePort);
    read_attribute_registers(values + kCount + 1);
    return dumped && save(result, values, sizeof values);
}

int set_attributes() {
    int number = 0;
    for (const AttributeRound& plan : kAttributeRounds) {
        if (!attribute_round(++number, plan)) {
            return 1;
        }
    }
    return 0;
}

int save_free_memory(const char* name) {
    std::uint16_t ax = 0x4800;
    std::uint16_t bx = 0xFFFF;
    asm volatile("int $0x21" : "+a"(ax), "+b"(bx) : : "cc");
    std::uint8_t bytes[2] = {static_cast<std::uint8_t>(bx), static_cast<std::uint8_t>(bx >> 8)};
    return save(name, bytes, sizeof bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (words.count() == 2 && words[0][0] == 'F') {
        return save_free_memory(words[1]);
    }
    if (words.count() == 1 && words[0][0] == 'P') {
        return photograph();
    }
    if (words.count() == 1 && words[0][0] == 'A') {
        return set_attributes();
    }
    return 1;
}
