// An ATARI for end-to-end tests: atari800 as an 800XL (or a 400/800) with
// its built-in free OS (no ROM image, no BASIC), on a private virtual
// display, with the H1: device on a fresh folder.
//
// A test stages files, starts one program of build/atari/ (which runs
// straight after the boot) or boots from a disk alone, types keys into it and reads back the
// screen: as pixels from the emulator's screenshot, as text from the screen memory of the OS's
// editor, and the sound as the POKEY record:
//
//     AtariMachine atari;
//     atari.put_file("PIC.GFX", gfx);
//     atari.start("GFXSHOW.XEX");
//     ASSERT_TRUE(atari.wait_for_text("GFX file?"));
//     atari.type("H:PIC.GFX\n");
//     AtariScreen shot = atari.wait_for_screen(
//         [](const AtariScreen& screen) { return screen.playfield_colour(0, 0) == 0x12; });
//     atari.press_keys({"Right", "Down"});
//     atari.press_key("Escape");
//     EXPECT_EQ(atari.text_screen()[4], "  GFX file? H:PIC.GFX");
//
// With Options{.record_pokey = true}, stop() ends the emulator and
// pokey_record() then gives the registers of every scan line.
//
// The emulator takes a second or two to boot, so run many cases in one
// machine. Keys go through xdotool into the emulator's window; the screen
// text is read through the emulator's monitor (F8) on a pseudo-terminal,
// which stops the ATARI for a moment (some 0.4 s of the host's time).
// Every wait is bounded, and the emulator and its display end with the
// object, whatever way the test leaves.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "indexed_png.h"
#include "temp_dir.h"
#include "x_display.h"

namespace suite::test {

// How long a wait for the emulator lasts: long enough for a loaded two-core
// machine, where the emulator may get a fraction of its usual time. Only a
// failing test waits this long.
inline constexpr std::chrono::seconds kPatience{60};

// The screen as atari800 saves it: 336 x 240 pixels, each an ATARI colour
// value (hue in bits 7-4, luminance in bits 3-1; the chips ignore bit 0, so
// every value is even).
//
// One pixel is half a colour clock (a pixel of ANTIC's high-resolution modes).
// The normal playfield, 160 colour clocks by 192 lines, starts at pixel
// (kPlayfieldLeft, kPlayfieldTop) when the display list starts with the usual
// 24 blank lines.
class AtariScreen {
public:
    static constexpr int kWidth = 336;
    static constexpr int kHeight = 240;
    static constexpr int kPlayfieldLeft = 8;
    static constexpr int kPlayfieldTop = 24;
    // An NTSC machine's screenshot is 16 lines lower, 8 fewer above the
    // playfield and 8 fewer below.
    static constexpr int kNtscHeight = 224;

    explicit AtariScreen(IndexedPicture picture);

    std::uint8_t colour(int x, int y) const;
    int height() const { return picture_.height; }
    // The screenshot's line of the playfield's first: kPlayfieldTop on PAL.
    int playfield_top() const { return kPlayfieldTop - (kHeight - picture_.height) / 2; }
    // The colour of colour clock `column` (0-159) of playfield line `line`
    // (0-191): the left one of its two pixels.
    std::uint8_t playfield_colour(int column, int line) const;
    // What the emulator shows for a colour value: its palette's entry.
    PngColour rgb(std::uint8_t colour_value) const;
    // The emulator's palette: the red, green and blue of every colour value.
    const std::vector<PngColour>& palette() const { return picture_.colours; }

private:
    IndexedPicture picture_;
};

// One line of the POKEY record: the registers as last written.
struct PokeyState {
    std::uint8_t audf[4];
    std::uint8_t audc[4];
    std::uint8_t audctl;
};

class AtariMachine {
public:
    enum class TvSystem { emulator_default, pal, ntsc };
    // The machine, each with the emulator's built-in free OS.
    enum class Model { xl, atari800 };

    struct Options {
        TvSystem tv = TvSystem::emulator_default;
        // An 800XL (64 KB) or a 400/800 (48 KB).
        Model model = Model::xl;
        // Writes the POKEY record (one line a scan line), read back with
        // pokey_record() once the machine has stopped.
        bool record_pokey = false;
        // Runs the ATARI as fast as the host can: keys are then held for many
        // more ATARI frames.
        bool turbo = false;
        // The longest the emulator may run at all.
        std::chrono::seconds limit = std::chrono::seconds(300);
        // An ATR disk image in drive 1 (D1:); none when empty. The OS's own
        // SIO routine then talks to the emulated drive over the serial bus
        // (the emulator's fast stand-in for SIO is off).
        std::string disk = {};
    };

