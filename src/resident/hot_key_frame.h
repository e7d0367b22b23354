// The frame both resident tools share: on every timer tick it watches the
// keyboard port for the back-quote key and, at a moment when DOS may be
// entered, runs the tool's dump with a tone around it. Every tick is passed
// on to the handler that was there before.
//
// The tick on which port 0x60 turns to 0x29, with DOS free:
//
//   read  0x60 -> 0x29      the key has just gone down
//   read  0x61 -> v         keyboard acknowledge pulse:
//   write 0x61 <- v | 0x80    bit 7 set
//   write 0x61 <- v           and the value as it was
//   tone on, 5000 Hz
//   dump                    writes the tool's file
//   wait 1 ms
//   tone off
//   dump finish             the screen dump closes its file here
//   pass the tick on
//
// Any other tick reads port 0x60 and passes the tick on. A key held down
// shows 0x29 on many ticks but makes one dump. A key press that comes while
// DOS is busy is kept and dumped on the first tick at which DOS is free, or
// earlier when DOS calls its idle interrupt while it waits for console input.
// A dump that cannot write its file is abandoned and signalled with a lower
// tone that sounds for a few ticks.
#pragma once

#include <cstdint>

#include "ports.h"

namespace resident {

inline constexpr PortNumber kKeyboardDataPort = 0x60;
inline constexpr PortNumber kSystemControlPort = 0x61;
inline constexpr std::uint8_t kKeyboardAcknowledgeBit = 0x80;
// The make code of the back-quote key, left of the 1 key.
inline constexpr std::uint8_t kHotKeyMakeCode = 0x29;

inline constexpr std::uint16_t kDumpToneHertz = 5000;
inline constexpr std::uint16_t kFailureToneHertz = 440;
// About a quarter of a second at 18.2 ticks a second.
inline constexpr std::uint8_t kFailureToneTicks = 5;

// What the frame needs of the PC it runs on.
class Machine : public Ports {
public:
    // A steady tone through the speaker until switched off; a second call
    // changes its pitch.
    virtual void tone_on(std::uint16_t hertz) = 0;
    virtual void tone_off() = 0;
    virtual void wait_1ms() = 0;
    // How many DOS services are in progress (the InDOS count).
    virtual std::uint8_t dos_depth() = 0;
    // True while DOS handles a critical error.
    virtual bool dos_critical_error() = 0;
    // Calls the timer handler that was installed before, as an interrupt.
    virtual void pass_tick_on() = 0;

protected:
    ~Machine() = default;
};

// The tool's own work, done when the key is pressed.
class Dump {
public:
    // Writes the tool's file. False when it could not be made: the dump is
    // then abandoned and leaves no file behind.
    virtual bool write() = 0;
    // The work that comes after the tone has stopped; false when it failed
    // and the dump was abandoned.
    virtual bool finish() = 0;

protected:
    ~Dump() = default;
};

class HotKeyFrame {
public:
    constexpr HotKeyFrame(Machine& machine, Dump& dump) : machine_(machine), dump_(dump) {}
    HotKeyFrame(const HotKeyFrame&) = delete;
    HotKeyFrame& operator=(const HotKeyFrame&) = delete;

    // One interrupt of the system timer.
    void tick();
    // DOS is idle, waiting for console input: its file services may be
    // called although the InDOS count is 1, so a waiting dump runs now.
    void dos_idle();

    // True while a key press waits for DOS to become free.
    bool dump_waiting() const { return dump_waiting_; }

private:
    void acknowledge_key();
    void count_down_failure_tone();
    void run_dump();

    Machine& machine_;
    Dump& dump_;
    // Port 0x60 as the last tick found it: a dump starts only when it turns
    // to the hot key, not on every tick that still shows it.
    std::uint8_t last_key_byte_ = 0;
    // The timer can strike while the idle interrupt is in the frame: these
    // two are read and written in the order the code gives.
    volatile bool dump_waiting_ = false;
    // A timer tick can arrive during a dump started from the idle interrupt.
    volatile bool dumping_ = false;
    std::uint8_t failure_tone_ticks_ = 0;
};

}  // namespace resident
