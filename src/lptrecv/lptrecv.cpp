// LPTRECV: whatever the ATARI sends through the cable into LPT1 is
// received, counted and saved as atari.000 (or the next free atari.NNN).
#include "failure.h"
#include "platform.h"
#include "programs.h"
#include "receive_protocol.h"
#include "receiver_screen.h"
#include "saving.h"

namespace lptrecv {

namespace {

constexpr char kFarewell[] = "Do zobaczenia...";

// The transfer: the only copy of the data until the file is written.
ReceiveStore transfer;

// Every completed byte is stored and flashes the colour.
class Reception final : public StreamListener {
public:
    Reception(suite::FullScreen& screen, suite::RandomSource& random, ReceiveStore& store)
        : screen_(screen), random_(random), store_(store) {}
    ~Reception() = default;

    void first_group_arrived() override { show_receiving(screen_); }
    void byte_received(std::uint8_t byte) override {
        if (!store_.add(byte) && !told_full_) {
            show_store_full(screen_);
            told_full_ = true;
        }
        flash_colour(screen_, random_);
    }

private:
    suite::FullScreen& screen_;
    suite::RandomSource& random_;
    ReceiveStore& store_;
    bool told_full_ = false;
};

// Text mode 3 again, and the farewell on the normal screen.
void leave_screen(suite::FullScreen& screen, suite::Console& console) {
    screen.end();
    suite::set_screen_console(nullptr);
    console.line(kFarewell);
}

}  // namespace

// Any words are ignored. Why the port cannot be had goes to standard error:
// it is not what the receiver shows, and the screen was never taken.
int run(const suite::Words&, suite::Console& console) {
    const char* problem = nullptr;
    Port* port = open_first_port(problem);
    if (port == nullptr) {
        suite::platform::write_error_line(problem);
        return kNoPortExit;
    }
    const int code =
        run_receiver(*port, suite::platform::full_screen(), suite::platform::keyboard(),
                     suite::platform::random_source(), console, transfer);
    close_first_port();
    return code;
}

int run_receiver(Port& port, suite::FullScreen& screen, suite::Keyboard& keyboard,
                 suite::RandomSource& random, suite::Console& console, ReceiveStore& store) {
    open_port(port);
    // Text mode 3 clears the screen and makes the starting colour current
    // again: the rows cleared on the blue background keep its foreground.
    screen.begin();
    screen.set_attribute(console.starting_attribute());
    suite::set_screen_console(&screen);
    draw_fixed_screen(screen);

    Reception reception(screen, random, store);
    if (receive_stream(port, keyboard, reception) == StreamEnd::cancelled) {
        leave_screen(screen, console);
        return 0;
    }

    show_report(screen, store.received(), store.dropped());
    FileName name;
    bool saved = save_transfer(store, name);
    if (saved) {
        show_saved_name(screen, name);
    } else {
        show_no_free_name(screen);
    }
    show_any_key_hint(screen);
    // The key is only waited for, not taken: on DOS it stays for whatever
    // runs next (the host takes it as it hands the terminal back).
    while (!keyboard.key_available()) {
    }
    leave_screen(screen, console);
    return saved ? 0 : kNoFreeNameExit;
}

}  // namespace lptrecv
