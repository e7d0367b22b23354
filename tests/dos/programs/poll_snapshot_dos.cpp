// POLLSNAP: the screen of a program that is still running, taken when it
// first asks DOS for a key.
//
//     POLLSNAP name program [tail...]
//
// runs `program` (its full file name) with the rest of the line as its
// command tail. At the program's first direct console input (int 21h
// function 06h with DL = 0FFh) it saves, before DOS answers the call:
//
//     name.BIN   the 80 x 25 cells of text memory and the cursor's row and
//                column, as TXTSNAP S saves them
//     name.VGA   the cursor shape as the BIOS keeps it (start line, end
//                line), then colour-table entries 0 to 15, three components
//                each, read back from the VGA
//
// and then writes name.RDY: a keyboard script waits for it before it
// presses the key the program waits for. POLLSNAP ends with the program's
// exit code; 255 when it could not start the program, 254 for a bad line.
#include <cstdint>

#include "dos_call.h"
#include "far.h"
#include "file.h"
#include "platform.h"
#include "port_io.h"
#include "video.h"
#include "words.h"

extern "C" {
// poll_hook_dos.S
extern std::uint8_t pollsnap_armed;
extern std::uint16_t pollsnap_old_vector[2];
void pollsnap_hook();
std::uint16_t pollsnap_execute(const char* program, void* parameters);
// Called by the hook at the first poll.
void pollsnap_at_first_poll();
}

namespace {

using namespace suite;
using suite::dos::near_offset;

constexpr std::uint8_t kDosVector = 0x21;
constexpr std::uint16_t kNotStarted = 0xFFFF;
constexpr int kCannotStart = 255;
constexpr int kBadLine = 254;

constexpr std::uint16_t kColourReadIndex = 0x3C7;
constexpr std::uint16_t kColourData = 0x3C9;
constexpr std::uint8_t kColoursSaved = 16;
// The BIOS keeps the cursor shape at 0040:0060 (end line, then start line).
constexpr std::uint16_t kBiosCursorShape = 0x60;
// The PSP's two file control blocks, handed on to the child.
constexpr std::uint16_t kFirstFcb = 0x5C;
constexpr std::uint16_t kSecondFcb = 0x6C;

char snapshot_stem[9];

std::uint16_t code_segment() {
    std::uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// `snapshot_stem` with `extension` (".BIN") behind it.
const char* snapshot_name(const char* extension, char (&out)[16]) {
    unsigned at = 0;
    for (const char* c = snapshot_stem; *c != 0; ++c) {
        out[at++] = *c;
    }
    for (; *extension != 0; ++extension) {
        out[at++] = *extension;
    }
    out[at] = 0;
    return out;
}

void save_screen() {
    char name[16];
    File file;
    if (file.create(snapshot_name(".BIN", name)) != kOk) {
        return;
    }
    std::uint16_t page_offset = dos::far_get16(dos::kBiosData, dos::kBiosPageOffset);
    std::uint8_t row[160];
    for (std::uint16_t line = 0; line < 25; ++line) {
        dos::far_read(dos::kTextMemory, static_cast<std::uint16_t>(page_offset + line * 160), row,
                      sizeof row);
        file.write(row, sizeof row);
    }
    dos::CursorPosition at = dos::cursor_position(dos::video_state().page);
    file.put(at.row);
    file.put(at.column);
    file.close();
}

void save_video_state() {
    char name[16];
    File file;
    if (file.create(snapshot_name(".VGA", name)) != kOk) {
        return;
    }
    std::uint16_t shape = dos::far_get16(dos::kBiosData, kBiosCursorShape);
    file.put(static_cast<std::uint8_t>(shape >> 8));
    file.put(static_cast<std::uint8_t>(shape));
    dos::port_out(kColourReadIndex, 0);
    for (unsigned component = 0; component < kColoursSaved * 3u; ++component) {
        file.put(dos::port_in(kColourData));
    }
    file.close();
}

void set_dos_vector(std::uint16_t segment, std::uint16_t offset) {
    std::uint16_t ax = 0x2500 | kDosVector;
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : "+a"(ax)
                 : "r"(segment), "d"(offset)
                 : "memory", "cc");
}

void hook_dos() {
    std::uint16_t ax = 0x3500 | kDosVector;
    std::uint16_t segment;
    std::uint16_t offset;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w1\n\tpopw %%es"
                 : "+a"(ax), "=r"(segment), "=b"(offset)
                 :
                 : "memory", "cc");
    pollsnap_old_vector[0] = offset;
    pollsnap_old_vector[1] = segment;
    pollsnap_armed = 1;
    set_dos_vector(code_segment(), near_offset(reinterpret_cast<const void*>(&pollsnap_hook)));
}

void unhook_dos() {
    pollsnap_armed = 0;
    set_dos_vector(pollsnap_old_vector[1], pollsnap_old_vector[0]);
}

// The child's command tail: its length, the text and a carriage return.
struct CommandTail {
    std::uint8_t length = 0;
    char text[127] = {};
};

// Int 21h function 4B00h's parameter block, as DOS reads it.
struct ExecParameters {
    std::uint16_t words[7];
};

}  // namespace

extern "C" void pollsnap_at_first_poll() {
    save_screen();
    save_video_state();
    char name[16];
    File ready;
    if (ready.create(snapshot_name(".RDY", name)) == kOk) {
        ready.close();
    }
}

int main(int argc, char** argv) {
    static Words words;
    platform::command_line_words(argc, argv, words);
    if (words.count() < 2) {
        return kBadLine;
    }
    unsigned stem_length = 0;
    for (const char* c = words[0]; *c != 0 && stem_length < 8; ++c) {
        snapshot_stem[stem_length++] = *c;
    }

    static CommandTail tail;
    for (int word = 2; word < words.count(); ++word) {
        for (const char* c = words[word]; *c != 0 && tail.length < 125; ++c) {
            tail.text[tail.length++] = *c;
        }
        if (word + 1 < words.count() && tail.length < 125) {
            tail.text[tail.length++] = ' ';
        }
    }
    tail.text[tail.length] = '\r';

    std::uint16_t segment = code_segment();
    ExecParameters parameters{
        {0, near_offset(&tail), segment, kFirstFcb, segment, kSecondFcb, segment}};
    hook_dos();
    std::uint16_t code = pollsnap_execute(words[1], &parameters);
    unhook_dos();
    return code == kNotStarted ? kCannotStart : code;
}