    AtariMachine();
    explicit AtariMachine(Options options);
    ~AtariMachine();
    AtariMachine(const AtariMachine&) = delete;
    AtariMachine& operator=(const AtariMachine&) = delete;

    // The host folder that the ATARI sees as H1: (and H:).
    const std::string& folder() const { return folder_; }
    void put_file(const std::string& name, const std::string& bytes);
    std::string file(const std::string& name) const;
    bool has_file(const std::string& name) const;

    // Boots the ATARI with `program` (a file name in build/atari/ or its
    // test/ folder, or the path of a file a test made) run straight after
    // the boot. Returns once the emulator's window is up; the program may
    // still be loading.
    void start(const std::string& program);
    // Boots the ATARI from the disk in drive 1 alone, with no program run
    // after it. Returns once the emulator's window is up.
    void boot();

    // Types `text` on the ATARI's keyboard: letters, digits, punctuation,
    // '\n' for RETURN, '\x1b' for ESC. An upper-case letter is typed with
    // SHIFT; the ATARI shows both as upper case while its caps lock is on,
    // as it is after the boot.
    void type(const std::string& text);
    // Presses a key by its X key name ("Escape", "Up", "Return", "F2").
    void press_key(const std::string& key_name,
                   std::chrono::milliseconds hold = std::chrono::milliseconds(100));
    // Presses keys one after the other, each as type() does.
    void press_keys(const std::vector<std::string>& key_names);
    void key_down(const std::string& key_name);
    void key_up(const std::string& key_name);
    // Holds a key that moves something towards an end where it stops (a
    // joystick direction, a cursor key) `hold` at a time until `arrived`
    // holds once it is let go; false when it did not within kPatience. A
    // loaded machine runs the ATARI slower, so no one hold is long enough.
    bool hold_key_until(const std::string& key_name, std::chrono::milliseconds hold,
                        const std::function<bool()>& arrived);

    // The screen now, from a screenshot (F10).
    AtariScreen screenshot();
    // Screenshots until `ready` holds for one; throws when none did within
    // `limit`, with the last one's colours in the message.
    AtariScreen wait_for_screen(const std::function<bool(const AtariScreen&)>& ready,
                                std::chrono::milliseconds limit = kPatience);

    // The 24 lines of 40 characters of the OS's text screen (at SAVMSC), as
    // ASCII without inverse video and without the blanks at their ends.
    std::vector<std::string> text_screen();
    // Waits until a line of the text screen holds `text`; false when none
    // did within `limit`.
    bool wait_for_text(const std::string& text, std::chrono::milliseconds limit = kPatience);
    // `length` bytes of the ATARI's memory from `address`.
    std::string memory(std::uint16_t address, std::size_t length);
    // Writes `bytes` into the ATARI's memory from `address`.
    void poke(std::uint16_t address, const std::string& bytes);

    // Ends the emulator (as its F9 key does), so that its files are complete.
    void stop();
    bool running() const { return emulator_ != -1; }

    // The POKEY record of a stopped machine, one state a scan line.
    std::vector<PokeyState> pokey_record() const;

    // What the emulator printed, for failure messages.
    std::string log() const;

private:
    // The emulator's command line, with `program_path` run after the boot
    // (none when empty).
    std::vector<std::string> command_line(const std::string& program_path) const;
    void launch(const std::string& program_path);
    void read_terminal();
    // Waits until the emulator's terminal output after `from` holds `text`;
    // the position after it, or std::string::npos when it did not come.
    std::size_t wait_for_output(const std::string& text, std::size_t from,
                                std::chrono::milliseconds limit);
    // Runs `work` with the emulator stopped in its monitor.
    void in_monitor(const std::function<void()>& work);
    // Within in_monitor(): memory as the monitor shows it.
    std::string monitor_memory(std::uint16_t address, std::size_t length);
    void send_to_monitor(const std::string& line);
    void focus();
    void kill_emulator();

    Options options_;
    TempDir root_;
    std::string folder_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<XKeyboard> keys_;
    pid_t emulator_ = -1;
    int terminal_ = -1;
    std::thread reader_;
    mutable std::mutex output_mutex_;
    std::condition_variable output_changed_;
    std::string output_;
    bool output_ended_ = false;
    // Where the monitor's last answer ended in output_.
    std::size_t monitor_output_at_ = 0;
};

// The folder of the ATARI programs (build/atari).
std::string atari_program_dir();

}  // namespace suite::test
