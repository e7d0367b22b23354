#include "process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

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

int wait_for(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string program_path(const std::string& name) {
    return std::string(SUITE_BIN_DIR) + "/" + name;
}

ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        throw std::runtime_error("pipe");
    }
    pid_t child = ::fork();
    if (child == 0) {
        int null_input = ::open("/dev/null", O_RDONLY);
        ::dup2(null_input, STDIN_FILENO);
        ::dup2(pipe_ends[1], STDOUT_FILENO);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        exec_child(program, arguments, directory);
    }
    ::close(pipe_ends[1]);
    std::string output = drain(pipe_ends[0]);
    ::close(pipe_ends[0]);
    return ProcessResult{wait_for(child), output};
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
    return ProcessResult{wait_for(child), output};
}

}  // namespace suite::test
