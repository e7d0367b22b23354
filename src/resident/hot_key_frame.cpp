#include "hot_key_frame.h"

namespace resident {

namespace {

// DOS's idle interrupt comes from inside DOS's console input: that one
// service is in progress, and it allows the file services to be called.
constexpr std::uint8_t kDosDepthWhileIdle = 1;

}  // namespace

void HotKeyFrame::tick() {
    std::uint8_t key_byte = machine_.in(kKeyboardDataPort);
    if (key_byte == kHotKeyMakeCode && last_key_byte_ != kHotKeyMakeCode) {
        acknowledge_key();
        dump_waiting_ = true;
    }
    last_key_byte_ = key_byte;

    count_down_failure_tone();
    if (dump_waiting_ && machine_.dos_depth() == 0 && !machine_.dos_critical_error()) {
        run_dump();
    }
    machine_.pass_tick_on();
}

void HotKeyFrame::dos_idle() {
    if (dump_waiting_ && machine_.dos_depth() <= kDosDepthWhileIdle &&
        !machine_.dos_critical_error()) {
        run_dump();
    }
}

void HotKeyFrame::acknowledge_key() {
    std::uint8_t control = machine_.in(kSystemControlPort);
    machine_.out(kSystemControlPort, static_cast<std::uint8_t>(control | kKeyboardAcknowledgeBit));
    machine_.out(kSystemControlPort, control);
}

void HotKeyFrame::count_down_failure_tone() {
    if (failure_tone_ticks_ != 0 && --failure_tone_ticks_ == 0) {
        machine_.tone_off();
    }
}

void HotKeyFrame::run_dump() {
    if (dumping_) {
        return;
    }
    dumping_ = true;
    // A tick between the caller's look at the flags and here may have made
    // the waiting dump already; from here on a tick leaves it to this call.
    if (!dump_waiting_) {
        dumping_ = false;
        return;
    }
    dump_waiting_ = false;
    failure_tone_ticks_ = 0;

    machine_.tone_on(kDumpToneHertz);
    bool written = dump_.write();
    machine_.wait_1ms();
    machine_.tone_off();
    if (!written || !dump_.finish()) {
        machine_.tone_on(kFailureToneHertz);
        failure_tone_ticks_ = kFailureToneTicks;
    }
    dumping_ = false;
}

}  // namespace resident
