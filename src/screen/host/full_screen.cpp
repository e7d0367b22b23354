// The host's whole-screen console: the text screen model drawn into the
// terminal, and the terminal's keyboard.
//
// When standard input and output are both terminals, begin() takes the
// terminal over (terminal_restore.h): the alternate screen, the input
// in raw mode. The model is drawn (terminal_renderer.h) only where it
// changed, at most once per frame interval, so a program that changes the
// screen with every byte it receives never waits for the terminal. Leaving
// full screen (end(), release(), a failure, or a signal) puts the terminal
// back as it was. A closed pipe on standard output ends nothing (SIGPIPE is
// ignored from the start): the program receives and saves all the same and
// leaves the keys as it found them on its normal way out.
//
// Colours are drawn as deep as the terminal says it takes them
// (terminal_abilities.h); with NO_COLOR the screen is still drawn, in the
// terminal's own colours: its frames, places and blinking texts say what the
// program does even without colours.
//
// Anywhere else, on a dumb terminal (TERM=dumb: it cannot place its cursor)
// and on a terminal too small for the 80 x 25 screen (where it would wrap and
// scroll), the texts come out as plain lines (plain_lines.h).
//
// Keys are decoded by key_decoder.h: ESC is byte 27 with nothing after it
// within a short gap, an escape sequence is one key with the code 0. Ctrl-Z
// is switched off, Ctrl-C ends the program as the signal does. A key that
// the program only waited for (key_available()) and did not take is taken
// from the terminal before it is handed back, so that it does not appear at
// the shell's prompt; only the bytes of that one key are read, so what was
// typed after it stays.
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "key_decoder.h"
#include "plain_lines.h"
#include "terminal_abilities.h"
#include "terminal_renderer.h"
#include "terminal_restore.h"
#include "text_screen.h"

