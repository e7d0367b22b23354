#include "terminal_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace suite::terminal {

namespace {

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[H";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kRestoredSignalCount = sizeof kRestoredSignals / sizeof kRestoredSignals[0];

// What a signal handler needs to put the terminal back: plain data only.
struct Taken {
    volatile sig_atomic_t screen = 0;
    volatile sig_atomic_t keys = 0;
    int output = STDOUT_FILENO;
    int input = STDIN_FILENO;
    struct termios saved_modes {};
    struct sigaction saved_actions[kRestoredSignalCount] {};
    bool handlers_installed = false;
};

Taken taken;

void on_signal(int number) {
    restore();
    ::signal(number, SIG_DFL);
    ::raise(number);
}

}  // namespace

bool write_all(int descriptor, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t count = ::write(descriptor, bytes, length);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes += count;
        length -= static_cast<std::size_t>(count);
    }
    return true;
}

void install_handlers() {
    if (taken.handlers_installed) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = on_signal;
    ::sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kRestoredSignalCount; ++i) {
        ::sigaction(kRestoredSignals[i], &action, &taken.saved_actions[i]);
        if (taken.saved_actions[i].sa_handler == SIG_IGN) {
            ::sigaction(kRestoredSignals[i], &taken.saved_actions[i], nullptr);
        }
    }
    taken.handlers_installed = true;
}

void remove_handlers() {
    if (!taken.handlers_installed) {
        return;
    }
    for (std::size_t i = 0; i < kRestoredSignalCount; ++i) {
        ::sigaction(kRestoredSignals[i], &taken.saved_actions[i], nullptr);
    }
    taken.handlers_installed = false;
}

void take_keys(int input) {
    taken.input = input;
    if (::tcgetattr(input, &taken.saved_modes) != 0) {
        return;
    }
    struct termios raw = taken.saved_modes;
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    taken.keys = 1;
    ::tcsetattr(input, TCSANOW, &raw);
}

void take_screen(int output) {
    taken.output = output;
    taken.screen = 1;
    write_all(output, kEnterSequence, sizeof kEnterSequence - 1);
}

void restore() {
    if (taken.screen != 0) {
        taken.screen = 0;
        write_all(taken.output, kLeaveSequence, sizeof kLeaveSequence - 1);
    }
    if (taken.keys != 0) {
        taken.keys = 0;
        // TCSANOW keeps what the user typed for whoever reads next.
        ::tcsetattr(taken.input, TCSANOW, &taken.saved_modes);
    }
}

}  // namespace suite::terminal
