#include "receive_protocol.h"

namespace lptrecv {

namespace {

using suite::Keyboard;

// Reads after the first that confirm a phase, and reads that must agree
// before the data lines count.
constexpr unsigned kConfirmingReads = 10;
constexpr unsigned kAgreeingReads = 6;
constexpr unsigned kGroupsPerByte = 4;
constexpr unsigned kBitsPerGroup = 2;

std::uint8_t phase_of(std::uint8_t status) { return status & kPhaseMask; }

// True when the ten reads after the first hold `phase` on the sum.
bool phase_holds(Port& port, std::uint8_t phase) {
    unsigned sum = 0;
    for (unsigned i = 0; i < kConfirmingReads; ++i) {
        sum += phase_of(port.read_status());
    }
    return sum == kConfirmingReads * phase;
}

// ESC takes the outcome; any other key is taken and thrown away.
bool escape_pressed(Keyboard& keyboard) {
    std::uint8_t key = 0;
    return keyboard.poll(key) && key == Keyboard::kEscape;
}

// The group value, once six consecutive reads of the data lines agree.
std::uint8_t debounced_value(Port& port) {
    while (true) {
        std::uint8_t first = port.read_status() & kGroupMask;
        bool agree = true;
        for (unsigned i = 1; i < kAgreeingReads; ++i) {
            if ((port.read_status() & kGroupMask) != first) {
                agree = false;
            }
        }
        if (agree) {
            return static_cast<std::uint8_t>(first >> kGroupShift);
        }
    }
}

// D4 low until the sender answers with phase 0x08. False when the user gave
// up waiting; D4 is high again either way.
bool acknowledge(Port& port, Keyboard& keyboard) {
    port.write_data(port.read_data() & static_cast<std::uint8_t>(~kAcknowledgeLine));
    bool answered = true;
    while (phase_of(port.read_status()) != kAnswerPhase) {
        if (escape_pressed(keyboard)) {
            answered = false;
            break;
        }
    }
    port.write_data(port.read_data() | kAcknowledgeLine);
    return answered;
}

}  // namespace

void open_port(Port& port) { port.write_data(kIdleData); }

Group receive_group(Port& port, Keyboard& keyboard) {
    bool end = false;
    while (true) {
        if (escape_pressed(keyboard)) {
            return Group{Outcome::cancelled, 0};
        }
        std::uint8_t phase = phase_of(port.read_status());
        if ((phase == kEndPhase || phase == kDataPhase) && phase_holds(port, phase)) {
            end = phase == kEndPhase;
            break;
        }
    }
    // The end marker's data lines are read like any others and then ignored.
    std::uint8_t value = debounced_value(port);
    if (!acknowledge(port, keyboard)) {
        return Group{Outcome::cancelled, 0};
    }
    return end ? Group{Outcome::end_marker, 0} : Group{Outcome::data_group, value};
}

StreamEnd receive_stream(Port& port, Keyboard& keyboard, StreamListener& listener) {
    Group group = receive_group(port, keyboard);
    if (group.outcome == Outcome::cancelled) {
        return StreamEnd::cancelled;
    }
    listener.first_group_arrived();
    while (group.outcome == Outcome::data_group) {
        unsigned byte = group.value;
        for (unsigned index = 1; index < kGroupsPerByte; ++index) {
            group = receive_group(port, keyboard);
            if (group.outcome != Outcome::data_group) {
                break;
            }
            byte += static_cast<unsigned>(group.value) << (kBitsPerGroup * index);
        }
        if (group.outcome != Outcome::data_group) {
            break;
        }
        listener.byte_received(static_cast<std::uint8_t>(byte));
        group = receive_group(port, keyboard);
    }
    return group.outcome == Outcome::cancelled ? StreamEnd::cancelled : StreamEnd::end_marker;
}

}  // namespace lptrecv
