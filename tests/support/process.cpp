#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace suite::test {

namespace {

// The program's name and its arguments, as execv() takes them.
std::vector<std::string> command_of(const std::string& program,
                                    const std::vector<std::string>& arguments) {
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// Everything is made before the fork: the child only calls what is safe
// between fork() and exec().
[[noreturn]] void exec_child(const std::vector<char*>& argv, const std::string& directory,
                             char* const* environment = environ) {
    if (::chdir(directory.c_str()) != 0) {
        ::_exit(126);
    }
    ::execve(argv[0], argv.data(), environment);
    ::_exit(127);
}

// Reads once from `descriptor` into `into`; false at its end (or EIO, once
// a terminal's last user is gone).
bool read_some(int descriptor, std::string& into) {
    char buffer[4096];
    while (true) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            into.append(buffer, static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return false;
    }
}

std::string drain(int descriptor) {
    std::string output;
    while (read_some(descriptor, output)) {
    }
    return output;
}

// Reads both pipes to their ends, as their bytes come, so that a program
// that fills one while the other is read never waits.
void drain_both(int output, std::string& output_text, int errors, std::string& error_text) {
    struct pollfd ends[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
    std::string* texts[2] = {&output_text, &error_text};
    int open_ends = 2;
    while (open_ends > 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd >= 0 && ends[i].revents != 0 && !read_some(ends[i].fd, *texts[i])) {
                ends[i].fd = -1;
                --open_ends;
            }
        }
    }
}

}  // namespace

std::string program_path(const std::string& name) {
    return std::string(SUITE_BIN_DIR) + "/" + name;
}

std::vector<char*> string_pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

namespace {

// Runs `program` with standard input from /dev/null, standard output on a
// new pipe and standard error on another; the output's reading end is
// drained, or closed at once.
// `closed`, if not -1, is a descriptor left closed in the child.
ProcessResult run_on_pipe(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory, bool close_output, int closed = -1) {
    int pipe_ends[2];
    int error_ends[2];
    if (::pipe(pipe_ends) != 0 || ::pipe(error_ends) != 0) {
        throw std::runtime_error("pipe");
    }
    if (close_output) {
        ::close(pipe_ends[0]);
    }
    const std::vector<std::string> command = command_of(program, arguments);
    const std::vector<char*> argv = string_pointers(command);
    pid_t child = ::fork();
    if (child == 0) {
        int null_input = ::open("/dev/null", O_RDONLY);
        ::dup2(null_input, STDIN_FILENO);
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::dup2(error_ends[1], STDERR_FILENO);
        if (!close_output) {
            ::close(pipe_ends[0]);
        }
        ::close(pipe_ends[1]);
        ::close(error_ends[0]);
        ::close(error_ends[1]);
        // The program meets a closed pipe as it would under a shell, whatever
        // the test process does with SIGPIPE.
        ::signal(SIGPIPE, SIG_DFL);
        if (closed >= 0) {
            ::close(closed);
        }
        exec_child(argv, directory);
    }
    ::close(pipe_ends[1]);
    ::close(error_ends[1]);
    ProcessResult result{-1, "", ""};
    if (close_output) {
        result.errors = drain(error_ends[0]);
    } else {
        drain_both(pipe_ends[0], result.output, error_ends[0], result.errors);
        ::close(pipe_ends[0]);
    }
    ::close(error_ends[0]);
    if (!result.errors.empty()) {
        [[maybe_unused]] ssize_t passed =
            ::write(STDERR_FILENO, result.errors.data(), result.errors.size());
    }
    result.exit_code = wait_for_exit(child);
    return result;
}

}  // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory) {
    return run_on_pipe(program, arguments, directory, false);
}

ProcessResult run_with_closed_output(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::string& directory) {
    return run_on_pipe(program, arguments, directory, true);
}

ProcessResult run_with_closed_descriptor(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& directory, int closed) {
    return run_on_pipe(program, arguments, directory, false, closed);
}

