/*
 * Runs an atari800 emulator on a virtual X display and lets a test drive it from outside. Keys go
 * in through the display, pictures come back as PNG screenshots, and memory is read and written
 * through the emulator's monitor on a pseudo-terminal. A reader thread appends all the emulator
 * prints to output_ under output_mutex_; the waits search that growing text from a remembered
 * position, so that an old prompt is not taken for a new answer. Memory calls enter the monitor,
 * work there and leave it again through in_monitor(). The POKEY record can be read only after the
 * machine has been stopped.
 */
#include "atari_machine.h"

#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "process.h"

namespace suite::test {

namespace {

using namespace std::chrono_literals;

// Where the emulator's window takes a click (the window sits at the top left
// of the display).
constexpr int kWindowX = 100;
constexpr int kWindowY = 100;

// The OS's pointer to the editor's screen memory, and the screen's size.
constexpr std::uint16_t kSavmsc = 0x58;
constexpr int kTextRows = 24;
constexpr int kTextColumns = 40;

// The monitor shows 16 lines of 16 bytes for each "M" command.
constexpr std::size_t kMonitorBytesPerCommand = 256;
constexpr std::size_t kMonitorBytesPerLine = 16;

// The emulator prints this once its window is open.
const char kWindowOpen[] = "Video Mode:";
// The leading line end keeps a "> " in the middle of a line from passing for the prompt.
const char kMonitorPrompt[] = "\n> ";
// The type and checksum of a PNG's closing chunk, the last eight bytes of a finished file.
const char kPngEnd[] = "IEND\xAE\x42\x60\x82";

// A held key must be seen by the ATARI's keyboard scan (at least a frame)
// and let go before the OS repeats it (about 0.8 s).
constexpr auto kTypingHold = 50ms;
// The gap lets the scan see the key up, so that a doubled letter counts as two presses.
constexpr auto kTypingGap = 50ms;

// The X key name that types `c` on the ATARI.
std::string key_name_for(char c) {
    static const std::map<char, std::string> kNames = {
        {' ', "space"},     {'\n', "Return"},     {'\x1b', "Escape"}, {':', "colon"},
        {'.', "period"},    {',', "comma"},       {'-', "minus"},     {'_', "underscore"},
        {'/', "slash"},     {'?', "question"},    {'*', "asterisk"},  {'+', "plus"},
        {'=', "equal"},     {'<', "less"},        {'>', "greater"},   {'!', "exclam"},
        {'"', "quotedbl"},  {'#', "numbersign"},  {'$', "dollar"},    {'%', "percent"},
        {'&', "ampersand"}, {'\'', "apostrophe"}, {'(', "parenleft"}, {')', "parenright"},
        {';', "semicolon"}, {'@', "at"},
    };
    // Letters and digits are their own X key names; only the other characters need the table.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return std::string(1, c);
    }
    auto found = kNames.find(c);
    if (found == kNames.end()) {
        throw std::invalid_argument(std::string("no ATARI key types '") + c + "'");
    }
    return found->second;
}

// A character of the editor's screen memory (ANTIC's internal code) as ASCII.
char ascii_of_screen_code(std::uint8_t code) {
    code &= 0x7F;  // inverse video
    // Codes 0x00 to 0x3F are ASCII 0x20 to 0x5F moved down by 0x20: 0x21 becomes 0x41, "A". From
    // 0x60 on the code equals the ASCII one.
    if (code < 0x40) {
        return static_cast<char>(code + 0x20);
    }
    if (code < 0x60) {
        return ' ';  // ATASCII's graphics characters below 32
    }
    return static_cast<char>(code);
}

// For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
// is empty.
std::string trimmed(std::string line) { return line.substr(0, line.find_last_not_of(' ') + 1); }

// The bytes that the monitor's answer to "M" shows from `address`: 16 lines
// of "BC40: 00 28 ...  text".
std::string monitor_dump_bytes(const std::string& answer, std::uint16_t address) {
    std::string bytes;
    std::size_t at = 0;
    // The labels are looked for in rising order, each from behind the one before. The colon in the
    // label keeps an echoed "M BC40" from matching.
    for (std::size_t line = 0; line < kMonitorBytesPerCommand / kMonitorBytesPerLine; ++line) {
        char label[8];
        // The mask wraps the label at the top of memory: for a dump from FFF8 the second line is
        // looked for as 0008.
        std::snprintf(label, sizeof label, "%04X: ",
                      static_cast<unsigned>(address + line * kMonitorBytesPerLine) & 0xFFFF);
        at = answer.find(label, at);
        if (at == std::string::npos) {
            throw std::runtime_error("the monitor did not show " + std::string(label) +
                                     "in its answer:\n" + answer);
        }
        // Six characters of label are skipped; the next 48 are 16 groups of two digits and a
        // blank, which leaves out the text column at the end of the line.
        std::istringstream hex(answer.substr(at + 6, 3 * kMonitorBytesPerLine));
        for (std::size_t i = 0; i < kMonitorBytesPerLine; ++i) {
            unsigned value = 0;
            if (!(hex >> std::hex >> value)) {
                throw std::runtime_error("the monitor's line is short:\n" + answer);
            }
            bytes += static_cast<char>(value);
        }
        at += 6;
    }
    return bytes;
}

}  // namespace

