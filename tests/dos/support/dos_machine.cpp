/*
 * Runs DOS programs under DOSBox and reads back what they left behind. Nothing executes while a
 * test sets up its machine: run(), command() and the mount calls only append lines to a batch and
 * place files in a host folder that DOS sees as drive C. start() then writes the batch, runs
 * DOSBox either headless or, with a keyboard script, on a virtual display, and throws unless the
 * batch reached its last line. Each run() returns a step number, and exit_code(), output() and
 * screen() use it after start() to find that step's files. The same host folder carries the
 * signals between the keyboard script and the programs in DOS.
 */
#include "dos_machine.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "process.h"
#include "x_display.h"

namespace suite::test {

namespace {

// Two bytes a cell, the character and then its attribute. A snapshot is two bytes longer than
// this: the cursor's row and column follow the cells.
constexpr int kCellBytes = ScreenSnapshot::kRows * ScreenSnapshot::kColumns * 2;
// The exit code of `timeout` when it had to stop the command.
constexpr int kTimedOut = 124;

// Step 3 with kind 'E' and ".TXT" gives E3.TXT. The writing side in run() and the reading
// accessors must use the same letters, and the names must stay short enough for DOS's 8.3 limit.
std::string step_file(char kind, int step, const char* extension) {
    return kind + std::to_string(step) + extension;
}

// Collects a step's exit code: DOS's batch language can only test
// "ERRORLEVEL n or more", so the file walks down from 255 and writes the first
// level that holds. (An IF with a redirection creates the file even when the
// test fails, so every write sits behind a GOTO.)
std::string exit_code_batch() {
    std::ostringstream text;
    text << "@ECHO OFF\r\n";
    // Level 0 needs no test: a code of 0 fails all 255 checks and falls through to ECHO 0. A code
    // of 3 fails 255 down to 4, holds at 3 and jumps to L3.
    for (int level = 255; level > 0; --level) {
        text << "IF ERRORLEVEL " << level << " GOTO L" << level << "\r\n";
    }
    text << "ECHO 0 >%1\r\nGOTO END\r\n";
    for (int level = 255; level > 0; --level) {
        text << ":L" << level << "\r\nECHO " << level << " >%1\r\nGOTO END\r\n";
    }
    text << ":END\r\n";
    return text.str();
}

// A 1.44 MB FAT12 floppy image whose clusters are all marked bad but the
// first `free_clusters`: DOS sees that much free space and no more.
//
//     sector  0      boot sector with the BIOS parameter block
//             1-9    first FAT, 10-18 its copy
//             19-32  root folder, 224 entries
//             33-    data, one sector per cluster, clusters 2 to 2848
std::string floppy_image(int free_clusters) {
    constexpr int kSectorSize = 512;
    constexpr int kSectors = 2880;
    constexpr int kFatSectors = 9;
    constexpr int kFirstFat = 1;
    constexpr int kDataStart = 33;
    // 2880 sectors less the 33 before the data leave 2847 clusters. Numbering starts at 2, so the
    // last one is 2848.
    constexpr int kClusters = kSectors - kDataStart;
    constexpr std::uint16_t kBadCluster = 0xFF7;
    std::string image(kSectors * kSectorSize, '\0');
    // Stores the low byte first, as the fields of a boot sector require.
    auto put16 = [&image](std::size_t offset, std::uint16_t value) {
        image[offset] = static_cast<char>(value);
        image[offset + 1] = static_cast<char>(value >> 8);
    };
    // Three bytes of jump and an eight-byte name padded with blanks make exactly 11. A name of
    // another length would change the image's size and shift everything behind it.
    image.replace(0, 11, "\xEB\x3C\x90SUITE   ");
    put16(0x0B, kSectorSize);
    image[0x0D] = 1;  // sectors per cluster
    put16(0x0E, 1);   // reserved sectors
    image[0x10] = 2;  // FATs
    put16(0x11, 224);
    put16(0x13, kSectors);
    image[0x15] = static_cast<char>(0xF0);  // media: 1.44 MB floppy
    put16(0x16, kFatSectors);
    put16(0x18, 18);  // sectors per track
    put16(0x1A, 2);   // heads
    put16(0x1FE, 0xAA55);

    std::string fat(kFatSectors * kSectorSize, '\0');
    auto set_entry = [&fat](int cluster, std::uint16_t value) {
        // Two 12-bit entries share three bytes, so each cluster starts at one and a half times its
        // number. Cluster 4 starts at byte 6 and owns the low half of byte 7; cluster 5 starts at
        // byte 7 and owns its high half. The masks keep the neighbour's half: 0xFF7 for cluster 5
        // puts 7 in the high half of byte 7 and 0xFF in byte 8.
        std::size_t at = static_cast<std::size_t>(cluster) * 3 / 2;
        auto* bytes = reinterpret_cast<std::uint8_t*>(fat.data());
        if (cluster % 2 == 0) {
            bytes[at] = static_cast<std::uint8_t>(value);
            bytes[at + 1] = static_cast<std::uint8_t>((bytes[at + 1] & 0xF0) | (value >> 8));
        } else {
            bytes[at] = static_cast<std::uint8_t>((bytes[at] & 0x0F) | (value << 4));
            bytes[at + 1] = static_cast<std::uint8_t>(value >> 4);
        }
    };
    // Entries 0 and 1 belong to no cluster; the low byte of entry 0 repeats the media byte of the
    // boot sector.
    set_entry(0, 0xFF0);
    set_entry(1, 0xFFF);
    // Entries left at zero mean free. With 10 free clusters, 2 to 11 stay free and 12 to 2848 are
    // marked bad, which leaves 5120 bytes.
    for (int cluster = 2 + free_clusters; cluster < 2 + kClusters; ++cluster) {
        set_entry(cluster, kBadCluster);
    }
    // The table is as long as the range it replaces, so the image keeps its size. Both copies must
    // agree; they start at bytes 512 and 5120.
    image.replace(kFirstFat * kSectorSize, fat.size(), fat);
    image.replace((kFirstFat + kFatSectors) * kSectorSize, fat.size(), fat);
    return image;
}

std::string hex_byte(std::uint8_t value) {
    const char* digits = "0123456789ABCDEF";
    return std::string{digits[value >> 4], digits[value & 0xF]};
}

// The keyboard check at the start of a run with keys (see warm_up()).
const char kWarmUpCommand[] = "TXTSNAP.COM K WARMUP";
const char kWarmUpReady[] = "WARMUP.RDY";
const char kWarmUpKey[] = "WARMUP.KEY";

// Joins the two channels to a running DOS: keys go in through the X display, and files appearing
// in the drive's host folder tell how far the programs have got.
class DisplayKeyboard final : public KeyboardSession {
public:
    DisplayKeyboard(const std::string& drive, const std::string& display,
                    const std::string& log_path)
        : drive_(drive), keys_(display, log_path) {}

