// The host's whole-screen console: the text screen model drawn into the
// terminal, and the terminal's keyboard.
//
// When standard input and output are both terminals, begin() takes the
// terminal over (terminal_restore_posix.h): the alternate screen, the input
// in raw mode. The model is drawn (terminal_renderer_posix.h) only where it
// changed, at most once per frame interval, so a program that changes the
// screen with every byte it receives never waits for the terminal. Leaving
// full screen (end(), release(), a failure, or a signal) puts the terminal
// back as it was. A closed pipe on standard output ends nothing (SIGPIPE is
// ignored from the start): the program receives and saves all the same and
// leaves the keys as it found them on its normal way out.
//
// Anywhere else, and on a terminal too small for the 80 x 25 screen (where
// it would wrap and scroll), the texts come out as plain lines
// (plain_lines.h).
//
// Keys are decoded by key_decoder.h: ESC is byte 27 with nothing after it
// within a short gap, an escape sequence is one key with the code 0. Ctrl-Z
// is switched off, Ctrl-C ends the program as the signal does.
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "key_decoder.h"
#include "plain_lines.h"
#include "terminal_renderer_posix.h"
#include "terminal_restore_posix.h"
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

class TerminalFullScreen final : public ModelScreen, public Keyboard {
public:
    TerminalFullScreen(int input, int output)
        : input_(input),
          output_(output),
          full_(::isatty(input) == 1 && ::isatty(output) == 1 && holds_the_screen(output)),
          keys_from_terminal_(::isatty(input) == 1),
          renderer_(output) {}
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
    char line[PlainLines::kLineRoom];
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
    return keys_.next(key, time);
}

bool TerminalFullScreen::key_available() {
    end_plain_line();
    if (dirty_) {
        render();
    }
    if (!keys_.empty() || input_ended_) {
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

TerminalFullScreen& terminal_full_screen() {
    static TerminalFullScreen screen(STDIN_FILENO, STDOUT_FILENO);
    return screen;
}

}  // namespace

namespace platform {

FullScreen& full_screen() { return terminal_full_screen(); }
Keyboard& keyboard() { return terminal_full_screen(); }

}  // namespace platform

}  // namespace suite
