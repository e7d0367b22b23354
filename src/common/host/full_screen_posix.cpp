// The host's whole-screen console: the text screen model drawn into the
// terminal, and the terminal's keyboard.
//
// When standard input and output are both terminals, begin() switches to the
// terminal's alternate screen and puts the input in raw mode; the model is
// drawn in true colour from its colour table, only the cells that changed,
// at most once per frame interval, so a program that changes the screen with
// every byte it receives never waits for the terminal. Leaving full screen
// (end(), release(), a failure, or SIGINT, SIGTERM, SIGHUP, SIGQUIT) puts
// the terminal back as it was: colours reset, cursor shown, the normal
// screen with its cursor, the input modes saved at begin(). A closed pipe on
// standard output ends nothing (SIGPIPE is ignored from the start): the
// program receives and saves all the same and leaves the keys as it found
// them on its normal way out.
//
// Anywhere else, and on a terminal too small for the 80 x 25 screen (where
// it would wrap and scroll), the texts come out as plain UTF-8 lines: each text written
// between two cursor moves becomes one line with its outer blanks removed,
// unless it holds nothing but blanks and box or block characters.
//
// Keys: ESC is byte 27 with nothing after it within a short gap; an escape
// sequence (an arrow, a function key, Alt with a key) is one key with the
// code 0. Ctrl-Z is switched off, Ctrl-C ends the program as the signal does.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cp852.h"
#include "text_screen.h"

namespace suite {

namespace {

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[H";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";

constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;
// At most 50 frames a second.
constexpr std::int64_t kFrameInterval = 20 * kNanosecondsPerMillisecond;
// The keyboard is read at most once a millisecond; the polls in between
// cost one look at a counter.
constexpr std::int64_t kInputInterval = kNanosecondsPerMillisecond;
constexpr unsigned kPollsPerClockLook = 64;
constexpr unsigned kChangesPerClockLook = 64;
// A lone ESC is the ESC key once nothing followed it for this long.
constexpr std::int64_t kEscapeGap = 40 * kNanosecondsPerMillisecond;
// How long one key-available test may wait when no key is there, so that a
// program spinning on it does not keep the processor busy.
constexpr int kKeyTestWaitMilliseconds = 20;

constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::int64_t now() {
    struct timespec time {};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * 1000 * kNanosecondsPerMillisecond +
           time.tv_nsec;
}

void write_all(int descriptor, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t count = ::write(descriptor, bytes, length);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        bytes += count;
        length -= static_cast<std::size_t>(count);
    }
}

// What a signal handler needs to put the terminal back: plain data only.
struct TerminalRestore {
    volatile sig_atomic_t screen_taken = 0;
    volatile sig_atomic_t keys_raw = 0;
    int output = STDOUT_FILENO;
    int input = STDIN_FILENO;
    struct termios saved_modes {};
    struct sigaction saved_actions[sizeof kRestoredSignals / sizeof kRestoredSignals[0]]{};
    bool handlers_installed = false;
};

TerminalRestore restore;

// Async-signal-safe: write() and tcsetattr() only.
void restore_terminal() {
    if (restore.screen_taken != 0) {
        restore.screen_taken = 0;
        write_all(restore.output, kLeaveSequence, sizeof kLeaveSequence - 1);
    }
    if (restore.keys_raw != 0) {
        restore.keys_raw = 0;
        // TCSANOW keeps what the user typed for whoever reads next.
        ::tcsetattr(restore.input, TCSANOW, &restore.saved_modes);
    }
}

void on_signal(int number) {
    restore_terminal();
    ::signal(number, SIG_DFL);
    ::raise(number);
}

void install_handlers() {
    if (restore.handlers_installed) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = on_signal;
    ::sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < sizeof kRestoredSignals / sizeof kRestoredSignals[0]; ++i) {
        ::sigaction(kRestoredSignals[i], &action, &restore.saved_actions[i]);
        // A signal ignored by whoever started the program (nohup, a
        // background job) cannot end it: it stays ignored.
        if (restore.saved_actions[i].sa_handler == SIG_IGN) {
            ::sigaction(kRestoredSignals[i], &restore.saved_actions[i], nullptr);
        }
    }
    restore.handlers_installed = true;
}

void remove_handlers() {
    if (!restore.handlers_installed) {
        return;
    }
    for (std::size_t i = 0; i < sizeof kRestoredSignals / sizeof kRestoredSignals[0]; ++i) {
        ::sigaction(kRestoredSignals[i], &restore.saved_actions[i], nullptr);
    }
    restore.handlers_installed = false;
}

// A 6-bit colour component as the 8-bit one of true colour.
unsigned eight_bit(std::uint8_t component) { return (component * 255u + 31u) / 63u; }

// True when the terminal on `output` holds the whole text screen (or does
// not say how large it is).
bool holds_the_screen(int output) {
    struct winsize size {};
    if (::ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return true;
    }
    return size.ws_row >= kScreenRows && size.ws_col >= kScreenColumns;
}

bool is_drawing_character(char32_t character) {
    return character == U' ' || (character >= U'\u2500' && character <= U'\u259F');
}

class HostConsole final : public ModelScreen, public Keyboard {
public:
    HostConsole(int input, int output)
        : input_(input),
          output_(output),
          full_(::isatty(input) == 1 && ::isatty(output) == 1 && holds_the_screen(output)),
          keys_from_terminal_(::isatty(input) == 1) {
        restore.input = input;
        restore.output = output;
    }
    ~HostConsole() { leave(); }