namespace {

// The state and the processor time so far of every thread of `pid`, from
// /proc; empty once it has ended.
std::string thread_states(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::string states;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream file(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // After the name in parentheses: the state, then ten fields, then
        // the user and system time.
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string field[13];
        for (std::string& one : field) {
            fields >> one;
        }
        states += field[0] + " " + field[11] + " " + field[12] + ";";
    }
    return states;
}

bool sleeping(const std::string& states) {
    if (states.empty()) {
        return false;
    }
    for (std::size_t at = 0; at < states.size(); at = states.find(';', at) + 1) {
        if (states[at] != 'S') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool wait_until_asleep(pid_t pid, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    std::string last;
    for (int still = 0; still < 3;) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const std::string states = thread_states(pid);
        still = sleeping(states) && states == last ? still + 1 : 0;
        last = states;
    }
    return true;
}

int run_until_signal(const std::vector<std::string>& command, const std::string& directory,
                     const std::string& fifo_name, const std::string& bytes, int signal_number,
                     std::chrono::milliseconds settle) {
    const std::string fifo = directory + "/" + fifo_name;
    if (::mkfifo(fifo.c_str(), 0644) != 0) {
        throw std::runtime_error("mkfifo " + fifo);
    }
    const std::vector<char*> argv = string_pointers(command);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null_device = ::open("/dev/null", O_RDWR);
        ::dup2(null_device, STDIN_FILENO);
        ::dup2(null_device, STDOUT_FILENO);
        if (::chdir(directory.c_str()) == 0) {
            ::execv(argv[0], argv.data());
        }
        ::_exit(127);
    }
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t count = ::write(writer, bytes.data() + at, bytes.size() - at);
        if (count <= 0) {
            break;
        }
        at += static_cast<std::size_t>(count);
    }
    // Everything is read once the pipe holds nothing; the program then
    // converts its last block and waits again, which on a loaded machine
    // may take a while: the signal comes once it sleeps.
    for (int unread = 1; unread > 0;) {
        ::ioctl(writer, FIONREAD, &unread);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(settle);
    if (!wait_until_asleep(child, std::chrono::seconds(60))) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(writer);
        throw std::runtime_error("the program did not come to wait for more input");
    }
    ::kill(child, signal_number);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(writer);
    return status;
}

FifoInput::FifoInput(const std::string& path, std::string bytes) : path_(path) {
    if (::mkfifo(path.c_str(), 0644) != 0) {
        throw std::runtime_error("mkfifo " + path);
    }
    // A reader that stops early must not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    writer_ = std::thread([path, bytes = std::move(bytes)] {
        int descriptor = ::open(path.c_str(), O_WRONLY);
        if (descriptor < 0) {
            return;
        }
        std::size_t at = 0;
        while (at < bytes.size()) {
            ssize_t count = ::write(descriptor, bytes.data() + at, bytes.size() - at);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            at += static_cast<std::size_t>(count);
        }
        ::close(descriptor);
    });
}

FifoInput::~FifoInput() {
    // A writer still waiting for a reader is let through by one that reads
    // nothing.
    int release = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (release >= 0) {
        ::close(release);
    }
    writer_.join();
}

ProcessResult run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& directory, const TerminalVariables& variables) {
    const std::vector<std::string> command = command_of(program, arguments);
    const std::vector<char*> argv = string_pointers(command);
    const std::vector<std::string> environment = terminal_environment(variables);
    const std::vector<char*> envp = string_pointers(environment);
    int terminal = -1;
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child < 0) {
        throw std::runtime_error("forkpty");
    }
    if (child == 0) {
        exec_child(argv, directory, envp.data());
    }
    std::string output = drain(terminal);
    ::close(terminal);
    return ProcessResult{wait_for_exit(child), output, ""};
}

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string variable = *entry;
        std::string name = variable.substr(0, variable.find('='));
        bool changed = false;
        for (const std::string& change : changes) {
            changed = changed || change.substr(0, change.find('=')) == name;
        }
        if (!changed) {
            result.push_back(variable);
        }
    }
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) {
            result.push_back(change);
        }
    }
    return result;
}

pid_t spawn_process(std::vector<std::string> arguments, std::vector<std::string> environment,
                    const std::string& log_path, int extra_output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_path.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (extra_output != -1) {
        posix_spawn_file_actions_adddup2(&actions, extra_output, 3);
    }
    std::vector<char*> argv = string_pointers(arguments);
    std::vector<char*> envp = string_pointers(environment);
    pid_t child = -1;
    int error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    }
    return child;
}

PipedChild spawn_piped(std::vector<std::string> arguments) {
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<char*> argv = string_pointers(arguments);
    pid_t child = -1;
    int error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (error != 0) {
        ::close(input[1]);
        ::close(output[0]);
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    }
    return PipedChild{child, input[1], output[0]};
}

bool has_ended(pid_t child) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

int wait_for_end_within(pid_t child, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        if (std::chrono::steady_clock::now() > end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int wait_for_exit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> terminal_environment(const TerminalVariables& variables) {
    const std::pair<std::string, const char*> terminal[] = {
        {"TERM", variables.term},
        {"COLORTERM", variables.colour_term},
        {"NO_COLOR", variables.no_colour},
    };
    std::vector<std::string> changes;
    for (const auto& [name, value] : terminal) {
        changes.push_back(value != nullptr ? name + "=" + value : name);
    }
    return environment_with(changes);
}

int run_tool(std::vector<std::string> arguments, const std::vector<std::string>& environment,
             const std::string& log_path) {
    return wait_for_exit(spawn_process(std::move(arguments), environment, log_path));
}

}  // namespace suite::test
