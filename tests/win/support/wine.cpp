#include "wine.h"

#include <cstdlib>

namespace suite::test {

namespace {

// The variables of every wine run: the tests' prefix, no messages of wine's
// own, no display, no offer to install .NET or a browser engine, and UTF-8
// for the words on the command line.
void prepare_environment() {
    static const bool prepared = [] {
        ::setenv("WINEPREFIX", SUITE_WINE_PREFIX, 1);
        ::setenv("WINEDEBUG", "-all", 1);
        ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        return true;
    }();
    (void)prepared;
}

}  // namespace

std::string windows_program_path(const std::string& name) {
    return std::string(SUITE_WIN_DIR) + "/" + name + ".exe";
}

std::vector<std::string> windows_command(const std::string& name,
                                         const std::vector<std::string>& arguments) {
    prepare_environment();
    std::vector<std::string> command{SUITE_WINE, windows_program_path(name)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

ProcessResult run_on_windows(const std::string& name, const std::vector<std::string>& arguments,
                             const std::string& directory) {
    std::vector<std::string> command = windows_command(name, arguments);
    const std::string wine = command.front();
    command.erase(command.begin());
    return run_process(wine, command, directory);
}

std::string with_crlf(const std::string& text) {
    std::string crlf;
    for (char byte : text) {
        if (byte == '\n') {
            crlf += '\r';
        }
        crlf += byte;
    }
    return crlf;
}

}  // namespace suite::test
