// Runs programs as whole processes, for end-to-end tests: the suite's
// programs to their end, and emulators and their helpers alongside a test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace suite::test {

struct ProcessResult {
    int exit_code;       // -1 when the process did not end normally
    std::string output;  // everything it wrote to standard output
    std::string errors;  // everything it wrote to standard error, where kept apart
};

// The path of a program in the build's bin directory.
std::string program_path(const std::string& name);

// Runs `program` with `arguments` in `directory`, standard output to a pipe
// (so it is not a terminal) and standard input from /dev/null. Standard
// error goes to a pipe of its own and is also passed on to the test's, so
// that a sanitizer's report still shows in the test's log.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory);

// The same with standard output on a pipe whose reading end is closed
// before the program starts, so that every write to it fails (EPIPE);
// `output` is empty.
ProcessResult run_with_closed_output(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::string& directory);

// The same with descriptor `closed` (0, 1 or 2) not open at all, as a shell's
// `<&-`, `>&-` or `2>&-` leaves it; `output` and `errors` are what reached
// the others.
ProcessResult run_with_closed_descriptor(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& directory, int closed);

// Waits until every thread of process `pid` sleeps and has used no
// processor time for a few looks in a row: the program waits for something
// (input, mostly). False when it did not within `limit`, or has ended.
bool wait_until_asleep(pid_t pid, std::chrono::milliseconds limit);

// Runs `command` (the program first) in `directory`, standard input and
// output on /dev/null, with `fifo_name` there a named pipe that is given
// `bytes` and then kept open, so that the program waits in its next read
// once it has them all; `settle` after that, and once it sleeps there (see
// wait_until_asleep), it is sent `signal_number`. Returns its wait status.
int run_until_signal(const std::vector<std::string>& command, const std::string& directory,
                     const std::string& fifo_name, const std::string& bytes, int signal_number,
                     std::chrono::milliseconds settle);

// A named pipe at `path` that hands `bytes` to the first program to open it
// and then ends: an input that has no size and can be read only once.
class FifoInput {
public:
    FifoInput(const std::string& path, std::string bytes);
    // Waits for the writer, releasing it when nobody opened the pipe.
    ~FifoInput();
    FifoInput(const FifoInput&) = delete;
    FifoInput& operator=(const FifoInput&) = delete;

private:
    std::string path_;
    std::thread writer_;
};

// What a program on a pseudo-terminal is told about the terminal: TERM,
// COLORTERM and NO_COLOR, each unset where null. Whatever the test itself
// runs under, the programs see the terminal the test describes.
struct TerminalVariables {
    const char* term = "xterm-256color";
    const char* colour_term = "truecolor";
    const char* no_colour = nullptr;
};

// Runs `program` as run_process() does, but with standard input, output and
// error on a new pseudo-terminal of 80 x 25 that `variables` describes;
// `output` is what the terminal received.
ProcessResult run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& directory,
                              const TerminalVariables& variables = {});

// The environment of this process with `changes` ("NAME=value" sets,
// "NAME" removes).
std::vector<std::string> environment_with(const std::vector<std::string>& changes);
// The environment of this process with the terminal's variables as
// `variables` says.
std::vector<std::string> terminal_environment(const TerminalVariables& variables);
// Pointers to `strings` and a null after them, for execve() and
// posix_spawn(); valid while `strings` is.
std::vector<char*> string_pointers(const std::vector<std::string>& strings);

// Starts `arguments` (found on the PATH) with `environment`, standard input
// from /dev/null, its output and errors appended to `log_path`;
// `extra_output`, if not -1, becomes the child's descriptor 3. Throws when
// it cannot be started.
pid_t spawn_process(std::vector<std::string> arguments, std::vector<std::string> environment,
                    const std::string& log_path, int extra_output = -1);

// A child process talked to through pipes: what this process writes to
// `to_child` is the child's standard input, its standard output comes out of
// `from_child`; its errors go where this process's go.
struct PipedChild {
    pid_t pid;
    int to_child;
    int from_child;
};

// Starts `arguments` (found on the PATH) on a pair of pipes. Throws when it
// cannot be started.
PipedChild spawn_piped(std::vector<std::string> arguments);

// True when `child` has ended; it is left for wait_for_exit().
bool has_ended(pid_t child);

// Waits for `child` to end: its exit code, -1 when it did not end normally.
int wait_for_exit(pid_t child);

// Waits for `child` to end, for `limit` at most (then it is killed): its
// wait status, or -1 when it did not end in time.
int wait_for_end_within(pid_t child, std::chrono::milliseconds limit);

// Runs a short helper to its end; its exit code.
int run_tool(std::vector<std::string> arguments, const std::vector<std::string>& environment,
             const std::string& log_path);

}  // namespace suite::test
