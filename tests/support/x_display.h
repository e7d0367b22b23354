// A private X display for emulators under test, and keys pressed in it.
//
// DOSBox and atari800 take their keys from an X window. A test gives the
// emulator a virtual display of its own (Xvfb) and presses keys there with
// xdotool:
//
//     VirtualDisplay display(dir / "xvfb.log");
//     pid_t emulator = spawn_process({...},
//         environment_with({"DISPLAY=" + display.name()}), dir / "emulator.log");
//     XKeyboard keyboard(display.name(), dir / "xvfb.log");
//     keyboard.click(100, 100);   // the window takes the keys
//     keyboard.press_key("Escape");
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace suite::test {

// An Xvfb server of 1024 x 768, on the first free display number; it ends
// with the object.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& log_path);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

// Keys and the pointer of one display, through xdotool.
class XKeyboard {
public:
    XKeyboard(const std::string& display, const std::string& log_path);

    // Presses and releases a key given by its X key name ("grave", "Escape",
    // "a", "F10"), holding it down for `hold`.
    void press_key(const std::string& key_name,
                   std::chrono::milliseconds hold = std::chrono::milliseconds(250)) const;
    void key_down(const std::string& key_name) const;
    void key_up(const std::string& key_name) const;
    // Moves the pointer to (x, y) of the screen and clicks there.
    void click(int x, int y) const;

private:
    std::vector<std::string> environment_;
    std::string log_path_;
};

// Waits until `path` exists; false when it has not appeared within `limit`
// or when `given_up` (if any) says that it never will.
bool wait_for_file(const std::string& path, std::chrono::milliseconds limit,
                   const std::function<bool()>& given_up = {});

}  // namespace suite::test
