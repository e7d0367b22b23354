// A simulated PC for the hot-key frame: a keyboard data port the test sets
// tick by tick, a system control port, the DOS busy flags and a log of every
// port access, tone and call in the order the frame made them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hot_key_frame.h"

namespace resident::test {

std::string hex_byte(std::uint8_t value);

class SimulatedMachine final : public Machine {
public:
    std::uint8_t in(PortNumber port) override;
    void out(PortNumber port, std::uint8_t value) override;
    void tone_on(std::uint16_t hertz) override;
    void tone_off() override;
    void wait_1ms() override;
    std::uint8_t dos_depth() override { return dos_depth_value; }
    bool dos_critical_error() override;
    void pass_tick_on() override;

    // Runs one tick per byte, each with that byte on port 0x60; returns the
    // log of those ticks alone.
    std::vector<std::string> run_ticks(HotKeyFrame& frame, const std::vector<std::uint8_t>& keys);

    std::uint8_t keyboard_data = 0;
    std::uint8_t system_control = 0x4C;
    std::uint8_t dos_depth_value = 0;
    bool critical_error = false;
    // 0 while silent.
    std::uint16_t tone_hertz = 0;
    int ticks_passed_on = 0;
    // "in 60 = 29", "out 61 = CC", "tone 5000", "tone off", "wait 1 ms",
    // "pass", and whatever the dump adds.
    std::vector<std::string> log;
    // Called as the tone stops, to look at the files at that moment.
    std::function<void()> on_tone_off;
    // Called as the frame looks at the critical-error flag: a timer tick
    // can strike there.
    std::function<void()> on_dos_flags;
};

// A dump that only notes in the machine's log that it ran.
class RecordingDump final : public Dump {
public:
    explicit RecordingDump(SimulatedMachine& machine) : machine_(machine) {}
    bool write() override;
    bool finish() override;

    bool write_succeeds = true;
    bool finish_succeeds = true;
    int dumps = 0;

private:
    SimulatedMachine& machine_;
};

}  // namespace resident::test
