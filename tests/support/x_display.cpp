/*
 * Starts an Xvfb server, drives the keyboard and pointer of a display through xdotool, and polls
 * for files. The VirtualDisplay constructor blocks until the server reports its display number, so
 * name() is usable at once; XKeyboard keeps only an environment with DISPLAY set, and must not
 * outlive that server.
 */
#include "x_display.h"

#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "process.h"
#include "temp_dir.h"

namespace suite::test {

VirtualDisplay::VirtualDisplay(const std::string& log_path) {
    int ends[2];
    if (::pipe(ends) != 0) {
        throw std::runtime_error("pipe");
    }
    // Without -noreset the server starts afresh whenever its last client
    // leaves, and refuses connections meanwhile: atari800 leaving its
    // monitor opens its window anew just then.
    server_ = spawn_process(
        {"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        environment_with({}), log_path, ends[1]);
    ::close(ends[1]);
    // Xvfb writes the number of the display it took once it is ready.
    std::string number;
    char c;
    // Reads up to the newline, so "99\n" gives the name ":99". With the parent's write end closed
    // above, a server that dies early yields end of file instead of a read that blocks forever.
    while (::read(ends[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(ends[0]);
    // The destructor does not run when a constructor throws, so the server is stopped here.
    if (number.empty()) {
        ::kill(server_, SIGTERM);
        wait_for_exit(server_);
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    ::kill(server_, SIGTERM);
    wait_for_exit(server_);
}

XKeyboard::XKeyboard(const std::string& display, const std::string& log_path)
    : environment_(environment_with({"DISPLAY=" + display})), log_path_(log_path) {}

void XKeyboard::press_key(const std::string& key_name, std::chrono::milliseconds hold) const {
    key_down(key_name);
    std::this_thread::sleep_for(hold);
    key_up(key_name);
}

void XKeyboard::key_down(const std::string& key_name) const {
    run_tool({"xdotool", "keydown", key_name}, environment_, log_path_);
}

void XKeyboard::key_up(const std::string& key_name) const {
    run_tool({"xdotool", "keyup", key_name}, environment_, log_path_);
}

void XKeyboard::click(int x, int y) const {
    // One xdotool run does both steps in order, so the click lands at the new position.
    run_tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"},
             environment_, log_path_);
}

bool wait_for_file(const std::string& path, std::chrono::milliseconds limit,
                   const std::function<bool()>& given_up) {
    auto end = std::chrono::steady_clock::now() + limit;
    // The file is checked before the deadline, so an existing one succeeds even with a zero limit.
    while (!file_exists(path)) {
        if (std::chrono::steady_clock::now() > end || (given_up && given_up())) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace suite::test