    bool poll(std::uint8_t& key) override;
    bool key_available() override;

private:
    struct Drawn {
        std::uint8_t character;
        bool blink;
        ColourEntry foreground;
        ColourEntry background;
        bool operator==(const Drawn&) const = default;
    };

    void put_begin() override;
    void put_end() override;
    void put_release() override { leave(); }
    void put_text(const char* cp852, std::size_t length) override;
    void put_line_end() override;
    void put_move(unsigned column, unsigned row) override;
    void changed() override;

    void take_over();
    void leave();

    void render();
    void render_if_due(std::int64_t time);
    void emit(const char* bytes, std::size_t length);
    void emit(const char* text) { emit(text, std::strlen(text)); }
    void emit_number(unsigned value);
    void emit_position(unsigned column, unsigned row);
    void emit_colours(const Drawn& cell);
    void send();

    void end_plain_line();

    void read_input(std::int64_t time);
    bool next_key(std::uint8_t& key, std::int64_t time);
    void drop_pending(std::size_t count);

    const int input_;
    const int output_;
    const bool full_;
    const bool keys_from_terminal_;
    bool active_ = false;

    // Full screen: what the terminal shows.
    Drawn drawn_[kScreenRows][kScreenColumns]{};
    bool drawn_valid_ = false;
    bool dirty_ = false;
    unsigned changes_ = 0;
    int cursor_shown_ = -1;  // unknown
    std::int64_t last_frame_ = 0;
    char out_[16384];
    std::size_t out_length_ = 0;

    // Plain lines: the text since the last cursor move.
    char line_[512];
    std::size_t line_length_ = 0;