    bool wait_for_file(const std::string& name, std::chrono::milliseconds limit) override {
        // The qualified name reaches the free function; an unqualified one would find this member
        // first.
        return suite::test::wait_for_file(drive_ + "/" + name, limit);
    }

    // The caller treats the two failures differently: after not_started it may try a new display,
    // while no_key ends the run with an error.
    enum class WarmUp { ready, not_started, no_key };

    // DOSBox drops the keys of its first moments on a display. The batch
    // starts with a helper that waits for one key; it is pressed (again,
    // after a pause long enough for a press to arrive) until the helper has
    // seen it, so the script's own keys all arrive. `dosbox` is the process
    // running DOSBox: when it ends before the helper starts, it never will.
    WarmUp warm_up(pid_t dosbox) {
        if (!suite::test::wait_for_file(drive_ + "/" + kWarmUpReady, std::chrono::seconds(20),
                                        [dosbox] { return has_ended(dosbox); })) {
            return WarmUp::not_started;
        }
        // Each attempt holds the key for 100 ms and waits up to a second, so a DOSBox that takes
        // no keys is given up after about 11 seconds.
        for (int attempt = 0; attempt < 10; ++attempt) {
            press_key("space", std::chrono::milliseconds(100));
            if (wait_for_file(kWarmUpKey, std::chrono::seconds(1))) {
                return WarmUp::ready;
            }
        }
        return WarmUp::no_key;
    }

