/*
 * Plays the PC under the hot-key frame: port accesses, tones, waits, passed ticks and dumps add
 * their lines to one shared log, so a test can check the order across all of them. run_ticks()
 * puts a key byte on the keyboard port, calls the frame's tick() and returns the lines added since
 * it began. RecordingDump logs through its reference to the machine, which must outlive it.
 */
#include "machine_sim.h"

#include <cstdio>
#include <utility>

namespace resident::test {

std::string hex_byte(std::uint8_t value) {
    const char* digits = "0123456789ABCDEF";
    return std::string{digits[value >> 4], digits[value & 0x0F]};
}

namespace {

std::string hex_port(PortNumber port) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", port);
    return text;
}

}  // namespace

std::uint8_t SimulatedMachine::in(PortNumber port) {
    std::uint8_t value = 0xFF;  // nothing answers on other ports
    if (port == kKeyboardDataPort) {
        value = keyboard_data;
    } else if (port == kSystemControlPort) {
        value = system_control;
    }
    log.push_back("in " + hex_port(port) + " = " + hex_byte(value));
    return value;
}

void SimulatedMachine::out(PortNumber port, std::uint8_t value) {
    if (port == kSystemControlPort) {
        system_control = value;
    }
    log.push_back("out " + hex_port(port) + " = " + hex_byte(value));
}

void SimulatedMachine::tone_on(std::uint16_t hertz) {
    tone_hertz = hertz;
    log.push_back("tone " + std::to_string(hertz));
}

void SimulatedMachine::tone_off() {
    tone_hertz = 0;
    log.push_back("tone off");
    if (on_tone_off) {
        on_tone_off();
    }
}

bool SimulatedMachine::dos_critical_error() {
    if (on_dos_flags) {
        // The hook is taken out before it runs, since the tick it plays may ask for this flag
        // again and would then strike without end. The flag is read afterwards, so the caller sees
        // what the strike left.
        std::function<void()> strike = std::move(on_dos_flags);
        on_dos_flags = nullptr;
        strike();
    }
    return critical_error;
}

void SimulatedMachine::wait_1ms() { log.push_back("wait 1 ms"); }

void SimulatedMachine::pass_tick_on() {
    ++ticks_passed_on;
    log.push_back("pass");
}

std::vector<std::string> SimulatedMachine::run_ticks(HotKeyFrame& frame,
                                                     const std::vector<std::uint8_t>& keys) {
    std::size_t start = log.size();
    for (std::uint8_t key : keys) {
        keyboard_data = key;
        frame.tick();
    }
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(start), log.end());
}

bool RecordingDump::write() {
    ++dumps;
    machine_.log.push_back("dump");
    return write_succeeds;
}

bool RecordingDump::finish() {
    machine_.log.push_back("finish");
    return finish_succeeds;
}

}  // namespace resident::test