    // Keys read but not yet handed out.
    unsigned char pending_[64];
    std::size_t pending_length_ = 0;
    std::int64_t escape_seen_ = -1;
    bool input_ended_ = false;
    unsigned polls_ = 0;
    std::int64_t last_read_ = 0;
};

void HostConsole::take_over() {
    if (active_) {
        return;
    }
    active_ = true;
    install_handlers();
    if (keys_from_terminal_ && ::tcgetattr(input_, &restore.saved_modes) == 0) {
        struct termios raw = restore.saved_modes;
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        raw.c_cc[VSUSP] = _POSIX_VDISABLE;
        restore.keys_raw = 1;
        ::tcsetattr(input_, TCSANOW, &raw);
    }
    if (full_) {
        restore.screen_taken = 1;
        write_all(output_, kEnterSequence, sizeof kEnterSequence - 1);
        drawn_valid_ = false;
        cursor_shown_ = -1;
        dirty_ = true;
    }
}

void HostConsole::leave() {
    if (!active_) {
        return;
    }
    if (!full_) {
        end_plain_line();
    }
    out_length_ = 0;  // a frame not yet sent is of no use any more
    restore_terminal();
    remove_handlers();
    active_ = false;
}

void HostConsole::put_begin() {
    ModelScreen::put_begin();
    take_over();
    render();
}

void HostConsole::put_end() {
    leave();
    ModelScreen::put_end();
}

void HostConsole::put_text(const char* cp852, std::size_t length) {
    if (!full_ && active_) {
        for (std::size_t i = 0; i < length && line_length_ < sizeof line_; ++i) {
            line_[line_length_++] = cp852[i];
        }
    }
    ModelScreen::put_text(cp852, length);
}

void HostConsole::put_line_end() {
    end_plain_line();
    ModelScreen::put_line_end();
}

void HostConsole::put_move(unsigned column, unsigned row) {
    end_plain_line();
    ModelScreen::put_move(column, row);
}

void HostConsole::end_plain_line() {
    if (full_ || !active_ || line_length_ == 0) {
        line_length_ = 0;
        return;
    }
    std::size_t first = 0;
    std::size_t last = line_length_;
    while (first < last && line_[first] == ' ') {
        ++first;
    }
    while (last > first && line_[last - 1] == ' ') {
        --last;
    }
    bool has_text = false;
    for (std::size_t i = first; i < last; ++i) {
        if (!is_drawing_character(cp852_to_unicode(static_cast<std::uint8_t>(line_[i])))) {
            has_text = true;
        }
    }
    line_length_ = 0;
    if (!has_text) {
        return;
    }
    char utf8[sizeof line_ * 3 + 1];
    std::size_t length = 0;
    for (std::size_t i = first; i < last; ++i) {
        length += cp852_to_utf8(static_cast<std::uint8_t>(line_[i]), utf8 + length);
    }
    utf8[length++] = '\n';
    write_all(output_, utf8, length);
}

// A look at the clock costs about as much as a change of the model, so it
// is taken every few changes; the polls of the keyboard look as well.
void HostConsole::changed() {
    if (full_ && active_) {
        dirty_ = true;
        if (++changes_ >= kChangesPerClockLook) {
            changes_ = 0;
            render_if_due(now());
        }
    }
}

void HostConsole::render_if_due(std::int64_t time) {
    if (dirty_ && time - last_frame_ >= kFrameInterval) {
        render();
    }
}

void HostConsole::emit(const char* bytes, std::size_t length) {
    if (out_length_ + length > sizeof out_) {
        send();
    }
    std::memcpy(out_ + out_length_, bytes, length);
    out_length_ += length;
}

void HostConsole::emit_number(unsigned value) {
    char digits[12];
    std::size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    emit(digits + sizeof digits - count, count);
}

void HostConsole::emit_position(unsigned column, unsigned row) {
    emit("\x1b[");
    emit_number(row + 1);
    emit(";");
    emit_number(column + 1);
    emit("H");
}

void HostConsole::emit_colours(const Drawn& cell) {
    emit("\x1b[0;38;2;");
    emit_number(eight_bit(cell.foreground.red));
    emit(";");
    emit_number(eight_bit(cell.foreground.green));
    emit(";");
    emit_number(eight_bit(cell.foreground.blue));
    emit(";48;2;");
    emit_number(eight_bit(cell.background.red));
    emit(";");
    emit_number(eight_bit(cell.background.green));
    emit(";");
    emit_number(eight_bit(cell.background.blue));
    emit(cell.blink ? ";5m" : "m");
}

void HostConsole::send() {
    write_all(output_, out_, out_length_);
    out_length_ = 0;
}

void HostConsole::render() {
    if (!full_ || !active_) {
        return;
    }
    const TextScreen& screen = model();
    bool colours_known = false;
    Drawn colours{};
    for (unsigned row = 0; row < kScreenRows; ++row) {
        bool in_place = false;  // the terminal's cursor stands at this cell
        for (unsigned column = 0; column < kScreenColumns; ++column) {
            Cell cell = screen.cell(column, row);
            Drawn want{cell.character, TextScreen::blinks(cell), screen.foreground_of(cell),
                       screen.background_of(cell)};
            if (drawn_valid_ && drawn_[row][column] == want) {
                in_place = false;
                continue;
            }
            if (!in_place) {
                emit_position(column, row);
            }
            if (!colours_known || colours.blink != want.blink ||
                colours.foreground != want.foreground || colours.background != want.background) {
                emit_colours(want);
                colours = want;
                colours_known = true;
            }
            char utf8[4];
            emit(utf8, cp852_to_utf8(want.character, utf8));
            drawn_[row][column] = want;
            // After the last column the terminal holds its cursor back.
            in_place = column + 1 < kScreenColumns;
        }
    }
    drawn_valid_ = true;
    bool visible = screen.cursor_visible();
    if (visible) {
        emit_position(screen.cursor_column(), screen.cursor_row());
    }
    if (cursor_shown_ != (visible ? 1 : 0)) {
        emit(visible ? kShowCursor : kHideCursor);
        cursor_shown_ = visible ? 1 : 0;
    }
    send();
    dirty_ = false;
    last_frame_ = now();
}

void HostConsole::read_input(std::int64_t time) {
    last_read_ = time;
    if (input_ended_ || pending_length_ == sizeof pending_) {
        return;
    }
    if (!keys_from_terminal_) {
        // A pipe or a file: look before reading, since a read could wait.
        struct pollfd waiting {
            input_, POLLIN, 0
        };
        if (::poll(&waiting, 1, 0) <= 0) {
            return;
        }
    }
    ssize_t count = ::read(input_, pending_ + pending_length_, sizeof pending_ - pending_length_);
    if (count > 0) {
        pending_length_ += static_cast<std::size_t>(count);
    } else if (!keys_from_terminal_ && (count == 0 || errno != EINTR)) {
        input_ended_ = true;
    }
}

void HostConsole::drop_pending(std::size_t count) {
    std::memmove(pending_, pending_ + count, pending_length_ - count);
    pending_length_ -= count;
    escape_seen_ = -1;
}

// The first whole key among the pending bytes.
bool HostConsole::next_key(std::uint8_t& key, std::int64_t time) {
    if (pending_length_ == 0) {
        return false;
    }
    if (pending_[0] != Keyboard::kEscape) {
        key = pending_[0];
        drop_pending(1);
        return true;
    }
    if (escape_seen_ < 0) {
        escape_seen_ = time;
    }
    bool gap_over = time - escape_seen_ >= kEscapeGap;
    std::size_t length = 0;  // of the escape sequence, when it is complete
    if (pending_length_ >= 2) {
        unsigned char second = pending_[1];
        if (second == Keyboard::kEscape) {
            length = 1;  // ESC pressed twice: the first one is a key of its own
        } else if (second == '[') {
            for (std::size_t i = 2; i < pending_length_; ++i) {
                if (pending_[i] >= 0x40 && pending_[i] <= 0x7E) {
                    length = i + 1;
                    break;
                }
            }
        } else if (second == 'O') {
            length = pending_length_ >= 3 ? 3 : 0;
        } else {
            length = 2;  // Alt with a key
        }
    }
    if (length == 1 || (pending_length_ == 1 && gap_over)) {
        key = Keyboard::kEscape;
        drop_pending(1);
        return true;
    }
    if (length == 0 && gap_over) {
        length = pending_length_;  // a sequence cut short: one key all the same
    }
    if (length == 0) {
        return false;
    }
    key = 0;
    drop_pending(length);
    return true;
}

bool HostConsole::poll(std::uint8_t& key) {
    if (++polls_ < kPollsPerClockLook && pending_length_ == 0) {
        return false;
    }
    polls_ = 0;
    std::int64_t time = now();
    render_if_due(time);
    if (time - last_read_ >= kInputInterval) {
        read_input(time);
    }
    return next_key(key, time);
}

bool HostConsole::key_available() {
    end_plain_line();
    if (dirty_) {
        render();
    }
    if (pending_length_ > 0 || input_ended_) {
        return true;
    }
    struct pollfd waiting {
        input_, POLLIN, 0
    };
    int ready = ::poll(&waiting, 1, kKeyTestWaitMilliseconds);
    if (ready < 0) {
        return errno != EINTR;  // no input to wait on at all
    }
    return ready > 0;
}

HostConsole& host_console() {
    static HostConsole console(STDIN_FILENO, STDOUT_FILENO);
    return console;
}

}  // namespace

namespace platform {

FullScreen& full_screen() { return host_console(); }
Keyboard& keyboard() { return host_console(); }

}  // namespace platform

}  // namespace suite