    void press_key(const std::string& key_name, std::chrono::milliseconds hold) override {
        keys_.press_key(key_name, hold);
    }

private:
    std::string drive_;
    XKeyboard keys_;
};

}  // namespace

std::string dos_program_dir() { return SUITE_DOS_DIR; }
std::string dos_helper_dir() { return SUITE_DOS_TEST_DIR; }

ScreenSnapshot::ScreenSnapshot(std::string snapshot) : cells_(std::move(snapshot)) {
    // Checks the member because the parameter has been moved from. The accessors rely on this
    // size, and cursor_row() and cursor_column() index without a check of their own.
    if (cells_.size() != kCellBytes + 2) {
        throw std::runtime_error("a screen snapshot has " + std::to_string(cells_.size()) +
                                 " bytes");
    }
}

std::uint8_t ScreenSnapshot::character(int row, int column) const {
    // at() guards only the whole buffer, so the column must be below kColumns: a larger one would
    // reach into the next row.
    return static_cast<std::uint8_t>(cells_.at(2 * (row * kColumns + column)));
}

std::uint8_t ScreenSnapshot::attribute(int row, int column) const {
    return static_cast<std::uint8_t>(cells_.at(2 * (row * kColumns + column) + 1));
}

std::string ScreenSnapshot::text(int row) const {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
        line += static_cast<char>(character(row, column));
    }
    // For a row of blanks the search returns npos, and adding 1 wraps to 0, which gives an empty
    // string. Only blanks at the end are cut; other characters stay.
    return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::vector<TextRun> ScreenSnapshot::runs(int row) const {
    std::vector<TextRun> result;
    std::string line = text(row);
    // Walks the trimmed text, so coloured blanks at the end of a row appear in no run and a blank
    // row gives no runs. A new run starts where the attribute changes: "AB" in 07 followed by "C"
    // in 1F gives two runs.
    for (int column = 0; column < static_cast<int>(line.size()); ++column) {
        std::uint8_t value = attribute(row, column);
        if (result.empty() || result.back().attribute != value) {
            result.push_back(TextRun{value, ""});
        }
        result.back().text += line[column];
    }
    return result;
}

// The cast through an unsigned byte keeps values above 127 from turning negative where char is
// signed.
int ScreenSnapshot::cursor_row() const { return static_cast<std::uint8_t>(cells_[kCellBytes]); }
int ScreenSnapshot::cursor_column() const {
    return static_cast<std::uint8_t>(cells_[kCellBytes + 1]);
}

std::string ScreenSnapshot::dump() const {
    std::string all;
    for (int row = 0; row < kRows; ++row) {
        all += std::to_string(row) + ": " + text(row) + "\n";
    }
    return all;
}

// Building drive_ uses root_, so root_ has to be declared before it in the class.
DosMachine::DosMachine() : drive_(root_ / "C") {
    std::filesystem::create_directory(drive_);
    std::filesystem::create_directory(root_ / "home");
    // Must stay the first line: write_batch_files() puts the keyboard check right behind it.
    batch_.push_back("@ECHO OFF");
}

DosMachine::~DosMachine() = default;

void DosMachine::make_folder(const std::string& name) {
    std::filesystem::create_directories(host_path(name));
}

void DosMachine::put_file(const std::string& name, const std::string& bytes) {
    write_file(host_path(name), bytes);
}

void DosMachine::put_program(const std::string& file_name) {
    // The first folder that has the file wins, so a program hides a helper of the same name.
    for (const std::string& folder : {dos_program_dir(), dos_helper_dir()}) {
        std::string source = folder + "/" + file_name;
        if (file_exists(source)) {
            put_file(file_name, read_file(source));
            return;
        }
    }
    throw std::runtime_error("no DOS program " + file_name + " in " + dos_program_dir() + " or " +
                             dos_helper_dir());
}

void DosMachine::mount_floppy(char letter, int free_clusters) {
    mount_image_file(letter, std::string("FLOPPY") + letter + ".IMG", floppy_image(free_clusters));
}

void DosMachine::mount_image(char letter, const std::string& image_path) {
    mount_image_file(letter, std::string("DISK") + letter + ".IMG", read_file(image_path));
}

void DosMachine::mount_image_file(char letter, const std::string& name, const std::string& image) {
    put_file(name, image);
    // The mount is a batch line like any other, so steps added before it run without the drive.
    batch_.push_back(std::string("IMGMOUNT ") + letter + " C:\\" + name + " -t floppy >NUL");
}

// The line goes in as it stands, without a step number, so no exit code or screen is kept for it.
void DosMachine::command(const std::string& line) { batch_.push_back(line); }

void DosMachine::clear_screen(std::uint8_t attribute, int cursor_row) {
    // Attribute 0x1F and row 5 give the tail "C 1F 5". With both options off the step still takes
    // a number and records its exit code.
    run("TXTSNAP.COM", "C " + hex_byte(attribute) + " " + std::to_string(cursor_row),
        RunOptions{false, false});
}

void DosMachine::set_video_mode(std::uint8_t mode) {
    run("TXTSNAP.COM", "M " + hex_byte(mode), RunOptions{false, false});
}

// Returns the step number, not a mode: the helper runs only in start(), and its exit code is all
// that this step records.
int DosMachine::video_mode() { return run("TXTSNAP.COM", "V", RunOptions{false, false}); }

int DosMachine::run(const std::string& program, const std::string& tail) {
    return run(program, tail, RunOptions{});
}

void DosMachine::ensure_staged(const std::string& program) {
    // A program named with its drive is run from there.
    if (program.find(':') == std::string::npos && !has_file(program)) {
        put_program(program);
    }
}

int DosMachine::run(const std::string& program, const std::string& tail, RunOptions options) {
    ensure_staged(program);
    if (options.snapshot) {
        ensure_staged("TXTSNAP.COM");
    }
    int step = ++steps_;
    std::string line = program;
    if (!tail.empty()) {
        line += " " + tail;
    }
    if (options.capture_output) {
        line += " >" + step_file('O', step, ".TXT");
    }
    batch_.push_back(line);
    // The exit code must be collected directly after the program, since TXTSNAP.COM would replace
    // it with its own. CALL brings DOS back to this batch afterwards. As step 3 with both options
    // on, X.COM with tail A becomes "X.COM A >O3.TXT", "CALL CODE.BAT E3.TXT" and "TXTSNAP.COM S
    // S3.BIN".
    batch_.push_back("CALL CODE.BAT " + step_file('E', step, ".TXT"));
    if (options.snapshot) {
        batch_.push_back("TXTSNAP.COM S " + step_file('S', step, ".BIN"));
    }
    return step;
}

void DosMachine::set_keyboard_script(std::function<void(KeyboardSession&)> script) {
    // A non-empty script also makes start() choose the virtual display; an empty one leaves the
    // run headless.
    keyboard_script_ = std::move(script);
    ensure_staged("TXTSNAP.COM");
}

void DosMachine::write_batch_files() const {
    std::string batch;
    for (const std::string& line : batch_) {
        batch += line + "\r\n";
        // Compares addresses, not text, so the check goes in once even if a later line is the same
        // as the first.
        if (keyboard_script_ && &line == &batch_.front()) {
            batch += std::string(kWarmUpCommand) + "\r\n";
        }
    }
    // Comes last, so the file exists only if DOS got through the batch.
    batch += "ECHO done >DONE.TXT\r\n";
    write_file(host_path("RUN.BAT"), batch);
    write_file(host_path("CODE.BAT"), exit_code_batch());
}

std::string DosMachine::configuration() const {
    return "[sdl]\n"
           "usescancodes=true\n"
           "[cpu]\n"
           "core=dynamic\n"
           "cycles=fixed 200000\n"
           "[mixer]\n"
           "nosound=true\n"
           "[speaker]\n"
           "pcspeaker=false\n"
           "tandy=off\n"
           "[sblaster]\n"
           "sbtype=none\n"
           "[gus]\n"
           "gus=false\n"
           "[midi]\n"
           "mpu401=none\n"
           // Keep the autoexec short: DOSBox gives up on a long one.
           "[autoexec]\n"
           "mount c \"" +
           drive_ +
           "\"\n"
           "c:\n"
           "CALL RUN.BAT\n"
           "exit\n";
}

void DosMachine::start(std::chrono::seconds limit) {
    write_batch_files();
    write_file(root_ / "dosbox.conf", configuration());
    // A file left from an earlier start() would make an unfinished batch look complete.
    std::filesystem::remove(host_path("DONE.TXT"));
    write_file(root_ / "dosbox.log", "");
    if (keyboard_script_) {
        run_on_display(limit);
    } else {
        run_headless(limit);
    }
    if (!has_file("DONE.TXT")) {
        throw std::runtime_error("DOSBox did not finish the batch; its log:\n" + log());
    }
}

void DosMachine::run_headless(std::chrono::seconds limit) {
    std::vector<std::string> environment = environment_with(
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + root_ / "home", "DISPLAY"});
    // timeout ends DOSBox at the limit and kills it five seconds later if it is still there. A
    // killed run gives another code than kTimedOut and is left to the DONE.TXT check in start().
    int code = run_tool({"timeout", "-k", "5", std::to_string(limit.count()), SUITE_DOSBOX, "-conf",
                         root_ / "dosbox.conf", "-noconsole"},
                        environment, root_ / "dosbox.log");
    if (code == kTimedOut) {
        throw std::runtime_error("DOSBox ran out of time; its log:\n" + log());
    }
}