namespace suite {

namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1000000;
// At most 50 frames a second.
constexpr std::int64_t kFrameInterval = 20 * kNanosecondsPerMillisecond;
// The keyboard is read at most once a millisecond; the polls in between
// cost one look at a counter.
constexpr std::int64_t kInputInterval = kNanosecondsPerMillisecond;
constexpr unsigned kPollsPerClockLook = 64;
constexpr unsigned kChangesPerClockLook = 64;
// How long one key-available test may wait when no key is there, so that a
// program spinning on it does not keep the processor busy.
constexpr int kKeyTestWaitMilliseconds = 20;
constexpr int kEscapeGapMilliseconds =
    static_cast<int>(KeyDecoder::kEscapeGap / kNanosecondsPerMillisecond);

std::int64_t now() {
    struct timespec time {};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * 1000 * kNanosecondsPerMillisecond +
           time.tv_nsec;
}

// True when the terminal on `output` holds the whole text screen (or does
// not say how large it is).
bool holds_the_screen(int output) {
    struct winsize size {};
    if (::ioctl(output, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return true;
    }
    return size.ws_row >= kScreenRows && size.ws_col >= kScreenColumns;
}

// True when the screen can be drawn: keys and screen on terminals that can
// place their cursor, the screen large enough.
bool draws_the_screen(int input, int output, const TerminalAbilities& abilities) {
    return ::isatty(input) == 1 && abilities.moves_cursor && holds_the_screen(output);
}

class TerminalFullScreen final : public ModelScreen, public Keyboard {
public:
    TerminalFullScreen(int input, int output, const TerminalAbilities& abilities)
        : input_(input),
          output_(output),
          full_(draws_the_screen(input, output, abilities)),
          keys_from_terminal_(::isatty(input) == 1),
          renderer_(output, abilities.colours) {}
    ~TerminalFullScreen() { leave(); }

    bool poll(std::uint8_t& key) override;
    bool key_available() override;

private:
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
    void end_plain_line();
    void read_input(std::int64_t time);
    void take_waited_key();
    bool read_key_byte(int timeout_milliseconds);

    const int input_;
    const int output_;
    const bool full_;
    const bool keys_from_terminal_;
    bool active_ = false;

    // Full screen: the drawing, and whether the model changed since.
    TerminalRenderer renderer_;
    bool dirty_ = false;
    unsigned changes_ = 0;
    std::int64_t last_frame_ = 0;

    // Anywhere else: the text since the last cursor move.
    PlainLines plain_lines_;

    KeyDecoder keys_;
    bool input_ended_ = false;
    bool key_waited_ = false;  // key_available() said yes, and no key was taken since
    unsigned polls_ = 0;
    std::int64_t last_read_ = 0;
};

void TerminalFullScreen::take_over() {
    if (active_) {
        return;
    }
    active_ = true;
    terminal::install_handlers();
    if (keys_from_terminal_) {
        terminal::take_keys(input_);
    }
    if (full_) {
        terminal::take_screen(output_);
        renderer_.forget_drawn();
        dirty_ = true;
    }
}

void TerminalFullScreen::leave() {
    if (!active_) {
        return;
    }
    if (!full_) {
        end_plain_line();
    }
    if (key_waited_ && keys_from_terminal_) {
        take_waited_key();
    }
    terminal::restore();
    terminal::remove_handlers();
    active_ = false;
}

void TerminalFullScreen::put_begin() {
    ModelScreen::put_begin();
    take_over();
    render();
}

void TerminalFullScreen::put_end() {
    leave();
    ModelScreen::put_end();
}

void TerminalFullScreen::put_text(const char* cp852, std::size_t length) {
    if (!full_ && active_) {
        plain_lines_.add(cp852, length);
    }
    ModelScreen::put_text(cp852, length);
}

void TerminalFullScreen::put_line_end() {
    end_plain_line();
    ModelScreen::put_line_end();
}

void TerminalFullScreen::put_move(unsigned column, unsigned row) {
    end_plain_line();
    ModelScreen::put_move(column, row);
}

void TerminalFullScreen::end_plain_line() {
    if (full_ || !active_) {
        return;
    }
    char line[PlainLines::kLineMostWritten];
    std::size_t length = plain_lines_.end_text(line);
    if (length > 0) {
        terminal::write_all(output_, line, length);
    }
}

// A look at the clock costs about as much as a change of the model, so it
// is taken every few changes; the polls of the keyboard look as well.
void TerminalFullScreen::changed() {
    if (full_ && active_) {
        dirty_ = true;
        if (++changes_ >= kChangesPerClockLook) {
            changes_ = 0;
            render_if_due(now());
        }
    }
}

void TerminalFullScreen::render_if_due(std::int64_t time) {
    if (dirty_ && time - last_frame_ >= kFrameInterval) {
        render();
    }
}

void TerminalFullScreen::render() {
    if (!full_ || !active_) {
        return;
    }
    renderer_.draw(model());
    dirty_ = false;
    last_frame_ = now();
}

void TerminalFullScreen::read_input(std::int64_t time) {
    last_read_ = time;
    if (input_ended_ || keys_.room() == 0) {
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
    std::uint8_t bytes[KeyDecoder::kCapacity];
    ssize_t count = ::read(input_, bytes, keys_.room());
    if (count > 0) {
        keys_.add(bytes, static_cast<std::size_t>(count));
    } else if (!keys_from_terminal_ && (count == 0 || errno != EINTR)) {
        input_ended_ = true;
    }
}

bool TerminalFullScreen::poll(std::uint8_t& key) {
    if (++polls_ < kPollsPerClockLook && keys_.empty()) {
        return false;
    }
    polls_ = 0;
    std::int64_t time = now();
    render_if_due(time);
    if (time - last_read_ >= kInputInterval) {
        read_input(time);
    }
    if (!keys_.next(key, time)) {
        return false;
    }
    key_waited_ = false;
    return true;
}

// The key that ended the wait: taken whole, a key begun with ESC as its
// bytes come or until its gap is over.
void TerminalFullScreen::take_waited_key() {
    key_waited_ = false;
    std::uint8_t key = 0;
    while (!keys_.next(key, now())) {
        if (!read_key_byte(kEscapeGapMilliseconds) && keys_.empty()) {
            return;  // nothing came: there is no key to take
        }
    }
}

// Reads one byte of the terminal's input into the keys, waiting for it up
// to `timeout_milliseconds`; false when none came.
bool TerminalFullScreen::read_key_byte(int timeout_milliseconds) {
    if (keys_.room() == 0) {
        ::poll(nullptr, 0, timeout_milliseconds);
        return false;
    }
    struct pollfd waiting {
        input_, POLLIN, 0
    };
    if (::poll(&waiting, 1, timeout_milliseconds) <= 0) {
        return false;
    }
    std::uint8_t byte = 0;
    if (::read(input_, &byte, 1) != 1) {
        return false;
    }
    keys_.add(&byte, 1);
    return true;
}

bool TerminalFullScreen::key_available() {
    end_plain_line();
    if (dirty_) {
        render();
    }
    if (!keys_.empty() || input_ended_) {
        key_waited_ = true;
        return true;
    }
    struct pollfd waiting {
        input_, POLLIN, 0
    };
    int ready = ::poll(&waiting, 1, kKeyTestWaitMilliseconds);
    if (ready < 0) {
        return errno != EINTR;  // no input to wait on at all
    }
    key_waited_ = ready > 0;
    return key_waited_;
}

TerminalFullScreen& terminal_full_screen() {
    static TerminalFullScreen screen(
        STDIN_FILENO, STDOUT_FILENO,
        abilities_of(::isatty(STDOUT_FILENO) == 1, this_environment()));
    return screen;
}

}  // namespace

namespace platform {

FullScreen& full_screen() { return terminal_full_screen(); }
Keyboard& keyboard() { return terminal_full_screen(); }

}  // namespace platform

}  // namespace suite