std::string atari_program_dir() { return SUITE_ATARI_DIR; }

AtariScreen::AtariScreen(IndexedPicture picture) : picture_(std::move(picture)) {
    // colour() computes its index from kWidth, so a picture of another width would give wrong
    // pixels without any error.
    if (picture_.width != kWidth ||
        (picture_.height != kHeight && picture_.height != kNtscHeight)) {
        throw std::runtime_error("a screenshot of " + std::to_string(picture_.width) + " x " +
                                 std::to_string(picture_.height) + " pixels");
    }
    // A pixel's palette index is taken as the ATARI's colour value, which needs a map with an
    // entry for each of the 256 values.
    if (picture_.colours.size() != 256) {
        throw std::runtime_error("a screenshot with " + std::to_string(picture_.colours.size()) +
                                 " colours in its map");
    }
}

std::uint8_t AtariScreen::colour(int x, int y) const {
    if (x < 0 || x >= kWidth || y < 0 || y >= picture_.height) {
        throw std::out_of_range("no pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
    return picture_.index[static_cast<std::size_t>(y * kWidth + x)];
}

// A column is one colour clock, two pixels wide, and its left pixel is the one read: column 80 is
// 160 pixels right of kPlayfieldLeft.
std::uint8_t AtariScreen::playfield_colour(int column, int line) const {
    return colour(kPlayfieldLeft + 2 * column, playfield_top() + line);
}

PngColour AtariScreen::rgb(std::uint8_t colour_value) const {
    return picture_.colours.at(colour_value);
}

AtariMachine::AtariMachine() : AtariMachine(Options{}) {}

// folder_ is built from root_, so the class must declare root_ first: members are initialised in
// the order of declaration. "H" becomes the machine's H1: and "home" the emulator's HOME.
AtariMachine::AtariMachine(Options options) : options_(options), folder_(root_ / "H") {
    std::filesystem::create_directory(folder_);
    std::filesystem::create_directory(root_ / "home");
}

AtariMachine::~AtariMachine() { kill_emulator(); }

// The folder is the live H1: device, so files may also be put there while the emulator runs.
void AtariMachine::put_file(const std::string& name, const std::string& bytes) {
    write_file(folder_ + "/" + name, bytes);
}

std::string AtariMachine::file(const std::string& name) const {
    return read_file(folder_ + "/" + name);
}

bool AtariMachine::has_file(const std::string& name) const {
    return file_exists(folder_ + "/" + name);
}

std::vector<std::string> AtariMachine::command_line(const std::string& program_path) const {
    // `timeout` reads a bare number as seconds, so options_.limit must count seconds; "-k 5" adds
    // a SIGKILL five seconds after the first signal. "--foreground" leaves the emulator able to
    // read the terminal, which the monitor needs.
    std::vector<std::string> arguments = {
        // The emulator never outlives its limit, even when the test dies.
        "timeout",
        "--foreground",
        "-k",
        "5",
        std::to_string(options_.limit.count()),
        "atari800",
        "-config",
        root_ / "atari800.cfg",
        "-no-autosave-config"};
    if (options_.model == Model::atari800) {
        arguments.insert(arguments.end(), {"-atari", "-800-rev", "altirra"});
    } else {
        arguments.insert(arguments.end(), {"-xl", "-xl-rev", "altirra"});
    }
    // "-hreadwrite" lets ATARI programs write to H:, so that file() can fetch what they saved.
    arguments.insert(arguments.end(), {"-nobasic", "-nosound", "-H1", folder_, "-hreadwrite",
                                       "-screenshots", root_ / "shot.png"});
    // With any other setting neither flag is passed and the emulator's own default decides.
    if (options_.tv == TvSystem::pal) {
        arguments.push_back("-pal");
    } else if (options_.tv == TvSystem::ntsc) {
        arguments.push_back("-ntsc");
    }
    if (options_.turbo) {
        arguments.push_back("-turbo");
    }
    // pokey_record() depends on these words: the ASCII form is what it parses, and the interval of
    // 1 gives a record for each scan line, the unit in which playback is measured.
    if (options_.record_pokey) {
        for (const char* word :
             {"-pokeyrec", "-pokeyrec-ascii", "-pokeyrec-interval", "1", "-pokeyrec-file"}) {
            arguments.push_back(word);
        }
        arguments.push_back(root_ / "pokey.txt");
    }
    if (!options_.disk.empty()) {
        arguments.push_back("-nopatch");
        arguments.push_back(options_.disk);
    }
    // boot() passes an empty path, so that the machine starts from the disk alone.
    if (!program_path.empty()) {
        arguments.push_back("-run");
        arguments.push_back(program_path);
    }
    return arguments;
}

void AtariMachine::start(const std::string& program) {
    if (running()) {
        throw std::logic_error("the ATARI is running already");
    }
    std::string program_path;
    // A name with a slash is taken as a path as it stands; a bare name is looked for in the
    // program folder and then in its "test" folder, where the first match wins.
    if (program.find('/') != std::string::npos) {
        if (file_exists(program)) {
            program_path = program;
        }
    } else {
        for (const std::string& folder : {atari_program_dir(), atari_program_dir() + "/test"}) {
            if (file_exists(folder + "/" + program)) {
                program_path = folder + "/" + program;
                break;
            }
        }
    }
    if (program_path.empty()) {
        throw std::runtime_error("no ATARI program " + program + " in " + atari_program_dir());
    }
    launch(program_path);
}

void AtariMachine::boot() {
    if (running()) {
        throw std::logic_error("the ATARI is running already");
    }
    if (options_.disk.empty()) {
        throw std::logic_error("no disk to boot from");
    }
    launch("");
}

void AtariMachine::launch(const std::string& program_path) {
    // An empty configuration, together with "-no-autosave-config", makes each start independent of
    // settings from an earlier one.
    write_file(root_ / "atari800.cfg", "");
    // The display comes first: both the keyboard and the emulator's environment need its name.
    display_ = std::make_unique<VirtualDisplay>(root_ / "xvfb.log");
    keys_ = std::make_unique<XKeyboard>(display_->name(), root_ / "xvfb.log");

    std::vector<std::string> arguments = command_line(program_path);
    std::vector<std::string> environment =
        environment_with({"DISPLAY=" + display_->name(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER",
                          "HOME=" + root_ / "home"});
    // The pointers lead into the strings of `arguments` and `environment`, which must stay
    // unchanged until the exec. Both arrays are built before the fork, so that the child has no
    // memory to allocate, and each ends with the null pointer that exec requires.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    // The monitor talks on the emulator's standard input and output, which
    // flush line by line only on a terminal.
    pid_t child = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (child < 0) {
        throw std::runtime_error("forkpty");
    }
    // When the exec fails, _exit ends the child without running the test process's exit handlers
    // or flushing its copied buffers. The terminal then closes, and the wait for the window below
    // ends early instead of using up its limit.
    if (child == 0) {
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    emulator_ = child;
    // Cleared before the reader starts, since the reader may set it at once.
    output_ended_ = false;
    reader_ = std::thread([this] { read_terminal(); });
    if (wait_for_output(kWindowOpen, 0, kPatience) == std::string::npos) {
        throw std::runtime_error("atari800 did not open its window; its output:\n" + log());
    }
    focus();
}

void AtariMachine::read_terminal() {
    char buffer[4096];
    while (true) {
        // The read blocks without the lock, so that waits and log() can use output_ meanwhile.
        ssize_t count = ::read(terminal_, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        std::lock_guard<std::mutex> lock(output_mutex_);
        if (count <= 0) {  // the end, or EIO once the emulator is gone
            output_ended_ = true;
            output_changed_.notify_all();
            return;
        }
        output_.append(buffer, static_cast<std::size_t>(count));
        output_changed_.notify_all();
    }
}

// Returns the position just behind `text`, ready to be the next search's `from`, or npos when the
// limit passes or the output ends first.
std::size_t AtariMachine::wait_for_output(const std::string& text, std::size_t from,
                                          std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(output_mutex_);
    std::size_t found = std::string::npos;
    output_changed_.wait_for(lock, limit, [&] {
        // The whole stretch from `from` is searched again on each wake, so a text split over two
        // reads is still found. The search comes before the look at output_ended_, so the last
        // words of an ended emulator count too.
        found = output_.find(text, from);
        return found != std::string::npos || output_ended_;
    });
    return found == std::string::npos ? found : found + text.size();
}

void AtariMachine::focus() { keys_->click(kWindowX, kWindowY); }

void AtariMachine::type(const std::string& text) {
    // All names are resolved before a key goes down: a character without a key throws with nothing
    // typed.
    std::vector<std::string> key_names;
    for (char c : text) {
        key_names.push_back(key_name_for(c));
    }
    press_keys(key_names);
}

void AtariMachine::press_keys(const std::vector<std::string>& key_names) {
    // One xdotool for all the keys keeps the pauses even.
    std::vector<std::string> arguments = {"xdotool"};
    auto seconds = [](std::chrono::milliseconds time) {
        return std::to_string(static_cast<double>(time.count()) / 1000.0);
    };
    // Each key takes eight words, such as "keydown H sleep 0.050000 keyup H sleep 0.050000", and
    // so about 0.1 s; ten characters take about a second.
    for (const std::string& key : key_names) {
        for (const std::string& word :
             {std::string("keydown"), key, std::string("sleep"), seconds(kTypingHold),
              std::string("keyup"), key, std::string("sleep"), seconds(kTypingGap)}) {
            arguments.push_back(word);
        }
    }
    run_tool(arguments, environment_with({"DISPLAY=" + display_->name()}), root_ / "xvfb.log");
}

void AtariMachine::press_key(const std::string& key_name, std::chrono::milliseconds hold) {
    keys_->press_key(key_name, hold);
}

void AtariMachine::key_down(const std::string& key_name) { keys_->key_down(key_name); }

void AtariMachine::key_up(const std::string& key_name) { keys_->key_up(key_name); }

bool AtariMachine::hold_key_until(const std::string& key_name, std::chrono::milliseconds hold,
                                  const std::function<bool()>& arrived) {
    auto end = std::chrono::steady_clock::now() + kPatience;
    // The key is pressed at least once before `arrived` is asked, and the time is checked only
    // between presses, so the last one may run past kPatience.
    do {
        keys_->press_key(key_name, hold);
        if (arrived()) {
            return true;
        }
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

AtariScreen AtariMachine::screenshot() {
    const std::string path = root_ / "shot.png";
    // With the old picture gone, a file at this path can only be the new one.
    std::filesystem::remove(path);
    // The emulator misses an F10 pressed and let go between two of its looks
    // at the keyboard.
    keys_->press_key("F10", 200ms);
    auto complete = [&path] {
        if (!file_exists(path)) {
            return false;
        }
        // The file may be seen half written, so it counts only once it ends with the closing
        // chunk. The size test keeps size() - 8 from wrapping below zero.
        std::string png = read_file(path);
        return png.size() > 8 && png.compare(png.size() - 8, 8, kPngEnd, 8) == 0;
    };
    auto end = std::chrono::steady_clock::now() + kPatience;
    while (!complete()) {
        if (std::chrono::steady_clock::now() > end || has_ended(emulator_)) {
            throw std::runtime_error("atari800 saved no screenshot; its output:\n" + log());
        }
        std::this_thread::sleep_for(20ms);
    }
    return AtariScreen(decode_indexed_png(read_file(path)));
}

AtariScreen AtariMachine::wait_for_screen(const std::function<bool(const AtariScreen&)>& ready,
                                          std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        AtariScreen screen = screenshot();
        // The limit is checked only after a refused picture, so at least one screenshot is judged
        // however short the limit.
        if (ready(screen)) {
            return screen;
        }
        if (std::chrono::steady_clock::now() > end) {
            std::ostringstream colours;
            colours << std::hex;
            for (int y = AtariScreen::kPlayfieldTop; y < AtariScreen::kHeight; y += 24) {
                colours << "\nline " << std::dec << y - AtariScreen::kPlayfieldTop << ":"
                        << std::hex;
                for (int x = 0; x < 160; x += 8) {
                    colours << ' '
                            << int{screen.playfield_colour(x, y - AtariScreen::kPlayfieldTop)};
                }
            }
            throw std::runtime_error(
                "the screen did not become as expected; every 8th colour "
                "clock of every 24th line:" +
                colours.str());
        }
        std::this_thread::sleep_for(100ms);
    }
}

void AtariMachine::send_to_monitor(const std::string& line) {
    std::string text = line + "\n";
    // A write of only part of the line counts as a failure too, since the monitor would get a
    // broken command.
    if (::write(terminal_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("cannot write to the emulator's terminal");
    }
}

void AtariMachine::in_monitor(const std::function<void()>& work) {
    std::size_t mark;
    {
        std::lock_guard<std::mutex> lock(output_mutex_);
        // Marked before F8 goes down, so that a prompt from an earlier visit cannot be taken for
        // this one's.
        mark = output_.size();
    }
    // The emulator sees F8 only after a fresh click into its window.
    focus();
    keys_->press_key("F8", 200ms);
    // From here on monitor_output_at_ stands just behind the latest prompt. Whatever `work` sends
    // must wait for the next prompt and move the position behind it, or the following answer is
    // cut in the wrong place.
    monitor_output_at_ = wait_for_output(kMonitorPrompt, mark, kPatience);
    if (monitor_output_at_ == std::string::npos) {
        throw std::runtime_error("the emulator's monitor did not start; its output:\n" + log());
    }
    work();
    // The emulator opens its window anew on leaving the monitor; the new
    // window takes keys once it has been clicked.
    send_to_monitor("CONT");
    // Searched from the last prompt on, because the same words were already printed when the
    // emulator first opened its window.
    if (wait_for_output(kWindowOpen, monitor_output_at_, kPatience) == std::string::npos) {
        throw std::runtime_error("the emulator did not come back from its monitor; its output:\n" +
                                 log());
    }
    focus();
}

// Works only inside in_monitor(), which sets monitor_output_at_.
std::string AtariMachine::monitor_memory(std::uint16_t address, std::size_t length) {
    std::string bytes;
    // Whole blocks of 256 bytes are fetched and the surplus cut off at the end: the 960 bytes of a
    // text screen take four commands and 1024 bytes.
    for (std::size_t done = 0; done < length; done += kMonitorBytesPerCommand) {
        std::uint16_t start = static_cast<std::uint16_t>(address + done);
        char command[16];
        std::snprintf(command, sizeof command, "M %04X", start);
        send_to_monitor(command);
        std::size_t end = wait_for_output(kMonitorPrompt, monitor_output_at_, kPatience);
        if (end == std::string::npos) {
            throw std::runtime_error(std::string("the monitor did not answer ") + command);
        }
        std::string answer;
        {
            // The reader may be appending, which can move the string's storage, so the answer is
            // copied under the lock.
            std::lock_guard<std::mutex> lock(output_mutex_);
            answer = output_.substr(monitor_output_at_, end - monitor_output_at_);
        }
        bytes += monitor_dump_bytes(answer, start);
        monitor_output_at_ = end;
    }
    return bytes.substr(0, length);
}

std::string AtariMachine::memory(std::uint16_t address, std::size_t length) {
    std::string bytes;
    // Each call is a full trip into the monitor and out again, so one long read costs far less
    // than many short ones.
    in_monitor([&] { bytes = monitor_memory(address, length); });
    return bytes;
}

void AtariMachine::poke(std::uint16_t address, const std::string& bytes) {
    in_monitor([&] {
        // A short command line at a time.
        constexpr std::size_t kBytesPerCommand = 16;
        // Two bytes 00 06 for address 000A go out as "C 000A 00 06"; twenty bytes for 0600 take
        // two commands, the second starting at 0610.
        for (std::size_t done = 0; done < bytes.size(); done += kBytesPerCommand) {
            char start[8];
            std::snprintf(start, sizeof start, "%04X", static_cast<unsigned>(address + done));
            std::string command = std::string("C ") + start;
            for (std::size_t i = done; i < bytes.size() && i < done + kBytesPerCommand; ++i) {
                char value[4];
                // Without the cast a byte such as 0xFF could be sign-extended and print as
                // FFFFFFFF.
                std::snprintf(value, sizeof value, " %02X", static_cast<std::uint8_t>(bytes[i]));
                command += value;
            }
            send_to_monitor(command);
            std::size_t end = wait_for_output(kMonitorPrompt, monitor_output_at_, kPatience);
            if (end == std::string::npos) {
                throw std::runtime_error("the monitor did not answer " + command);
            }
            monitor_output_at_ = end;
        }
    });
}

std::vector<std::string> AtariMachine::text_screen() {
    std::string cells;
    in_monitor([&] {
        // monitor_memory() and not memory(), which would try to enter the monitor a second time.
        // Reading pointer and cells in one visit also keeps them of the same moment.
        std::string pointer = monitor_memory(kSavmsc, 2);
        // The pointer is stored low byte first: 40 BC means the screen is at BC40.
        std::uint16_t screen = static_cast<std::uint16_t>(
            static_cast<std::uint8_t>(pointer[0]) | static_cast<std::uint8_t>(pointer[1]) << 8);
        cells = monitor_memory(screen, kTextRows * kTextColumns);
    });
    std::vector<std::string> lines;
    for (int row = 0; row < kTextRows; ++row) {
        std::string line;
        for (int column = 0; column < kTextColumns; ++column) {
            line += ascii_of_screen_code(static_cast<std::uint8_t>(
                cells[static_cast<std::size_t>(row * kTextColumns + column)]));
        }
        lines.push_back(trimmed(line));
    }
    return lines;
}

bool AtariMachine::wait_for_text(const std::string& text, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        // Rows are searched one at a time and without their trailing blanks, so a text that wraps
        // onto the next row, or ends in blanks at the end of a row, is not found.
        for (const std::string& line : text_screen()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // The ATARI stands still while the monitor is open; this pause gives it time to run on
        // between two looks.
        std::this_thread::sleep_for(200ms);
    }
}

void AtariMachine::stop() {
    if (!running()) {
        return;
    }
    focus();
    // F9 asks the emulator to quit by itself, which lets it finish its files, the POKEY record
    // among them. Only if it has not ended after ten seconds does kill_emulator() use signals.
    keys_->press_key("F9", 200ms);
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!has_ended(emulator_) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
    }
    kill_emulator();
}

void AtariMachine::kill_emulator() {
    // The -1 marks make a second call harmless, as when the destructor follows stop().
    if (emulator_ != -1) {
        // The terminal made the emulator (and `timeout` above it) a process
        // group of its own.
        if (!has_ended(emulator_)) {
            ::kill(-emulator_, SIGTERM);
            auto end = std::chrono::steady_clock::now() + 3s;
            while (!has_ended(emulator_) && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(20ms);
            }
            ::kill(-emulator_, SIGKILL);
        }
        // Collects the ended child, so that it does not stay behind as a zombie.
        wait_for_exit(emulator_);
        emulator_ = -1;
    }
    // The reader leaves its blocking read only when the emulator's side of the terminal closes, so
    // the join must come after the kill; the descriptor is closed after the join, when nobody
    // reads from it any more.
    if (reader_.joinable()) {
        reader_.join();
    }
    if (terminal_ != -1) {
        ::close(terminal_);
        terminal_ = -1;
    }
    // Taken down last, in the reverse order of their making: the emulator and the keyboard both
    // use the display.
    keys_.reset();
    display_.reset();
}

std::vector<PokeyState> AtariMachine::pokey_record() const {
    if (running()) {
        throw std::logic_error("the POKEY record is complete only once the ATARI has stopped");
    }
    std::vector<PokeyState> states;
    std::istringstream lines(read_file(root_ / "pokey.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        // A record is nine bytes of two hex digits, 18 characters; shorter lines hold no full
        // record.
        if (line.size() < 18) {
            continue;
        }
        std::uint8_t bytes[9];
        for (int i = 0; i < 9; ++i) {
            bytes[i] = static_cast<std::uint8_t>(std::stoul(line.substr(2 * i, 2), nullptr, 16));
        }
        PokeyState state{};
        // The bytes alternate between frequency and control for each channel, with AUDCTL last: a
        // line that starts "28A8" gives audf[0] = 0x28 and audc[0] = 0xA8.
        for (int channel = 0; channel < 4; ++channel) {
            state.audf[channel] = bytes[2 * channel];
            state.audc[channel] = bytes[2 * channel + 1];
        }
        state.audctl = bytes[8];
        states.push_back(state);
    }
    return states;
}

std::string AtariMachine::log() const {
    std::string output;
    {
        // Only the copy is made under the lock, so the slow filtering below does not hold up the
        // reader.
        std::lock_guard<std::mutex> lock(output_mutex_);
        output = output_;
    }
    // Without the monitor's memory lines ("BC40: 00 ..."), which tell little.
    static const std::regex kMemoryLine("^[0-9A-F]{4}: .*$");
    std::istringstream lines(output);
    std::string kept;
    std::string line;
    while (std::getline(lines, line)) {
        // The terminal ends lines with a carriage return and a line feed. The return must go
        // first, because "." in the pattern does not match it and the memory lines would then be
        // kept.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!std::regex_match(line, kMemoryLine)) {
            kept += line + "\n";
        }
    }
    const std::string display_log = root_ / "xvfb.log";
    if (file_exists(display_log)) {
        kept += "the display's log:\n" + read_file(display_log);
    }
    return kept;
}

}  // namespace suite::test
