// A program of the suite running on a pseudo-terminal of 80 x 25 that a
// test reads, types into and signals, for end-to-end runs of the
// full-screen console.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

#include "process.h"

namespace lptrecv::test {

// The terminal a session runs on, and what its program is told about it.
struct TerminalSetting {
    unsigned short rows = 25;
    unsigned short columns = 80;
    suite::test::TerminalVariables variables;
    // Above 0, a file size limit for the program (with SIGXFSZ ignored), so
    // that its writes fall short there.
    rlim_t file_size_limit = 0;
};

class TerminalSession {
public:
    // How long a wait lasts unless a test says otherwise, in milliseconds.
    static constexpr int kPatience = 30000;

    // Starts `program` in `directory` on the terminal `setting` describes.
    TerminalSession(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& directory, const TerminalSetting& setting = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Reads what the program writes until `text` has come (true) or the
    // time is up (false). The default is generous: a loaded machine may
    // take seconds to start a program.
    bool wait_for(const std::string& text, int timeout_milliseconds = kPatience);
    void type(const std::string& bytes);
    void send_signal(int number);
    // The exit code, 128 + the signal's number for a program a signal ended,
    // -1 when it did not end in time.
    int wait_for_exit(int timeout_milliseconds = kPatience);
    // True while the program runs.
    bool running();

    const std::string& output() const { return output_; }
    // The terminal's modes as they stand now.
    struct termios modes() const;
    // The terminal's modes as they stood before the program was started,
    // whichever of the two runs first afterwards.
    const struct termios& modes_at_start() const { return modes_at_start_; }
    // Bytes typed that nobody has read.
    std::string unread_input();
    // The processor time the program used (valid after it ended).
    const struct rusage& usage() const { return usage_; }

private:
    void read_available(int timeout_milliseconds);

    int master_ = -1;
    int slave_ = -1;
    pid_t child_ = -1;
    int status_ = 0;
    bool ended_ = false;
    struct rusage usage_ {};
    struct termios modes_at_start_ {};
    std::string output_;
};

}  // namespace lptrecv::test