void DosMachine::run_on_display(std::chrono::seconds limit) {
    // A virtual display that DOSBox cannot open (seen now and then when many
    // start at once) is replaced by a new one; nothing of the batch has run.
    constexpr int kStarts = 3;
    for (int start = 1;; ++start) {
        // Lives for one pass of the loop, so a retry closes this display and opens another.
        VirtualDisplay display(root_ / "xvfb.log");
        std::vector<std::string> environment =
            environment_with({"SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "HOME=" + root_ / "home",
                              "DISPLAY=" + display.name()});
        // Started in the background because the keys have to be pressed while DOSBox runs. The
        // process id is that of timeout, which passes a SIGTERM on to DOSBox.
        pid_t dosbox = spawn_process({"timeout", "-k", "5", std::to_string(limit.count()),
                                      SUITE_DOSBOX, "-conf", root_ / "dosbox.conf", "-noconsole"},
                                     environment, root_ / "dosbox.log");
        DisplayKeyboard keyboard(drive_, display.name(), root_ / "xvfb.log");
        DisplayKeyboard::WarmUp warm_up = keyboard.warm_up(dosbox);
        if (warm_up == DisplayKeyboard::WarmUp::ready) {
            keyboard_script_(keyboard);
        }
        // A fatal test failure inside the script only returns from it, so it has to be asked for
        // here; otherwise DOS would wait for keys until the time limit.
        if (warm_up != DisplayKeyboard::WarmUp::ready || ::testing::Test::HasFatalFailure()) {
            // Nothing will press the keys DOS waits for.
            ::kill(dosbox, SIGTERM);
        }
        // Waits on every path, also after the kill, so DOSBox has gone before its display closes
        // or a new start reuses the drive.
        int code = wait_for_exit(dosbox);
        // Only the first two starts may be repeated; a third failure falls through to the error
        // below.
        if (warm_up == DisplayKeyboard::WarmUp::not_started && start < kStarts) {
            continue;
        }
        if (warm_up != DisplayKeyboard::WarmUp::ready) {
            throw std::runtime_error(std::string(warm_up == DisplayKeyboard::WarmUp::not_started
                                                     ? "DOSBox did not start the keyboard check"
                                                     : "no key reached DOSBox") +
                                     "; DOSBox's log:\n" + log() + "\nthe display's log:\n" +
                                     read_file(root_ / "xvfb.log"));
        }
        if (code == kTimedOut) {
            throw std::runtime_error("DOSBox ran out of time; its log:\n" + log());
        }
        return;
    }
}

int DosMachine::exit_code(int step) const {
    std::string name = step_file('E', step, ".TXT");
    if (!has_file(name)) {
        throw std::runtime_error("step " + std::to_string(step) + " recorded no exit code");
    }
    // The batch writes the number followed by a blank and a line end; stoi stops at the blank.
    return std::stoi(file(name));
}

// Only steps run with capture_output have this file.
std::string DosMachine::output(int step) const { return file(step_file('O', step, ".TXT")); }

ScreenSnapshot DosMachine::screen(int step) const {
    return ScreenSnapshot(file(step_file('S', step, ".BIN")));
}

std::string DosMachine::file(const std::string& name) const { return read_file(host_path(name)); }

bool DosMachine::has_file(const std::string& name) const { return file_exists(host_path(name)); }

std::string DosMachine::log() const { return read_file(root_ / "dosbox.log"); }

}  // namespace suite::test
