#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace lptrecv::test {

namespace {

using Clock = std::chrono::steady_clock;

int milliseconds_left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

TerminalSession::TerminalSession(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& directory, const TerminalSetting& setting) {
    struct winsize size {};
    size.ws_row = setting.rows;
    size.ws_col = setting.columns;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty");
    }
    modes_at_start_ = modes();
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = suite::test::string_pointers(command);
    const std::vector<std::string> environment =
        suite::test::terminal_environment(setting.variables);
    const std::vector<char*> envp = suite::test::string_pointers(environment);
    const rlim_t file_size_limit = setting.file_size_limit;
    child_ = ::fork();
    if (child_ < 0) {
        throw std::runtime_error("fork");
    }
    if (child_ == 0) {
        ::setsid();
        ::ioctl(slave_, TIOCSCTTY, 0);
        ::dup2(slave_, STDIN_FILENO);
        ::dup2(slave_, STDOUT_FILENO);
        ::dup2(slave_, STDERR_FILENO);
        ::close(master_);
        ::close(slave_);
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(126);
        }
        if (file_size_limit > 0) {
            struct rlimit limit {
                file_size_limit, file_size_limit
            };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
}

TerminalSession::~TerminalSession() {
    if (!ended_ && child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
}

void TerminalSession::read_available(int timeout_milliseconds) {
    struct pollfd ready {
        master_, POLLIN, 0
    };
    if (::poll(&ready, 1, timeout_milliseconds) <= 0) {
        return;
    }
    char buffer[8192];
    ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count > 0) {
        output_.append(buffer, static_cast<std::size_t>(count));
    }
}

bool TerminalSession::wait_for(const std::string& text, int timeout_milliseconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_milliseconds);
    while (output_.find(text) == std::string::npos) {
        if (Clock::now() >= deadline) {
            return false;
        }
        read_available(std::min(50, milliseconds_left(deadline)));
    }
    return true;
}

void TerminalSession::type(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("typing");
    }
}

void TerminalSession::send_signal(int number) { ::kill(child_, number); }

bool TerminalSession::running() {
    if (ended_) {
        return false;
    }
    pid_t done = ::wait4(child_, &status_, WNOHANG, &usage_);
    ended_ = done == child_;
    return !ended_;
}

int TerminalSession::wait_for_exit(int timeout_milliseconds) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_milliseconds);
    while (running()) {
        if (Clock::now() >= deadline) {
            return -1;
        }
        read_available(10);
    }
    // What is still on its way through the terminal: the kernel hands a
    // terminal's output on a moment later, and later still on a loaded
    // machine, so reading goes on until nothing has come for a while.
    for (std::size_t before = output_.size() + 1; before != output_.size();) {
        before = output_.size();
        read_available(200);
    }
    if (WIFEXITED(status_)) {
        return WEXITSTATUS(status_);
    }
    return WIFSIGNALED(status_) ? 128 + WTERMSIG(status_) : -1;
}

struct termios TerminalSession::modes() const {
    struct termios modes {};
    ::tcgetattr(slave_, &modes);
    return modes;
}

std::string TerminalSession::unread_input() {
    struct termios modes = this->modes();
    struct termios raw = modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(slave_, TCSANOW, &raw);
    std::string input;
    char buffer[256];
    ssize_t count;
    while ((count = ::read(slave_, buffer, sizeof buffer)) > 0) {
        input.append(buffer, static_cast<std::size_t>(count));
    }
    ::tcsetattr(slave_, TCSANOW, &modes);
    return input;
}

}  // namespace lptrecv::test
