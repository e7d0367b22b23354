#include "process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace suite::test {

namespace {

std::vector<char*> argument_vector(const std::string& program,
                                   const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

[[noreturn]] void exec_child(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory) {
    if (::chdir(directory.c_str()) != 0) {
        ::_exit(126);
    }
    std::vector<char*> argv = argument_vector(program, arguments);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

std::string drain(int descriptor) {
    std::string output;
    char buffer[4096];
    while (true) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            output.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return output;  // end, or EIO once a terminal's last user is gone
        }
    }
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& text : strings) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

std::string program_path(const std::string& name) {
    return std::string(SUITE_BIN_DIR) + "/" + name;
}

namespace {

// Runs `program` with standard input from /dev/null and standard output on
// a new pipe; the pipe's reading end is drained, or closed at once.
ProcessResult run_on_pipe(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory, bool close_output) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        throw std::runtime_error("pipe");
    }
    if (close_output) {
        ::close(pipe_ends[0]);
    }
    pid_t child = ::fork();
    if (child == 0) {
        int null_input = ::open("/dev/null", O_RDONLY);
        ::dup2(null_input, STDIN_FILENO);
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        if (!close_output) {
            ::close(pipe_ends[0]);
        }
        ::close(pipe_ends[1]);
        // The program meets a closed pipe as it would under a shell, whatever
        // the test process does with SIGPIPE.
        ::signal(SIGPIPE, SIG_DFL);
        exec_child(program, arguments, directory);
    }
    ::close(pipe_ends[1]);
    std::string output;
    if (!close_output) {
        output = drain(pipe_ends[0]);
        ::close(pipe_ends[0]);
    }
    return ProcessResult{wait_for_exit(child), output};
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
                              const std::string& directory) {
    int terminal = -1;
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child < 0) {
        throw std::runtime_error("forkpty");
    }
    if (child == 0) {
        exec_child(program, arguments, directory);
    }
    std::string output = drain(terminal);
    ::close(terminal);
    return ProcessResult{wait_for_exit(child), output};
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
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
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
    std::vector<char*> argv = pointers(arguments);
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

int wait_for_exit(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run_tool(std::vector<std::string> arguments, const std::vector<std::string>& environment,
             const std::string& log_path) {
    return wait_for_exit(spawn_process(std::move(arguments), environment, log_path));
}

}  // namespace suite::test
