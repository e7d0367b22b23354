// A simulated ATARI at the other end of the cable, and a simulated keyboard.
//
// The sender follows the sender's side of the handshake step by step,
// driven by the receiver's port reads and writes: on D4 high it puts the
// next group on the data lines together with phase 0x10 (0x18 for the end
// marker), on D4 low it answers with phase 0x08, on D4 high again the group
// is done. Its clock is the number of status reads; nothing happens between
// two reads. A group may carry a glitch: raw status bytes shown on the reads
// right after the group is put on the lines, before the steady lines.
//
// What it keeps of a transfer does not grow with its length: bytes are
// split into groups only as they go onto the lines, the handshake is kept
// as counts, and the writes to the data register are kept only when a test
// asks for them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "full_screen.h"
#include "port.h"

namespace lptrecv::test {

// A sender whose clock is the receiver's status reads.
class ReadClock {
public:
    virtual std::uint64_t status_reads() const = 0;

protected:
    ~ReadClock() = default;
};

// The status byte of a group value on the data lines with `phase`.
constexpr std::uint8_t lines(std::uint8_t value, std::uint8_t phase) {
    return static_cast<std::uint8_t>(value << kGroupShift | phase);
}

// Gives the next byte of a transfer; false when there are no more.
using ByteSource = std::function<bool(std::uint8_t&)>;

class SimulatedSender final : public Port, public ReadClock {
public:
    SimulatedSender() = default;
    ~SimulatedSender() = default;

    void send_group(std::uint8_t value, std::vector<std::uint8_t> glitch = {});
    // Four groups a byte, the least significant pair first.
    void send_bytes(const std::vector<std::uint8_t>& bytes);
    // The same for the bytes of `next`, each taken only when the groups
    // before it are on their way.
    void send_bytes_from(ByteSource next);
    void send_end_marker(std::vector<std::uint8_t> glitch = {});
    // The next group is put on the lines but never answered.
    void stop_in_handshake(std::uint8_t value = 0);
    // Random levels on the status bits that carry nothing (0 to 2 and 7).
    void add_noise(std::uint32_t seed) { noise_ = seed == 0 ? 1 : seed; }
    // Every write to the data register from now on is kept for data_writes().
    void record_data_writes() { recording_writes_ = true; }

    std::uint8_t read_status() override;
    std::uint8_t read_data() override { return data_; }
    void write_data(std::uint8_t value) override;

    std::uint64_t status_reads() const override { return status_reads_; }
    const std::vector<std::uint8_t>& data_writes() const { return data_writes_; }
    // The falls of D4, and the status read count at the first of them (0
    // before it).
    std::uint64_t acknowledges() const { return acknowledges_; }
    std::uint64_t first_acknowledge_at() const { return first_acknowledge_at_; }
    std::uint64_t groups_done() const { return groups_done_; }
    bool everything_sent() const { return sends_.empty() && state_ == State::idle; }

private:
    enum class State { idle, presented, answered, stopped };
    // One group, or a run of bytes of four groups each.
    struct Send {
        std::uint8_t status;
        std::vector<std::uint8_t> glitch;
        bool answers;
        ByteSource bytes;
    };

    void advance();
    bool put_next_group_on_lines();
    bool take_next_byte(Send& run);
    bool d4_high() const { return (data_ & kAcknowledgeLine) != 0; }

    std::deque<Send> sends_;
    std::deque<std::uint8_t> glitch_;
    State state_ = State::idle;
    std::uint8_t lines_ = 0;  // nothing on the lines yet: phase 0x00
    std::uint8_t data_ = 0;
    std::uint8_t byte_ = 0;  // the groups of the byte being sent not yet on the lines
    unsigned groups_left_of_byte_ = 0;
    std::uint32_t noise_ = 0;
    std::uint64_t status_reads_ = 0;
    std::uint64_t acknowledges_ = 0;
    std::uint64_t first_acknowledge_at_ = 0;
    std::uint64_t groups_done_ = 0;
    bool recording_writes_ = false;
    std::vector<std::uint8_t> data_writes_;
};

// Keys that wait from a given status read of the sender on (this one's, or
// any other sender's with the same clock). A key pressed
// "after the transfer" is only seen by the key-available test. When the
// receiver would wait for ever (no key for the final wait, or more than
// kReadLimit status reads), the keyboard ends it and notes that it had to.
class SimulatedKeyboard final : public suite::Keyboard {
public:
    static constexpr std::uint64_t kReadLimit = 50'000'000;

    explicit SimulatedKeyboard(const ReadClock& sender) : sender_(sender) {}
    ~SimulatedKeyboard() = default;

    void press_at(std::uint64_t status_reads, std::uint8_t key) {
        keys_.push_back(Key{status_reads, key, false});
    }
    void press_after_transfer(std::uint8_t key = 'x') { keys_.push_back(Key{0, key, true}); }
    // Called at every key-available test, before it answers.
    void on_key_test(std::function<void()> hook) { hook_ = std::move(hook); }

    bool poll(std::uint8_t& key) override;
    bool key_available() override;

    unsigned keys_taken() const { return keys_taken_; }
    unsigned key_tests() const { return key_tests_; }
    bool had_to_end_a_wait() const { return forced_; }

private:
    struct Key {
        std::uint64_t at;
        std::uint8_t code;
        bool after_transfer;
    };

    const ReadClock& sender_;
    std::deque<Key> keys_;
    std::function<void()> hook_;
    unsigned keys_taken_ = 0;
    unsigned key_tests_ = 0;
    bool forced_ = false;
};

}  // namespace lptrecv::test
